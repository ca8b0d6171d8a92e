#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace bombtrail {

struct RunOptions {
    bool headless = false;
    double seconds = 0;
    int frames = 0;
    bool hasSeconds = false, hasFrames = false;
    std::string screenshot;
    double at = 0;
    int width = 720, height = 1280;
    std::string dataDir;
    std::string remoteConfig;
    std::string contentDir = BOMBTRAIL_CONTENT_DIR;
    uint64_t seed = 0;
    bool hasSeed = false;
    int scene = 1;
    std::string record, replay;
    bool autoplay = false;
    bool shop = true;  // the built-in player buys upgrades before the tap
    std::string autoplayProfile = "expert";  // how well the built-in player plays (AutoplayProfile::Named)
    bool checkContent = false;
    bool timeToFirstFrame = false;
    bool frameSplit = false;  // in a window: print where the frames' time went
    // In a window: the frames a second the 3D view keeps to by drawing into fewer pixels; 0 is off.
    int dynamicResolutionFps = 0;
    // When main began, for --time-to-first-frame.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Runs the game as the options say; the process exit code.
int Run(const RunOptions& options);

}  // namespace bombtrail
