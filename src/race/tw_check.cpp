/*
 * Matches its object's active state to rewarded-video availability, changing nothing without a
 * Tidewell instance.
 */
#include "race/tw_check.h"

#include "tidewell/core/tidewell.h"

void TWCheck::OnEnable() {
    CheckTW();
}

void TWCheck::CheckTW() {
    Tidewell* tw = Tidewell::Instance();
    if (!tw) return;
    gameObject().SetActive(tw->IsAdAvailable(Tidewell::AdType::RewardedVideo));
}
