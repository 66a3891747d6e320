#pragma once
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Editable text. A press focuses it; typed text goes to the focused field through the event
// system. onValueChanged fires on every real change, onEndEdit when editing ends (focus lost or
// Return). textComponent shows the text; placeholder is enabled while the text is empty.
class InputField : public Selectable {
  public:
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    // Longest text in characters (code points); 0: no limit.
    int characterLimit = 0;

    void Start() override;
    void OnDisable() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Editing at the end of the text, as the focused field receives it.
    void InsertText(std::string_view utf8);
    void DeleteBackward();
    // Return: ends the edit and keeps the text.
    void Submit();

    void OnSelect() override;
    void OnDeselect() override;

  private:
    void Apply(std::string text, bool notify);
    void UpdateVisuals();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
