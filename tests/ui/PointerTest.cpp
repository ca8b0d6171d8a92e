/*
 * Drives buttons and toggles with a simulated pointer on a 720 by 1280 screen whose origin is at
 * the bottom left. The fixture builds a button with a caption and counts its clicks. Tests feed
 * the pointer in one of two ways: Frame gives a position and a button state for one frame, while
 * PointerMoved and ButtonChanged queue several changes that the next step handles together. A
 * click needs both press and release on the same element, so the order of these calls decides the
 * outcome.
 */
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

class UiPointerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Covers x from 160 to 560 and y from 100 to 220, which is why (360, 160) is on the button
        // and (360, 600) is off it.
        auto& r = Element("Button", canvas->GetTransform(), {0.5f, 0}, {0.5f, 0}, {0, 160}, {400, 120});
        r.GetGameObject().AddComponent<Image>();
        button = &r.GetGameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // A caption inside the button: the press lands on it and reaches the button.
        auto& label = Element("Caption", r.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        label.GetGameObject().AddComponent<Text>().text = "PLAY";
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiPointerTest, PressAndReleaseOnAButtonClicksItOnce) {
    Vector2 on{360, 160};
    // A frame with the pointer up comes first, so the next one is a fresh press.
    Frame(on, false);
    Frame(on, true);
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    EXPECT_TRUE(rt.Get<UISystem>()->PointerCaptured());
    Frame(on, true);
    Frame(on, false);
    // A further frame with the pointer still up must not click again.
    Frame(on, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(rt.Get<UISystem>()->PointerCaptured());
}

// Press and release as the window hands them in: each at its place, in order,
// all inside the next frame.
struct Change {
    bool down;
    Vector2 at;
};

TEST_F(UiPointerTest, EveryClickInsideOneFrameCounts) {
    struct Case {
        const char* story;
        bool heldBefore;
        std::vector<Change> changes;
        int clicks;
        bool heldAfter;
    };
    const Vector2 on{360, 160}, off{360, 600};
    const Case cases[] = {
        {"a quick click", false, {{true, on}, {false, on}}, 1, false},
        {"a double click", false, {{true, on}, {false, on}, {true, on}, {false, on}}, 2, false},
        {"a held press let go, then pressed again", true, {{false, on}, {true, on}}, 1, true},
        {"pressed on it, let go beside it", false, {{true, on}, {false, off}}, 0, false},
        {"pressed beside it, let go on it", false, {{true, off}, {false, on}}, 0, false},
    };
    for (const Case& c : cases) {
        Frame(on, c.heldBefore);
        // Reset after the frame that sets up the held state, so only the queued changes are
        // counted.
        clicks = 0;
        auto* input = rt.Get<Input>();
        for (const Change& ch : c.changes) {
            // The move goes in before the button change, so that each press or release happens at
            // its own place.
            input->PointerMoved(ch.at);
            input->ButtonChanged(MouseButton::Left, ch.down);
        }
        rt.Step(1.0f / 60.0f);
        EXPECT_EQ(clicks, c.clicks) << c.story;
        EXPECT_EQ(rt.Get<UISystem>()->PointerCaptured(), c.heldAfter) << c.story;
        // Lets go of whatever is still held, which also leaves the pointer up for the next case.
        // The press held over from the third case clicks here, taking its count from 1 to 2.
        Frame(on, false);
        EXPECT_EQ(clicks, c.clicks + (c.heldAfter ? 1 : 0)) << c.story << ": only a held press clicks on release";
    }
}

TEST_F(UiPointerTest, ReleasingElsewhereOrPressingOutsideDoesNotClick) {
    Frame({360, 160}, true);
    Frame({360, 600}, false);  // dragged off before letting go
    Frame({360, 600}, true);
    Frame({360, 160}, false);  // pressed outside, released on it
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(rt.Get<UISystem>()->IsPointerOverUI({360, 600}));
    // Inside the button but away from its middle, as 200 lies within both of its ranges.
    EXPECT_TRUE(rt.Get<UISystem>()->IsPointerOverUI({200, 200}));
}

TEST_F(UiPointerTest, DisabledOrHiddenButtonsIgnoreThePointer) {
    button->SetInteractable(false);
    Frame({360, 160}, true);
    Frame({360, 160}, false);
    button->SetInteractable(true);
    button->GetGameObject().SetActive(false);
    Frame({360, 160}, true);
    Frame({360, 160}, false);
    // One count covers both halves: neither the button that was not interactable nor the hidden
    // one may have added to it.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(rt.Get<UISystem>()->IsPointerOverUI({360, 160}));
}

TEST_F(UiPointerTest, TopmostElementTakesThePress) {
    // A panel drawn over the button (later sibling) hides it from the pointer.
    auto& cover = Element("Cover", canvas->GetTransform(), {0, 0}, {1, 0}, {0, 160}, {0, 300});
    // The cover spans the full width and y from 10 to 310, so it hides the whole button. It is a
    // sibling, not a child like the caption, so a press on it does not reach the button.
    cover.GetGameObject().AddComponent<Image>();
    Frame({360, 160}, true);
    Frame({360, 160}, false);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerTest, ToggleFlipsOnClickAndReportsEveryChange) {
    auto& r = Element("Toggle", canvas->GetTransform(), {0, 1}, {0, 1}, {95, -95}, {80, 80});
    r.GetGameObject().AddComponent<Image>();
    auto& check = Element("Check", r.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    auto& checkImage = check.GetGameObject().AddComponent<Image>();
    auto& toggle = r.GetGameObject().AddComponent<Toggle>();
    // The toggle shows its state by enabling and disabling this image, so the mark is checked
    // together with IsOn.
    toggle.graphic = &checkImage;
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&seen](bool v) { seen.push_back(v); });
    // The toggle's centre: 95 from the left and 1280 - 95 = 1185 from the bottom. It starts
    // switched on, so the first click turns it off.
    Frame({95, 1185}, true);
    Frame({95, 1185}, false);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(checkImage.Enabled());
    // A tap inside one frame flips it too.
    rt.Get<Input>()->PointerMoved({95, 1185});
    rt.Get<Input>()->ButtonChanged(MouseButton::Left, true);
    rt.Get<Input>()->ButtonChanged(MouseButton::Left, false);
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(checkImage.Enabled());
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);  // no change, no event
    toggle.SetIsOn(false);
    // One entry for each real change: off by the click, on by the tap, off by the last SetIsOn.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

}  // namespace
