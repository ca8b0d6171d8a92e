#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/fx/FeedbackPlayer.h"

namespace Tessarin::Main {

// The game's feedbacks by name: the players on this object and its active
// descendants, registered once when the manager is created, under their
// objects' names (exact, case-sensitive).
class FXManager : public engine::Component {
public:
    using Registry = std::map<std::string, engine::Ref<engine::FeedbackPlayer>>;

    // The scene's visual-effect graph; nothing in the game plays it.
    engine::Ref<engine::GameObject> GlobalVFX;
    ENGINE_FIELDS(FXManager, GlobalVFX)

    void Awake() override;

    // The registry as built at creation; rebuilt on every call while the scene is edited.
    const Registry& List();
    const Registry& UpdateList();
    // The player registered under `name`; throws std::out_of_range naming it when there is none.
    engine::FeedbackPlayer& Get(const std::string& name);
    void Play(const std::string& name) { Get(name).Play(); }
    // The same, with its particles bursting at `place`.
    void PlayAt(const std::string& name, const engine::Vector3& place) { Get(name).PlayAt(place); }
    // The same, at `subject`, which its flashes light up.
    void PlayOn(const std::string& name, engine::GameObject& subject) { Get(name).PlayOn(subject); }

private:
    void Build();
    Registry list;
};

}  // namespace Tessarin::Main
