#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"

// Until the window exists the game runs headless for a few seconds and reports.
int main(int argc, char** argv) {
    float seconds = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--seconds") seconds = std::stof(argv[i + 1]);
    engine::Runtime runtime;
    Tessarin::RegisterGame(runtime);
    runtime.LoadSceneNow(1);
    auto start = std::chrono::steady_clock::now();
    int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) runtime.Step(1.0f / 60.0f);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"frames\":%d,\"seconds\":%.3f,\"wallMs\":%.1f}\n", frames, runtime.Time().time, ms);
    return 0;
}
