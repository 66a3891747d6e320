#pragma once
// The race scene's builders and what they share: the course world (race_course.cpp), the HUD
// (race_hud.cpp), the kit's panels (race_panels.cpp) and the player's model
// (race_player_model.cpp). race_scene.cpp puts them together and wires the race to them.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/race_racers.h"
#include "engine/anim/particle_system.h"
#include "engine/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "race/course_data.h"

namespace app::race_parts {

namespace Records = ZelvikInteractive::Kilnworks::Controllers;
using ZelvikGames::Kilnworks::KLW_GameController;

constexpr glm::vec4 kPanelColor{0.05f, 0.08f, 0.15f, 0.7f};

inline void Place(engine::GameObject* go, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
}

inline engine::MeshRenderer* Mesh(engine::GameObject* go, engine::MeshShape shape, glm::vec4 color,
                                  bool emissive = false) {
    return go->AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& m) {
        m.shape = shape;
        m.color = color;
        m.emissive = emissive;
    });
}

inline bool RaceMode() {
    return ZelvikGames::Kilnworks::GameManager::Instance().RaceModeOn;
}

// A panel with a caption that takes the touch.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size, const std::string& caption);

// --- the course world ---

// What the race manager takes from the course.
struct CourseParts {
    std::vector<engine::Transform*> checkpoints;
    std::vector<engine::Transform*> endpts;
    std::vector<engine::ParticleSystem*> confetti;
};

// The light and sky, the ground and obstacles, the rings, the position gates, the finish line,
// the podium's end points and the confetti over it.
CourseParts BuildCourse(const CourseData& course);

// --- the HUD ---

// The race's texts and the boost bar.
struct Hud {
    engine::Text* coins = nullptr;
    engine::Text* speed = nullptr;
    engine::Text* position = nullptr;
    engine::Text* checkpoint = nullptr;
    engine::Text* winPost = nullptr;
    engine::Text* timer = nullptr;
    engine::Image* boost = nullptr;
};

Hud BuildHud(engine::Transform* ui, const CourseData& course, size_t racers);
engine::Transform* BuildStandings(engine::Transform* ui, size_t racers);
engine::GameObject* BuildControls(engine::Transform* ui);
void BuildKitHud(engine::Transform* ui, Records::GamePlayUI& kit);
void BuildInfo(engine::Transform* ui);
void BuildAdInterval(engine::Transform* ui);

// --- the kit's panels ---

void BuildPauseButton(engine::Transform* ui, KLW_GameController* gc);
void BuildPauseScreen(engine::Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit);
void BuildBriefing(engine::Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit);
void BuildEndPanels(engine::Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit);
void BuildRevive(engine::Transform* ui, engine::GameObject* racer);

// --- the player's model ---

// The figure of ragdoll limbs with the jet packs and flames (into `parts`).
void BuildPlayerModel(const CourseData& course, engine::Transform* racer, PlayerParts& parts);
engine::GameObject* BuildExplosion(engine::Transform* racer);
engine::Transform* BuildArrow(engine::Transform* racer);

}  // namespace app::race_parts
