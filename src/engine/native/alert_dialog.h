#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A native alert built the platform way: default style, title, message, action buttons and one
// cancel button, then shown. Show never blocks; the answer comes later through the button's
// action, on the main thread. Headless a test or the autoplay responder answers it; windowed the
// front end draws it.
class AlertDialog {
  public:
    enum class Style { Default };
    struct Button {
        std::string text;
        std::function<void()> action;
        bool isCancel = false;
    };

    explicit AlertDialog(Style style = Style::Default) : style_(style) {}

    void SetTitle(std::string title) { title_ = std::move(title); }
    void SetMessage(std::string message) { message_ = std::move(message); }
    void AddButton(std::string text, std::function<void()> action);
    // The one cancel button, shown after the action buttons; a second call replaces it.
    void AddCancelButton(std::string text, std::function<void()> action = {});
    void Show();

    Style style() const { return style_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // Action buttons in the order added, then the cancel button.
    std::vector<Button> buttons() const;

  private:
    Style style_;
    std::string title_;
    std::string message_;
    std::vector<Button> actions_;
    std::vector<Button> cancel_;  // none or one
};

}  // namespace engine
