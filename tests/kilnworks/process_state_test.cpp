// The guard every test program runs around each test: whatever a test leaves in process-wide
// state, the next one starts from what was there before.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/resources.h"
#include "engine/io/files.h"
#include "hub_events.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/save_data.h"
#include "process_state.h"
#include "sdk/analytics_settings.h"
#include "shared/shared_base_classes.h"
#include "shared/shared_utils.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/settings/tw_settings_helper.h"

using namespace ZelvikGames::Shared;
using ZelvikGames::Kilnworks::SaveData;
using ZelvikGames::Kilnworks::Settings::KLWSettings;

using ProcessStateTest = WorldTest;

// Sets known values, takes the snapshot, overwrites state in each layer, restores, and then
// compares layer by layer. A new piece of process-wide state needs a line in both the overwriting
// and the checking part.
TEST_F(ProcessStateTest, EveryLayersLeftoversArePutBack) {
    // These expectations are read from the live state rather than written as literals, so they
    // follow whatever root and settings the test run starts with.
    const std::string root = engine::Resources::Root();
    const float fadeDuration = KLWSettings::Instance().FadeDuration;
    const float cooldown = TWSettings::Instance()->AdCooldownTime();
    // Set before the snapshot: getting 77 and 4107 back shows that the saved values return, not
    // merely some fresh default.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Coins = 77;
    SharedUtils::ProjectID = 4107;
    const std::string coreUrl = SharedConstants::CORE_URL;

    // Everything changed from here to the restore() call must be undone by it.
    const auto restore = test_support::SaveProcessState();

    // What a careless test leaves behind, layer by layer.
    engine::Resources::SetRoot("/nowhere");
    int renames = 0;
    // The hook holds a reference to a local of this test, so it must be gone before the test
    // returns.
    engine::Files::SetBeforeRenameHook([&](const std::string&) { ++renames; });
    sdk::analytics::Settings::Get().AddPlatform(sdk::analytics::TargetPlatform::iPhone);
    sdk::analytics::Settings::Get().SetUseBuildNumberAsVersion(true);
    SharedUtils::ProjectID = 1;
    SharedUtils::Signature = "secret";
    SharedUtils::EnableLogs = false;
    SharedUtils::TestAds = false;
    SharedUtils::Brand = Brands::Lumbrook;
    SharedUtils::Platform = Platforms::Apple;
    SharedUtils::Category = ProjectCategory::Racing;
    SharedUtils::GameOrientation = Orientation::Portrait;
    SharedUtils::GoogleStoreHost = "store.invalid";
    SharedConstants::CORE_URL = "http://127.0.0.1:1";
    auto changed = std::make_unique<TWSettings>();
    changed->SetAdCooldownTime(5);
    TWSettings::SetInstance(std::move(changed));
    TWSettings::AdvertisementsEnabledSource = [] { return true; };
    TWSettingsHelper::_campaigns = std::nullopt;
    // Hub events differ in their argument types, hence the generic visitor and a handler that
    // takes any arguments.
    test_support::ForEachHubEvent([](const char*, auto& event) { event.Add([](auto&&...) {}); });
    // Changed in place on the shared object, so a snapshot that kept just a pointer to the
    // settings would bring back 9. The same goes for the coins on the next line.
    KLWSettings::Instance().FadeDuration = 9;
    SaveData::Instance->Coins = 5;

    restore();

    EXPECT_EQ(engine::Resources::Root(), root);
    // A real write gives a leftover rename hook its chance to run; the count must still be 0.
    ASSERT_TRUE(engine::Files::WriteText((dataDir / "file.txt").string(), "x"));
    EXPECT_EQ(renames, 0);
    EXPECT_EQ(sdk::analytics::Settings::Get().PlatformCount(), 0u);
    EXPECT_FALSE(sdk::analytics::Settings::Get().UseBuildNumberAsVersion());
    EXPECT_EQ(SharedUtils::ProjectID, 4107);
    EXPECT_EQ(SharedUtils::Signature, "");
    EXPECT_TRUE(SharedUtils::EnableLogs);
    EXPECT_TRUE(SharedUtils::TestAds);
    EXPECT_EQ(SharedUtils::Brand, Brands::Emberline);
    EXPECT_EQ(SharedUtils::Platform, Platforms::Google);
    EXPECT_EQ(SharedUtils::Category, ProjectCategory::Action);
    EXPECT_EQ(SharedUtils::GameOrientation, Orientation::Landscape);
    EXPECT_EQ(SharedUtils::GoogleStoreHost, "play.google.com");
    EXPECT_EQ(SharedConstants::CORE_URL, coreUrl);
    EXPECT_FLOAT_EQ(TWSettings::Instance()->AdCooldownTime(), cooldown);  // the asset, reloaded
    EXPECT_FALSE(TWSettings::IsAdvertisementsEnabled());
    // The campaign list must be present but empty, which differs from the nullopt left above. The
    // assert guards the dereference that follows.
    ASSERT_TRUE(TWSettingsHelper::_campaigns);
    EXPECT_TRUE(TWSettingsHelper::_campaigns->empty());
    // The event's name is added to the failure message, since one check covers all visited events.
    test_support::ForEachHubEvent(
        [](const char* name, auto& event) { EXPECT_TRUE(event.Empty()) << name; });
    EXPECT_FLOAT_EQ(KLWSettings::Instance().FadeDuration, fadeDuration);
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Coins, 77);  // the saved record, not the live one
}
