/*
 * Gives tests a manager that is ready to initialize and a record of hub calls that can be counted,
 * located or waited for. The constructor registers the templates and fills in the settings and
 * project record before it adds the manager and runs one frame. The search helpers match prefixes
 * against the recorder's list, which this fixture does not clear, so earlier calls keep counting.
 */
#pragma once
// A mediation manager on its own object, the packaged settings with advertisements on and a
// project record that enables the game's placements, every hub call recorded.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub_recorder.h"
#include "sdk/stand_in.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tw_templates.h"
#include "tw_settings_fixture.h"

namespace manager_test {

using namespace ZelvikGames::Tidewell;
using ZelvikGames::Shared::AdPlacement;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::Project;

class ManagerTest : public TWSettingsTest {
  protected:
    ManagerTest() {
        RegisterTidewellTemplates();
        // The plus turns the lambda into a plain function pointer, which works only without
        // captures; that is why advertisements is static.
        TWSettings::AdvertisementsEnabledSource = +[] { return advertisements; };
        // A static keeps its value from one test to the next, so it is set again for each.
        advertisements = true;
        auto project = std::make_shared<Project>();
        project->AdPlacements = std::vector<AdPlacement>{};
        for (PlacementNames p :
             {PlacementNames::AppOpen, PlacementNames::Banner, PlacementNames::MainMenu,
              PlacementNames::MediumRectangle, PlacementNames::GameplayInterval,
              PlacementNames::LevelComplete, PlacementNames::PauseScreen})
            project->AdPlacements->push_back({true, ZelvikGames::Shared::ToString(p), 0});
        TWSettings::SetProjectData(project);
        engine::GameObject* go = world().CreateObject("Tidewell");
        manager = go->AddComponent<Tidewell>();
        RunFrames(1);
    }

    void Configure(const std::string& json) {
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // noted.
        ASSERT_TRUE(sdk::StandInConfig::Get().LoadText(json, "test config"));
    }
    void Initialize() { manager->Initialize(std::nullopt, std::nullopt, std::nullopt); }

    // Hub calls that start with `prefix`.
    int Count(const std::string& prefix) const {
        // rfind from position 0 can match only at the start: "A(" finds "A(x)" but not "BA(x)".
        return static_cast<int>(std::count_if(hub.calls.begin(), hub.calls.end(),
                                              [&](auto& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // Position of the first hub call that starts with `prefix`; -1 when none.
    int IndexOf(const std::string& prefix) const {
        for (size_t i = 0; i < hub.calls.size(); ++i)
            if (hub.calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    // The wait also ends at the time limit, so IndexOf is asked again to tell the two endings
    // apart. A matching call recorded earlier ends the wait at once.
    bool RunUntilCall(const std::string& prefix, double seconds = 60) {
        const double end = clock().Seconds() + seconds;
        return RunUntil([&] { return IndexOf(prefix) >= 0 || clock().Seconds() >= end; }) &&
               IndexOf(prefix) >= 0;
    }
    void RunSeconds(double seconds) {
        const double end = clock().Seconds() + seconds;
        RunUntil([&] { return clock().Seconds() >= end; });
    }

    static inline bool advertisements = true;
    // Built before the constructor body runs, so it also hears events raised while the manager is
    // added and in its first frame.
    tidewell_test::HubRecorder hub;
    Tidewell* manager = nullptr;
};

}  // namespace manager_test
