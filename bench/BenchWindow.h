#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/Window.h"

// A hidden window without vsync for drawing benchmarks: offscreen (EGL) when
// there is no display. Null, with the benchmark marked skipped, when no GL
// context can be had.
inline std::unique_ptr<engine::Window> OpenBenchWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions wo;
    wo.visible = false;
    wo.vsync = false;
    std::string error;
    auto window = engine::Window::Create(wo, error);
    if (!window) state.SkipWithError(("no OpenGL context: " + error).c_str());
    return window;
}
