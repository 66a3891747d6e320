/*
 * Drives dialogs, share sheets and local notifications with the test standing in for the user. A
 * request made through the public classes is held by the services object, where the test can
 * inspect it and then either answer it directly or install a responder that answers on a later
 * frame. Callbacks write into local variables, so most checks compare those before and after a
 * frame has run. The notification tests also depend on order, because the permission status
 * decides what happens to later requests.
 */
#include <stdexcept>

#include "engine/native/native_services.h"
#include "test_world.h"

using namespace engine;

class NativeTest : public WorldTest {
  protected:
    NativeServices& ns() { return NativeServices::current(); }
};

TEST_F(NativeTest, DialogWaitsForTheTestToChooseAButton) {
    std::vector<std::string> pressed;
    AlertDialog dialog;
    dialog.SetTitle("Not enough coins");
    dialog.SetMessage("Watch an ad to get more?");
    // The actions capture the local list by reference, so it has to outlive every answer given to
    // this dialog.
    dialog.AddButton("Watch", [&] { pressed.push_back("Watch"); });
    dialog.AddButton("Store", [&] { pressed.push_back("Store"); });
    dialog.AddCancelButton("Ok", [&] { pressed.push_back("Ok"); });
    dialog.AddCancelButton("Cancel", [&] { pressed.push_back("Cancel"); });  // replaces "Ok"
    dialog.Show();
    RunFrames(5);  // shown, not blocking, nothing chosen yet
    EXPECT_TRUE(pressed.empty());

    ASSERT_EQ(ns().openDialogs().size(), 1u);
    // Refers to the dialog held by the services. Answering removes that entry, so the reference
    // must not be used after the successful AnswerDialog below.
    const AlertDialog& open = ns().openDialogs().front().dialog;
    EXPECT_EQ(open.style(), AlertDialog::Style::Default);
    EXPECT_EQ(open.title(), "Not enough coins");
    EXPECT_EQ(open.message(), "Watch an ad to get more?");
    std::vector<std::string> texts;
    // A star marks the cancel button, so one comparison covers text, order and role. The cancel
    // button is listed last.
    for (const auto& b : open.buttons()) texts.push_back(b.text + (b.isCancel ? "*" : ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"Watch", "Store", "Cancel*"}));

    // Indices count from zero, so three buttons allow 0 to 2. A refused answer leaves the dialog
    // open, which is why "Store" still succeeds two lines later.
    EXPECT_FALSE(ns().AnswerDialog(3));
    EXPECT_FALSE(ns().AnswerDialog("Ok"));
    EXPECT_TRUE(ns().AnswerDialog("Store"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"Store"}));
    EXPECT_TRUE(ns().openDialogs().empty());
    // With no dialog left, even index 0 is refused.
    EXPECT_FALSE(ns().AnswerDialog(0));

    // A cancel button without an action just closes; a throwing action is logged.
    AlertDialog plain;
    plain.AddCancelButton("Ok");
    plain.Show();
    AlertDialog bad;
    bad.AddButton("Boom", [] { throw std::runtime_error("action failed"); });
    bad.Show();
    // Index 0 works twice because each answer removes one of the two dialogs. The answer with the
    // throwing action also returns true: the exception stays inside and shows up only in the log.
    EXPECT_TRUE(ns().AnswerDialog(0));
    EXPECT_TRUE(ns().AnswerDialog(0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "action failed"));
}

TEST_F(NativeTest, ResponderAnswersDialogsAndShareSheetsAtTheNextFrame) {
    ns().SetDialogResponder(
        [](const AlertDialog& d) { return static_cast<int>(d.buttons().size()) - 1; });
    ns().SetShareResponder([](const ShareSheet& s) {
        // Makes the result depend on the sheet, so the two sheets below get different answers and
        // their order can be checked.
        return s.urls().empty() ? ShareResult::Cancelled : ShareResult::Done;
    });
    int cancelled = 0, followUp = 0;
    AlertDialog first;
    first.AddCancelButton("Cancel", [&] {
        ++cancelled;
        AlertDialog second;  // opened by the answer: waits for the next frame
        second.AddCancelButton("Ok", [&] { ++followUp; });
        second.Show();
    });
    first.Show();
    std::vector<ShareResult> results;
    ShareSheet share;
    share.AddText("Fly with me in Skyrunner");
    share.AddURL("https://example.org/skyrunner");
    share.SetCompletionCallback([&](ShareResult r) { results.push_back(r); });
    share.Show();
    ShareSheet bare;
    bare.SetCompletionCallback([&](ShareResult r) { results.push_back(r); });
    bare.Show();
    // Responders do not run inside Show; nothing is answered until a frame passes.
    EXPECT_EQ(cancelled, 0);

    RunFrames(1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(followUp, 0);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Done, ShareResult::Cancelled}));
    RunFrames(1);
    EXPECT_EQ(followUp, 1);
}

TEST_F(NativeTest, ShareResultsCarryTheirPlatformCodes) {
    EXPECT_EQ(static_cast<int>(ShareResult::Unknown), 0);
    EXPECT_EQ(static_cast<int>(ShareResult::Cancelled), 1);
    EXPECT_EQ(static_cast<int>(ShareResult::Done), 2);
    ShareSheet s;
    s.AddText("t");
    // No share result has the code -1, so a callback that never ran cannot be mistaken for
    // Unknown, which is 0.
    int got = -1;
    s.SetCompletionCallback([&](ShareResult r) { got = static_cast<int>(r); });
    s.Show();
    ASSERT_EQ(ns().openShareSheets().size(), 1u);
    EXPECT_EQ(ns().openShareSheets().front().sheet.texts(), (std::vector<std::string>{"t"}));
    // Unknown is a valid answer and closes the sheet, so the next answer finds nothing open.
    EXPECT_TRUE(ns().AnswerShare(ShareResult::Unknown));
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(ns().AnswerShare(ShareResult::Done));
}

