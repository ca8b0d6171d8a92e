#pragma once
// Files the game reads or appends to beside its content: the remote
// configuration, the analytics log. Only a regular file is opened, without ever
// waiting on it (a FIFO or a device in its place would block the game or feed it
// without end), and no more than a stated number of bytes is read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::RegularFile {

// The whole file when it is a regular file of at most `limit` bytes. Otherwise
// nothing, with `problem` saying why ("is a FIFO, not a regular file"), or with
// `problem` empty when there is no such file at all.
std::optional<std::string> Read(const std::filesystem::path& file, size_t limit, std::string& problem);

// Appends `text`, creating the file when it is missing; false with `problem` set
// when it is no regular file or cannot be written.
bool Append(const std::filesystem::path& file, std::string_view text, std::string& problem);

}  // namespace engine::RegularFile
