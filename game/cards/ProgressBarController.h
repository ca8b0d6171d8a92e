#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace Tessarin {

// The HUD bar that the floating tags fly into. Each tag fills one thirty-fifth
// of it; a full bar moves the waiting bombs up to the next model for the rest
// of the level and starts again from empty. Its two pictures show the bombs of
// the current level and of the next. Hidden while the transition phase runs.
// The bar's object holds the visible parts as direct children, and the tags'
// copies while they fly to its anchor.
class ProgressBarController : public engine::Component {
public:
    // One tag's share: thirty-five of them add up to exactly 1 in single precision.
    static constexpr float TagStep = 0.028571429f;
    static constexpr float FillSeconds = 0.1f;

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> bottomImage;
    engine::Ref<engine::Image> topImage;
    static inline engine::Ref<ProgressBarController> Instance;
    float currentFillRate = 0;
    // One picture per bomb level (content paths of PNGs).
    std::vector<std::string> bgSprites;
    ENGINE_FIELDS(ProgressBarController, fillImage, bottomImage, topImage, currentFillRate, bgSprites)
    // A bar picture that cannot be shown is told when the content is read.
    void CheckFields(engine::FieldCheck& check);

    void Awake() override { Instance = this; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // One tag has arrived.
    void UpdateProgressBar();
    // The pictures of bomb level `level` and of the one after it, held to the last picture.
    void UpdateSprites(int level);
    void OpenProgressBar();
    void CloseProgressBar();

    // A fill of 1 within float tolerance, or more.
    static bool IsFull(float rate);

private:
    void Filled();
    void ShowParts(bool show);
    void Subscribe();
    void Unsubscribe();

    bool started = false;
    bool subscribed = false;
};

}  // namespace Tessarin
