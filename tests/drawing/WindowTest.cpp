#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <string>

#include "engine/backend/Window.h"

namespace {

int ThreadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The software GL driver draws on worker threads while a context is open.
// Closing the last window must end them and shut the video part down: a driver
// thread still running when the process exits crashes the leak checker on
// small machines.
TEST(WindowTest, ClosingTheLastWindowEndsTheDriversThreads) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "another window is open in this process";
    int before = ThreadCount();
    engine::WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.visible = false;
    o.vsync = false;
    std::string error;
    auto window = engine::Window::Create(o, error);
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    if (ThreadCount() == before) GTEST_SKIP() << "this driver draws on the calling thread";
    window.reset();
    EXPECT_EQ(ThreadCount(), before);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

}  // namespace
