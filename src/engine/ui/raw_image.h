#pragma once
#include <memory>

#include "engine/assets/resources.h"
#include "engine/ui/graphic.h"

namespace engine {

// A texture drawn as it is, for example a video's picture.
class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
