/*
 * Schedules a repeating notification with a randomly picked message. The component's start clears
 * earlier schedules, reads the permission status and asks for access if it is undetermined. Each
 * route to a notification, including the one for a caller's own title and text, ends in the same
 * static scheduling step under one identifier, which logs the outcome. Intervals reach that step
 * in seconds.
 */
#include "kilnworks/klw_notification_manager.h"

#include <random>

#include "engine/core/application.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using ZelvikGames::Shared::SharedUtils;

namespace {

constexpr unsigned kPermissionOptions =
    kNotificationBadge | kNotificationSound | kNotificationAlert | kNotificationProvidesAppSettings;
constexpr double kSecondsPerHour = 3600;

}  // namespace

void KLW_NotificationManager::Awake() {
    // The first instance keeps the static handle. A later one leaves it untouched and removes its
    // whole game object, not just this component.
    if (instance_) {
        Destroy(&gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(&gameObject());
}

void KLW_NotificationManager::Start() {
    LocalNotifications::CancelAllScheduledNotifications();
    // The callbacks capture a handle instead of this, because the answer may come after the
    // component is gone; the null test then ends the callback quietly.
    Handle<KLW_NotificationManager> self = this;
    LocalNotifications::GetSettings([self](const NotificationSettings& settings) {
        KLW_NotificationManager* manager = self.Get();
        if (!manager) return;
        if (settings.permissionStatus == NotificationPermissionStatus::NotDetermined)
            manager->RequestAuthorization();
        // TimeValue is in hours: the default 24 becomes 24 * 3600 = 86400 seconds.
        manager->CreateAndScheduleNotification(manager->TimeValue * kSecondsPerHour);
    });
}

void KLW_NotificationManager::RequestAuthorization() {
    Handle<KLW_NotificationManager> self = this;
    LocalNotifications::RequestPermission(
        kPermissionOptions, true, [self](NotificationPermissionStatus status, std::string) {
            SharedUtils::ShowMessage_KLW("Request for access finished.");
            SharedUtils::ShowMessage_KLW(std::string("Notification access status: ") +
                                         ToString(status));
            KLW_NotificationManager* manager = self.Get();
            if (manager && status == NotificationPermissionStatus::Authorized)
                manager->CreateAndScheduleNotification(manager->TimeValue * kSecondsPerHour);
        });
}

void KLW_NotificationManager::UpdateTitleValue() {
    Title = Application::productName();
}

void KLW_NotificationManager::OnPermissionStatusChange(NotificationPermissionStatus status) {
    if (status == NotificationPermissionStatus::Authorized)
        CreateAndScheduleNotification(TimeValue * kSecondsPerHour);
}

void KLW_NotificationManager::CreateAndScheduleNotification(double interval) {
    // Without messages there is nothing to say.
    if (Messages.empty()) return;
    std::mt19937 random(std::random_device{}());
    // The bounds are inclusive, hence size - 1: three messages give 0 to 2. For an empty list the
    // unsigned subtraction would wrap to a huge index, so the early return has to stay ahead of
    // it.
    std::uniform_int_distribution<size_t> pick(0, Messages.size() - 1);
    Schedule({kIdentifier, Application::productName(), Messages[pick(random)], {interval, true}});
}

// The interval is passed on without the hour factor, so callers give seconds: 3600 repeats hourly.
void KLW_NotificationManager::CreateAndScheduleDRSNotification(int interval,
                                                               const std::string& title,
                                                               const std::string& message) {
    Schedule({kIdentifier, title, message, {static_cast<double>(interval), true}});
}

// Failure is logged and not retried; callers get no result back.
void KLW_NotificationManager::Schedule(const Notification& notification) {
    LocalNotifications::Schedule(notification, [](bool ok, const std::string& error) {
        if (!ok)
            SharedUtils::ShowMessage_KLW(
                "Request to schedule notification failed with error. Error: " + error);
        else
            SharedUtils::ShowMessage_KLW("Request to schedule notification finished successfully.");
    });
}

GameObject* BuildNotificationManager() {
    GameObject* go = GameObject::Create("NotificationManager");
    go->AddComponent<KLW_NotificationManager>([](KLW_NotificationManager& m) {
        m.TimeValue = 24;
        m.Messages = {"Your jet suit is fuelled up. Time for another race!",
                      "The rivals are training without you. Come back and beat them!",
                      "New records are waiting in the sky. Fly again today!"};
    });
    return go;
}

}  // namespace ZelvikGames::Kilnworks
