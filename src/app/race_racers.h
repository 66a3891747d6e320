#pragma once
// The race's racers: the player's racer (its model of ragdoll limbs, jet packs, flames,
// explosion and arrow, with the race components on it) and the rivals on their paths.
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/engine.h"
#include "race/course_data.h"

namespace app {

struct PlayerParts {
    engine::GameObject* root = nullptr;
    std::vector<engine::Transform*> jetpacks;
    std::vector<engine::ParticleSystem*> flames;
};

PlayerParts BuildPlayer(const CourseData& course);
engine::GameObject* BuildRival(const CourseRival& r, int index, engine::Transform* pathsRoot);

}  // namespace app
