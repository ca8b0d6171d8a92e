/*
 * Checks the settings store from outside: value kinds and defaults, a killed process, a damaged
 * file, a file already held open and numbers beyond 32 bits. Each test builds a TempDataFolder
 * before it touches Settings, because the open store is static state that would otherwise carry
 * over from the test before. Where a test must prove that a value reached the disk, it writes from
 * another process or closes the store before it reads back.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "tests/settings/TempDataFolder.h"

using namespace engine;

namespace {

TEST(Settings, ValuesKeepTheirKindAndAbsentKeysGiveTheDefault) {
    TempDataFolder folder;
    EXPECT_EQ(Settings::GetInt("Sound", 1), 1);
    // Reading with a default must not store that default, so the key is still absent here.
    EXPECT_FALSE(Settings::HasKey("Sound"));
    Settings::SetInt("Sound", 2);
    Settings::SetFloat("FIRE RATE", 1.25f);
    Settings::SetString("Name", "bomb");
    EXPECT_EQ(Settings::GetInt("Sound", 1), 2);
    EXPECT_EQ(Settings::GetFloat("FIRE RATE", 1.5f), 1.25f);
    EXPECT_EQ(Settings::GetString("Name"), "bomb");
    EXPECT_EQ(Settings::GetInt("FIRE RATE", -1), -1) << "a float read as an int gives the default";
    Settings::SetInt("FIRE RATE", 3);
    EXPECT_EQ(Settings::GetInt("FIRE RATE", -1), 3) << "a write replaces the kind too";
    Settings::DeleteKey("Sound");
    EXPECT_FALSE(Settings::HasKey("Sound"));
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("Name"));
    EXPECT_TRUE(std::filesystem::exists(folder.path / "settings.db"));
}

TEST(Settings, AWriteSurvivesTheProcessBeingKilledRightAfter) {
    TempDataFolder folder;
    Settings::Close();  // the child opens its own connection
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings::SetInt("Money", 1234);
        Settings::SetFloat("HighScore", 30);
        // SIGKILL cannot be caught, so no destructor, exit handler or late flush runs in the
        // child. The parent sees the values only if each Set call had already handed them to the
        // file. The _exit below is reached only if raise fails, and keeps the child from running
        // on into the rest of the tests.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Settings::GetInt("Money", 0), 1234);
    EXPECT_EQ(Settings::GetFloat("HighScore", 0), 30);
}

TEST(Settings, ACorruptFileIsMovedAsideAndTheGameStartsFromDefaults) {
    TempDataFolder folder;
    const auto file = folder.path / "settings.db";
    const std::string garbage = "this is not a settings database, just some bytes............................";
    std::ofstream(file) << garbage;
    // The capture has to exist before the first read, since that read opens the damaged file and
    // logs the errors checked below.
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("Money", 7), 7);
    std::filesystem::path aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        if (entry.path().filename().string().starts_with("settings.db.corrupt-")) aside = entry.path();
    ASSERT_FALSE(aside.empty()) << "the bad file is kept under a new name";
    std::ifstream in(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage) << "and not overwritten";
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
    EXPECT_TRUE(log.Contains(aside.string(), LogLevel::Error));
    EXPECT_TRUE(Settings::Store().IsPersistent());
    Settings::SetInt("Money", 5);
    // Closing makes the next read open the file again, so the 5 comes from disk and not from the
    // store's memory.
    Settings::Close();
    EXPECT_EQ(Settings::GetInt("Money", 7), 5) << "the new file works";
}

}  // namespace

namespace {

TEST(Settings, AFileInUseByAnotherStoreIsLeftAlone) {
    TempDataFolder folder;
    Settings::SetInt("Money", 9);
    LogCapture log;
    // Settings still holds the file open from the write above. A busy file must not be taken for a
    // corrupt one, or the live settings would be renamed away from under their user.
    SettingsStore second(folder.path / "settings.db");
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_TRUE(log.Contains("in use", LogLevel::Error));
    EXPECT_EQ(Settings::GetInt("Money", 0), 9);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        EXPECT_FALSE(entry.path().filename().string().starts_with("settings.db.corrupt-"));
}

}  // namespace

namespace {

TEST(Settings, IntegersAreReadAs64BitsAndClampedTo32WithAWarning) {
    TempDataFolder folder;
    struct Case {
        int64_t stored;
        int read;
        bool warned;
    };
    // Both 32-bit limits and their nearest neighbours outside: 2147483647 reads back unchanged and
    // silently, while 2147483648 reads as 2147483647 with a warning.
    const Case cases[] = {
        {INT32_MAX, INT32_MAX, false},
        {int64_t{INT32_MAX} + 1, INT32_MAX, true},
        {99999999999, INT32_MAX, true},
        {INT32_MIN, INT32_MIN, false},
        {int64_t{INT32_MIN} - 1, INT32_MIN, true},
    };
    for (const Case& c : cases) {
        Settings::SetInt64("Money", c.stored);
        // A new capture for each case, so a warning from an earlier value cannot satisfy a later
        // check.
        LogCapture log;
        EXPECT_EQ(Settings::GetInt64("Money", 0), c.stored);
        EXPECT_EQ(Settings::GetInt("Money", 0), c.read) << c.stored;
        EXPECT_EQ(log.Contains("\"Money\"", LogLevel::Warning), c.warned) << c.stored;
    }
}

}  // namespace
