#pragma once
// What the race fixtures share: the straight test course and the ad kit started from a packaged
// project record, as the game starts it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "kilnworks/game_manager.h"
#include "race/course_data.h"
#include "sdk/stand_in.h"
#include "shared/shared_base_classes.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"

namespace race_test {

// A straight course flown along +z from the spawn at height 30: rings at z 70 and 170, a gate at
// z 140, a wall across the way at z 30 and another at z 120 where asked, the finish line at
// `finish` (x, y, z), and one rival far off to the side.
inline CourseData StraightCourse(bool firstWall, bool secondWall, std::vector<float> finish) {
    CourseData c;
    c.countdown = 90;
    c.spawn = {{0, 30, 0}, {0, 0, 0}};
    c.player = {"You", "Skyrunners", 1500, 1.6f};
    c.jetpackColors = {{1, 0, 0}};
    c.checkpoints = {{{0, 30, 70}, {}, 18}, {{0, 30, 170}, {}, 18}};
    if (firstWall) c.obstacles.push_back({"Wall 1", "Cube", {0, 30, 30}, {}, {60, 60, 2}, {}});
    if (secondWall) c.obstacles.push_back({"Wall 2", "Cube", {0, 30, 120}, {}, {60, 60, 2}, {}});
    c.gates.push_back({"Gate", "Cube", {0, 30, 140}, {}, {100, 100, 4}, {}});
    c.finishLine = {"FinishLine", "Cube", std::move(finish), {}, {30, 20, 2}, {}};
    c.ground = {"Ground", "Cube", {0, -1, 0}, {}, {2000, 2, 2000}, {}};
    c.endPoints = {{0, 5, -100}, {5, 5, -100}};
    c.rivals.push_back({"Rival", "Team", "Easy", 20, {}, {{-300, 30, 0}, {-300, 30, 300}}});
    return c;
}

// Starts the ad kit from the packaged project record `asset`, with the stand-ins' behaviour from
// `config` and, where given, another gap between full-screen ads. Null (and a test failure) when
// the config or the record cannot be had.
inline Tidewell* StartAdKit(const std::string& asset, const std::string& config,
                            std::optional<float> fullScreenAdGap = std::nullopt) {
    ZelvikGames::Kilnworks::GameManager::Instance();
    if (!sdk::StandInConfig::Get().LoadText(config, "race test")) {
        ADD_FAILURE() << "the stand-ins' config was refused: " << config;
        return nullptr;
    }
    auto project = std::make_shared<ZelvikGames::Shared::Project>();
    auto text = engine::Resources::LoadText(asset);
    if (!text) {
        ADD_FAILURE() << "no packaged project record " << asset;
        return nullptr;
    }
    engine::Json::ReadBackend(*text, *project);
    TWSettings::SetProjectData(project);
    if (fullScreenAdGap) TWSettings::Instance()->SetFullScreenAdGap(*fullScreenAdGap);
    Tidewell* kit = Tidewell::Instance();
    if (!kit) {
        ADD_FAILURE() << "no ad kit";
        return nullptr;
    }
    kit->Initialize(project->ProjectConfig, project->AdConfigs, project->CampaignsData);
    return kit;
}

}  // namespace race_test
