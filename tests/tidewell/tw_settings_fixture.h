#pragma once
#include <memory>

#include "engine/assets/resources.h"
#include "sdk/analytics_settings.h"
#include "shared/shared_utils.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/settings/tw_settings_helper.h"

// Starts every test from the packaged asset (reloaded) and puts the process-wide state back.
class TWSettingsTest : public WorldTest {
  protected:
    TWSettingsTest() : root_(engine::Resources::Root()) {
        ZelvikGames::Shared::SharedUtils::EnableLogs = true;
        TWSettings::SetInstance(nullptr);
        sdk::analytics::Settings::Get().Reset();
    }
    ~TWSettingsTest() override {
        engine::Resources::SetRoot(root_);
        TWSettings::SetInstance(nullptr);
        TWSettings::AdvertisementsEnabledSource = nullptr;
        TWSettingsHelper::_campaigns = std::vector<ZelvikGames::Shared::CampaignData>{};
        sdk::analytics::Settings::Get().Reset();
        ZelvikGames::Shared::SharedUtils::EnableLogs = true;
    }

    // A settings object with the new-object values in place of the asset.
    TWSettings& UseNewSettings() {
        TWSettings::SetInstance(std::make_unique<TWSettings>());
        return *TWSettings::Instance();
    }

  private:
    std::string root_;
};
