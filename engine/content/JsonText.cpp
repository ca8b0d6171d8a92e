#include "engine/content/JsonText.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// What went wrong at `offset`, from the library's error kind and the token it
// stopped in.
std::string Describe(std::string_view text, size_t offset, int id, const std::string& what, const std::string& token) {
    // Tested before the offset, because here the whole token is at fault and not one byte. Tokens
    // over 40 characters are cut to keep the message short.
    if (id == 406) return "the number " + (token.size() > 40 ? token.substr(0, 40) + "..." : token) + " is too large";
    if (offset >= text.size()) return "the text ends before the value is complete";
    // char may be signed, and a negative value would print wrongly: the byte 0xC3 has to show as
    // "byte 195". Bytes outside printable ASCII are shown by number.
    unsigned char ch = static_cast<unsigned char>(text[offset]);
    std::string shown = ch < 0x20 || ch >= 0x7f ? "byte " + std::to_string(ch) : "'" + std::string(1, char(ch)) + "'";
    if (what.find("invalid string") != std::string::npos) return "a string cannot hold " + shown;
    if (what.find("invalid number") != std::string::npos) return "a number cannot hold " + shown;
    if (what.find("expected end of input") != std::string::npos) return "unexpected " + shown + " after the value";
    return "unexpected " + shown;
}

// Builds the value through the library's own builder, counting depth on the way.
class LimitedBuilder {
public:
    // The false turns off exceptions in the library's builder. result is held by reference there
    // and must outlive this object.
    LimitedBuilder(Json& result, size_t maxDepth) : dom(result, false), maxDepth(maxDepth) {}

    bool null() { return dom.null(); }
    bool boolean(bool v) { return dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom.number_float(v, s); }
    bool string(Json::string_t& v) { return dom.string(v); }
    bool binary(Json::binary_t& v) { return dom.binary(v); }
    bool start_object(std::size_t n) {
        keys.emplace_back();
        return Deeper() && dom.start_object(n);
    }
    // A key given twice would silently keep the last: a file that says two things is refused.
    bool key(Json::string_t& v) {
        if (!keys.back().insert(v).second) {
            what = "the key \"" + (v.size() > 40 ? v.substr(0, 40) + "..." : v) + "\" is given twice in one object";
            duplicate = true;
            return false;
        }
        return dom.key(v);
    }
    bool end_object() {
        keys.pop_back();
        return Shallower() && dom.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom.start_array(n); }
    bool end_array() { return Shallower() && dom.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // The library counts the bytes read: the bad one is the last, and a number
        // too large is all of its token.
        size_t back = e.id == 406 ? token.size() : 1;
        errorAt = position - std::min(position, back);
        errorId = e.id;
        errorWhat = e.what();
        errorToken = token;
        return false;
    }

    std::optional<size_t> errorAt;
    int errorId = 0;
    std::string errorWhat, errorToken;
    std::string what;
    bool duplicate = false;  // a key given twice stopped the build
    size_t depth = 0;

private:
    bool Deeper() {
        if (++depth <= maxDepth) return true;
        what = "nested more than " + std::to_string(maxDepth) + " levels deep";
        return false;
    }
    bool Shallower() {
        --depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    size_t maxDepth;
    std::vector<std::unordered_set<std::string>> keys;  // of each object still open
};

// The bracket that opens one level more than allowed (the builder stops there
// without an offset of its own).
size_t FirstTooDeep(std::string_view text, size_t maxDepth) {
    size_t depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '{' || ch == '[') {
            if (++depth > maxDepth) return i;
        } else if ((ch == '}' || ch == ']') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

// Line and column of a byte offset.
void Place(std::string_view text, size_t offset, JsonProblem& problem) {
    offset = std::min(offset, text.size());
    problem.line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++problem.line;
            lineStart = i + 1;
        }
    problem.column = offset - lineStart + 1;
    problem.byte = offset + 1;
}

}  // namespace

std::string JsonProblem::Text() const {
    if (line == 0) return what;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonProblem& problem, size_t maxDepth) {
    problem = {};
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        problem.what = "the text is empty";
        return std::nullopt;
    }
    Json result;
    LimitedBuilder builder(result, maxDepth);
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (ok) return result;
    if (builder.errorAt) {
        problem.what = Describe(text, *builder.errorAt, builder.errorId, builder.errorWhat, builder.errorToken);
        Place(text, *builder.errorAt, problem);
    } else {
        problem.what = builder.what.empty() ? "not valid JSON" : builder.what;
        // The library tells no place for a key; the key's name is what points at it.
        if (!builder.duplicate) Place(text, FirstTooDeep(text, maxDepth), problem);
    }
    return std::nullopt;
}

}  // namespace engine
