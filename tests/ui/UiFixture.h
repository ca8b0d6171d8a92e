/*
 * Builds a runtime with one canvas object for each test, then lets the test body add elements
 * under it and drive time by hand. No time passes unless a test calls Frame, which queues one
 * input state and steps the runtime once.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

// A running scene with a canvas at the reference resolution (one canvas unit per pixel).
class UiFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, since canvas is null until then.
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::InstallSubsystems(rt);
        canvas = &scene().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::Scene& scene() { return rt.ActiveScene(); }
    engine::RectTransform& Element(const char* name, engine::Transform& parent, engine::Vector2 anchorMin,
                                   engine::Vector2 anchorMax, engine::Vector2 pos, engine::Vector2 size,
                                   engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto& go = scene().CreateObject(name, &parent);
        auto& r = go.AddComponent<engine::RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        // With both anchors at one point this is the full size: 300 by 200 gives SectorMeshTest
        // its radius of 100.
        r.sizeDelta = size;
        r.SetAnchoredPosition(pos);
        return r;
    }
    // One frame whose pointer ends at `pointer` with the left button `held`.
    void Frame(engine::Vector2 pointer, bool held) {
        engine::InputFrame f;
        f.pointer = pointer;
        f.buttons = held ? 1 : 0;
        // Submitted before the step so that this step can read it; a click therefore takes two
        // calls, held and then released.
        rt.Get<engine::Input>()->Submit(f);
        rt.Step(1.0f / 60.0f);
    }

    engine::Runtime rt;
    engine::GameObject* canvas = nullptr;
};
