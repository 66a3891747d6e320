/*
 * Plays the user's side of dialogs, share sheets and permission prompts kept in queues. An Answer
 * method takes the oldest entry off its queue before running the game's callback, so the callback
 * sees the new state and may open more. OnInput does the frame's work in order: finished URL
 * openers, callbacks queued for this frame, then the responders, which answer through the same
 * Answer methods.
 */
#include "engine/native/native_services.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/native/url_opener.h"

namespace engine {

void NativeServices::Run(const std::function<void()>& fn, const char* what) {
    if (fn) Guard(nullptr, what, fn);
}

bool NativeServices::AnswerDialog(int buttonIndex) {
    if (dialogs_.empty()) return false;
    // A copy, since pop_front destroys the dialog while the chosen action still has to run.
    const std::vector<AlertDialog::Button> buttons = dialogs_.front().dialog.buttons();
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(buttons.size())) return false;
    dialogs_.pop_front();  // closed before the action runs, which may show the next one
    Run(buttons[static_cast<size_t>(buttonIndex)].action, "dialog button action");
    return true;
}

bool NativeServices::AnswerDialog(std::string_view buttonText) {
    if (dialogs_.empty()) return false;
    const auto buttons = dialogs_.front().dialog.buttons();
    // The first button with this text wins when several share it.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].text == buttonText) return AnswerDialog(static_cast<int>(i));
    return false;
}

void NativeServices::SetDialogResponder(std::function<int(const AlertDialog&)> responder) {
    dialogResponder_ = std::move(responder);
}

bool NativeServices::AnswerShare(ShareResult result) {
    if (shares_.empty()) return false;
    std::function<void(ShareResult)> done = shares_.front().sheet.completion();
    shares_.pop_front();
    Run(
        [&] {
            if (done) done(result);
        },
        "share completion");
    return true;
}

void NativeServices::SetShareResponder(std::function<ShareResult(const ShareSheet&)> responder) {
    shareResponder_ = std::move(responder);
}

bool NativeServices::AnswerPermission(NotificationPermissionStatus status) {
    if (pendingPermission_.empty()) return false;
    // Stored before the callbacks run, so permissionStatus() already gives them the new answer.
    status_ = status;
    // One answer settles every waiting request. The list is taken first, so a request made inside
    // a callback waits for the next answer.
    auto waiting = std::move(pendingPermission_);
    pendingPermission_.clear();
    for (auto& done : waiting)
        Run(
            [&] {
                if (done) done(status, {});
            },
            "notification permission callback");
    return true;
}

void NativeServices::SetPermissionResponder(
    std::function<NotificationPermissionStatus(unsigned)> responder) {
    permissionResponder_ = std::move(responder);
}

void NativeServices::OnInput() {
    UrlOpener::Poll();
    // Taken out before running: a callback queued by one of these goes into the emptied list and
    // runs next frame.
    auto due = std::move(later_);
    later_.clear();
    for (auto& fn : due) Run(fn, "native service callback");

    // Responders answer what was open when the frame began; what their answers open waits.
    if (dialogResponder_)
        for (size_t n = dialogs_.size(); n > 0 && !dialogs_.empty(); --n) {
            // Stays -1 if the responder fails, which leaves the dialog open and ends the loop for
            // this frame.
            int choice = -1;
            Run([&] { choice = dialogResponder_(dialogs_.front().dialog); }, "dialog responder");
            if (choice < 0 || !AnswerDialog(choice)) break;
        }
    if (shareResponder_)
        for (size_t n = shares_.size(); n > 0 && !shares_.empty(); --n) {
            ShareResult r = ShareResult::Unknown;
            Run([&] { r = shareResponder_(shares_.front().sheet); }, "share responder");
            AnswerShare(r);
        }
    if (permissionResponder_ && !pendingPermission_.empty() && !requests_.empty()) {
        NotificationPermissionStatus s = NotificationPermissionStatus::Denied;
        // The options of the latest request decide the answer for all that wait.
        Run([&] { s = permissionResponder_(requests_.back().options); }, "permission responder");
        AnswerPermission(s);
    }
}

}  // namespace engine
