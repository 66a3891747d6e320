#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/scene/scene_manager.h"
#include "kilnworks/notification_toast.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::LogLevel;
using engine::Time;

namespace {

// Two scenes with a canvas each, as screens have them, and a persistent canvas made first, as the
// fader and the ad loader are.
class NotificationToastTest : public KitTest {
  protected:
    NotificationToastTest() {
        for (const char* name : {"First", "Second"})
            engine::SceneManager::Register(name, [] {
                engine::GameObject* go = engine::GameObject::Create("Canvas");
                go->AddComponent<engine::Canvas>();
            });
        engine::SceneManager::Register("Bare", [] {});
        persistent = engine::GameObject::Create("Persistent canvas");
        persistent->AddComponent<engine::Canvas>();
        engine::DontDestroyOnLoad(persistent);
        EnterScene("First");
    }

    static KLW_NotificationToast* View() { return KLW_NotificationToast::Instance(); }
    static engine::Animator& Anim() { return *View()->animator; }
    static int Hides() { return Anim().TriggerCount("Hide"); }
    // Frames until `seconds` of real time have passed.
    void RunReal(double seconds) {
        const double end = Time::realtimeSinceStartupAsDouble() + seconds;
        RunUntil([&] { return Time::realtimeSinceStartupAsDouble() >= end - 1e-9; });
    }

    engine::GameObject* persistent = nullptr;
};

}  // namespace

// The default toast sits above the bottom centre under the scene's canvas (never the persistent
// one made earlier) and hides after two seconds of real time, also at the pause time scale.
TEST_F(NotificationToastTest, DefaultToastShowsAtTheBottomAndHidesOnRealTimeWhilePaused) {
    Time::SetTimeScale(0.01f);
    NotificationSystem::ShowToast("Saved");
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Notification Toast Loaded"));
    engine::Transform* parent = View()->transform().parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->gameObject().name(), "Canvas");
    EXPECT_EQ(View()->notificationText->text, "Saved");
    EXPECT_EQ(View()->notificationPanel->color, View()->infoColor);
    const engine::RectTransform& rect = *View()->rectTransform;
    EXPECT_EQ(rect.anchorMin, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(rect.anchorMax, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f, 100.0f));
    EXPECT_EQ(Anim().TriggerCount("Show"), 1);

    RunReal(1.9);
    EXPECT_EQ(Hides(), 0);
    RunReal(0.2);
    EXPECT_EQ(Hides(), 1);
    EXPECT_TRUE(View()->gameObject().activeSelf()) << "the animation takes it out of view";
}

// A second toast reuses the view, takes its own colour and place and restarts the full time.
TEST_F(NotificationToastTest, ASecondToastReplacesTheFirstAndRestartsTheDisplayTime) {
    NotificationSystem::ShowToast("first", NotificationType::Error);
    KLW_NotificationToast* first = View();
    EXPECT_EQ(first->notificationPanel->color, first->errorColor);
    RunReal(1.0);
    NotificationSystem::ShowToast("second", NotificationType::Warning, NotificationPosition::Top);
    EXPECT_EQ(View(), first);
    EXPECT_EQ(CountObjects("NotificationToast"), 1);
    EXPECT_EQ(first->notificationText->text, "second");
    EXPECT_EQ(first->notificationPanel->color, first->warningColor);
    EXPECT_EQ(first->rectTransform->anchorMin, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(first->rectTransform->anchoredPosition, glm::vec2(0.0f, -150.0f));
    EXPECT_NE(first->errorColor, first->warningColor);
    RunReal(1.5);
    EXPECT_EQ(Hides(), 0) << "the first toast's timer was cancelled";
    RunReal(0.6);
    EXPECT_EQ(Hides(), 1);
}

// The view ends with its scene; the next toast builds a new one under the new scene's canvas.
// A scene without a canvas gets an error and no toast.
TEST_F(NotificationToastTest, ASceneChangeEndsTheViewAndASceneWithoutACanvasGetsNone) {
    NotificationSystem::ShowToast("one");
    EnterScene("Second");
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(CountObjects("NotificationToast"), 0);
    NotificationSystem::ShowToast("two");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->gameObject().sceneHandle(), engine::SceneManager::GetActiveScene().handle());
    EXPECT_NE(View()->transform().parent()->gameObject().name(), "Persistent canvas");

    EnterScene("Bare");
    log.Clear();
    NotificationSystem::ShowToast("three");
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(CountObjects("NotificationToast"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
