#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/json_record.h"
#include "engine/native/native_services.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_main_menu.h"
#include "kilnworks/klw_player_selection.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/save_data.h"
#include "kit_fixture.h"
#include "shared/shared_utils.h"
#include "tidewell/core/tidewell_events.h"

using namespace ZelvikGames::Kilnworks;
using engine::GameObject;
using engine::LogLevel;
using engine::NativeServices;
using engine::SceneManager;
using engine::ShareResult;
using ZelvikGames::Shared::SharedUtils;
using ZelvikGames::Tidewell::AdEventType;
using ZelvikGames::Tidewell::AdMessage;
using ZelvikGames::Tidewell::AdType;
using ZelvikInteractive::Kilnworks::Generic::GameMode;
using ZelvikInteractive::Kilnworks::Generic::ItemPurchaseTypes;
using ZelvikInteractive::Kilnworks::Generic::Scenes;
namespace Records = ZelvikInteractive::Kilnworks::Controllers;

namespace {

constexpr const char* kMenuScene = "MenuUnderTest";
constexpr const char* kPilotsScene = "PilotsUnderTest";

// A screen controller alone in a scene of its own, with the kit's empty screens to go to. With
// no backend every interstitial fails to show and names its placement.
class ScreenControllersTest : public KitTest {
  protected:
    ScreenControllersTest() {
        SceneManager::Register(kMenuScene, [this] {
            GameObject::Create("Menu")->AddComponent<KLW_MainMenu>([this](KLW_MainMenu& m) {
                m.NextScene = Scenes::LevelSelection;
                m.EnableLoadingScreen = menuLoadingScreen;
                m.EnableSurvivalMode = true;
            });
        });
        SceneManager::Register(kPilotsScene, [this] {
            GameObject::Create("Pilots")->AddComponent<KLW_PlayerSelection>(
                [this](KLW_PlayerSelection& s) {
                    s.PreviousScene = Scenes::LevelSelection;
                    s.NextScene = Scenes::GamePlay;
                    s.EnableLoadingScreen = true;
                    s.Players = pilots;
                    s.SelectionUI = pilotUi;
                });
        });
        ads_ = TidewellEvents::OnAdEvent.Add([this](AdType type, AdEventType, AdMessage m) {
            if ((type == AdType::Interstitial || type == AdType::InterstitialSecondary) && m)
                adMessages.emplace_back(*m);
        });
        scenes_ = SceneManager::activeSceneChanged().Add(
            [this](engine::Scene, engine::Scene now) { loaded.push_back(now.name()); });
    }
    ~ScreenControllersTest() override {
        TidewellEvents::OnAdEvent.Remove(ads_);
        SceneManager::activeSceneChanged().Remove(scenes_);
    }

    int Interstitials(const std::string& placement) const {
        int n = 0;
        for (const std::string& m : adMessages)
            n += m.find("for placement " + placement + ".") != std::string::npos;
        return n;
    }

    KLW_MainMenu& EnterMenu() {
        EnterScene(kMenuScene);
        SharedUtils::EnableLogs = true;  // the kit's notices
        loaded.clear();
        adMessages.clear();
        log.Clear();
        return *engine::FindObjectOfType<KLW_MainMenu>();
    }

    KLW_PlayerSelection& EnterPilots() {
        EnterScene(kPilotsScene);
        SharedUtils::EnableLogs = true;
        loaded.clear();
        adMessages.clear();
        return *engine::FindObjectOfType<KLW_PlayerSelection>();
    }

    // Lets the fade run and the scene it asked for load.
    void Settle() { RunFor(3.0); }

    static NativeServices& Native() { return NativeServices::current(); }
    static std::string Alert() {
        const auto& open = Native().openDialogs();
        return open.empty() ? "(none)"
                            : open.back().dialog.title() + ": " + open.back().dialog.message();
    }
    static SaveData& Save() { return *SaveData::Instance; }

    bool menuLoadingScreen = false;
    std::vector<Records::PlayerAttributes> pilots;
    Records::Selection_UI pilotUi;
    std::vector<std::string> adMessages;
    std::vector<std::string> loaded;

  private:
    engine::Subscription ads_, scenes_;
};

}  // namespace

// --- main menu --------------------------------------------------------------------------------

// Without a settings panel the button writes its notice and does nothing else; with the panel
// of the first scene it opens it.
TEST_F(ScreenControllersTest, SettingsButtonWithAndWithoutThePanel) {
    KLW_MainMenu& menu = EnterMenu();
    menu.OpenSettingsScreen();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message,
              "Kilnworks: KLW_GameSettings is not present in the scene or it is disabled: "
              "OpenSettingsScreen()");

    engine::Resources::Instantiate(KLW_GameSettings::kTemplate);
    RunFrames(1);
    menu.OpenSettingsScreen();
    RunFrames(1);
    EXPECT_TRUE(KLW_GameSettings::Instance()->SettingsPanel->activeSelf());
}

