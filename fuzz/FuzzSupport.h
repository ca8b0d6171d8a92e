#pragma once
// What every fuzz target shares: a scratch folder of its own, a copy of the
// shipped content to change, and a quiet debug log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// Sets up the scratch folder (removed at exit), points the data folder into it
// and quiets the console log. Call once, from LLVMFuzzerInitialize.
void Setup();
const std::filesystem::path& Scratch();
// A copy of the shipped content folder inside the scratch folder, made on first
// use; the content root then points at it.
const std::filesystem::path& ContentCopy();
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);
// The real game scene from a fresh store (with `money` to spend in the shop),
// its level played by the built-in player to its end (won, or `gameSeconds`
// of game clock) at coarse 0.1 s frames and its wheel claimed: every gate,
// enemy, card phase, finish zone and wheel the level has is reached.
void PlayGameScene(int money, double gameSeconds);
std::string Text(const uint8_t* data, size_t size);

}  // namespace fuzz
