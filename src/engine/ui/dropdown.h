#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;

// A choice among options by index. A click opens the list: one item per option under the
// dropdown on a canvas above the others, plus a full-screen blocker that closes it; a click on an
// item chooses it. captionText shows the chosen option's text.
class Dropdown : public Selectable {
  public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Texture> image;
    };

    UIEvent<int> onValueChanged;
    Handle<Text> captionText;
    std::vector<OptionData> options;
    // Sorting order of the open list (the blocker sits one below).
    int listSortingOrder = 30000;
    // The open list's look: light text on dark items, the chosen one marked in its own colour.
    glm::vec4 listColor{0.08f, 0.1f, 0.16f, 0.98f};
    glm::vec4 itemColor{0.16f, 0.19f, 0.27f, 1.0f};
    glm::vec4 chosenItemColor{0.15f, 0.4f, 0.85f, 1.0f};
    glm::vec4 itemTextColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    int value() const { return value_; }
    // Clamped to the options; onValueChanged only when the index changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Re-reads the caption after the options changed.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's item objects, in option order (empty when closed).
    std::vector<GameObject*> ListItems() const;

    void OnPointerClick(PointerEventData& e) override;

  private:
    void Apply(int index, bool notify);

    int value_ = 0;
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
    std::vector<Handle<GameObject>> items_;
};

}  // namespace engine
