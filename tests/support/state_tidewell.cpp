// The mediation kit's process-wide state: its settings asset, the game kit's switch and time
// scales handed to it, the run's campaign list and the hub's subscriptions.
#include "hub_events.h"
#include "process_state.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/settings/tw_settings_helper.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/modules/zelvik_ads/tw_zelvik_ads.h"

namespace {

const bool kept = test_support::AddStateKeeper([] {
    auto source = TWSettings::AdvertisementsEnabledSource;
    auto pause = TWSettings::PauseTimeScaleSource;
    auto unpaused = TWSettings::DefaultTimeScaleSource;
    auto campaigns = TWSettingsHelper::_campaigns;
    auto limits = ZelvikGames::Tidewell::TW_ZelvikAds::downloadLimits;
    return [source, pause, unpaused, campaigns = std::move(campaigns), limits] {
        // Loaded anew from the asset on next use, as at the start of a run.
        TWSettings::SetInstance(nullptr);
        TWSettings::AdvertisementsEnabledSource = source;
        TWSettings::PauseTimeScaleSource = pause;
        TWSettings::DefaultTimeScaleSource = unpaused;
        TWSettingsHelper::_campaigns = campaigns;
        ZelvikGames::Tidewell::TW_ZelvikAds::downloadLimits = limits;
        // No manager registered and the application not quitting, as at the start of a run.
        Tidewell::ResetAccessPoint();
        // A run starts with no listener on the hub.
        test_support::ForEachHubEvent([](const char*, auto& event) { event.RemoveAll(); });
    };
});

}  // namespace
