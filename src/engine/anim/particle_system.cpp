#include "engine/anim/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// Starts each time the object becomes active, as play-on-awake effects do; not in Awake, where the
// component is not enabled yet and could not play.
void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    if (!playing_) return;
    // Summed frame times fall a hair short of round durations; allow for it.
    constexpr double kSlack = 1e-6;
    time_ += World::Current().time().deltaTime;
    if (time_ + kSlack < duration) return;
    if (loop && duration > 0) {
        while (time_ + kSlack >= duration) time_ -= duration;
        if (time_ < 0) time_ = 0;
    } else {
        playing_ = false;
        time_ = 0;
    }
}

// Deactivating the object ends the effect, as in the engine model.
void ParticleSystem::OnDisable() {
    playing_ = false;
    time_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(false))
            p->Play(false);
        return;
    }
    if (!isActiveAndEnabled()) return;  // an inactive effect cannot play
    if (!playing_) time_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            p->Stop(false);
        return;
    }
    playing_ = false;
    time_ = 0;
}

}  // namespace engine
