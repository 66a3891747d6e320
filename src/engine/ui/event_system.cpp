/*
 * Turns queued pointer, text and key events into calls on UI components. The public calls only
 * append to queue_; OnInput later delivers the events in the order they came. A press finds the
 * topmost graphic, climbs to the nearest handler and remembers it in pointers_, so later moves and
 * the release go to that component wherever the pointer is. Callbacks run inside Guard and may
 * destroy their own target, which is why the press handle is read again between them.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

void EventSystem::PointerDown(int id, glm::vec2 p) {
    queue_.push_back({Kind::Down, id, p, {}});
}
void EventSystem::PointerMove(int id, glm::vec2 p) {
    queue_.push_back({Kind::Move, id, p, {}});
}
void EventSystem::PointerUp(int id, glm::vec2 p) {
    queue_.push_back({Kind::Up, id, p, {}});
}

void EventSystem::Click(glm::vec2 position, int pointerId) {
    PointerDown(pointerId, position);
    PointerUp(pointerId, position);
}

void EventSystem::TextInput(std::string utf8) {
    queue_.push_back({Kind::Text, 0, {}, std::move(utf8)});
}

void EventSystem::KeyInput(Key key) {
    Queued q{Kind::Key, 0, {}, {}};
    q.key = key;
    queue_.push_back(std::move(q));
}

void EventSystem::OnInput() {
    // Handlers may queue more (a test helper inside a callback); those wait for the next frame.
    std::vector<Queued> batch = std::move(queue_);
    queue_.clear();
    for (Queued& q : batch) {
        switch (q.kind) {
            case Kind::Down:
                Down(q.id, q.position);
                break;
            case Kind::Move:
                Move(q.id, q.position);
                break;
            case Kind::Up:
                Up(q.id, q.position);
                break;
            case Kind::Text:
                // The focus is looked up at delivery, not when the text was queued, so a click on
                // a field followed by text in the same batch reaches that field. Without a
                // selected input field the text is dropped.
                if (auto* field = dynamic_cast<InputField*>(SelectedSelectable()))
                    Guard(field, "text input", [&] { field->InsertText(q.text); });
                break;
            case Kind::Key:
                if (auto* field = dynamic_cast<InputField*>(SelectedSelectable())) {
                    if (q.key == Key::Backspace)
                        Guard(field, "text input", [&] { field->DeleteBackward(); });
                    else
                        Guard(field, "text input", [&] { field->Submit(); });
                }
                break;
        }
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 position) const {
    std::vector<RaycastResult> out;
    const std::vector<Canvas*> canvases = Canvas::SortingCanvasesInOrder();
    // Both loops run against the drawing order, so the front of the result is what the user sees
    // on top: hits on a canvas of order 1000 come before those on one of order 0.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Graphic*> graphics = (*c)->GraphicsInOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget) continue;
            if (!graphic->rectTransform().worldRect().Contains(position)) continue;
            // The group test climbs the parents, so it runs last, only for graphics already under
            // the point.
            if (!CanvasGroup::AllowsRaycasts(graphic->gameObject())) continue;
            out.push_back({graphic, &graphic->gameObject(), (*c)->sortingOrder});
        }
    }
    return out;
}

GameObject* EventSystem::RaycastTop(glm::vec2 position) const {
    auto hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    auto it = pointers_.find(id);
    // Casts again from the last known position, so the answer follows UI that appeared or vanished
    // under a resting pointer. An id with no entry gives false.
    return it != pointers_.end() && RaycastTop(it->second.data.position) != nullptr;
}

int EventSystem::pointerCount() const {
    int n = 0;
    for (const auto& [id, p] : pointers_)
        if (p.down) ++n;
    return n;
}

Component* EventSystem::ResolveHandler(GameObject* hit, bool& accepts) const {
    accepts = false;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<PointerHandler*>(c.get());
            if (!handler) continue;
            // The search ends at the first active handler even if it refuses. A press on a
            // disabled button therefore does not fall through to a handler on its parent.
            accepts = handler->AcceptsPointer() && CanvasGroup::AllowsInteraction(t->gameObject());
            return c.get();
        }
    }
    return nullptr;
}

// Gives null while the selected object is inactive or its widget disabled, though selected_ itself
// is kept, so the focus counts again once the widget is back.
Selectable* EventSystem::SelectedSelectable() const {
    GameObject* go = selected_.Get();
    if (!go || !go->activeInHierarchy()) return nullptr;
    Selectable* s = go->GetComponent<Selectable>();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.Get() == go) return;
    // The old widget must be fetched before selected_ changes, and selected_ changes before the
    // callbacks, so OnDeselect already sees the new selection.
    Selectable* old = SelectedSelectable();
    selected_ = go;
    if (old) Guard(old, "OnDeselect", [&] { old->OnDeselect(); });
    if (Selectable* now = SelectedSelectable()) Guard(now, "OnSelect", [&] { now->OnSelect(); });
}

void EventSystem::Down(int id, glm::vec2 pos) {
    Pointer& p = pointers_[id];
    if (p.down) Up(id, p.data.position);  // a lost up: close the old press first
    p = Pointer{};
    p.down = true;
    p.data.pointerId = id;
    p.data.position = pos;
    p.data.pressPosition = pos;
    p.data.hit = RaycastTop(pos);
    bool accepts = false;
    Component* target = ResolveHandler(p.data.hit, accepts);
    if (!target || !accepts) {
        // Nothing takes it (or a covered, non-interactable chain swallows it): focus leaves.
        SetSelectedGameObject(nullptr);
        return;
    }
    p.press = target;
    p.data.pointerPress = &target->gameObject();
    // Pressing a handler that is not a Selectable also clears the focus.
    SetSelectedGameObject(dynamic_cast<Selectable*>(target) ? &target->gameObject() : nullptr);
    // Read through the handle again because the selection callbacks just run may have destroyed
    // the target.
    if (auto* h = dynamic_cast<PointerHandler*>(p.press.Get()))
        Guard(target, "OnPointerDown", [&] { h->OnPointerDown(p.data); });
}

void EventSystem::Move(int id, glm::vec2 pos) {
    Pointer& p = pointers_[id];
    p.data.pointerId = id;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    // With no button down only the position is tracked, for hover queries.
    if (!p.down) return;
    p.data.hit = RaycastTop(pos);
    Component* target = p.press.Get();
    auto* h = dynamic_cast<PointerHandler*>(target);
    if (!h || !target->isActiveAndEnabled()) return;
    if (!p.data.dragging) {
        const float moved = glm::length(pos - p.data.pressPosition);
        // Measured from the press point, not from the last move. At a threshold of 10, a pointer 6
        // across and 8 down has moved exactly 10 and begins the drag; a handler that does not use
        // the threshold begins on the first move.
        if (h->UsesDragThreshold() && moved < pixelDragThreshold) return;
        p.data.dragging = true;
        Guard(target, "OnBeginDrag", [&] { h->OnBeginDrag(p.data); });
        // OnBeginDrag may have destroyed the target, and OnDrag must not follow then.
        if (!p.press.Get()) return;
    }
    Guard(target, "OnDrag", [&] { h->OnDrag(p.data); });
}

void EventSystem::Up(int id, glm::vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    Pointer& p = it->second;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    p.data.hit = RaycastTop(pos);
    // Cleared before the callbacks, so IsPointerDown is already false inside them.
    p.down = false;
    Component* target = p.press.Get();
    auto* h = dynamic_cast<PointerHandler*>(target);
    if (h) {
        Guard(target, "OnPointerUp", [&] { h->OnPointerUp(p.data); });
        bool accepts = false;
        // A click needs the release to resolve to the component that took the press, still
        // accepting after OnPointerUp. Releasing on a button's label counts, as the search climbs
        // to the button. A drag does not rule a click out; data.dragging is still set, so the
        // handler can tell.
        if (p.press.Get() && ResolveHandler(p.data.hit, accepts) == target && accepts)
            Guard(target, "OnPointerClick", [&] { h->OnPointerClick(p.data); });
        if (p.data.dragging && p.press.Get())
            Guard(target, "OnEndDrag", [&] { h->OnEndDrag(p.data); });
    }
    // The mouse (id 0) stays known for hover queries; touches end here.
    if (id != 0)
        pointers_.erase(id);
    else
        p = Pointer{false, {}, PointerEventData{0, pos, pos, {}, nullptr, nullptr, false}};
}

}  // namespace engine
