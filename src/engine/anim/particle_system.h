#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

// A particle emitter's state: playing or not, its start colour and timing. Emission and drawing
// are the front end's. A system that does not loop stops by itself after `duration` seconds of
// game time.
class ParticleSystem : public Component {
  public:
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = false;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // With `withChildren`, the systems on the object's active descendants too. A system that is not
    // active and enabled does not start.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    // Seconds since Play, wrapping with each loop.
    float time() const { return static_cast<float>(time_); }

  private:
    bool playing_ = false;
    double time_ = 0.0;
};

}  // namespace engine
