#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

// Makes a file or folder unwritable for as long as it exists. File modes do
// not stop root, so as root the file gets the immutable attribute instead,
// which holds for everyone. Ok() is false where neither works (the test then
// has nothing to show).
class Unwritable {
public:
    explicit Unwritable(std::filesystem::path p) : path(std::move(p)) {
        if (::geteuid() != 0) {
            struct stat st {};
            ok = ::stat(path.c_str(), &st) == 0 && ::chmod(path.c_str(), st.st_mode & ~0222) == 0;
            mode = st.st_mode;
            return;
        }
        ok = SetImmutable(true);
    }
    ~Unwritable() {
        if (!ok) return;
        if (::geteuid() != 0)
            ::chmod(path.c_str(), mode);
        else
            SetImmutable(false);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool Ok() const { return ok; }

private:
    bool SetImmutable(bool on) {
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path path;
    bool ok = false;
    mode_t mode = 0;
};
