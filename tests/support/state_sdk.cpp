// The stand-ins' process-wide settings.
#include "process_state.h"
#include "sdk/analytics_settings.h"

namespace {

const bool kept = test_support::AddStateKeeper([] {
    sdk::analytics::Settings analytics = sdk::analytics::Settings::Get();
    return [analytics = std::move(analytics)] { sdk::analytics::Settings::Get() = analytics; };
});

}  // namespace
