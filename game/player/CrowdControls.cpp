/*
 * Turns button presses into a queue of members that Update feeds to the crowd, a few each frame.
 * Adding only raises the queue, removing drains it before touching the crowd, and the count shown
 * is queue plus crowd. Start just fills the queue, so the first members appear with the updates
 * that follow.
 */
#include "game/player/CrowdControls.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace Tessarin::Tools::Player {

using namespace engine;

namespace {

std::string Problem(const CrowdControls& c) {
    if (!c.crowd) return "\"crowd\" names no CrowdController";
    if (!c.addButton || !c.removeButton) return "\"addButton\" and \"removeButton\" must both name buttons";
    if (c.maxMembers < 0 || c.maxMembers > 1000) return "\"maxMembers\" must be from 0 to 1000";
    if (c.startMembers < 0 || c.startMembers > c.maxMembers) return "\"startMembers\" must be from 0 to maxMembers";
    if (c.membersPerPress < 1 || c.membersPerPress > 100) return "\"membersPerPress\" must be from 1 to 100";
    if (c.spawnsPerFrame < 1 || c.spawnsPerFrame > 100) return "\"spawnsPerFrame\" must be from 1 to 100";
    return {};
}

}  // namespace

void CrowdControls::Awake() {
    std::string problem = Problem(*this);
    if (problem.empty()) return;
    SetEnabled(false);
    throw std::runtime_error("CrowdControls on \"" + GetGameObject().Name() + "\": " + problem);
}

void CrowdControls::Start() {
    addButton->onClick.AddListener(this, &CrowdControls::Add);
    removeButton->onClick.AddListener(this, &CrowdControls::Remove);
    waiting = startMembers;
    ShowCount();
}

void CrowdControls::Update() {
    int n = std::min(waiting, static_cast<int>(spawnsPerFrame));
    for (int i = 0; i < n; ++i) crowd->Spawn();
    // A spawn moves a member from the queue to playerList, so the total shown stays right without
    // a ShowCount here.
    waiting -= n;
}

int CrowdControls::MemberCount() const { return static_cast<int>(crowd->playerList.size()) + waiting; }

void CrowdControls::Add() {
    // At 295 of 300 a press of 10 adds 5; the lower bound of 0 covers a crowd already above the
    // limit.
    waiting += std::clamp(static_cast<int>(maxMembers) - MemberCount(), 0, static_cast<int>(membersPerPress));
    ShowCount();
}

void CrowdControls::Remove() {
    // With 4 waiting, 20 in the crowd and 10 per press, 4 leave the queue and 6 the crowd. Both
    // shares are fixed before the loop, since DeSpawn shortens playerList.
    int fromWaiting = std::min(waiting, static_cast<int>(membersPerPress));
    waiting -= fromWaiting;
    // Past the last member DeSpawn only notes "GameOver"; once is enough.
    int fromCrowd = std::min(static_cast<int>(membersPerPress) - fromWaiting, static_cast<int>(crowd->playerList.size()));
    if (fromWaiting == 0 && fromCrowd == 0) crowd->DeSpawn();
    for (int i = 0; i < fromCrowd; ++i) crowd->DeSpawn();
    ShowCount();
}

void CrowdControls::ShowCount() {
    if (!countText) return;
    int n = MemberCount();
    countText->SetText(std::to_string(n) + (n == 1 ? " runner" : " runners"));
}

}  // namespace Tessarin::Tools::Player
