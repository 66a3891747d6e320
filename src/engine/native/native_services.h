#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/native/alert_dialog.h"
#include "engine/native/local_notifications.h"
#include "engine/native/share_sheet.h"

namespace engine {

// The stand-in for the platform's native services. It holds what is on screen (dialogs, share
// sheets) and the notification state. Whoever plays the user answers: a test directly, the
// autoplay script through responders, the windowed front end from its drawn widgets. Answers run
// the game's callbacks at once; the platform's own asynchronous answers (settings, scheduling)
// arrive at the next frame's input phase. Callbacks never throw into the caller.
class NativeServices : public WorldSystem {
  public:
    static NativeServices& current() { return World::Current().System<NativeServices>(); }

    struct OpenDialog {
        int id;
        AlertDialog dialog;
    };
    struct OpenShare {
        int id;
        ShareSheet sheet;
    };
    struct PermissionRequest {
        unsigned options;
        bool showPrePermissionDialog;
    };

    // --- dialogs ---
    const std::deque<OpenDialog>& openDialogs() const { return dialogs_; }
    // Presses a button (by index into AlertDialog::buttons()) of the oldest open dialog; false
    // when there is none or the index is out of range.
    bool AnswerDialog(int buttonIndex);
    bool AnswerDialog(std::string_view buttonText);
    bool AnswerDialog(const char* buttonText) { return AnswerDialog(std::string_view(buttonText)); }
    // Answers dialogs as they appear (at the next frame); return a button index, or -1 to leave
    // the dialog open.
    void SetDialogResponder(std::function<int(const AlertDialog&)> responder);

    // --- share sheets ---
    const std::deque<OpenShare>& openShareSheets() const { return shares_; }
    bool AnswerShare(ShareResult result);
    void SetShareResponder(std::function<ShareResult(const ShareSheet&)> responder);

    // --- notifications ---
    NotificationPermissionStatus permissionStatus() const { return status_; }
    void SetPermissionStatus(NotificationPermissionStatus s) { status_ = s; }
    const std::vector<PermissionRequest>& permissionRequests() const { return requests_; }
    bool permissionRequestPending() const { return !pendingPermission_.empty(); }
    // The user's choice in the permission prompt; it becomes the stored status.
    bool AnswerPermission(NotificationPermissionStatus status);
    void SetPermissionResponder(std::function<NotificationPermissionStatus(unsigned)> responder);
    const std::vector<Notification>& scheduled() const { return scheduled_; }
    int cancelAllCount() const { return cancelAllCount_; }

    void OnInput() override;

  private:
    friend class AlertDialog;
    friend class ShareSheet;
    friend class LocalNotifications;
    friend class UrlOpener;

    void Later(std::function<void()> fn) { later_.push_back(std::move(fn)); }
    static void Run(const std::function<void()>& fn, const char* what);

    std::deque<OpenDialog> dialogs_;
    std::deque<OpenShare> shares_;
    int nextId_ = 0;
    std::function<int(const AlertDialog&)> dialogResponder_;
    std::function<ShareResult(const ShareSheet&)> shareResponder_;

    NotificationPermissionStatus status_ = NotificationPermissionStatus::NotDetermined;
    std::vector<PermissionRequest> requests_;
    std::vector<std::function<void(NotificationPermissionStatus, std::string)>> pendingPermission_;
    std::function<NotificationPermissionStatus(unsigned)> permissionResponder_;
    std::vector<Notification> scheduled_;
    int cancelAllCount_ = 0;

    std::vector<std::function<void()>> later_;
};

}  // namespace engine
