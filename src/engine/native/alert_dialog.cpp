/*
 * Gathers a dialog's texts and buttons, and on Show queues it in NativeServices under a fresh id.
 */
#include "engine/native/alert_dialog.h"

#include "engine/native/native_services.h"

namespace engine {

void AlertDialog::AddButton(std::string text, std::function<void()> action) {
    actions_.push_back({std::move(text), std::move(action), false});
}

void AlertDialog::AddCancelButton(std::string text, std::function<void()> action) {
    // assign drops an earlier cancel button, so there is never more than one.
    cancel_.assign(1, {std::move(text), std::move(action), true});
}

// Built anew on each call, so changing the returned list leaves the dialog as it is.
std::vector<AlertDialog::Button> AlertDialog::buttons() const {
    std::vector<Button> all = actions_;
    all.insert(all.end(), cancel_.begin(), cancel_.end());
    return all;
}

void AlertDialog::Show() {
    NativeServices& ns = NativeServices::current();
    ns.dialogs_.push_back({++ns.nextId_, *this});
}

}  // namespace engine
