#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "engine/backend/RenderTarget.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/backend/Window.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Light.h"

// A hidden window with a GL context and an offscreen target of a small size.
// Environments without GL skip these tests with the reason. One window serves
// the whole process and closes at exit, which shuts the GL driver down and
// joins its threads before the leak checker looks at the process.
class GlFixture : public ::testing::Test {
protected:
    static constexpr int W = 96, H = 160;

    void SetUp() override {
        engine::WindowOptions o;
        o.width = W;
        o.height = H;
        o.visible = false;
        o.vsync = false;
        static std::string error;
        static std::unique_ptr<engine::Window> shared = engine::Window::Create(o, error);
        window = shared.get();
        if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
        SDL_GL_MakeCurrent(window->Handle(), window->GlContext());
        target = std::make_unique<engine::RenderTarget>(W, H);
        renderer = std::make_unique<engine::SceneRenderer>();
        engine::Screen::SetSize(W, H);
    }
    void TearDown() override {
        renderer.reset();
        target.reset();
    }
    // Renders `scene` and returns RGBA pixels, bottom row first.
    std::vector<uint8_t> Draw(engine::Scene& scene) {
        target->Bind();
        renderer->Render(scene, W, H);
        return target->ReadPixels();
    }
    // Fog off and a camera 5 units back clearing to blue: the view every pixel test looks through.
    static engine::GameObject& AddBlueSkyCamera(engine::Scene& scene) {
        engine::RenderSettings::Reset();
        engine::RenderSettings::Get().fog = false;
        engine::GameObject& cam = scene.CreateObject("Camera");
        cam.AddComponent<engine::Camera>().backgroundColor = {0, 0, 1, 1};
        cam.GetTransform().SetPosition({0, 0, -5});
        return cam;
    }
    static std::array<int, 4> At(const std::vector<uint8_t>& px, int x, int y) {
        size_t i = (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }

    engine::Window* window = nullptr;
    std::unique_ptr<engine::RenderTarget> target;
    std::unique_ptr<engine::SceneRenderer> renderer;
};
