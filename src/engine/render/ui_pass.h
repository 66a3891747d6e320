#pragma once
#include <memory>

namespace engine::render {

// Draws every canvas of the world over the 3D view: images (colour, sprite, fill), raw images and
// texts in canvas order and hierarchy order, with canvas-group alpha and the pressed and disabled
// looks of buttons. Works in the engine's screen units (Screen width × height), which the caller
// maps onto the drawable.
class UiPass {
  public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    bool Ok() const;
    void Draw(int screenWidth, int screenHeight);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
