#pragma once
#include "engine/input/input_source.h"

namespace engine::render {

class FrontEnd;

// The window's keyboard, mouse and touch screen as the engine's input source. Positions are in
// the engine's screen units (origin bottom-left). Applies the cursor lock and visibility that game
// code asked for.
class SdlInputSource final : public InputSource {
  public:
    explicit SdlInputSource(const FrontEnd& frontEnd) : frontEnd_(frontEnd) {}
    void Poll(InputState& state) override;

  private:
    const FrontEnd& frontEnd_;
    bool locked_ = false;
};

}  // namespace engine::render
