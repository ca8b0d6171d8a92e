/*
 * Tests that what the settings store commits survives a crash. One test reads the journal settings
 * from the store's own connection. The other lets a forked child commit numbered pairs, kills it
 * after a random pause and compares the file with the acknowledgements left in a pipe. A round
 * continues from the level stored by the round before, so one database goes through up to thirty
 * kills. The parent closes its store before each fork and opens it again only once the child has
 * been reaped.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/settings/Settings.h"
#include "tests/settings/TempDataFolder.h"

using namespace engine;

namespace {

// The connection the store opens, caught as SQLite makes it.
sqlite3* opened = nullptr;
int RememberConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    opened = db;
    return SQLITE_OK;
}

// Gives the first column of the first row as text. A failed prepare gives SQLite's message
// instead, so a comparison with the expected value fails and shows why.
std::string Pragma(sqlite3* db, const char* name) {
    sqlite3_stmt* s = nullptr;
    std::string sql = std::string("PRAGMA ") + name;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    std::string value = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    return value;
}

TEST(SettingsDurability, TheStoreWritesAheadAndSyncsEveryCommit) {
    TempDataFolder folder;
    // SQLite takes the entry point as a plain function pointer but calls it with the three
    // arguments declared above, hence the cast.
    auto entry = reinterpret_cast<void (*)()>(&RememberConnection);
    sqlite3_auto_extension(entry);
    SettingsStore store(folder.path / "settings.db");
    // Cancelled once the store is open, so that later connections in this process do not overwrite
    // `opened`. The store's own connection is needed because `synchronous` belongs to a
    // connection, not to the file.
    sqlite3_cancel_auto_extension(entry);
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_NE(opened, nullptr);
    struct Case {
        const char* pragma;
        const char* value;
    };
    for (const Case& c : {Case{"journal_mode", "wal"}, Case{"synchronous", "2"}}) {  // 2 is FULL
        SCOPED_TRACE(c.pragma);
        EXPECT_EQ(Pragma(opened, c.pragma), c.value);
    }
    opened = nullptr;
}

// Writes money and level in pairs for ever, each pair one transaction as a
// won level is, telling the parent through `ack` about each pair once it is committed.
[[noreturn]] void WriteProgressUntilKilled(int ack) {
    if (!Settings::Store().IsPersistent()) _exit(3);
    for (int level = Settings::GetInt("LastLevel", 0) + 1;; ++level) {
        SettingsTransaction win;
        Settings::SetInt("Money", level * 100);
        Settings::SetInt("LastLevel", level);
        if (!win.Commit()) _exit(5);
        // Sent only after the commit, so an acknowledged level must be in the file. A kill between
        // the two steps leaves the file one level ahead of the pipe.
        if (write(ack, &level, sizeof level) != sizeof level) _exit(4);
    }
}

// The last pair the child acknowledged: every acknowledgement it wrote before it died.
int LastAcknowledged(int ack, int before) {
    int level = 0, last = before;
    while (read(ack, &level, sizeof level) == sizeof level) last = level;
    // The loop ends when the pipe is empty and no process holds its write end. With nothing more
    // to read, `before` stands.
    return last;
}

TEST(SettingsDurability, EveryAcknowledgedWriteSurvivesAKillAtARandomMoment) {
    TempDataFolder folder;
    const auto file = folder.path / "settings.db";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pause(0, 4000);
    int acknowledged = 0;
    for (int round = 0; round < 30; ++round) {
        Settings::Close();  // the child opens its own connection
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteProgressUntilKilled(fds[1]);
        }
        // While the parent kept this end open, LastAcknowledged would never see the end of the
        // pipe.
        close(fds[1]);
        int first = 0;
        // Waiting for the first pair puts the kill among the commits, not in the child's start.
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "the child never wrote";
        const int microseconds = pause(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(microseconds) +
                     " us after its first write");
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit code of 4 or 5 instead of the signal means the child stopped by itself.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        acknowledged = LastAcknowledged(fds[0], first);
        close(fds[0]);

        const int level = Settings::GetInt("LastLevel", 0);
        const int money = Settings::GetInt("Money", 0);
        // If 57 was the last level acknowledged, the file may hold 57, or 58 when the kill fell
        // between commit and acknowledgement.
        EXPECT_TRUE(level == acknowledged || level == acknowledged + 1) << level << " after " << acknowledged;
        EXPECT_EQ(money, level * 100) << "the money and the level of one pair are stored together, or neither";
        ASSERT_TRUE(Settings::Store().IsPersistent());
        Settings::Close();

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(Pragma(db, "integrity_check"), "ok");
        sqlite3_close(db);
        if (HasFailure()) break;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        EXPECT_FALSE(entry.path().filename().string().starts_with("settings.db.corrupt-")) << "nothing moved aside";
}

}  // namespace
