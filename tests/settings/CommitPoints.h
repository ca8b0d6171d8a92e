#pragma once
// Plays something in a child process that is killed at its k-th commit of the
// settings store (the store's own connection, caught as SQLite opens it), so a
// test can look at what a kill at every commit point leaves in the file.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "engine/settings/Settings.h"

namespace CommitPoints {

// What the child tells the parent: the stored state at each point where one
// whole operation has ended and the next not begun.
class Child {
public:
    explicit Child(int pipe) : fd(pipe) {}
    // Commits are counted from here on (what comes before is the set-up).
    void Arm();
    void Boundary() const {
        std::string line = engine::Settings::Snapshot().dump() + "\n";
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
    }

private:
    int fd;
};

namespace detail {
inline int killAt = 0, seen = 0;
inline bool armed = false;
inline int OnCommit(void*) {
    if (armed && killAt > 0 && ++seen == killAt) ::raise(SIGKILL);
    return 0;
}
inline int Catch(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, &OnCommit, nullptr);
    return SQLITE_OK;
}
}  // namespace detail

inline void Child::Arm() { detail::armed = true; }

struct Run {
    bool killed = false;                       // died at the commit asked for
    std::vector<nlohmann::json> boundaries;    // what it told before it died
};

// Ends a child: what it stored is closed, and nothing of the parent's runs at its exit.
[[noreturn]] inline void EndChild() {
    engine::Settings::Close();
    ::_exit(0);
}

// Forks. The child, to be killed at its `killAt`-th commit after Arm (never for
// 0), gets `inChild` called and returns an empty Run to go on from where the
// parent was; it ends with EndChild. The parent waits for it and returns what
// it told. The store is closed first, so the child opens a connection of its own.
inline Run Fork(int killAt, const std::function<void(Child&)>& inChild) {
    engine::Settings::Close();
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        detail::killAt = killAt;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&detail::Catch));
        Child child(fds[1]);
        inChild(child);
        return {};
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Run run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!run.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) return run;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) run.boundaries.push_back(nlohmann::json::parse(line));
    return run;
}

// Plays `play` in a child killed at its `killAt`-th commit after Arm (never for 0).
inline Run PlayInChild(int killAt, const std::function<void(Child&)>& play) {
    return Fork(killAt, [&](Child& child) {
        play(child);
        EndChild();
    });
}

// The data folder's settings file and analytics, kept to be put back between children.
class Saved {
public:
    explicit Saved(std::filesystem::path folder) : dir(std::move(folder)) {
        engine::Settings::Close();
        db = Read(dir / "settings.db");
        analytics = Read(engine::Analytics::File());
    }
    void PutBack() const {
        engine::Settings::Close();
        std::error_code ec;
        for (const char* extra : {"-wal", "-shm", "-journal"}) std::filesystem::remove(dir / ("settings.db" + std::string(extra)), ec);
        std::ofstream(dir / "settings.db", std::ios::binary | std::ios::trunc) << db;
        std::ofstream(engine::Analytics::File(), std::ios::binary | std::ios::trunc) << analytics;
    }

private:
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
    std::string db, analytics;
};

}  // namespace CommitPoints