// Rate, more games and share with each kind of link: a missing one ("Not Fetched" is what an
// unfetched project holds) logs an error and opens nothing, the share goes without it; a usable
// link opens outside (the share carries it); one the URL filter refuses is not opened either.
TEST_F(ScreenControllersTest, LinksOpenOnlyWhenUsableAndThroughTheFilter) {
    struct Case {
        std::optional<std::string> url;
        bool usable;
        bool opened;
    };
    const Case cases[] = {
        {std::nullopt, false, false},         {"", false, false},
        {"Not Fetched", false, false},        {"https://example.com/skyrunner", true, true},
        {"javascript:alert(1)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.value_or("(absent)"));
        KLW_MainMenu& menu = EnterMenu();
        Settings().RateUs_Google = c.url;
        Settings().MoreGames_Google = c.url;
        world().app().openedUrls.clear();
        menu.RateGame();
        menu.OpenMoreGames();
        menu.ShareGame();
        RunFrames(1);
        const std::vector<std::string> expected =
            c.opened ? std::vector<std::string>{*c.url, *c.url} : std::vector<std::string>{};
        EXPECT_EQ(world().app().openedUrls, expected);
        EXPECT_EQ(log.Count(LogLevel::Error), c.usable ? (c.opened ? 0 : 2) : 3);
        ASSERT_FALSE(Native().openShareSheets().empty());
        const auto& sheet = Native().openShareSheets().back().sheet;
        EXPECT_EQ(sheet.texts(),
                  std::vector<std::string>{engine::Application::productName() +
                                           "\n Get this game now , It is awesome !"});
        EXPECT_EQ(sheet.urls(),
                  c.usable ? std::vector<std::string>{*c.url} : std::vector<std::string>{});
        Native().AnswerShare(ShareResult::Cancelled);
        RunFrames(1);
    }
}

// Only a completed share thanks the player.
TEST_F(ScreenControllersTest, ShareThanksOnlyWhenDone) {
    for (ShareResult result : {ShareResult::Unknown, ShareResult::Cancelled, ShareResult::Done}) {
        KLW_MainMenu& menu = EnterMenu();
        menu.ShareGame();
        RunFrames(1);
        ASSERT_TRUE(Native().AnswerShare(result));
        RunFrames(2);
        if (result == ShareResult::Done) {
            EXPECT_EQ(Alert(), "Share Successfull: Thank you for sharing our game.");
            const auto buttons = Native().openDialogs().back().dialog.buttons();
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(buttons[0].text, "Ok");
            EXPECT_TRUE(buttons[0].isCancel);
        } else {
            EXPECT_EQ(Alert(), "(none)") << static_cast<int>(result);
        }
    }
}

TEST_F(ScreenControllersTest, PrivacyOpensThePageOrSaysItIsMissing) {
    KLW_MainMenu& menu = EnterMenu();
    Settings().Privacy_Google.reset();
    world().app().openedUrls.clear();
    menu.PrivacyDialogue();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Privacy URL is not set in KLWSettings for this platform."));
    Settings().Privacy_Google = "https://example.com/privacy";
    menu.PrivacyDialogue();
    EXPECT_EQ(world().app().openedUrls, std::vector<std::string>{"https://example.com/privacy"});
}

// The reset leaves the save file with a new record's values, and the record in memory too.
TEST_F(ScreenControllersTest, ResetLeavesADefaultSave) {
    KLW_MainMenu& menu = EnterMenu();
    Save().Coins = 7;
    Save().Level = 9;
    KLW_SaveSystem::SaveProgress();
    menu.ResetGame();
    EXPECT_EQ(Save().Coins, 1000);
    EXPECT_EQ(Save().Level, 1);
    std::ifstream file(KLW_SaveSystem::GetSavePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    SaveData stored;
    ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(bytes, stored));
    EXPECT_EQ(stored, SaveData());
}

// A second race tap after the mode started asks for its interstitial again but changes the
// scene only once.
TEST_F(ScreenControllersTest, RepeatedModeTapChangesTheSceneOnce) {
    KLW_MainMenu& menu = EnterMenu();
    menu.RaceMode();
    menu.FreeMode();
    Settle();
    EXPECT_EQ(Interstitials("PlayerSelection"), 2);
    EXPECT_EQ(loaded, std::vector<std::string>{"LevelSelection"});
    // The second tap's switch still went through; only the scene change was refused.
    EXPECT_FALSE(GameManager::Instance().RaceModeOn);
}

TEST_F(ScreenControllersTest, SurvivalThroughTheLoadingScene) {
    menuLoadingScreen = true;
    KLW_MainMenu& menu = EnterMenu();
    menu.PlaySurvivalMode();
    Settle();
    EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::GamePlay);
    EXPECT_EQ(GameManager::Instance().CurrentGameMode, GameMode::SurvivalMode);
    EXPECT_EQ(loaded, std::vector<std::string>{"LoadingScreen"});
    EXPECT_EQ(Interstitials("PlayerSelection"), 0);
}

