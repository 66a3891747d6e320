#include <gtest/gtest.h>

#include "engine/native/native_services.h"
#include "kilnworks/klw_demo.h"
#include "kilnworks/klw_store_manager.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;

// A scene without a store: the one platform warning, as written (no kit prefix), and nothing
// else: no store made, no dialog, no other line.
TEST_F(KitTest, DemoOpenStoreWithoutAStoreWritesOnlyTheWarning) {
    EnterScene("MainMenu");
    auto* demo = engine::GameObject::Create("Kit Demo")->AddComponent<KLW_Demo>();
    log.Clear();

    demo->OpenStore();
    RunFrames(2);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].message, "StoreManager Instace not found !");
    EXPECT_EQ(KLW_StoreManager::Instance(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<KLW_StoreManager>(true), nullptr);
    EXPECT_TRUE(engine::NativeServices::current().openDialogs().empty());
}
