#pragma once
#include <span>

#include "tidewell/base/tw_base_classes.h"

namespace ZelvikGames::Tidewell {

// The contract of a network adapter. Every report arrives on the main thread, exactly once per
// Initialize and RequestAd call; adapters never raise hub events, the manager does.
class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;

    virtual Networks Network() const = 0;
    virtual void SetNetwork(Networks network) = 0;
    // Fixed when the adapter is created.
    virtual std::span<const AdType> SupportedAdTypes() const = 0;
    virtual bool IsInitialized() const = 0;
    // An adapter already initialized reports success before the call returns.
    virtual void Initialize(InitializeCallback onComplete) = 0;
    virtual void RequestAd(AdType adType, AdLoadCallback callbacks) = 0;
    virtual bool IsAdAvailable(AdType adType) = 0;
    virtual void ShowAd(AdType adType, PlacementNames placement,
                        AdInteractionCallback callbacks) = 0;
    // Unsupported for a format the adapter keeps no state for.
    virtual AdState GetAdState(AdType adType) = 0;
    // Ignored for a format without a kept state.
    virtual void SetAdState(AdType adType, AdState state) = 0;
    virtual void HideAd(AdType adType, AdInteractionCallback callbacks) = 0;
    virtual void DestroyAd(AdType adType, AdInteractionCallback callbacks) = 0;
};

}  // namespace ZelvikGames::Tidewell