// --- player selection -------------------------------------------------------------------------

// No players: the error and nothing shown, and no button finds a player to act on.
TEST_F(ScreenControllersTest, NoPilotsIsAnErrorNotACrash) {
    KLW_PlayerSelection& s = EnterPilots();
    EXPECT_TRUE(log.Contains(LogLevel::Error, KLW_PlayerSelection::kNoPlayers));
    s.SelectNext();
    s.PurchasePlayer(ItemPurchaseTypes::VirtualItem);
    EXPECT_EQ(s.currentPlayer, 0);
    EXPECT_TRUE(Native().openDialogs().empty());
}

// Stepping past either end clamps onto the last or first pilot, with the error.
TEST_F(ScreenControllersTest, PilotIndexOutOfRangeClamps) {
    pilots.resize(2);
    KLW_PlayerSelection& s = EnterPilots();
    log.Clear();
    s.SelectNext();
    s.SelectNext();
    EXPECT_EQ(s.currentPlayer, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, KLW_PlayerSelection::kNoPlayers));
    s.SelectPrevious();
    s.SelectPrevious();
    s.SelectPrevious();
    EXPECT_EQ(s.currentPlayer, 0);
}

// A purchase acts only for the locked pilot sold for coins: an open pilot, a level pilot and an
// already bought one cost nothing and show no dialog.
TEST_F(ScreenControllersTest, PurchaseOnlyForALockedCoinPilot) {
    Records::PlayerAttributes open, byLevel, byCoins;
    byLevel.PurchaseType = ItemPurchaseTypes::LevelBased;
    byLevel.LevelRequired = 5;
    byCoins.PurchaseType = ItemPurchaseTypes::VirtualItem;
    byCoins.VirtualItemPrice = 100;
    pilots = {open, byLevel, byCoins};
    KLW_PlayerSelection& s = EnterPilots();
    Save().Coins = 1000;
    for (int i = 0; i < 2; ++i) {
        s.PurchasePlayer(ItemPurchaseTypes::VirtualItem);
        s.SelectNext();
    }
    EXPECT_TRUE(Native().openDialogs().empty());
    EXPECT_EQ(Save().Coins, 1000);
    s.PurchasePlayer(ItemPurchaseTypes::VirtualItem);
    EXPECT_EQ(Save().Coins, 900);
    ASSERT_TRUE(Native().AnswerDialog("Ok"));
    RunFrames(1);
    s.PurchasePlayer(ItemPurchaseTypes::VirtualItem);
    EXPECT_EQ(Save().Coins, 900);
    EXPECT_TRUE(Native().openDialogs().empty());
}

// With player locks off a locked coin pilot can be flown and is offered for nothing.
TEST_F(ScreenControllersTest, PlayerLocksOffLeaveLockedPilotsPlayable) {
    Settings().LockPlayers = false;
    Records::PlayerAttributes open, byCoins;
    byCoins.PurchaseType = ItemPurchaseTypes::VirtualItem;
    byCoins.VirtualItemPrice = 100;
    pilots = {open, byCoins};
    GameObject* buy = GameObject::Create("Buy");
    pilotUi.PurchaseButton_Virtual = buy->AddComponent<engine::Button>();
    GameObject* play = GameObject::Create("Play");
    pilotUi.PlayLevel = play->AddComponent<engine::Button>();
    engine::DontDestroyOnLoad(buy);
    engine::DontDestroyOnLoad(play);
    KLW_PlayerSelection& s = EnterPilots();
    s.SelectNext();
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(pilotUi.PlayLevel->IsInteractable());
}

// Next loads once however often it is pressed, and asks for an interstitial each time; back
// outside the level mode goes to the menu whatever the previous scene is.
TEST_F(ScreenControllersTest, PilotNextAndBack) {
    pilots.resize(1);
    KLW_PlayerSelection& s = EnterPilots();
    s.NextButton();
    s.NextButton();
    s.BackButton();
    Settle();
    EXPECT_EQ(loaded, std::vector<std::string>{"LoadingScreen"});
    EXPECT_EQ(Interstitials("LevelSelection"), 2);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);

    for (GameMode mode : {GameMode::LevelMode, GameMode::SurvivalMode}) {
        GameManager::Instance().CurrentGameMode = mode;
        KLW_PlayerSelection& again = EnterPilots();
        again.BackButton();
        Settle();
        EXPECT_EQ(loaded, std::vector<std::string>{mode == GameMode::LevelMode ? "LevelSelection"
                                                                               : "MainMenu"});
    }
}
