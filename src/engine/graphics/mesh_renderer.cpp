/*
 * Keeps one RenderSettings per world, held in a world system that the first Current() call
 * creates.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/core/world.h"

namespace engine {
namespace {
struct RenderSettingsSystem : WorldSystem {
    RenderSettings settings;
};
}  // namespace

RenderSettings& RenderSettings::Current() {
    return World::Current().System<RenderSettingsSystem>().settings;
}

}  // namespace engine
