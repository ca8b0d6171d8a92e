#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tessarin::Main {

// The level's number and name at the start of a level ("Level 1", "First
// Steps"): shown while the level waits for its start and for `holdSeconds` of
// the run, then faded out over `fadeSeconds` with everything drawn below it.
// A level that could not be loaded shows its error instead.
class LevelTitle : public engine::Component {
public:
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Text> nameText;
    float holdSeconds = 2;    // of game time after the start
    float fadeSeconds = 0.5f;
    ENGINE_FIELDS(LevelTitle, numberText, nameText, holdSeconds, fadeSeconds)

    void CheckFields(engine::FieldCheck& check);
    void Show(int number, const std::string& name);
    // Gone until the next Show: the settings opened over it, where the toggles fan out.
    void Dismiss();
    void Update() override;
    // How much of the title shows: 1 in full, 0 not at all.
    float Shown() const { return shown; }

private:
    void SetShown(float amount);

    float shown = 1;
    float runSeconds = 0;
    bool dismissed = false;
};

}  // namespace Tessarin::Main
