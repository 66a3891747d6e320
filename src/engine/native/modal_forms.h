#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// Forms of outside services (a consent form, say) that wait for a person's answer. A service opens
// one and closes it when answered; windowed, the front end draws the oldest as a modal panel whose
// buttons answer it; headless, a test answers through the service itself.
class ModalForms : public WorldSystem {
  public:
    static ModalForms& current() { return World::Current().System<ModalForms>(); }

    struct Form {
        int id = 0;
        std::string title;
        std::string message;
        struct Button {
            std::string text;
            std::function<void()> action;
        };
        std::vector<Button> buttons;
    };

    // Returns the form's id.
    int Open(std::string title, std::string message, std::vector<Form::Button> buttons);
    void Close(int id);
    const std::deque<Form>& open() const { return forms_; }
    // Presses a button of the oldest form: the form closes, then the action runs (guarded). False
    // when there is no form or no such button.
    bool Press(size_t buttonIndex);

  private:
    std::deque<Form> forms_;
    int nextId_ = 1;
};

}  // namespace engine
