/*
 * Tests that settings written inside a transaction reach the file together or not at all, and what
 * the run sees when they cannot be stored. Failures come from two places: a commit hook that
 * refuses the commit, and a disk that reports itself full on every write. Values read straight
 * after a failure show what the run keeps in memory, while those read after Settings::Close() show
 * what the file holds. Both helpers act only on connections opened while they are in place, so the
 * store has to be opened after them.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "tests/settings/FailingDisk.h"
#include "tests/settings/TempDataFolder.h"
#include "tests/settings/Unwritable.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The store's own connection, caught as SQLite opens it, with a commit that
// fails whenever `failCommits` is set: what a full disk or an I/O error at the
// commit gives the store.
sqlite3* caught = nullptr;
bool failCommits = false;
int Catch(sqlite3* db, char**, const sqlite3_api_routines*) {
    if (!caught) caught = db;
    // A commit hook that returns non-zero makes SQLite turn the commit into a rollback. The flag
    // is read at each commit, so failures can start long after the connection was opened.
    sqlite3_commit_hook(db, [](void*) { return failCommits ? 1 : 0; }, nullptr);
    return SQLITE_OK;
}

class FailingCommits {
public:
    // The order matters. Closing first makes Store() open a new connection, which the extension
    // then hooks, and `failCommits` stays off so that the commits made while opening go through.
    // Cancelling at the end leaves later connections without the hook.
    FailingCommits() {
        Settings::Close();
        caught = nullptr;
        failCommits = false;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Catch));
        Settings::Store();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Catch));
    }
    ~FailingCommits() { failCommits = false; }
    void Fail() { failCommits = true; }
};

// What the file holds, read by a store of its own once the game's is closed.
int64_t StoredInt(const char* key) {
    // Without this close the value could come from the running store's memory and not from the
    // file. A result of -1 means the key is not stored.
    Settings::Close();
    return Settings::GetInt64(key, -1);
}

TEST(SettingsTransaction, WritesAreStoredTogetherOrNotAtAll) {
    struct Case {
        const char* name;
        bool commitInner, commitOuter;
        bool stored;
    };
    const Case cases[] = {
        {"committed", true, true, true},
        {"left without a commit", true, false, false},
        {"an inner scope left without its commit", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        Settings::SetInt("Money", 100);
        bool committed = false;
        {
            SettingsTransaction purchase;
            Settings::SetInt("Money", 40);
            {
                // Nested in `purchase`: its commit alone stores nothing, as the second case shows,
                // and leaving it without one spoils the outer commit too.
                SettingsTransaction card;
                Settings::SetInt("PlatformUpgradeNo", 1);
                if (c.commitInner) {
                    EXPECT_TRUE(card.Commit());
                }
            }
            EXPECT_EQ(Settings::GetInt("Money", 0), 40) << "the transaction reads its own writes";
            if (c.commitOuter) committed = purchase.Commit();
        }
        // In the third case the outer Commit() is called but returns false, so Money stays at 100
        // and PlatformUpgradeNo is absent, read as -1.
        EXPECT_EQ(committed, c.stored);
        EXPECT_EQ(StoredInt("Money"), c.stored ? 40 : 100);
        EXPECT_EQ(StoredInt("PlatformUpgradeNo"), c.stored ? 1 : -1);
        EXPECT_EQ(Settings::Store().Unsaved(), "") << "a transaction given up is no lost progress";
    }
}

TEST(SettingsTransaction, WhatWaitsForTheCommitRunsAfterItAndOnlyWhenItIsStored) {
    TempDataFolder folder;
    std::vector<std::string> told;
    Settings::Store().AfterCommit([&] { told.push_back("outside"); });
    EXPECT_EQ(told, std::vector<std::string>{"outside"}) << "at once outside a transaction";
    {
        SettingsTransaction win;
        Settings::SetInt("LastLevel", 2);
        Settings::Store().AfterCommit([&] { told.push_back("completed " + std::to_string(Settings::GetInt("LastLevel", 0))); });
        // Still only "outside": the callback waits for the commit. It reads LastLevel when it
        // runs, not when it is handed over.
        EXPECT_EQ(told.size(), 1u);
        win.Commit();
    }
    EXPECT_EQ(told.back(), "completed 2") << "told once the level counter is stored";
    {
        SettingsTransaction dropped;
        Settings::Store().AfterCommit([&] { told.push_back("never"); });
    }
    // Reopens the store on the same folder, so that the commit below goes through a hooked
    // connection.
    FailingCommits disk;
    disk.Fail();
    {
        SettingsTransaction failed;
        Settings::SetInt("LastLevel", 3);
        Settings::Store().AfterCommit([&] { told.push_back("never"); });
        EXPECT_FALSE(failed.Commit());
    }
    // The two entries are "outside" and "completed 2". Neither the dropped transaction nor the
    // failed one added its "never".
    EXPECT_EQ(told.size(), 2u) << "nothing told of what was rolled back or not stored";
}

TEST(SettingsTransaction, AFailedCommitLeavesTheFileWholeAndTheRunGoesOnInMemory) {
    for (bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "a purchase" : "a single write");
        TempDataFolder folder;
        Settings::SetInt("Money", 5000);
        Settings::SetInt("PLATFORM_Level", 2);
        // Created after the starting values were stored, so 5000 and 2 are in the file before
        // commits begin to fail.
        FailingCommits disk;
        disk.Fail();
        LogCapture log;
        if (inTransaction) {
            SettingsTransaction purchase;
            Settings::SetInt("Money", 2000);
            Settings::SetInt("PLATFORM_Level", 3);
            EXPECT_FALSE(purchase.Commit());
        } else {
            // Outside a transaction the write is a commit of its own, and it meets the same hook.
            Settings::SetInt("Money", 2000);
        }
        EXPECT_EQ(Settings::GetInt("Money", 0), 2000) << "the run sees its purchase";
        // The single write never touched the level, so it is still 2 there.
        EXPECT_EQ(Settings::GetInt("PLATFORM_Level", 0), inTransaction ? 3 : 2);
        EXPECT_NE(Settings::Store().Unsaved().find("could not be written"), std::string::npos)
            << Settings::Store().Unsaved();
        EXPECT_TRUE(log.Contains(folder.path.string(), LogLevel::Error));
        EXPECT_FALSE(Settings::Store().IsPersistent());
        Settings::SetInt("Money", 9);  // a later write finds no half-full disk to land on
        // `failCommits` is still set, but StoredInt opens a connection without the hook.
        EXPECT_EQ(StoredInt("Money"), 5000) << "the file keeps what it held";
        EXPECT_EQ(StoredInt("PLATFORM_Level"), 2);
    }
}

TEST(SettingsTransaction, OnAFullDiskAPurchaseIsStoredWholeOrNotAtAll) {
    TempDataFolder folder;
    {
        // Has to exist before the first Settings call, or the store would open on the real file
        // system. Writes succeed until Fill().
        FailingDisk disk(FailingDisk::Fault::WritesOnceFull);
        Settings::SetInt("Money", 5000);
        Settings::SetInt("PLATFORM_Level", 2);
        ASSERT_EQ(Settings::GetInt("Money", 0), 5000);
        disk.Fill();
        LogCapture log;
        {
            SettingsTransaction purchase;
            Settings::SetInt("Money", 2000);
            // A key the file has not held before, so its absence later shows that inserts are
            // undone as well as updates.
            Settings::SetFloat("PLATFORM", 1);
            Settings::SetInt("PLATFORM_Level", 3);
            EXPECT_FALSE(purchase.Commit());
        }
        EXPECT_EQ(Settings::GetInt("Money", 0), 2000);
        EXPECT_EQ(Settings::GetInt("PLATFORM_Level", 0), 3);
        EXPECT_NE(Settings::Store().Unsaved().find("full"), std::string::npos) << Settings::Store().Unsaved();
        // The store must let go of this disk before it is unregistered. The reads below then open
        // the file through the real file system.
        Settings::Close();
    }
    EXPECT_EQ(Settings::GetInt("Money", 0), 5000) << "neither the money paid";
    EXPECT_EQ(Settings::GetInt("PLATFORM_Level", 0), 2) << "nor the level bought";
    EXPECT_FALSE(Settings::HasKey("PLATFORM"));
    EXPECT_TRUE(Settings::Store().IsPersistent()) << "and the file opens as usual once there is room";
}

TEST(SettingsTransaction, OnlyAChangeThatCannotBeStoredIsLostProgress) {
    TempDataFolder folder;
    const fs::path file = folder.path / "settings.db";
    Settings::SetInt("Money", 300);
    // Closed before the file is locked, so that the next access opens it anew and finds it
    // read-only.
    Settings::Close();
    Unwritable locked(file);
    if (!locked.Ok()) GTEST_SKIP() << "this file system cannot make a file unwritable";
    ASSERT_EQ(Settings::Store().Mode(), StoreMode::ReadOnly);
    // The same value the file already holds, unlike the 330 further down, which differs and so
    // counts as lost.
    Settings::SetInt("Money", 300);
    EXPECT_EQ(Settings::Store().Unsaved(), "") << "writing what is stored loses nothing";
    Settings::SetInt("Money", 330);
    EXPECT_NE(Settings::Store().Unsaved().find("progress will not be saved this run"), std::string::npos)
        << Settings::Store().Unsaved();
    Settings::Close();
}

TEST(SettingsTransaction, StoredIntegersBeyond32BitsAreSnapshottedWhole) {
    TempDataFolder folder;
    // 1 << 40 is 1099511627776. Cut to 32 bits, both this value and INT64_MIN would come back as
    // 0.
    Settings::SetInt64("Big", int64_t{1} << 40);
    Settings::SetInt64("Low", INT64_MIN);
    nlohmann::json all = Settings::Snapshot();
    EXPECT_EQ(all["Big"].get<int64_t>(), int64_t{1} << 40);
    EXPECT_EQ(all["Low"].get<int64_t>(), INT64_MIN);
}

}  // namespace
