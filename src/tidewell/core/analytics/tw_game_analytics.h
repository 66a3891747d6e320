#pragma once
#include <string>
#include <string_view>

#include "engine/engine.h"

// The analytics adapter over the game-analytics service: sends design, progression, resource and
// ad events and logs each one. Names reach the service as given; the manager's facade lower-cases
// them first.
class TW_GameAnalytics : public engine::Component {
  public:
    // Creates the service's "GameAnalytics" object, starts the service, sends "first_open" once
    // per installation and "app_start" on every run.
    void Initialize();

    void GenericDesignEvent(std::string_view eventName);
    void GenericProgressionStart(std::string_view eventName);
    void GenericProgressionComplete(std::string_view eventName);
    void GenericProgressionFail(std::string_view eventName);
    void ProgressionStart(std::string_view EventName, int Index);
    void ProgressionComplete(std::string_view EventName, int Index);
    void ProgressionFail(std::string_view EventName, int Index);
    void ResourceAddedEvent(std::string_view Currency, float Amount, std::string_view ResourceType,
                            std::string_view ItemId);
    void ResourceSpentEvent(std::string_view Currency, float Amount, std::string_view ResourceType,
                            std::string_view ItemId);
    void BannerEvent(std::string_view eventType, std::string_view adPlacement);
    void AppOpenEvent(std::string_view eventType, std::string_view adPlacement);
    void MRECEvent(std::string_view eventType, std::string_view adPlacement);
    void InterstitialEvent(std::string_view eventType, std::string_view adPlacement);
    void RewardedVideoEvent(std::string_view eventType, std::string_view adPlacement);
    void ZelvikAdDisplayed(std::string_view AppName);
    void ZelvikAdClicked(std::string_view AppName);
};
