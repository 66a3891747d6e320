#include <gtest/gtest.h>

#include <string>

#include "engine/native/native_services.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_store_manager.h"
#include "kilnworks/save_data.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::Time;

namespace {

// The store as a menu holds it: the screen has loaded the save through the game manager, and the
// store comes from its template. Items: 0 "Gem Pouch" (100 coins for 10 gems), 1 "Gem Chest"
// (450 coins for 50 gems), 2 "Coin Bag" (5 gems for 100 coins), 3 "Coin Vault".
class StoreTest : public KitTest {
  protected:
    StoreTest() {
        EnterScene("MainMenu");
        GameManager::Instance().InitializeGame();
        engine::Resources::Instantiate(KLW_StoreManager::kTemplate);
        RunFor(1.0);  // the start-up fade-in, which holds every touch
    }

    static KLW_StoreManager& Store() { return *KLW_StoreManager::Instance(); }
    static SaveData& Save() { return *SaveData::Instance; }
    static engine::NativeServices& Native() { return engine::NativeServices::current(); }
    // The message of the newest open alert, with its title in front.
    static std::string Alert() {
        const auto& open = Native().openDialogs();
        if (open.empty()) return "(none)";
        return open.back().dialog.title() + ": " + open.back().dialog.message();
    }
    void PressItem(int id) {
        const auto* rect = engine::RectTransform::Of(Store().VirtualButtons.at(id)->gameObject());
        engine::EventSystem::current().Click(rect->worldRect().center());
        RunFrames(1);
    }
    void SetBalance(int coins, int gems) {
        Save().Coins = coins;
        Save().Gems = gems;
    }
};

}  // namespace

// Too few coins: the shortage alert and no prompt; exactly enough: the prompt names the price,
// "Purchase" moves the balance and the counters, and the result names the reward.
TEST_F(StoreTest, PurchaseWithTooFewAndWithEnoughCoins) {
    SetBalance(99, 3);
    Store().OpenStore(false);
    PressItem(0);
    EXPECT_EQ(Alert(), "Uhh Ohh !: You don't have enough Coins.");
    ASSERT_TRUE(Native().AnswerDialog("Ok"));
    EXPECT_EQ(Store().tempID, -1);

    SetBalance(100, 3);
    PressItem(0);
    EXPECT_EQ(Alert(), "Confirm your purchase: Do you want to buy Gem Pouch for 100 Coins?");
    EXPECT_EQ(Store().tempID, 0);
    ASSERT_TRUE(Native().AnswerDialog("Purchase"));
    EXPECT_EQ(Save().Coins, 0);
    EXPECT_EQ(Save().Gems, 13);
    EXPECT_EQ(Alert(),
              "Item Purchased: Gem Pouch has been purchased and 10 Gems have been to your "
              "inventory.");
    EXPECT_EQ(Store().Coins->text, "0");
    EXPECT_EQ(Store().Gems->text, "13");
    ASSERT_TRUE(Native().AnswerDialog("Ok"));

    PressItem(1);
    EXPECT_EQ(Alert(), "Uhh Ohh !: You don't have enough Coins.");
    Native().AnswerDialog("Ok");
    PressItem(2);
    ASSERT_TRUE(Native().AnswerDialog("Cancel"));
    EXPECT_EQ(Save().Gems, 13) << "a cancelled prompt buys nothing";
    EXPECT_TRUE(Native().openDialogs().empty());
}

// The balance is checked again when the purchase is confirmed: coins spent while the prompt was
// open leave the shortage alert and credit nothing.
TEST_F(StoreTest, ConfirmationChecksTheBalanceAgain) {
    SetBalance(100, 0);
    Store().OpenStore(false);
    PressItem(0);
    Save().RemoveCoins(50);
    ASSERT_TRUE(Native().AnswerDialog("Purchase"));
    EXPECT_EQ(Alert(), "Uhh Ohh !: You don't have enough Coins.");
    EXPECT_EQ(Save().Coins, 50);
    EXPECT_EQ(Save().Gems, 0);
    EXPECT_EQ(Store().Coins->text, "50");
}

// Two prompts open at once: each "Purchase" buys the item its own prompt names, whatever was
// queued after it; tempID follows the latest queued item.
TEST_F(StoreTest, EachPromptBuysTheItemItNames) {
    SetBalance(1000, 30);
    Store().OpenStore(false);
    PressItem(0);
    PressItem(3);
    EXPECT_EQ(Store().tempID, 3);
    ASSERT_EQ(Native().openDialogs().size(), 2u);
    EXPECT_EQ(Native().openDialogs().front().dialog.message(),
              "Do you want to buy Gem Pouch for 100 Coins?");
    ASSERT_TRUE(Native().AnswerDialog("Purchase"));
    EXPECT_EQ(Save().Coins, 900);
    EXPECT_EQ(Save().Gems, 40);
    EXPECT_EQ(Alert(),
              "Item Purchased: Gem Pouch has been purchased and 10 Gems have been to your "
              "inventory.");
    ASSERT_TRUE(Native().AnswerDialog("Purchase"));  // the Coin Vault's prompt
    EXPECT_EQ(Save().Gems, 20);
    EXPECT_EQ(Save().Coins, 1350);
}

// Opening with StopTime pauses the game; closing always restores the default time scale. The
// buttons are built once; the store outlives its scene and a later copy removes itself.
TEST_F(StoreTest, OpenAndCloseSetTheTimeScaleAndTheStoreIsKeptOnce) {
    Store().OpenStore(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_TRUE(Store().StorePanel->activeInHierarchy());
    const auto* close = engine::RectTransform::Of(*engine::GameObject::Find("CloseButton"));
    engine::EventSystem::current().Click(close->worldRect().center());
    RunFrames(1);
    EXPECT_FALSE(Store().StorePanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    Time::SetTimeScale(0.5f);
    Store().OpenStore(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Store().CloseStore();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(CountObjects("StoreButton"), 4);

    KLW_StoreManager* first = &Store();
    EnterScene("LevelSelection");
    engine::Resources::Instantiate(KLW_StoreManager::kTemplate);
    RunFrames(1);
    EXPECT_EQ(KLW_StoreManager::Instance(), first);
    EXPECT_EQ(CountObjects("Store"), 1);
    Store().OpenStore(false);
    EXPECT_EQ(CountObjects("StoreButton"), 4) << "built once";
    EXPECT_TRUE(Store().StorePanel->activeInHierarchy());
}
