/*
 * Checks how an event orders its handlers, which entry a removal takes, and how a raise copes with
 * changes made while it runs. Handlers are free functions, component methods or closures, and a
 * closure is removed through the Subscription that Add returned for it. They write what they did
 * to a log, either the global g_seen or a vector inside the test, and the tests raise the event
 * and compare that log in order.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "test_world.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> g_seen;
void FreeA(int v) {
    g_seen.push_back("freeA" + std::to_string(v));
}
void FreeB(int v) {
    g_seen.push_back("freeB" + std::to_string(v));
}

class Listener : public Component {
  public:
    std::string id = "L";
    void On(int v) { g_seen.push_back(id + std::to_string(v)); }
    void Other(int v) { g_seen.push_back(id + "other" + std::to_string(v)); }
};

class EventTest : public WorldTest {
  protected:
    // The log is global and outlives the fixture, so it is emptied before every test.
    EventTest() { g_seen.clear(); }
    Event<int> ev;
};

}  // namespace

TEST_F(EventTest, AddAppendsRemoveDropsMostRecentOccurrence) {
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    ev.Add(l, &Listener::On);
    ev.Add(FreeA);
    ev.Add(l, &Listener::On);
    ev.Invoke(1);
    EXPECT_THAT(g_seen, ElementsAre("L1", "freeA1", "L1"));
    g_seen.clear();
    // Two entries match, and the later one goes: the rest runs as L2, freeA2. Dropping the first
    // would give freeA2, L2.
    EXPECT_TRUE(ev.Remove(l, &Listener::On));
    ev.Invoke(2);
    EXPECT_THAT(g_seen, ElementsAre("L2", "freeA2"));
    g_seen.clear();
    EXPECT_FALSE(ev.Remove(l, &Listener::Other));  // unknown: ignored
    EXPECT_FALSE(ev.Remove(FreeB));
    EXPECT_TRUE(ev.Remove(FreeA));
    EXPECT_TRUE(ev.Remove(l, &Listener::On));
    EXPECT_FALSE(ev.Remove(l, &Listener::On));
    ev.Invoke(3);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(EventTest, MemberIdentityIsOwnerAndMethod) {
    auto* a = GameObject::Create("A")->AddComponent<Listener>();
    auto* b = GameObject::Create("B")->AddComponent<Listener>();
    a->id = "a";
    b->id = "b";
    ev.Add(a, &Listener::On);
    ev.Add(b, &Listener::On);
    ev.Add(a, &Listener::Other);
    ev.Remove(a, &Listener::On);
    ev.Invoke(0);
    EXPECT_THAT(g_seen, ElementsAre("b0", "aother0"));
}

TEST_F(EventTest, RaiseCallsHandlersPresentWhenItBegan) {
    // Declared ahead of the closure that captures it by reference; the assignment from Add fills
    // it in before the first raise.
    Subscription self;
    std::vector<std::string> order;
    ev.Add([&](int) {
        order.push_back("adder");
        ev.Add([&](int) { order.push_back("late"); });
    });
    self = ev.Add([&](int) {
        order.push_back("self-remover");
        ev.Remove(self);
    });
    Subscription victim;
    ev.Add([&](int) {
        order.push_back("remover");
        ev.Remove(victim);
    });
    victim = ev.Add([&](int) { order.push_back("victim"); });
    ev.Invoke(0);
    // Removed during the raise: still called in it; added during it: not.
    EXPECT_THAT(order, ElementsAre("adder", "self-remover", "remover", "victim"));
    order.clear();
    // This raise adds another late handler, which again has to wait for the next one, so late
    // appears once.
    ev.Invoke(0);
    EXPECT_THAT(order, ElementsAre("adder", "remover", "late"));
}

TEST_F(EventTest, DestroyedOwnerIsSkippedAndDropped) {
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    ev.Add(l, &Listener::On);
    // The closure is given l as its owner, so it goes with l just as the member handler does.
    ev.Add([](int v) { g_seen.push_back("closure" + std::to_string(v)); }, l);
    ev.Add(FreeA);
    Destroy(&l->gameObject());
    ev.Invoke(1);
    EXPECT_THAT(g_seen, ElementsAre("freeA1"));
    EXPECT_EQ(ev.Count(), 1);
    RunFrames(1);  // memory gone: still safe
    ev.Invoke(2);
    EXPECT_THAT(g_seen, ElementsAre("freeA1", "freeA2"));
}

TEST_F(EventTest, NestedRaiseSeesRemovalsMadeBeforeItBegan) {
    Subscription b;
    std::vector<std::string> order;
    int depth = 0;
    ev.Add([&](int) {
        order.push_back("a" + std::to_string(depth));
        // The outer raise logs a0, removes b and raises again; the inner one logs a1 and finds no
        // b. The outer raise then carries on and still calls b, which was present when it began.
        if (depth++ == 0) {
            ev.Remove(b);
            ev.Invoke(0);
        }
    });
    b = ev.Add([&](int) { order.push_back("b"); });
    ev.Invoke(0);
    EXPECT_THAT(order, ElementsAre("a0", "a1", "b"));
}

TEST_F(EventTest, RemoveAllClearsEverything) {
    ev.Add(FreeA);
    ev.Add([](int) { g_seen.push_back("c"); });
    ev.RemoveAll();
    ev.Invoke(1);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(ev.Empty());
}
