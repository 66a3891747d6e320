#pragma once
// The cross-promotion component on the manager's object. It holds only the operations the
// manager calls; campaigns and the spotlight view are not served yet.
#include "engine/engine.h"

namespace ZelvikGames::Tidewell {

class TW_ZelvikAds : public engine::Component {
  public:
    void Initialize() {}
    bool IsSpotlightReady() const { return false; }
    void ShowAd() {}
    void HideAd() {}
    engine::Routine RequestAd(float delay) { co_await engine::WaitRealSeconds(delay); }
};

}  // namespace ZelvikGames::Tidewell
