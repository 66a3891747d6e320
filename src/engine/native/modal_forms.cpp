/*
 * Keeps the open forms in a queue, oldest first: Open appends, Close removes by id and Press
 * answers the front one.
 */
#include "engine/native/modal_forms.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace engine {

int ModalForms::Open(std::string title, std::string message, std::vector<Form::Button> buttons) {
    const int id = nextId_++;
    forms_.push_back(Form{id, std::move(title), std::move(message), std::move(buttons)});
    return id;
}

void ModalForms::Close(int id) {
    std::erase_if(forms_, [id](const Form& f) { return f.id == id; });
}

bool ModalForms::Press(size_t buttonIndex) {
    if (forms_.empty() || buttonIndex >= forms_.front().buttons.size()) return false;
    // Moved out because pop_front destroys the form and its buttons; an empty action still closes
    // the form.
    std::function<void()> action = std::move(forms_.front().buttons[buttonIndex].action);
    forms_.pop_front();
    if (action) Guard(nullptr, "modal form button", action);
    return true;
}

}  // namespace engine
