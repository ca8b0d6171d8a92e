/*
 * Checks Event with component listeners and with lambdas: the order of calls, removal by owner and
 * method, and what happens when listeners are removed, destroyed or added around a call. The first
 * two tests share one global event and one global call list, so each clears the list at its start
 * and removes its listeners at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

std::vector<std::string> calls;
Event<> levelStart;

class Listener : public Component {
public:
    std::string id;
    Listener* removeOther = nullptr;
    void OnStart() {
        calls.push_back(id);
        // Runs inside levelStart's own Invoke, so the set of listeners changes while it is being
        // walked.
        if (removeOther) levelStart.RemoveListener(removeOther, &Listener::OnStart);
    }
    void Other() { calls.push_back(id + "-other"); }
};

TEST(Event, ListenersRunInOrderAndAreRemovedByOwnerAndMethod) {
    Runtime rt;
    calls.clear();
    auto& a = rt.ActiveScene().CreateObject("A").AddComponent<Listener>();
    auto& b = rt.ActiveScene().CreateObject("B").AddComponent<Listener>();
    a.id = "a";
    b.id = "b";
    levelStart.AddListener(&a, &Listener::OnStart);
    levelStart.AddListener(&b, &Listener::OnStart);
    levelStart.AddListener(&a, &Listener::Other);
    levelStart.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a-other"}));

    calls.clear();
    // Takes away one of a's two entries; the other, for Other, keeps its place after b.
    levelStart.RemoveListener(&a, &Listener::OnStart);
    levelStart.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a-other"}));
    levelStart.RemoveAllListeners();
}

TEST(Event, RemovalDuringInvocationAndDestroyedOwnersAreSafe) {
    Runtime rt;
    calls.clear();
    auto& a = rt.ActiveScene().CreateObject("A").AddComponent<Listener>();
    auto& b = rt.ActiveScene().CreateObject("B").AddComponent<Listener>();
    auto& c = rt.ActiveScene().CreateObject("C").AddComponent<Listener>();
    a.id = "a";
    b.id = "b";
    c.id = "c";
    a.removeOther = &b;
    levelStart.AddListener(&a, &Listener::OnStart);
    levelStart.AddListener(&b, &Listener::OnStart);
    levelStart.AddListener(&c, &Listener::OnStart);
    levelStart.Invoke();
    // a removed b before b's turn came, so b is skipped within this same call and c still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(levelStart.ListenerCount(), 2u);

    calls.clear();
    // c is not removed by hand: destroying its object is enough for the next Invoke to pass it
    // over.
    rt.ActiveScene().DestroyImmediate(c.GetGameObject());
    levelStart.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    levelStart.RemoveAllListeners();
}

TEST(Event, ListenerAddedDuringInvocationWaitsForTheNextOne) {
    Event<int> e;
    std::vector<int> seen;
    e.AddListener([&](int v) {
        seen.push_back(v);
        // The size check lets only the first call add a listener. Invoke(1) leaves {1}; Invoke(2)
        // then appends 2 and, from the added listener, 102.
        if (seen.size() == 1) e.AddListener([&](int w) { seen.push_back(100 + w); });
    });
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

}  // namespace
