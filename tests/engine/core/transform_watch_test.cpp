/*
 * Checks which writes to a transform tree reach a watch placed on one of its transforms, and when
 * a watch stops being told. A watch is attached to a transform and gets a callback when that
 * transform may have moved in the world, whether through its own setters or through an ancestor.
 * The first test tries one write at a time on a fresh tree of root, parent, self and sibling; the
 * second follows two watches through a new parent, a removal and the end of the transform.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "test_world.h"

using namespace engine;

namespace {
// Counts callbacks and does nothing else, so a test can tell a write that was heard from one that
// was not.
struct CountingWatch : TransformWatch {
    int calls = 0;
    void OnTransformChanged() override { ++calls; }
};
}  // namespace

class TransformWatchTest : public WorldTest {};

// Every write that can move a transform in the world tells its watch: its own setters, any
// ancestor's, and a new parent. Writes elsewhere in the tree do not.
TEST_F(TransformWatchTest, EveryWriteThatMovesTheTransformIsHeard) {
    struct Case {
        const char* name;
        bool heard;
        // Gets all three transforms so that each case can write to the one it is about. The root
        // is reached as the parent's parent.
        std::function<void(Transform& self, Transform& parent, Transform& sibling)> write;
    };
    const Case cases[] = {
        {"SetPosition", true,
         [](Transform& t, Transform&, Transform&) {
             t.SetPosition({1, 2, 3});
         }},
        {"SetLocalPosition", true,
         [](Transform& t, Transform&, Transform&) {
             t.SetLocalPosition({1, 2, 3});
         }},
        {"SetRotation", true,
         [](Transform& t, Transform&, Transform&) {
             t.SetRotation({0, 0, 1, 0});
         }},
        {"SetLocalRotation", true,
         [](Transform& t, Transform&, Transform&) {
             t.SetLocalRotation({0, 0, 1, 0});
         }},
        {"SetLocalScale", true,
         [](Transform& t, Transform&, Transform&) {
             t.SetLocalScale({2, 2, 2});
         }},
        {"SetEulerAngles", true,
         [](Transform& t, Transform&, Transform&) {
             t.SetEulerAngles({0, 90, 0});
         }},
        {"SetLocalEulerAngles", true,
         [](Transform& t, Transform&, Transform&) {
             t.SetLocalEulerAngles({0, 90, 0});
         }},
        {"Translate", true,
         [](Transform& t, Transform&, Transform&) {
             t.Translate({1, 0, 0});
         }},
        {"Rotate self", true,
         [](Transform& t, Transform&, Transform&) {
             t.Rotate({0, 10, 0});
         }},
        {"Rotate world", true,
         [](Transform& t, Transform&, Transform&) {
             t.Rotate({0, 10, 0}, false);
         }},
        {"LookAt", true,
         [](Transform& t, Transform&, Transform&) {
             t.LookAt({5, 0, 5});
         }},
        {"parent moved", true,
         [](Transform&, Transform& p, Transform&) {
             p.SetPosition({0, 5, 0});
         }},
        {"grandparent turned", true,
         [](Transform&, Transform& p, Transform&) {
             // Two levels above the watched transform: the news has to travel down through the
             // parent, not only from a direct parent to its child.
             p.parent()->Rotate({0, 45, 0});
         }},
        {"new parent", true,
         [](Transform& t, Transform&, Transform& s) { t.SetParent(&s, false); }},
        {"sibling moved", false,
         [](Transform&, Transform&, Transform& s) {
             s.SetPosition({9, 9, 9});
         }},
        {"child added", false,
         [](Transform& t, Transform&, Transform&) {
             // Changes the tree below the watched transform but not where that transform is, so
             // the watch stays quiet.
             GameObject::Create("Child")->transform().SetParent(&t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::Create("Root");
        GameObject* parent = GameObject::Create("Parent");
        GameObject* self = GameObject::Create("Self");
        GameObject* sibling = GameObject::Create("Sibling");
        parent->transform().SetParent(&root->transform());
        self->transform().SetParent(&parent->transform());
        sibling->transform().SetParent(&root->transform());
        CountingWatch watch;
        // Added only after the tree is built, because SetParent is itself a write that is heard
        // and would count as a call.
        self->transform().AddWatch(watch);
        c.write(self->transform(), parent->transform(), sibling->transform());
        // Asks whether the write was heard, not how often, so a write that notifies more than once
        // would still pass.
        EXPECT_EQ(watch.calls > 0, c.heard);
        // Detached while both the watch and the transform exist; the watch is a local that ends
        // with this pass of the loop.
        self->transform().RemoveWatch(watch);
        Destroy(root);
        RunFrames(1);
    }
}

// A watch moved to a new parent is heard from there, not from its old parents; a removed watch
// hears nothing; a watch on a transform that goes learns it watches no more.
TEST_F(TransformWatchTest, WatchFollowsTheTreeAndEnds) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* self = GameObject::Create("Self");
    self->transform().SetParent(&a->transform());
    CountingWatch watch, second;
    self->transform().AddWatch(watch);
    self->transform().AddWatch(second);
    self->transform().SetParent(&b->transform());
    // The change of parent has just been heard by both, so the counts start again from zero here.
    watch.calls = second.calls = 0;
    // The old parent still exists and really moves, so a link left behind would show up as a call.
    a->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(watch.calls, 0);
    b->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(watch.calls, 1);
    EXPECT_EQ(second.calls, 1);

    self->transform().RemoveWatch(watch);
    b->transform().SetPosition({2, 0, 0});
    EXPECT_EQ(watch.calls, 1);
    // Two watches on one transform are independent: taking the first away leaves its count at 1
    // while the second goes on to 2.
    EXPECT_EQ(second.calls, 2);
    EXPECT_FALSE(watch.Watching());

    Destroy(self);
    RunFrames(1);
    // Nobody called RemoveWatch for this one. The transform let go of it when it was destroyed, so
    // the watch may outlive what it watched.
    EXPECT_FALSE(second.Watching());
    b->transform().SetPosition({3, 0, 0});  // the old parent's count no longer asks for anything
    EXPECT_EQ(second.calls, 2);
}
