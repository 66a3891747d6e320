#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NotificationPermissionStatus { NotDetermined, Denied, Authorized, Provisional };
const char* ToString(NotificationPermissionStatus status);

// Permission options in the platform's bit encoding.
enum NotificationPermissionOptions : unsigned {
    kNotificationBadge = 1,
    kNotificationSound = 2,
    kNotificationAlert = 4,
    kNotificationCarPlay = 8,
    kNotificationCriticalAlert = 16,
    kNotificationProvidesAppSettings = 32,
    kNotificationProvisional = 64,
};

struct NotificationSettings {
    NotificationPermissionStatus permissionStatus = NotificationPermissionStatus::NotDetermined;
};

// Fires `timeInterval` seconds after scheduling, again every interval when it repeats.
struct TimeIntervalTrigger {
    double timeInterval = 0;
    bool repeats = false;
};

struct Notification {
    std::string identifier;
    std::string title;
    std::string body;
    TimeIntervalTrigger trigger;
};

// Local notifications of the platform. Every answer arrives on the main thread in a later frame.
class LocalNotifications {
  public:
    static void CancelAllScheduledNotifications();
    static void GetSettings(std::function<void(const NotificationSettings&)> done);
    // The user's answer (or the test's) comes back with the new status; `error` is empty unless
    // the request failed.
    static void RequestPermission(
        unsigned options, bool showPrePermissionDialog,
        std::function<void(NotificationPermissionStatus, std::string)> done);
    // Success, or failure with a readable error (no permission, a bad identifier or interval). A
    // notification with the identifier of a scheduled one replaces it.
    static void Schedule(const Notification& notification,
                         std::function<void(bool, std::string)> done);
    static std::vector<Notification> ScheduledNotifications();
};

}  // namespace engine
