/*
 * Loads the sound effects from the content folder and checks that their lengths are plausible,
 * then checks that playing without a sound device does nothing and logs no error. The content root
 * and the master volume are set through static calls, so they are shared beyond a single test.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

using namespace engine;

TEST(SoundContentTest, TheGamesSoundEffectsDecode) {
    // Has to come before the loads, whose names are relative to this root.
    Resources::SetRoot(BOMBTRAIL_CONTENT_DIR);
    for (const char* name : {"Sounds/Explosion", "Sounds/Hit", "Sounds/Coin", "Sounds/Upgrade", "Sounds/Light", "Sounds/Win"}) {
        SCOPED_TRACE(name);
        auto clip = AudioClips::Load(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), 2.0f);
    }
}

TEST(SoundContentTest, WithoutASoundDevicePlayingIsSkippedQuietly) {
    Runtime rt;
    LogCapture log;
    auto& source = rt.ActiveScene().CreateObject("Speaker").AddComponent<AudioSource>();
    // The clip name has no file behind it, so an attempt to load it should show up in the captured
    // log.
    source.clip = "Sounds/Missing";
    source.Play();
    source.PlayFeedback();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "nothing is even loaded without a device";
    // Volumes are held to at most 1, so 2 reads back as 1.
    AudioSettings::SetMasterVolume(2);
    EXPECT_EQ(AudioSettings::MasterVolume(), 1);
    AudioSettings::SetMasterVolume(0);
    EXPECT_EQ(AudioSettings::MasterVolume(), 0);
    // Leaves full volume behind, so the 0 set above does not carry over into later tests.
    AudioSettings::SetMasterVolume(1);
}
