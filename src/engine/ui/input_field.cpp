/*
 * Keeps a UTF-8 string that is edited only at its end. Public setters, typed text and deletion all
 * pass through Apply, which enforces the limit, ignores unchanged text, refreshes the visuals and
 * then notifies. Typing and deleting need focus, while the setters work without it.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/event_system.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The first `count` code points of s.
std::string_view TakeCodePoints(std::string_view s, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Cuts only where a new code point starts, so a multi-byte character is never split.
            if (seen == count) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

}  // namespace

void InputField::Start() {
    UpdateVisuals();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) DeactivateInputField();
}

void InputField::SetText(std::string text) {
    Apply(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text), false);
}

void InputField::Apply(std::string text, bool notify) {
    if (characterLimit > 0 && CodePoints(text) > static_cast<size_t>(characterLimit))
        text = std::string(TakeCodePoints(text, static_cast<size_t>(characterLimit)));
    // Compared after the cut: with a limit of 3, typing "d" after "abc" gives "abc" again and
    // raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    EventSystem& es = EventSystem::current();
    if (es.currentSelectedGameObject() != &gameObject()) es.SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls back in here stops at the guard above.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8) {
    if (!focused_ || utf8.empty()) return;
    SetText(text_ + std::string(utf8));
}

void InputField::DeleteBackward() {
    if (!focused_ || text_.empty()) return;
    // Steps back to the lead byte of the last character: for the bytes 61 C3 A9, cut goes from 2
    // to 1 and only 61 stays.
    size_t cut = text_.size() - 1;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    SetText(text_.substr(0, cut));
}

void InputField::Submit() {
    if (!focused_) return;
    DeactivateInputField();
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

}  // namespace engine
