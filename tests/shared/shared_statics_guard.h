#pragma once
// Puts the project-wide statics back to their start values around a test.
#include "shared/mediation_settings_hook.h"
#include "shared/shared_utils.h"

// The mediation hook's installed receiver is kept and put back.
struct SharedStaticsGuard {
    SharedStaticsGuard() : apply(ZelvikGames::Shared::MediationSettingsHook::Apply) { Reset(); }
    ~SharedStaticsGuard() {
        Reset();
        ZelvikGames::Shared::MediationSettingsHook::Apply = apply;
    }
    decltype(ZelvikGames::Shared::MediationSettingsHook::Apply) apply;
    static void Reset() {
        using namespace ZelvikGames::Shared;
        SharedUtils::ProjectID = -1;
        SharedUtils::Signature.clear();
        SharedUtils::EnableLogs = true;
        SharedUtils::TestAds = true;
        SharedUtils::Brand = Brands::Emberline;
        SharedUtils::Platform = Platforms::Google;
        SharedUtils::Category = ProjectCategory::Action;
        SharedUtils::GameOrientation = Orientation::Landscape;
        MediationSettingsHook::Platform = Platforms::Google;
        MediationSettingsHook::Logs = false;
        MediationSettingsHook::Brand = Brands::Emberline;
    }
};
