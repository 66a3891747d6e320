#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/application.h"
#include "engine/native/native_services.h"
#include "kilnworks/klw_notification_manager.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::NativeServices;
using engine::NotificationPermissionStatus;
using Status = engine::NotificationPermissionStatus;

namespace {

// The notification object in the first scene, as the game ships it; the device's stored
// permission status is set before the scene starts.
class NotificationManagerTest : public KitTest {
  protected:
    NotificationManagerTest() {
        engine::SceneManager::Register("First", [] { BuildNotificationManager(); });
        engine::SceneManager::Register("Next", [] { BuildNotificationManager(); });
    }
    static NativeServices& Native() { return NativeServices::current(); }
    void Start(Status stored) {
        Native().SetPermissionStatus(stored);
        EnterScene("First");
        RunFrames(3);
    }
    int Notices(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.message == "Kilnworks: " + text;
        return n;
    }
};

const std::string kScheduled = "Request to schedule notification finished successfully.";
const std::string kFailed = "Request to schedule notification failed with error. Error: ";

}  // namespace

// First start, the user never decided: one request with the pre-permission dialog and the
// badge, sound, alert and app-settings options, one scheduling at once (refused while undecided)
// and a second one only when the answer is Authorized.
TEST_F(NotificationManagerTest, FirstStartAsksOnceAndSchedulesAgainOnlyWhenAllowed) {
    struct Case {
        Status answer;
        bool scheduled;
    };
    for (const Case& c : {Case{Status::Authorized, true}, Case{Status::Denied, false},
                          Case{Status::Provisional, false}}) {
        SCOPED_TRACE(engine::ToString(c.answer));
        if (KLW_NotificationManager* old = KLW_NotificationManager::Instance()) {
            engine::Destroy(&old->gameObject());
            RunFrames(1);
        }
        Native().SetPermissionStatus(Status::NotDetermined);
        const size_t requestsBefore = Native().permissionRequests().size();
        log.Clear();
        EnterScene("First");
        RunFrames(3);
        ASSERT_EQ(Native().permissionRequests().size(), requestsBefore + 1);
        EXPECT_EQ(Native().permissionRequests().back().options, 39u);
        EXPECT_TRUE(Native().permissionRequests().back().showPrePermissionDialog);
        EXPECT_EQ(Notices(kFailed + "notifications are not permitted (NotDetermined)"), 1);
        EXPECT_TRUE(Native().scheduled().empty());

        ASSERT_TRUE(Native().AnswerPermission(c.answer));
        RunFrames(3);
        EXPECT_EQ(Notices("Request for access finished."), 1);
        EXPECT_EQ(Notices(std::string("Notification access status: ") + engine::ToString(c.answer)),
                  1);
        EXPECT_EQ(Notices(kScheduled), c.scheduled ? 1 : 0);
        ASSERT_EQ(Native().scheduled().size(), c.scheduled ? 1u : 0u);
        if (!c.scheduled) continue;
        const engine::Notification& n = Native().scheduled()[0];
        EXPECT_EQ(n.identifier, "notification-default");
        EXPECT_EQ(n.title, engine::Application::productName());
        EXPECT_DOUBLE_EQ(n.trigger.timeInterval, 24 * 3600.0);
        EXPECT_TRUE(n.trigger.repeats);
        const auto& messages = KLW_NotificationManager::Instance()->Messages;
        EXPECT_EQ(messages.size(), 3u);
        EXPECT_NE(std::find(messages.begin(), messages.end(), n.body), messages.end());
    }
}

// A later start with permission given: what an earlier run left is cancelled and replaced by one
// scheduling, with no request; a copy in the next scene destroys itself and does nothing.
TEST_F(NotificationManagerTest, ALaterStartReplacesTheOldNotificationWithoutAsking) {
    Native().SetPermissionStatus(Status::Authorized);
    engine::LocalNotifications::Schedule({"old-run", "t", "b", {3600, true}}, nullptr);
    Start(Status::Authorized);
    EXPECT_EQ(Native().cancelAllCount(), 1);
    EXPECT_TRUE(Native().permissionRequests().empty());
    ASSERT_EQ(Native().scheduled().size(), 1u);
    EXPECT_EQ(Native().scheduled()[0].identifier, "notification-default");
    EXPECT_EQ(Notices(kScheduled), 1);

    EnterScene("Next");
    RunFrames(3);
    EXPECT_EQ(CountObjects("NotificationManager"), 1);
    EXPECT_EQ(Native().cancelAllCount(), 1);
    EXPECT_EQ(Notices(kScheduled), 1);
}

// Each of the three messages is drawn with the same chance; with none, nothing is scheduled.
TEST_F(NotificationManagerTest, MessagesAreDrawnEvenlyAndNoMessagesSchedulesNothing) {
    Start(Status::Authorized);
    KLW_NotificationManager* manager = KLW_NotificationManager::Instance();
    ASSERT_NE(manager, nullptr);
    std::map<std::string, int> drawn;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        manager->OnPermissionStatusChange(Status::Authorized);
        ASSERT_EQ(Native().scheduled().size(), 1u) << "the same identifier replaces the last one";
        ++drawn[Native().scheduled()[0].body];
    }
    ASSERT_EQ(drawn.size(), 3u);
    // About 1000 each; 130 is five standard deviations (about 26 each) away.
    for (const auto& [body, n] : drawn) EXPECT_NEAR(n, kDraws / 3, 130) << body;

    manager->Messages.clear();
    engine::LocalNotifications::CancelAllScheduledNotifications();
    manager->OnPermissionStatusChange(Status::Authorized);
    RunFrames(2);
    EXPECT_TRUE(Native().scheduled().empty());
}
