// The data folder's files read or appended to only when they are regular
// files: a FIFO or a device in their place is refused at once, never waited on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/settings/DataFolder.h"
#include "tests/settings/TempDataFolder.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Gives each test a temporary data folder. RemoteConfig's choice of file is static, so it is reset
// afterwards; otherwise a test's /dev/zero would carry over to the next.
class RegularFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        RemoteConfig::SetFile({});
        RemoteConfig::Reload();
    }
    fs::path Fifo(const std::string& name) {
        fs::path p = data.path / name;
        // EXPECT and not ASSERT, which can't be used in a function that returns a value.
        EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
        return p;
    }
    TempDataFolder data;
};

TEST_F(RegularFileTest, OnlyARegularFileWithinTheLimitIsRead) {
    fs::path exact = data.path / "exact", over = data.path / "over";
    // The unnamed streams close at the end of their statements, so both files are fully written
    // before they are read. They sit at the limit of 100 bytes and one past it.
    std::ofstream(exact) << std::string(100, 'a');
    std::ofstream(over) << std::string(101, 'a');
    struct Case {
        fs::path file;
        bool read;
        std::string problem;
    };
    // A missing file gives no text but no problem either, so callers can tell absent from refused.
    const Case cases[] = {
        {exact, true, ""},
        {over, false, "is larger than 100 bytes"},
        {data.path / "missing", false, ""},
        {Fifo("fifo"), false, "is a FIFO, not a regular file"},
        {"/dev/zero", false, "is a character device, not a regular file"},
        {data.path, false, "is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        // Starts filled to show that Read clears the text of an earlier call.
        std::string problem = "left over";
        auto text = RegularFile::Read(c.file, 100, problem);
        EXPECT_EQ(text.has_value(), c.read) << c.file;
        if (c.read) {
            EXPECT_EQ(text->size(), 100u);
        }
        // An empty text is found in any string, so cases without a problem need the exact check
        // below.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.file << ": " << problem;
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.file;
        }
    }
}

TEST_F(RegularFileTest, AppendingGoesOnlyToARegularFile) {
    fs::path log = data.path / "log";
    std::string problem;
    // The first append creates the file and the second must add to its end.
    EXPECT_TRUE(RegularFile::Append(log, "one\n", problem)) << problem;
    EXPECT_TRUE(RegularFile::Append(log, "two\n", problem)) << problem;
    EXPECT_EQ(RegularFile::Read(log, 100, problem), "one\ntwo\n");

    fs::path fifo = Fifo("fifo");
    EXPECT_FALSE(RegularFile::Append(fifo, "x\n", problem)) << "no reader";
    EXPECT_EQ(problem, "is a FIFO, not a regular file");
    // Opening a FIFO for writing without blocking fails by itself while nobody reads it. With a
    // reader it would succeed, so the second refusal must come from the file's type. O_NONBLOCK
    // keeps this open from waiting for a writer.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(RegularFile::Append(fifo, "x\n", problem)) << "with a reader too";
    EXPECT_EQ(problem, "is a FIFO, not a regular file");
    ::close(reader);
}

TEST_F(RegularFileTest, ARemoteConfigAndAnAnalyticsLogThatAreFifosGiveDefaultsAndAnErrorWithoutWaiting) {
    Fifo("remote_config.json");
    Fifo("analytics.jsonl");
    RemoteConfig::SetFile({});
    // Capturing starts after SetFile, so the warning has to come from the lookup itself.
    LogCapture log;
    EXPECT_EQ(RemoteConfig::GetString("IncomeValues", "default"), "default");
    EXPECT_TRUE(log.Contains("remote_config.json is a FIFO, not a regular file; every value takes its default",
                             LogLevel::Warning));
    // The event can't be written, which is logged as an error; the configuration above only warns,
    // as defaults take its place.
    Analytics::LevelStarted(1);
    EXPECT_TRUE(log.Contains("analytics.jsonl: is a FIFO, not a regular file", LogLevel::Error));

    // A file named explicitly gets the same check; reading this device would never reach an end.
    RemoteConfig::SetFile("/dev/zero");
    EXPECT_FALSE(RemoteConfig::GetBool("Debugger", false));
    EXPECT_TRUE(log.Contains("/dev/zero is a character device", LogLevel::Warning));
}

}  // namespace
