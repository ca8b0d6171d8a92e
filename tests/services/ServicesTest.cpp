/*
 * Checks the small services through what they leave behind: values read from a config file, lines
 * in an analytics file, log entries and return values. The tests that use files each make their
 * own TempDataFolder first, so they read and write there. The services are called through static
 * functions, and the last test ends by setting the volume back to full.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/RemoteConfig.h"
#include "tests/settings/TempDataFolder.h"

using namespace engine;

namespace {

TEST(RemoteConfig, ReadsTextAndBooleansAndFallsBackToDefaults) {
    TempDataFolder folder;
    EXPECT_EQ(RemoteConfig::GetString("RemoteStringExample", "Text from remote"), "Text from remote")
        << "no file: the default";
    std::ofstream(folder.path / "remote_config.json")
        << R"({"Debugger": true, "RemoteListExample": "1*2*3", "FIRE RATE_Prices": 5, "Flag": "false"})";
    // The lookup above came before the file existed, so the file has to be read anew. The
    // temporary stream closed at the end of its statement, so the whole text is on disk by now.
    RemoteConfig::Reload();
    EXPECT_TRUE(RemoteConfig::GetBool("Debugger", false));
    // The defaults here and in the next line differ from the stored values, so a right answer can
    // only come from the file. The text "false" counts as a boolean, and the number 5 below is
    // given back as text.
    EXPECT_FALSE(RemoteConfig::GetBool("Flag", true));
    EXPECT_EQ(RemoteConfig::GetString("RemoteListExample", "1*2*3*3*4"), "1*2*3");
    EXPECT_EQ(RemoteConfig::GetString("FIRE RATE_Prices", ""), "5");
    EXPECT_EQ(RemoteConfig::GetString("Missing", "fallback"), "fallback");
    EXPECT_TRUE(RemoteConfig::GetBool("RemoteBoolMissing", true));
}

TEST(RemoteConfig, AMalformedFileGivesEveryDefaultAndOneWarning) {
    TempDataFolder folder;
    auto file = folder.path / "elsewhere.json";
    std::ofstream(file) << R"({"Debugger": true,)";
    RemoteConfig::SetFile(file);
    LogCapture log;
    EXPECT_FALSE(RemoteConfig::GetBool("Debugger", false));
    EXPECT_EQ(RemoteConfig::GetString("RemoteStringExample", "Text from remote"), "Text from remote");
    EXPECT_TRUE(RemoteConfig::GetBool("Other", true));
    // Three lookups but one warning: the failure is reported once, not again for each key.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Warning));
}

TEST(Analytics, EachReportIsOneJsonLineAndALogLine) {
    TempDataFolder folder;
    LogCapture log;
    Analytics::LevelStarted(5);
    Analytics::LevelCompleted(5);
    Analytics::LevelFailed(6);
    // Nothing is closed before this read, so each report must have reached the file by the time
    // its call returned.
    std::ifstream in(folder.path / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // parse throws on text that is not complete JSON, so a report spread over two lines would fail
    // the test here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], 6);
    EXPECT_TRUE(lines[0].contains("time"));
    EXPECT_TRUE(log.Contains("level completed 5"));
}

TEST(Haptics, PulsesOnlyWhenEnabledAndScaledAboveZero) {
    LogCapture log;
    Haptics::SetEnabled(true);
    // Each of the two switches is turned off while the other is on, to show that either one alone
    // stops a pulse.
    Haptics::SetAmplitudeMultiplier(0);
    EXPECT_FALSE(Haptics::Pulse(0.5f, 0.1f)) << "vibration setting off";
    Haptics::SetAmplitudeMultiplier(1);
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::Pulse(0.5f, 0.1f));
    Haptics::SetEnabled(true);
    EXPECT_TRUE(Haptics::Pulse(0.5f, 0.1f));
    // The two refused pulses logged nothing at this level.
    EXPECT_EQ(log.Count(LogLevel::Verbose), 1u);
    AudioSettings::SetMasterVolume(1.7f);
    EXPECT_EQ(AudioSettings::MasterVolume(), 1.0f);
    AudioSettings::SetMasterVolume(0);
    EXPECT_EQ(AudioSettings::MasterVolume(), 0.0f);
    AudioSettings::SetMasterVolume(1);
}

}  // namespace
