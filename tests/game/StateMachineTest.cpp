/*
 * Drives a state machine living on a scene object and compares the order in which it calls its
 * states with an expected journal. The recording states append a line to a shared list from their
 * hooks, so one vector comparison covers both which hooks ran and in what order. The first tests
 * call the machine directly, another goes through the runtime's step, and the last two use states
 * that change the machine from inside their own hooks. The fixture empties the list before a test
 * starts, and tests empty it again where the setup calls are of no interest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/states/StateMachine.h"

using namespace engine;
using Tessarin::Tools::States::State;
using Tessarin::Tools::States::StateMachine;

namespace {

// Shared by the states of a test, so that entries from different states keep their relative order.
std::vector<std::string> calls;

class Journaled : public State {
public:
    explicit Journaled(std::string id) : id(std::move(id)) {}
    void OnStart() override { calls.push_back(id + ".start"); }
    void OnUpdate() override { calls.push_back(id + ".update"); }
    void OnStop() override { calls.push_back(id + ".stop"); }
    void OnLateUpdate() override { calls.push_back(id + ".late"); }
    void OnFixedUpdate() override { calls.push_back(id + ".fixed"); }
    void OnDisable() override { calls.push_back(id + ".disable"); }
    void OnMouseDown() override { calls.push_back(id + ".mousedown"); }
    std::string id;
};
class WalkState : public Journaled {
public:
    WalkState() : Journaled("A") {}
};
class RunState : public Journaled {
public:
    RunState() : Journaled("B") {}
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Runtime rt;
    // Initialised from rt, so it must stay declared after it; the scene object owns the component
    // and this is only a reference.
    StateMachine& sm = rt.ActiveScene().CreateObject("Machine").AddComponent<StateMachine>();
    std::shared_ptr<State> a = std::make_shared<WalkState>();
    std::shared_ptr<State> b = std::make_shared<RunState>();
};

TEST_F(StateMachineTest, FreshMachineHasNoStateAndForwardsNothing) {
    EXPECT_FALSE(sm.StateName().has_value());
    EXPECT_EQ(sm.CurrentStateName(), "Empty");
    EXPECT_EQ(sm.PrevStateName(), "Empty");
    rt.Step(0.02f);
    sm.OnMouseDown();
    EXPECT_TRUE(calls.empty());
}

TEST_F(StateMachineTest, ChangeToTheCurrentStateDoesNothing) {
    sm.ChangeState(a);
    sm.ChangeState(b);
    calls.clear();
    sm.ChangeState(b);
    EXPECT_TRUE(calls.empty());
    // Had the repeated change gone through, b would have become its own predecessor and the way
    // back to a would be lost.
    EXPECT_EQ(sm.previousState, a);
    sm.ChangeState(nullptr);
    calls.clear();
    sm.ChangeState(nullptr);  // two absent states count as the same
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sm.previousState, b);
}

TEST_F(StateMachineTest, ChangeChangeRevertSequence) {
    sm.ChangeState(a);
    sm.ChangeState(b);
    sm.RevertState();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "A.stop", "B.start", "B.stop", "A.start"}));
    EXPECT_EQ(sm.currentState, a);
    // Reverting does not swap the two: going from b back to a leaves a as the previous state too,
    // so the second revert below stops and starts a again instead of returning to b.
    EXPECT_EQ(sm.previousState, a);
    calls.clear();
    sm.RevertState();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.stop", "A.start"}));
}

TEST_F(StateMachineTest, ChangeToNoneStopsAndNamesTheStates) {
    sm.ChangeState(a);
    sm.ChangeState(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "A.stop"}));
    EXPECT_EQ(sm.CurrentStateName(), "Empty");
    EXPECT_FALSE(sm.StateName().has_value());
    // The name is that of the state's class, not the id "A" that the journal uses.
    EXPECT_EQ(sm.PrevStateName(), "WalkState");
}

TEST_F(StateMachineTest, RevertWithoutPreviousLeavesNoState) {
    sm.ChangeState(a);  // previous is none
    sm.RevertState();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "A.stop"}));
    EXPECT_EQ(sm.currentState, nullptr);
}

TEST_F(StateMachineTest, EngineCallbacksReachOnlyTheCurrentState) {
    sm.ChangeState(a);
    calls.clear();
    rt.Step(0.02f);  // one physics step and one frame
    sm.OnMouseDown();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.fixed", "A.update", "A.late", "A.mousedown"}));
    calls.clear();
    sm.GetGameObject().SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.disable"})) << "disabling does not stop the state";
}

// A state that moves its machine on from inside its own OnStop.
class Handoff : public State {
public:
    Handoff(StateMachine& m, std::shared_ptr<State> next) : machine(m), next(std::move(next)) {}
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {
        // The member is emptied before the nested call begins, so if that call stops this state
        // again, next is already null and the recursion ends.
        if (next) machine.ChangeState(std::exchange(next, nullptr));
    }
    StateMachine& machine;
    std::shared_ptr<State> next;
};

TEST_F(StateMachineTest, StateChangedInsideOnStopBecomesPrevious) {
    auto h = std::make_shared<Handoff>(sm, a);
    sm.ChangeState(h);
    sm.ChangeState(b);
    // h's OnStop switched to A, so A is what was current after the stop; the
    // outer change then replaces A without stopping it.
    EXPECT_EQ(sm.currentState, b);
    EXPECT_EQ(sm.previousState, a);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "B.start"}));
}

// A hook that changes the machine while it runs: the old state must stay alive.
class SelfReplacing : public State {
public:
    explicit SelfReplacing(StateMachine& m) : machine(m) {}
    void OnStart() override {}
    void OnStop() override {}
    void OnUpdate() override {
        machine.ChangeState(std::make_shared<RunState>());
        // The test keeps no pointer of its own and the machine has now dropped both of its
        // references, so reading marker below is valid only if the caller still holds the state
        // during the hook.
        machine.previousState.reset();
        calls.push_back(std::to_string(marker));
    }
    StateMachine& machine;
    int marker = 7;
};

TEST_F(StateMachineTest, StateReplacedFromItsOwnHookSurvivesTheCall) {
    sm.ChangeState(std::make_shared<SelfReplacing>(sm));
    rt.Step(0.01f);
    // The new state gets no update in this frame, since the update went to the state it replaced,
    // but the late update that follows already finds B.
    EXPECT_EQ(calls, (std::vector<std::string>{"B.start", "7", "B.late"}));
}

}  // namespace
