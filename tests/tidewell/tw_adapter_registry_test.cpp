/*
 * Checks the registry's lists of registered, initialized, failed and id-less adapters, and the
 * queries built on them. Registering moves an adapter between lists or leaves it where it already
 * is, and lookups by network return the first match or null. The second test destroys an adapter
 * while several lists still refer to it.
 */
#include "tidewell/core/tw_adapter_registry.h"

#include <gtest/gtest.h>

#include "tidewell/networks/tw_ad_mob.h"
#include "tidewell/networks/tw_level_play.h"
#include "tw_settings_fixture.h"

using namespace ZelvikGames::Tidewell;
using ZelvikGames::Shared::Networks;

namespace {

class AdapterRegistryTest : public TWSettingsTest {
  protected:
    AdapterRegistryTest() {
        engine::GameObject* go = world().CreateObject("Adapters");
        adMob = go->AddComponent<TW_AdMob>();
        adMob->SetNetwork(Networks::ADMOB);
        levelPlay = go->AddComponent<TW_LevelPlay>();
        // The registry finds adapters by this network value, so it is set before any test
        // registers them.
        levelPlay->SetNetwork(Networks::LEVELPLAY);
    }
    TW_AdMob* adMob = nullptr;
    TW_LevelPlay* levelPlay = nullptr;
};

// The lists keep each adapter once; a start moves it out of the failed list; an adapter without
// ids is never retriable, and the missing-ids list outlasts a clear.
TEST_F(AdapterRegistryTest, ListsKeepEachAdapterOnceAndRetryOnlyThoseWithIds) {
    AdapterRegistry r;
    r.Register(adMob);
    r.Register(adMob);
    r.Register(levelPlay);
    EXPECT_EQ(r.Registered().size(), 2u);
    EXPECT_EQ(r.FirstRegistered(Networks::LEVELPLAY), levelPlay);
    r.Deregister(adMob);
    EXPECT_EQ(r.FirstRegistered(Networks::ADMOB), nullptr);

    r.RegisterFailed(levelPlay);
    r.RegisterFailed(levelPlay);
    EXPECT_EQ(r.Failed().size(), 1u);
    EXPECT_TRUE(r.AnyRetriable());
    // The adapter stays in the failed list but no longer counts as retriable. Once adMob fails
    // too, one retriable adapter is enough for AnyRetriable.
    r.RegisterNoIds(levelPlay);
    EXPECT_TRUE(r.AnyFailed());
    EXPECT_FALSE(r.AnyRetriable());
    r.RegisterFailed(adMob);
    EXPECT_TRUE(r.AnyRetriable());
    r.RegisterInitialized(adMob);
    EXPECT_FALSE(r.AnyRetriable());
    EXPECT_EQ(r.FirstInitialized(Networks::ADMOB), adMob);
    EXPECT_EQ(r.FirstInitialized(Networks::LEVELPLAY), nullptr);

    r.Clear();
    EXPECT_FALSE(r.AnyInitialized());
    EXPECT_FALSE(r.AnyFailed());
    EXPECT_TRUE(r.HasNoIds(levelPlay));
}

// A destroyed adapter reads as absent from every list from its Destroy call on.
TEST_F(AdapterRegistryTest, ADestroyedAdapterDropsOutOfEveryList) {
    AdapterRegistry r;
    r.Register(levelPlay);
    r.RegisterInitialized(levelPlay);
    r.RegisterInitialized(adMob);
    r.RegisterFailed(levelPlay);
    const NetworkHandle held(levelPlay);
    engine::Destroy(levelPlay);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(r.FirstRegistered(Networks::LEVELPLAY), nullptr);
    EXPECT_EQ(r.FirstInitialized(Networks::LEVELPLAY), nullptr);
    EXPECT_EQ(r.FirstInitialized(Networks::ADMOB), adMob);
    EXPECT_FALSE(r.AnyFailed());
    EXPECT_FALSE(r.AnyRetriable());
    // After the frame, registering adMob again leaves exactly one entry: it is not added twice,
    // and the destroyed adapter no longer takes up a place.
    RunFrames(1);
    r.RegisterInitialized(adMob);
    EXPECT_EQ(r.Initialized().size(), 1u);
}

}  // namespace
