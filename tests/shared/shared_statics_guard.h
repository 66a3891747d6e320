#pragma once
// Puts the project-wide statics back to their start values around a test.
#include "shared/shared_utils.h"

struct SharedStaticsGuard {
    SharedStaticsGuard() { Reset(); }
    ~SharedStaticsGuard() { Reset(); }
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
    }
};
