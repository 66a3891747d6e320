#pragma once
#include <memory>

#include "engine/assets/resources.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite (or a plain colour when there is none). A Filled image shows fillAmount of itself,
// from the left.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };

    std::shared_ptr<Texture> sprite;
    Type type = Type::Simple;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