TEST_F(NativeTest, NotificationPermissionAndSchedulingOnAFirstStart) {
    std::vector<std::string> seen;
    // Both outcomes go into the same list, so the test can follow the sequence of settings,
    // permission and scheduling results. The identifier is the same on each call, which matters
    // for the replacement check further down.
    auto schedule = [&](double interval) {
        Notification n{
            "notification-default", "Skyrunner", "Come back and race!", {interval, true}};
        LocalNotifications::Schedule(n, [&](bool ok, std::string error) {
            seen.push_back(ok ? "scheduled" : "failed: " + error);
        });
    };

    LocalNotifications::CancelAllScheduledNotifications();
    LocalNotifications::GetSettings([&](const NotificationSettings& s) {
        seen.push_back(std::string("settings ") + ToString(s.permissionStatus));
        if (s.permissionStatus == NotificationPermissionStatus::NotDetermined)
            LocalNotifications::RequestPermission(
                kNotificationBadge | kNotificationSound | kNotificationAlert |
                    kNotificationProvidesAppSettings,
                true, [&](NotificationPermissionStatus st, std::string) {
                    seen.push_back(std::string("permission ") + ToString(st));
                    if (st == NotificationPermissionStatus::Authorized) schedule(24 * 3600.0);
                });
        // Not part of the if above: this runs straight after the permission request, while the
        // status is still undecided, and is expected to fail. The schedule that succeeds is the
        // one inside the permission callback.
        schedule(24 * 3600.0);
    });
    EXPECT_TRUE(seen.empty());  // the settings answer is asynchronous
    RunFrames(1);
    // The first frame delivers the settings, whose callback files the permission request. The
    // result of the schedule call made there is read after one more frame.
    ASSERT_EQ(ns().permissionRequests().size(), 1u);
    // The four options combined above: 39 = 32 + 4 + 2 + 1.
    EXPECT_EQ(ns().permissionRequests()[0].options, 39u);
    EXPECT_TRUE(ns().permissionRequests()[0].showPrePermissionDialog);
    EXPECT_TRUE(ns().permissionRequestPending());
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "settings NotDetermined",
                        "failed: notifications are not permitted (NotDetermined)"}));

    EXPECT_TRUE(ns().AnswerPermission(NotificationPermissionStatus::Authorized));
    // The first answer settled the request, so a second one is refused and the status stays
    // Authorized.
    EXPECT_FALSE(ns().AnswerPermission(NotificationPermissionStatus::Denied));
    RunFrames(1);
    EXPECT_EQ(seen.back(), "scheduled");
    // Entries 0 and 1 are the pair compared above, so index 2 is the first one added after the
    // answer.
    EXPECT_EQ(seen[2], "permission Authorized");

    // The same identifier replaces; a repeating interval under a minute is refused.
    schedule(48 * 3600.0);
    // 30 is below the 60 second minimum. The refusal leaves the earlier entry alone, so the list
    // still holds the one for 48 hours, 172800 seconds.
    schedule(30);
    RunFrames(1);
    const auto scheduled = LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].trigger.timeInterval, 48 * 3600.0);
    EXPECT_TRUE(scheduled[0].trigger.repeats);
    EXPECT_EQ(seen.back(),
              "failed: the time interval must be at least 60 seconds for a repeating notification");
    LocalNotifications::CancelAllScheduledNotifications();
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
    // Counts calls, not removed notifications: one at the start of the test, when nothing had been
    // scheduled by it, and one just above.
    EXPECT_EQ(ns().cancelAllCount(), 2);

    // Once decided, a request is answered without a prompt.
    NotificationPermissionStatus again = NotificationPermissionStatus::NotDetermined;
    LocalNotifications::RequestPermission(
        kNotificationAlert, false, [&](NotificationPermissionStatus s, std::string) { again = s; });
    // The status is already Authorized, so nothing is pending, yet the callback is still checked
    // only after a frame.
    EXPECT_FALSE(ns().permissionRequestPending());
    RunFrames(1);
    EXPECT_EQ(again, NotificationPermissionStatus::Authorized);
}

TEST_F(NativeTest, PermissionResponderAndStatusNames) {
    // The responder sees the requested option bits and can decide by them; without the provisional
    // bit it would deny.
    ns().SetPermissionResponder([](unsigned options) {
        return (options & kNotificationProvisional) ? NotificationPermissionStatus::Provisional
                                                    : NotificationPermissionStatus::Denied;
    });
    NotificationPermissionStatus got = NotificationPermissionStatus::NotDetermined;
    LocalNotifications::RequestPermission(
        kNotificationProvisional, false,
        [&](NotificationPermissionStatus s, std::string) { got = s; });
    RunFrames(1);
    EXPECT_EQ(got, NotificationPermissionStatus::Provisional);
    // The answer is also stored as the current status, not just passed to the callback.
    EXPECT_EQ(ns().permissionStatus(), NotificationPermissionStatus::Provisional);
    EXPECT_STREQ(ToString(NotificationPermissionStatus::Denied), "Denied");
}
