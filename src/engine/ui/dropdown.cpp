/*
 * Runs a dropdown whose list exists only while it is open. Show builds a blocker and a list with
 * one button per option, and Hide destroys both; a click on an item goes through Hide and then
 * SetValue. The list_ handle doubles as the open flag, so it must be set and reset together with
 * the objects. Changes of value pass through Apply, which keeps the index in range and the caption
 * current.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The base class must still do its own disabling; the list is closed as well because its
    // blocker is a separate root object that would stay on screen.
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::SetValue(int index) {
    Apply(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
    Apply(index, false);
}

void Dropdown::Apply(int index, bool notify) {
    // The cast to int comes before the subtraction, so an empty list gives -1 and not a huge
    // unsigned number. With three options, last is 2 and an index of 7 becomes 2; with none, the
    // index becomes 0.
    const int last = static_cast<int>(options.size()) - 1;
    index = last < 0 ? 0 : std::clamp(index, 0, last);
    if (index == value_) {
        // The same index still refreshes the caption, since the option's text may have changed,
        // but listeners are not called.
        RefreshShownValue();
        return;
    }
    value_ = index;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(index);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// Resets the index without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options are public and can shrink without value_ following, so an index past the end
    // shows an empty caption. A dropdown without a caption is allowed.
    if (Text* caption = captionText.Get())
        caption->text = value_ < static_cast<int>(options.size())
                            ? options[static_cast<size_t>(value_)].text
                            : std::string();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || options.empty()) return;
    // The click handlers hold a handle and not a bare pointer, so a click that comes after the
    // dropdown is destroyed finds null and does nothing.
    Handle<Dropdown> self(this);

    // Blocker: a full-screen transparent root canvas just below the list; a click on it closes.
    GameObject* blocker = GameObject::Create("Blocker");
    blocker->AddComponent<Canvas>([&](Canvas& c) { c.sortingOrder = listSortingOrder - 1; });
    // Invisible, but needed: raycasts return graphics only, so without an image the blocker could
    // not be hit.
    blocker->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0}; });
    blocker->AddComponent<Button>()->onClick.AddListener(
        [self] {
            if (Dropdown* d = self.Get()) d->Hide();
        },
        this);
    blocker_ = blocker;

    // The list hangs under the dropdown, one item height per option.
    const float itemHeight = std::max(rectTransform().rect().height, 1.0f);
    GameObject* list = GameObject::Create("Dropdown List");
    list->transform().SetParent(&transform(), false);
    list->AddComponent<Canvas>([&](Canvas& c) {
        c.overrideSorting = true;
        c.sortingOrder = listSortingOrder;
    });
    RectTransform& lr = RectTransform::Require(*list);
    // Anchored to the dropdown's bottom edge over its full width, with the pivot at the list's own
    // top, so it grows downwards. Three options of height 30 make it 90 high.
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 0};
    lr.pivot = {0.5f, 1.0f};
    lr.anchoredPosition = {0, 0};
    lr.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
    list->AddComponent<Image>([&](Image& i) { i.color = listColor; });
    list_ = list;
    const Text* caption = captionText.Get();

    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text);
        item->transform().SetParent(&list->transform(), false);
        RectTransform& ir = RectTransform::Require(*item);
        ir.anchorMin = {0, 1};
        ir.anchorMax = {1, 1};
        ir.pivot = {0.5f, 1.0f};
        // Offsets count down from the top of the list: with a height of 30, item 2 starts at -60.
        ir.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        ir.sizeDelta = {0, itemHeight};
        item->AddComponent<Image>([&](Image& im) {
            im.color = i == static_cast<size_t>(value_) ? chosenItemColor : itemColor;
        });
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.AddListener(
            [self, index] {
                if (Dropdown* d = self.Get()) {
                    // Closes first, so listeners of onValueChanged already see IsExpanded() as
                    // false and may open the list again.
                    d->Hide();
                    d->SetValue(index);
                }
            },
            this);
        GameObject* label = GameObject::Create("Item Label");
        label->transform().SetParent(&item->transform(), false);
        label->AddComponent<Text>([&](Text& t) {
            t.text = options[i].text;
            t.color = itemTextColor;
            if (caption) {
                t.fontSize = caption->fontSize;
                t.alignment = caption->alignment;
            }
            t.raycastTarget = false;
        });
        RectTransform::Require(*label).Stretch();
        items_.emplace_back(item);
    }
}

// Also reached when nothing is open, through OnDisable and OnDestroy. Resetting the handles at
// once makes IsExpanded() false without waiting for the objects to go.
void Dropdown::Hide() {
    Destroy(list_.Get());
    Destroy(blocker_.Get());
    list_.Reset();
    blocker_.Reset();
    items_.clear();
}

std::vector<GameObject*> Dropdown::ListItems() const {
    std::vector<GameObject*> out;
    for (const auto& h : items_)
        if (GameObject* go = h.Get()) out.push_back(go);
    return out;
}

}  // namespace engine
