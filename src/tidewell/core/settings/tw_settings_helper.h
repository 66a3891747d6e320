#pragma once
#include <optional>
#include <vector>

#include "shared/shared_base_classes.h"

// Merges the backend's project record into the mediation settings, in memory, for the run.
class TWSettingsHelper {
  public:
    using AdConfig = ZelvikGames::Shared::AdConfig;
    using AdIds = ZelvikGames::Shared::AdIds;
    using CampaignData = ZelvikGames::Shared::CampaignData;
    using Platforms = ZelvikGames::Shared::Platforms;
    using ProjectConfig = ZelvikGames::Shared::ProjectConfig;

    TWSettingsHelper() = delete;

    // The backend's campaign list of the run, handed over at start-up (absent when the backend
    // sent none) and read by the cross-promotion component.
    static inline std::optional<std::vector<CampaignData>> _campaigns = std::vector<CampaignData>{};
    // Always empty; stands in for an absent list.
    static inline const std::vector<AdConfig> _adconfigs{};

    // Test mode and logs from the backend's switches; an absent config changes nothing.
    static void OverrideProjectData(const std::optional<ProjectConfig>& config);
    // Applies each entry whose Platform is exactly "Google", "Apple" or "Amazon", in list order.
    static void SetMediationData(const std::optional<std::vector<AdConfig>>& adConfigs);

  private:
    static void ApplyPlatformConfig(const AdConfig* config, const AdIds* adIds, Platforms platform);
    static void SetLevelPlayIds(Platforms platform, const AdIds& adIds);
    static void SetAdMobIds(Platforms platform, const AdIds& adIds);
    static void SetGameAnalyticsIds(Platforms platform, const AdIds& adIds);
    static void SetTenjinIds(Platforms /*platform*/, const AdIds& /*adIds*/) {}
};
