#pragma once
// What the ad break asks of the manager that creates it: whether an ad is ready, a show at a
// placement, the interval growth that outlasts scenes, and the game's hold on gameplay ads. The
// manager hands itself over at creation, so the ad break never reaches for the manager's type.
#include "tidewell/base/tw_base_classes.h"

class TW_AdBreakHost {
  public:
    using AdType = ZelvikGames::Tidewell::AdType;
    using PlacementNames = ZelvikGames::Shared::PlacementNames;

    virtual bool IsAdAvailable(AdType adType) = 0;
    virtual void ShowAd(AdType adType, PlacementNames placementName) = 0;
    virtual float AdBreakIntervalIncrement() const = 0;
    virtual void SetAdBreakIntervalIncrement(float value) = 0;
    virtual bool GameplayIntervalHeld() const = 0;

  protected:
    ~TW_AdBreakHost() = default;
};
