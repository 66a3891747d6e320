/*
 * Answers notification calls from the state in NativeServices: the permission status, the
 * scheduled list and the requests waiting for a decision. Results go through Later rather than
 * straight back from the call, and an empty `done` is allowed.
 */
#include "engine/native/local_notifications.h"

#include <algorithm>

#include "engine/native/native_services.h"

namespace engine {

const char* ToString(NotificationPermissionStatus status) {
    switch (status) {
        case NotificationPermissionStatus::NotDetermined:
            return "NotDetermined";
        case NotificationPermissionStatus::Denied:
            return "Denied";
        case NotificationPermissionStatus::Authorized:
            return "Authorized";
        case NotificationPermissionStatus::Provisional:
            return "Provisional";
    }
    return "NotDetermined";
}

// The count goes up even when nothing was scheduled.
void LocalNotifications::CancelAllScheduledNotifications() {
    NativeServices& ns = NativeServices::current();
    ns.scheduled_.clear();
    ++ns.cancelAllCount_;
}

void LocalNotifications::GetSettings(std::function<void(const NotificationSettings&)> done) {
    NativeServices& ns = NativeServices::current();
    // The status is read when the callback runs, so a decision made in between is reported.
    ns.Later([&ns, done = std::move(done)] {
        if (done) done(NotificationSettings{ns.status_});
    });
}

void LocalNotifications::RequestPermission(
    unsigned options, bool showPrePermissionDialog,
    std::function<void(NotificationPermissionStatus, std::string)> done) {
    NativeServices& ns = NativeServices::current();
    // Recorded before the status is looked at, so requests answered from an earlier decision are
    // listed too.
    ns.requests_.push_back({options, showPrePermissionDialog});
    if (ns.status_ != NotificationPermissionStatus::NotDetermined) {
        // Decided before: the platform answers without asking again.
        const NotificationPermissionStatus status = ns.status_;
        ns.Later([status, done = std::move(done)] {
            if (done) done(status, {});
        });
        return;
    }
    // Undecided: the callback is parked, and several requests can wait side by side.
    ns.pendingPermission_.push_back(std::move(done));
}

void LocalNotifications::Schedule(const Notification& n,
                                  std::function<void(bool, std::string)> done) {
    NativeServices& ns = NativeServices::current();
    std::string error;
    const bool permitted = ns.status_ == NotificationPermissionStatus::Authorized ||
                           ns.status_ == NotificationPermissionStatus::Provisional;
    // The first failed check names the error. A repeating interval of 59 is refused and 60 passes,
    // while 59 without repeating is fine. Written as !(x > 0), the interval test also refuses NaN.
    if (n.identifier.empty())
        error = "the notification identifier is empty";
    else if (!(n.trigger.timeInterval > 0))
        error = "the time interval must be greater than 0";
    else if (n.trigger.repeats && n.trigger.timeInterval < 60)
        error = "the time interval must be at least 60 seconds for a repeating notification";
    else if (!permitted)
        error = std::string("notifications are not permitted (") + ToString(ns.status_) + ")";
    if (error.empty()) {
        auto same = [&](const Notification& o) { return o.identifier == n.identifier; };
        // An identifier appears at most once: scheduling it again replaces the earlier
        // notification and moves it to the end. A refused one leaves the list untouched.
        std::erase_if(ns.scheduled_, same);
        ns.scheduled_.push_back(n);
    }
    // An empty error text stands for success in both arguments.
    ns.Later([error, done = std::move(done)] {
        if (done) done(error.empty(), error);
    });
}

std::vector<Notification> LocalNotifications::ScheduledNotifications() {
    return NativeServices::current().scheduled_;
}

}  // namespace engine
