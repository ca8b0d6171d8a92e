#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

// The few things the bombs, targets and finish zone need from the rest of the
// game and the engine (money, the player, labels, effects,
// physics), gathered so that the gameplay components stay short.
namespace Tessarin::Links {

// 3D text labels.
void SetText(engine::TextMesh* label, const std::string& text);
std::string GetText(const engine::TextMesh* label);

// Named feedback players.
void PlayFeedback(const std::string& name);
void PlayParticles(engine::ParticleSystem* particles);
// The trigger on the first animator found in `root` or below it.
void FireAnimatorTrigger(engine::GameObject& root, const std::string& trigger);

// Game data.
int Money();
void SetMoney(int value);
void SaveMoney();
int InGameMoneyDrop();
float BombDamage(int level);

// The player.
bool HasPlayer();
engine::Vector3 PlayerPosition();
float PlayerRange();
float PlayerFireRate();

// Level and transition events.
engine::Event<>& OnLevelStart();
bool HasLevelManager();
engine::Event<>& OnTransitionStarted();
engine::Event<>& OnTransitionEnded();

// Physics on scene objects.
void SetColliderEnabled(engine::GameObject& go, bool enabled);
void SetKinematic(engine::GameObject& go, bool kinematic);
void AddImpulse(engine::GameObject& go, const engine::Vector3& impulse);
// The objects at and below `root` that carry a rigid body.
std::vector<engine::GameObject*> BodiesIn(engine::GameObject& root);
std::vector<engine::GameObject*> OverlapSphere(const engine::Vector3& centre, float radius, const std::string& layer);


}  // namespace Tessarin::Links
