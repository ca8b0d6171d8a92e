#pragma once
#include "engine/core/Ref.h"
#include "game/states/State.h"

namespace Tessarin::Tutorial {

class TutorialSM;

// The run tutorial's steps. Only Walk does anything: it tells the developer how
// to skip the tutorial. Nothing moves the machine on to Run or Jump.
class Walk : public Tools::States::State {
public:
    explicit Walk(TutorialSM& machine);
    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override {}
    engine::Ref<TutorialSM> tutorial;
};

class Run : public Tools::States::State {
public:
    explicit Run(TutorialSM& machine);
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}
    engine::Ref<TutorialSM> tutorial;
};

class Jump : public Tools::States::State {
public:
    explicit Jump(TutorialSM& machine);
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}
    engine::Ref<TutorialSM> tutorial;
};

}  // namespace Tessarin::Tutorial
