/*
 * Drives coroutines and delayed calls on a virtual clock of 60 frames a second and checks the
 * exact frame in which each one resumes. A routine runs on a component, writes text to that
 * component's log with the frame number added, and suspends on an awaitable; the test steps frames
 * and compares the log. The cases cover the kinds of wait, time scale, order within a frame, and
 * the ways a routine ends: by name, by itself, with its owner or by an exception. Most end by
 * checking that the world holds no routine any more.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "test_world.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class Host : public Component {
  public:
    std::vector<std::string> log;
    void Mark(std::string s) {
        // The frame number is part of the entry, so one comparison checks order and timing
        // together: "end@60" means the mark was made in frame 60.
        log.push_back(std::move(s) + "@" + std::to_string(Time::frameCount()));
    }
};

class RoutineTest : public WorldTest {
  protected:
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

Routine WaitGame(Host* h, float s) {
    h->Mark("begin");
    co_await WaitSeconds(s);
    h->Mark("end");
}

}  // namespace

TEST_F(RoutineTest, StartRunsAtOnceUpToFirstWait) {
    auto c = host->StartCoroutine(WaitGame(host, 1.0f));
    // No frame has run yet, so the entry can only come from inside StartCoroutine itself.
    EXPECT_THAT(host->log, ElementsAre("begin@0"));
    EXPECT_TRUE(c.IsRunning());
    RunFor(1.0);
    EXPECT_THAT(host->log, ElementsAre("begin@0", "end@60"));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(world().RoutineCount(), 0u);
}

TEST_F(RoutineTest, EachAwaitableResumesWhenItShould) {
    struct Case {
        const char* name;
        std::function<Routine(Host*)> make;
        // Counted from the frame in which the routine was started, not from the start of the test,
        // because the cases share one clock.
        int endFrame;
    };
    const std::vector<Case> cases = {
        {"next frame",
         [](Host* h) -> Routine {
             co_await NextFrame();
             h->Mark("end");
         },
         1},
        {"zero seconds waits a frame",
         [](Host* h) -> Routine {
             co_await WaitSeconds(0);
             h->Mark("end");
         },
         1},
        // Started between frames: the end of the next one.
        {"end of frame",
         [](Host* h) -> Routine {
             co_await EndOfFrame();
             h->Mark("end");
         },
         1},
        {"game seconds",
         [](Host* h) -> Routine {
             co_await WaitSeconds(0.5f);
             h->Mark("end");
         },
         30},
        {"real seconds",
         [](Host* h) -> Routine {
             co_await WaitRealSeconds(0.5f);
             h->Mark("end");
         },
         30},
        {"until",
         [](Host* h) -> Routine {
             // The body runs at once when started, so this reads the start frame and the condition
             // first holds five frames later. The lambda copies the number and needs nothing from
             // this scope.
             const int at = Time::frameCount() + 5;
             co_await WaitUntil([at] { return Time::frameCount() >= at; });
             h->Mark("end");
         },
         5},
        {"child routine",
         [](Host* h) -> Routine {
             // The parent stays suspended until the child has finished and goes on in that same
             // frame: 0.25 s is 15 frames, and "end" is expected at 15, not 16.
             co_await [](Host* hh) -> Routine {
                 co_await WaitSeconds(0.25f);
                 hh->Mark("child");
             }(h);
             h->Mark("end");
         },
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->log.clear();
        const int start = Time::frameCount();
        host->StartCoroutine(c.make(host));
        // Longer than the slowest case, which takes 30 frames, so no routine is left to write into
        // the next case's log.
        RunFrames(40);
        ASSERT_FALSE(host->log.empty());
        EXPECT_EQ(host->log.back(), "end@" + std::to_string(start + c.endFrame));
    }
}

TEST_F(RoutineTest, GameTimeStretchesUnderSmallTimeScaleRealTimeDoesNot) {
    Time::SetTimeScale(0.01f);
    host->StartCoroutine(WaitGame(host, 0.01f));  // one real second at scale 0.01
    // The host goes in as a parameter, not a capture. A coroutine keeps copies of its parameters
    // in its own frame, while captures stay in the lambda object, which is gone after this
    // statement although the routine still waits.
    host->StartCoroutine([](Host* h) -> Routine {
        co_await WaitRealSeconds(0.5f);
        h->Mark("real");
    }(host));
    // 54 frames: past the real wait at frame 30, short of the game wait at frame 60. The next 12
    // frames carry the clock over it.
    RunFor(0.9);
    EXPECT_THAT(host->log, ElementsAre("begin@0", "real@30"));
    RunFor(0.2);
    EXPECT_THAT(host->log, ElementsAre("begin@0", "real@30", "end@60"));
}

TEST_F(RoutineTest, EndOfFrameResumesInWaitOrderAfterLateUpdate) {
    struct Late : Component {
        Host* h;
        void LateUpdate() override { h->Mark("late"); }
    };
    GameObject::Create("L")->AddComponent<Late>()->h = host;
    // Gets the first frame and its "late@1" entry out of the way, so the log below holds frame 2
    // alone.
    RunFrames(1);
    host->log.clear();
    for (const char* n : {"a", "b", "c"})
        host->StartCoroutine([](Host* h, std::string name) -> Routine {
            // All three are started between frames 1 and 2, so they resume at the end of frame 2,
            // after LateUpdate and in the order they began to wait.
            co_await EndOfFrame();
            h->Mark(name);
        }(host, n));
    RunFrames(1);
    EXPECT_THAT(host->log, ElementsAre("late@2", "a@2", "b@2", "c@2"));
}

TEST_F(RoutineTest, StopByNameEndsEveryRoutineOfThatName) {
    auto loop = [](Host* h, std::string tag) -> Routine {
        for (;;) {
            co_await NextFrame();
            h->Mark(tag);
        }
    };
    host->StartCoroutine("Blink", loop(host, "x"));
    host->StartCoroutine("Blink", loop(host, "y"));
    host->StartCoroutine("Other", loop(host, "z"));
    RunFrames(1);
    host->StopCoroutine("Blink");
    // Drops the marks of frame 1, where all three still ran. What follows shows that both "Blink"
    // routines stopped and "Other" did not.
    host->log.clear();
    RunFrames(1);
    EXPECT_THAT(host->log, ElementsAre("z@2"));
    host->StopAllCoroutines();
    RunFrames(1);
    EXPECT_THAT(host->log, ElementsAre("z@2"));
    EXPECT_EQ(world().RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfOrAllOfItsOwnersRoutines) {
    host->StartCoroutine("Self", [](Host* h) -> Routine {
        h->Mark("a");
        h->StopCoroutine("Self");
        h->Mark("b");  // runs on until its next wait
        co_await NextFrame();
        h->Mark("never");
    }(host));
    host->StartCoroutine("Sibling", [](Host* h) -> Routine {
        co_await WaitSeconds(10);
        h->Mark("never");
    }(host));
    host->StartCoroutine([](Host* h) -> Routine {
        co_await NextFrame();
        // Ends the sleeping sibling and this routine too, yet "stopper" is still logged, since a
        // running body is cut off only at its next wait.
        h->StopAllCoroutines();
        h->Mark("stopper");
        co_await NextFrame();
        h->Mark("never");
    }(host));
    // Far less than the sibling's 10 s, so a count of 0 means it was removed, not that it ran out.
    RunFrames(5);
    EXPECT_THAT(host->log, ElementsAre("a@0", "b@0", "stopper@1"));
    EXPECT_EQ(world().RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithOwnerDestroyOrDeactivationButNotDisable) {
    int ticks = 0;
    auto forever = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    };
    host->StartCoroutine(forever(&ticks));
    host->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(ticks, 1);  // disabling the component alone keeps it going
    host->SetEnabled(true);
    // Unlike disabling the component, deactivating the object ends the routine, so a fresh one is
    // started after the object is active again.
    host->gameObject().SetActive(false);
    RunFrames(2);
    EXPECT_EQ(ticks, 1);
    host->gameObject().SetActive(true);
    host->StartCoroutine(forever(&ticks));
    // Comes before any frame has resumed the second routine, so ticks must stay at 1.
    Destroy(&host->gameObject());
    RunFrames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedWithWarning) {
    host->gameObject().SetActive(false);
    auto c = host->StartCoroutine(WaitGame(host, 1));
    EXPECT_FALSE(c.IsRunning());
    // Not even "begin" is logged: the body is not entered, and the handle returned reports that
    // nothing is running.
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
    host->StartCoroutine("Bad", [](Host* h) -> Routine {
        // The child throws in frame 1 while the parent awaits it. The exception ends the parent as
        // well, so "never" is not logged and neither routine remains, but it does not escape from
        // RunFrames.
        co_await [](Host* hh) -> Routine {
            co_await NextFrame();
            hh->Mark("child");
            throw std::runtime_error("kaput");
        }(h);
        h->Mark("never");
    }(host));
    RunFrames(3);
    EXPECT_THAT(host->log, ElementsAre("child@1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kaput"));
    EXPECT_EQ(world().RoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByName) {
    int once = 0, repeated = 0;
    host->Invoke(
        "Once", [&] { ++once; }, 0.5f);
    // The first number is the delay before the first call, the second the gap between later calls.
    host->InvokeRepeating(
        "Tick", [&] { ++repeated; }, 0.1f, 0.2f);
    EXPECT_TRUE(host->IsInvoking("Once"));
    EXPECT_FALSE(host->IsInvoking("Nope"));
    RunFor(1.0);
    EXPECT_EQ(once, 1);
    // A single call no longer counts as pending once it has run, while the repeating one goes on
    // until it is cancelled.
    EXPECT_FALSE(host->IsInvoking("Once"));
    EXPECT_EQ(repeated, 5);  // 0.1, 0.3, 0.5, 0.7, 0.9
    host->CancelInvoke("Tick");
    RunFor(1.0);
    EXPECT_EQ(repeated, 5);
    host->Invoke(
        "A", [&] { ++once; }, 1);
    host->Invoke(
        "B", [&] { ++once; }, 1);
    // Without a name this cancels every pending call of the component. If A or B survived, the
    // count of 1 checked below would be too high.
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
    Time::SetTimeScale(0.5f);
    host->Invoke(
        "Slow", [&] { ++once; }, 1);
    // 1.5 real seconds are 0.75 game seconds, too few for the call. The next 0.6 s bring the total
    // to 1.05.
    RunFor(1.5);
    EXPECT_EQ(once, 1);  // game time: 1 s takes 2 s at half speed
    RunFor(0.6);
    EXPECT_EQ(once, 2);
}

TEST_F(RoutineTest, DelayedCallsEndWithTheirComponent) {
    int n = 0;
    host->InvokeRepeating(
        "Tick", [&] { ++n; }, 0, 0.1f);
    // With a delay of 0 the first call comes in the very next frame, so n is 1 before the
    // component goes. Only the component is destroyed; its object stays.
    RunFrames(1);
    Destroy(host);
    RunFor(1.0);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, WaitsOfWholeFramesDoNotSlipThroughFloatRounding) {
    // 2/60 s as a float is a hair longer than two frames of the virtual clock.
    for (float s : {2.0f / 60.0f, 7.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(s);
        host->log.clear();
        const int start = Time::frameCount();
        host->StartCoroutine([](Host* h, float secs) -> Routine {
            co_await WaitRealSeconds(secs);
            h->Mark("real");
            // Starts in the frame where the real wait ended, so a slip in either wait would move
            // the second mark off start + 2 * frames.
            co_await WaitSeconds(secs);
            h->Mark("game");
        }(host, s));
        const int frames = static_cast<int>(std::lround(s * 60.0f));
        // Two frames to spare let a late resume still reach the log, so it fails on its frame
        // number and not just on a missing entry.
        RunFrames(2 * frames + 2);
        ASSERT_EQ(host->log.size(), 2u);
        EXPECT_EQ(host->log[0], "real@" + std::to_string(start + frames));
        EXPECT_EQ(host->log[1], "game@" + std::to_string(start + 2 * frames));
    }
}
