#pragma once
// A shipped sample scene played headless at 1/60 s frames on a 720x1280
// screen, with the mouse driven through the input module and the UI pointer.
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/run/FrameInput.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "tests/game/GameTestServices.h"

namespace SampleTests {

using namespace engine;

class SampleScene : public ::testing::Test {
protected:
    void SetUp() override {
        Tessarin::Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        Screen::SetSize(720, 1280);
        Random::Seed(17);
        InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
    }
    void TearDown() override {
        Assets::UnloadAll();
        Tessarin::Main::CORE::Clear();
    }
    // Loads the scene and runs its first frame; no error may be logged.
    void Load(int buildIndex) {
        rt.LoadSceneNow(buildIndex);
        Frame();
        ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().back().message;
    }
    void Frame(float dt = 1.0f / 60.0f) {
        FrameInput f;
        f.dt = dt;
        f.input.pointer = pointer;
        f.input.buttons = held ? 1 : 0;
        StepWithInput(rt, f);
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) Frame();
    }
    void PressAt(Vector2 pixel) {
        pointer = pixel;
        held = true;
        Frame();
    }
    void Release() {
        held = false;
        Frame();
    }
    // A press and a release on an element of the scene's canvas, named by its path.
    void Tap(const std::string& path) {
        PressAt(Centre(path));
        Release();
    }
    // Holds the mouse and moves it `dx` pixels sideways, `step` pixels a frame.
    void Drag(float dx, float step = 12, float dt = 1.0f / 60.0f) {
        pointer = {200, 700};
        held = true;
        Frame(dt);
        for (float moved = 0; std::abs(moved) < std::abs(dx); moved += (dx < 0 ? -step : step)) {
            pointer.x += dx < 0 ? -step : step;
            Frame(dt);
        }
        held = false;
        Frame(dt);
    }
    GameObject& Object(const std::string& path) {
        std::string top = path.substr(0, path.find('/'));
        GameObject* root = rt.ActiveScene().Find(top);
        if (!root) throw std::runtime_error("no object " + top);
        if (top == path) return *root;
        Transform* t = root->GetTransform().Find(path.substr(top.size() + 1));
        if (!t) throw std::runtime_error("no object " + path);
        return t->GetGameObject();
    }
    // The screen pixel at the middle of a user-interface element.
    Vector2 Centre(const std::string& path) {
        Vector3 corners[4];
        Object(path).GetComponent<RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    TempDataFolder dataFolder;
    LogCapture log;
    Runtime rt;
    Vector2 pointer{360, 640};
    bool held = false;
};

}  // namespace SampleTests
