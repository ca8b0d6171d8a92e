/*
 * Reads a whole file under a size cap, or appends text to one, turning away whatever is not a
 * regular file. Both paths open without blocking and then ask the open descriptor, not the path,
 * what it is, so the answer holds for the very file used even if the path is swapped meanwhile.
 * Failures come back as text in `problem`, cleared at the start of each call.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine::RegularFile {

namespace {

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same number twice, by then perhaps another file's.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

const char* Kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Non-blocking, so neither a FIFO without a writer (or reader) nor a device holds the game up.
constexpr int OpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// "" when `fd` is a regular file, else why not.
std::string NotRegular(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) return std::strerror(errno);
    if (S_ISREG(st.st_mode)) return "";
    return fmt::format("is {}, not a regular file", Kind(st.st_mode));
}

// Whole MiB only: 2097152 gives "2 MiB", 1500000 gives "1500000 bytes".
std::string Bytes(size_t n) {
    if (n >= (size_t{1} << 20) && n % (size_t{1} << 20) == 0) return fmt::format("{} MiB", n >> 20);
    return fmt::format("{} bytes", n);
}

}  // namespace

std::optional<std::string> Read(const std::filesystem::path& file, size_t limit, std::string& problem) {
    problem.clear();
    Descriptor fd(::open(file.c_str(), O_RDONLY | OpenFlags));
    if (fd.Get() < 0) {
        if (errno != ENOENT) problem = std::strerror(errno);
        return std::nullopt;
    }
    // A folder opens for reading without error, so it is refused here.
    if (problem = NotRegular(fd.Get()); !problem.empty()) return std::nullopt;
    std::string text;
    char buffer[1 << 16];
    while (true) {
        ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::strerror(errno);
            return std::nullopt;
        }
        // End of file; an empty file gives an empty string, not nullopt.
        if (got == 0) return text;
        // Counts bytes really read, so a file that grows meanwhile is caught too; exactly `limit`
        // bytes still pass.
        if (text.size() + static_cast<size_t>(got) > limit) {
            problem = "is larger than " + Bytes(limit) + ", more than it can be";
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

bool Append(const std::filesystem::path& file, std::string_view text, std::string& problem) {
    problem.clear();
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | OpenFlags, 0644));
    if (fd.Get() < 0) {
        // A FIFO no one reads refuses a non-blocking writer.
        problem = errno == ENXIO ? "is a FIFO, not a regular file" : std::strerror(errno);
        return false;
    }
    if (problem = NotRegular(fd.Get()); !problem.empty()) return false;
    // One write may take only part of the text. If a later one fails, the earlier parts stay in
    // the file.
    while (!text.empty()) {
        ssize_t put = ::write(fd.Get(), text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            problem = put < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

}  // namespace engine::RegularFile
