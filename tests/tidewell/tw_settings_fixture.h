#pragma once
#include <memory>

#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/settings/tw_settings_helper.h"

// Every test starts from the packaged asset, loaded on first use (the guard of process-wide
// state puts the settings, the analytics stand-in's settings and the assets root back).
class TWSettingsTest : public WorldTest {
  protected:
    // A settings object with the new-object values in place of the asset.
    TWSettings& UseNewSettings() {
        TWSettings::SetInstance(std::make_unique<TWSettings>());
        return *TWSettings::Instance();
    }
};
