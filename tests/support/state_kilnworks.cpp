// The game kit's process-wide state: the progress record, the loaded kit settings and the save
// system's run state, the settings panel's close listeners, the rating dialog's random source and
// events. (The game manager goes with the world it was made in.)
#include <optional>

#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_rate_dialog.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/save_data.h"
#include "process_state.h"

namespace {

using namespace ZelvikGames::Kilnworks;

const bool kept = test_support::AddStateKeeper([] {
    std::optional<SaveData> record;
    if (SaveData::Instance) record = *SaveData::Instance;
    return [record = std::move(record)] {
        SaveData::Instance = record ? std::make_unique<SaveData>(*record) : nullptr;
        // Read anew from the asset on next use, as at the start of a run.
        Settings::KLWSettings::ResetInstance();
        KLW_SaveSystem::ResetRunState();
        KLW_GameSettings::OnGameSettingsClosed.RemoveAll();
        RateSystem::RandomSource = nullptr;
        RateSystem::OnGoodRating.RemoveAll();
        RateSystem::OnFeedbackSubmitted.RemoveAll();
    };
});

}  // namespace
