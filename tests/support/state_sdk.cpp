// The stand-ins' process-wide settings and behaviour config.
#include "process_state.h"
#include "sdk/ad_network_client.h"
#include "sdk/analytics_settings.h"
#include "sdk/mediation_client.h"
#include "sdk/stand_in.h"

namespace {

const bool kept = test_support::AddStateKeeper([] {
    sdk::analytics::Settings analytics = sdk::analytics::Settings::Get();
    sdk::StandInConfig config = sdk::StandInConfig::Get();
    return [analytics = std::move(analytics), config = std::move(config)] {
        sdk::analytics::Settings::Get() = analytics;
        sdk::StandInConfig::Get() = config;
        // The client libraries start each test as in a fresh process.
        sdk::mediation::Client::Reset();
        sdk::adnetwork::MobileAds::Reset();
    };
});

}  // namespace
