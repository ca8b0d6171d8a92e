/*
 * Tests what the settings store does with a file it cannot use normally: one that is
 * write-protected, unreadable, corrupt, foreign, not a regular file or held by another process.
 * The tests prepare the file in a temporary folder, and the next Settings call opens the store on
 * it. They then check the store's mode, the log and the values the run sees. Afterwards they look
 * at the folder itself, to see whether the file was kept or moved aside. Settings::Close()
 * separates one simulated run from the next, so a read after it comes from a newly opened store.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "tests/settings/FailingDisk.h"
#include "tests/settings/TempDataFolder.h"
#include "tests/settings/Unwritable.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A player's progress, stored by an earlier run that ended normally.
void StoreProgress() {
    // The close at the end matters: the tests compare the file's bytes from here on, and protect
    // it or break its disk only while no store has it open.
    Settings::SetInt("Money", 1234);
    Settings::SetInt("LastLevel", 3);
    Settings::Close();
}

// Looks only at the folder's direct entries, for the mark a file carries in its name after being
// set aside.
bool SomethingMovedAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SettingsFile, AnIntactFileThatCannotBeWrittenIsPlayedReadOnlyAndKept) {
    for (bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "the data folder cannot be written" : "the settings file cannot be written");
        TempDataFolder folder;
        const fs::path file = folder.path / "settings.db";
        StoreProgress();
        const std::string before = Contents(file);
        {
            Unwritable locked(folderToo ? folder.path : file);
            // The skip returns from the whole test, so the second case is not tried either.
            if (!locked.Ok()) GTEST_SKIP() << "this file system cannot make a file unwritable";
            LogCapture log;
            EXPECT_EQ(Settings::GetInt("Money", 0), 1234) << "the stored progress is played";
            EXPECT_EQ(Settings::GetInt("LastLevel", 0), 3);
            EXPECT_EQ(Settings::Store().Mode(), StoreMode::ReadOnly);
            EXPECT_FALSE(Settings::Store().IsPersistent());
            EXPECT_TRUE(log.Contains("progress will not be saved this run", LogLevel::Warning));
            EXPECT_TRUE(log.Contains(file.string(), LogLevel::Warning));
            EXPECT_FALSE(log.Contains("corrupt"));
            Settings::SetInt("Money", 1300);
            EXPECT_EQ(Settings::GetInt("Money", 0), 1300) << "changes last for the run";
            // Closed while the file is still locked, so that the read after this block opens a new
            // store on a writable file and finds 1234, not the 1300 of this run.
            Settings::Close();
        }
        EXPECT_FALSE(SomethingMovedAside(folder.path));
        EXPECT_EQ(Contents(file), before) << "the file is untouched";
        EXPECT_EQ(Settings::GetInt("Money", 0), 1234) << "and opens normally once it can be written again";
        EXPECT_TRUE(Settings::Store().IsPersistent());
    }
}

TEST(SettingsFile, FilesThatCannotBeUsedAreLeftAloneAndOnlyCorruptionIsCalledSo) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file; "" a folder in its place
        bool lockFolder;
        const char* said;
        bool corrupt;
    };
    const Case cases[] = {
        {"no file in a folder that cannot be written", nullptr, true, "cannot be created", false},
        {"a folder where the file should be", "", false, "cannot be read", false},
        {"a corrupt file in a folder that cannot be written", "not a settings database, just bytes.........", true,
         "could not be moved aside", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        const fs::path file = folder.path / "settings.db";
        if (c.contents && !*c.contents) fs::create_directory(file);
        if (c.contents && *c.contents) std::ofstream(file) << c.contents;
        {
            // Optional because only some cases lock the folder. The lock ends with this block,
            // before the folder is examined.
            std::optional<Unwritable> locked;
            if (c.lockFolder && !locked.emplace(folder.path).Ok())
                GTEST_SKIP() << "this file system cannot make a folder unwritable";
            LogCapture log;
            // The default coming back shows that nothing was read from the file.
            EXPECT_EQ(Settings::GetInt("Money", 7), 7);
            EXPECT_EQ(Settings::Store().Mode(), StoreMode::Unsaved);
            EXPECT_TRUE(log.Contains(c.said, LogLevel::Error)) << Settings::Store().Problem();
            // The wording differs from case to case, so either form of the warning will do.
            EXPECT_TRUE(log.Contains("saving this run", LogLevel::Error) ||
                        log.Contains("not be saved this run", LogLevel::Error));
            // Compared with the flag in both directions: a corrupt file must be called so, and the
            // other two must not.
            EXPECT_EQ(log.Contains("corrupt"), c.corrupt) << Settings::Store().Problem();
            Settings::SetInt("Money", 9);
            EXPECT_EQ(Settings::GetInt("Money", 7), 9) << "the run still keeps its changes";
            Settings::Close();
        }
        EXPECT_FALSE(SomethingMovedAside(folder.path));
        if (c.contents && *c.contents) {
            EXPECT_EQ(Contents(file), c.contents);
        } else if (c.contents) {
            EXPECT_TRUE(fs::is_directory(file));
        }
    }
}

TEST(SettingsFile, AReadErrorLeavesTheStoredProgressWhereItIs) {
    TempDataFolder folder;
    const fs::path file = folder.path / "settings.db";
    StoreProgress();
    const std::string before = Contents(file);
    {
        // Made after StoreProgress has closed its store, because a new default file system serves
        // only connections opened later. The close at the end of this block comes before the disk
        // goes, as a connection keeps using the file system it was opened on.
        FailingDisk disk;
        LogCapture log;
        EXPECT_EQ(Settings::GetInt("Money", 0), 0);
        EXPECT_EQ(Settings::Store().Mode(), StoreMode::Unsaved);
        EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Error)) << Settings::Store().Problem();
        EXPECT_TRUE(log.Contains("left untouched", LogLevel::Error));
        // A read error says nothing about the contents, so it must not lead to the file being set
        // aside as a corrupt one is.
        EXPECT_FALSE(log.Contains("corrupt"));
        Settings::SetInt("Money", 5);
        Settings::Close();
    }
    EXPECT_FALSE(SomethingMovedAside(folder.path));
    EXPECT_EQ(Contents(file), before);
    EXPECT_EQ(Settings::GetInt("Money", 0), 1234) << "the progress is there once the disk reads again";
}

TEST(SettingsFile, AFileWithAnotherSettingsTableIsSetAsideAndTheGameStartsAfresh) {
    TempDataFolder folder;
    const fs::path file = folder.path / "settings.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // A healthy database whose table has the right name but other columns, so only a check of
        // the table's layout can tell it from the game's own.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name TEXT, amount INTEGER); INSERT INTO settings VALUES('Money', 5)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    LogCapture log;
    // This first access opens the store, and with that the old file is moved and a new one
    // started. The 5 under "Money" must not come through.
    EXPECT_EQ(Settings::GetInt("Money", 0), 0) << "a fresh start";
    EXPECT_TRUE(Settings::Store().IsPersistent());
    EXPECT_TRUE(log.Contains("not the one this game keeps", LogLevel::Error)) << Settings::Store().Problem();
    EXPECT_TRUE(log.Contains("moved it to", LogLevel::Error));
    EXPECT_TRUE(SomethingMovedAside(folder.path)) << "the other file is kept under a new name";
    Settings::SetInt("Money", 70);
    Settings::Close();
    LogCapture later;
    EXPECT_EQ(Settings::GetInt("Money", 0), 70) << "and the next run finds what this one saved";
    EXPECT_FALSE(later.Contains("cannot be used"));
}

TEST(SettingsFile, AStoreThatIsNotARegularFileIsRefusedAndNothingIsMadeBesideIt) {
    struct Case {
        const char* name;
        fs::path target;
    };
    for (const Case& c : {Case{"a link to a device", "/dev/null"}, Case{"a link to a folder", "/tmp"}}) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        const fs::path file = folder.path / "settings.db";
        fs::create_symlink(c.target, file);
        LogCapture log;
        EXPECT_EQ(Settings::GetInt("Money", 7), 7);
        EXPECT_EQ(Settings::Store().Mode(), StoreMode::Unsaved);
        EXPECT_TRUE(log.Contains("not a regular file", LogLevel::Error)) << Settings::Store().Problem();
        Settings::SetInt("Money", 9);
        EXPECT_NE(Settings::Store().Unsaved(), "") << "what the run changes is known to be lost";
        Settings::Close();
        // The full list of names also catches a moved file or a new database, not just a journal.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path)) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"settings.db"}) << "no journal beside the link";
        EXPECT_TRUE(fs::is_symlink(file));
    }
}

// Another copy of the game, in a child process, holds the store until told to end.
class OtherCopy {
public:
    // The child never returns from this constructor: it stores 500, reports through `ready`, waits
    // on `done`, stores 600 and exits. The parent returns at once, with `child` left at -1 if a
    // pipe or the fork failed.
    OtherCopy() {
        // An SQLite connection must not be carried across a fork, so none may be open here.
        Settings::Close();
        if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
        child = ::fork();
        if (child != 0) return;
        Settings::SetInt("Money", 500);
        char c = 1;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        Settings::SetInt("Money", 600);
        // Needed because _exit runs no destructors or exit handlers that could close the store.
        Settings::Close();
        ::_exit(0);
    }
    // Blocks until the child holds the store. Call it once, since it takes the only byte the child
    // sends.
    bool Started() {
        char c = 0;
        return child > 0 && ::read(ready[0], &c, 1) == 1;
    }
    // Lets the child finish and reaps it. A result of 0 means a normal exit with code 0.
    int End() {
        char c = 1;
        (void)!::write(done[1], &c, 1);
        // Starts at -1 so that a failed waitpid is not taken for a good exit.
        int status = -1;
        ::waitpid(child, &status, 0);
        return status;
    }

private:
    int ready[2] = {-1, -1}, done[2] = {-1, -1};
    pid_t child = -1;
};

TEST(SettingsFile, ASecondCopyOfTheGameFindsTheStoreInUseAndReadsNothing) {
    TempDataFolder folder;
    Settings::SetInt("Money", 100);
    OtherCopy other;
    ASSERT_TRUE(other.Started());
    {
        LogCapture log;
        // A store object of its own, since the one behind Settings was closed before the fork. The
        // block closes it before the other copy is told to go on.
        SettingsStore second(folder.path / "settings.db");
        EXPECT_EQ(second.Mode(), StoreMode::InUse);
        EXPECT_NE(second.Problem().find("in use by another copy of the game"), std::string::npos) << second.Problem();
        EXPECT_EQ(second.GetInt("Money", -1), -1) << "nothing read that the other copy may change";
        second.SetInt("Money", 1);
    }
    EXPECT_EQ(other.End(), 0);
    // The 600 was written after the second store had come and gone, so its visit did not disturb
    // the holder.
    EXPECT_EQ(Settings::GetInt("Money", 0), 600) << "the copy that held the store saved everything";
    EXPECT_FALSE(SomethingMovedAside(folder.path));
}

}  // namespace
