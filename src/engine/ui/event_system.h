#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Component;
class Graphic;
class Selectable;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
};

// The one pointer path of the UI. The mouse and every touch (by pointer id) go down, move and up
// through it; the events are queued and delivered at the input phase of the next frame, inside the
// frame's exception guard. Tests press and drag through the same calls the front end makes.
class EventSystem : public WorldSystem {
  public:
    static EventSystem& current() { return World::Current().System<EventSystem>(); }

    void PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId, glm::vec2 position);
    // Down and up at one place.
    void Click(glm::vec2 position, int pointerId = 0);
    // Text typed into, and keys for, the selected input field.
    void TextInput(std::string utf8);
    enum class Key { Backspace, Return };
    void KeyInput(Key key);

    // Raycast targets under a point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 position) const;
    GameObject* RaycastTop(glm::vec2 position) const;

    bool IsPointerDown(int pointerId) const;
    // The pointer is down on, or (for the mouse) over, a UI raycast target.
    bool IsPointerOverGameObject(int pointerId) const;
    int pointerCount() const;

    // The selected widget (an input field keeps the focus while selected).
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);

    // Pixels a pointer must move before a drag begins.
    float pixelDragThreshold = 10.0f;

    void OnInput() override;

  private:
    enum class Kind { Down, Move, Up, Text, Key };
    struct Queued {
        Kind kind;
        int id;
        glm::vec2 position;
        std::string text;
        Key key = Key::Return;
    };
    struct Pointer {
        bool down = false;
        Handle<Component> press;  // the handler component that took the press
        PointerEventData data;
    };

    void Down(int id, glm::vec2 pos);
    void Move(int id, glm::vec2 pos);
    void Up(int id, glm::vec2 pos);
    // The handler component for a hit object, or null; `accepts` tells whether it takes events now.
    Component* ResolveHandler(GameObject* hit, bool& accepts) const;
    Selectable* SelectedSelectable() const;

    std::vector<Queued> queue_;
    std::map<int, Pointer> pointers_;
    Handle<GameObject> selected_;
};

}  // namespace engine
