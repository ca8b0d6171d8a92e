#pragma once
// JSON text as every reader of the game's files parses it: a problem is told with
// its line and column in plain words ("line 4, column 9: the number 1e400 is too
// large"), never as the JSON library's exception, and nesting is limited so a
// hostile file cannot exhaust the stack of whatever walks the parsed value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Content needs a few levels (the shipped files use at most 13); anything far
// deeper is a broken or hostile file.
constexpr size_t MaxJsonDepth = 256;

struct JsonProblem {
    size_t line = 0;    // 1-based; 0 when the problem has no place (an empty text)
    size_t column = 0;  // 1-based, in bytes
    size_t byte = 0;    // 1-based offset in the whole text
    std::string what;
    // "line 4, column 9: the number 1e400 is too large"
    std::string Text() const;
};

// The parsed value, or nothing with `problem` set.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonProblem& problem, size_t maxDepth = MaxJsonDepth);

}  // namespace engine
