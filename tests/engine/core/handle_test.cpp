/*
 * Checks when a Handle to a Transform reads null and when it reports its object as destroyed. A
 * table of actions on a parent and child separates what ends the child from what merely moves or
 * hides it, looking at the handle right after the action and again once a frame has freed the
 * memory. A second test covers handles that are null for other reasons.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_world.h"

using namespace engine;

class TransformHandleTest : public WorldTest {};

// A transform handle goes null with its object, from the Destroy call on, whichever way the
// object goes; what only moves or hides the object leaves it set.
TEST_F(TransformHandleTest, FollowsItsObject) {
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& child)> act;
        bool alive;
    };
    const Case cases[] = {
        {"destroyed", [](GameObject&, GameObject& c) { Destroy(&c); }, false},
        {"parent destroyed", [](GameObject& p, GameObject&) { Destroy(&p); }, false},
        {"deactivated", [](GameObject&, GameObject& c) { c.SetActive(false); }, true},
        {"re-parented to the root",
         [](GameObject&, GameObject& c) { c.transform().SetParent(nullptr); }, true},
        {"a sibling component destroyed",
         [](GameObject&, GameObject& c) { Destroy(c.AddComponent<Component>()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Child");
        child->transform().SetParent(&parent->transform());
        // Handles rather than the raw pointers, because the action may have freed either object by
        // the time of the cleanup below.
        const Handle<GameObject> parentHandle(parent), childHandle(child);
        Handle<Transform> h(&child->transform());
        ASSERT_EQ(h.Get(), &child->transform());
        c.act(*parent, *child);
        EXPECT_EQ(static_cast<bool>(h), c.alive);
        EXPECT_EQ(h.IsDestroyed(), !c.alive);
        RunFrames(1);  // the memory goes at the end of the frame; the handle must not dangle
        EXPECT_EQ(static_cast<bool>(h), c.alive);
        if (c.alive) {
            EXPECT_EQ(h->gameObject().name(), "Child");
        }
        // Both are destroyed because the re-parented child no longer goes with its parent. After
        // this the handle must be null in every case.
        Destroy(parentHandle.Get());
        Destroy(childHandle.Get());
        RunFrames(1);
        EXPECT_FALSE(h);
    }
}

TEST_F(TransformHandleTest, UnsetAndResetHandlesReadNullWithoutBeingDestroyed) {
    Handle<Transform> unset;
    Handle<Transform> fromNull(static_cast<Transform*>(nullptr));
    // Points at a live object first, so it is Reset that empties it; IsDestroyed must tell that
    // apart from losing the object.
    Handle<Transform> reset(&GameObject::Create("A")->transform());
    reset.Reset();
    for (const Handle<Transform>* h : {&unset, &fromNull, &reset}) {
        EXPECT_FALSE(*h);
        EXPECT_FALSE(h->IsDestroyed());
        EXPECT_EQ(h->Get(), nullptr);
    }
}
