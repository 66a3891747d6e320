#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_scenes.h"
#include "app/menu_scenes.h"
#include "app/race_scene.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/io/json_record.h"
#include "engine/native/native_services.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_level_selection.h"
#include "kilnworks/klw_main_menu.h"
#include "kilnworks/klw_player_selection.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/save_data.h"
#include "shared/shared_utils.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell_events.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_LevelSelection;
using ZelvikGames::Kilnworks::KLW_MainMenu;
using ZelvikGames::Kilnworks::KLW_PlayerSelection;
using ZelvikGames::Kilnworks::SaveData;
using ZelvikGames::Kilnworks::Settings::KLWSettings;
using ZelvikGames::Tidewell::AdEventType;
using ZelvikGames::Tidewell::AdMessage;
using ZelvikGames::Tidewell::AdType;
using ZelvikInteractive::Kilnworks::Generic::GameMode;
using ZelvikInteractive::Kilnworks::Generic::Scenes;

namespace {

// The game's scenes as main registers them, on a 1920x1080 screen, with no backend: every
// interstitial a screen asks for fails to show and says for which placement.
class ScreensTest : public WorldTest {
  protected:
    ScreensTest() {
        Screen::SetResolution(1920, 1080);
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
        app::RegisterRaceScene();
        ads_ = TidewellEvents::OnAdEvent.Add([this](AdType type, AdEventType, AdMessage m) {
            if ((type == AdType::Interstitial || type == AdType::InterstitialSecondary) && m)
                adMessages.emplace_back(*m);
        });
    }
    ~ScreensTest() override { TidewellEvents::OnAdEvent.Remove(ads_); }

    // Interstitials asked for at a placement so far.
    int Interstitials(const std::string& placement) const {
        int n = 0;
        for (const std::string& m : adMessages)
            n += m.find("for placement " + placement + ".") != std::string::npos;
        return n;
    }

    static std::string Active() { return SceneManager::GetActiveScene().name(); }

    // Loads a scene as a screen before it would, and waits until the fade in from the change
    // lets touches through.
    void Enter(Scenes scene) {
        ASSERT_TRUE(SceneManager::LoadScene(ToString(scene)));
        ASSERT_TRUE(RunUntil([&] { return Active() == ToString(scene); }, 600));
        RunFor(1.5);
    }

    // An active button of that name whose centre a touch reaches now.
    static Button* Reachable(const std::string& name) {
        for (Button* b : FindObjectsOfType<Button>()) {
            if (b->gameObject().name() != name || !b->gameObject().activeInHierarchy()) continue;
            const glm::vec2 at = RectTransform::Of(b->gameObject())->worldRect().center();
            if (EventSystem::current().RaycastTop(at) == &b->gameObject()) return b;
        }
        return nullptr;
    }

    void Press(const std::string& name) {
        Button* b = Reachable(name);
        ASSERT_NE(b, nullptr) << name << " is not there to press";
        EventSystem::current().Click(RectTransform::Of(b->gameObject())->worldRect().center());
        RunFrames(1);
    }

    static SaveData& Save() { return *SaveData::Instance; }
    static GameManager& Manager() { return GameManager::Instance(); }

    std::vector<std::string> adMessages;

  private:
    Subscription ads_;
};

bool OffScreen(const RectTransform& rt) {
    const Rect r = rt.worldRect();
    return r.x + r.width <= 0 || r.x >= 1920 || r.y + r.height <= 0 || r.y >= 1080;
}

bool OnScreen(const RectTransform& rt) {
    const Rect r = rt.worldRect();
    return r.x >= 0 && r.x + r.width <= 1920 && r.y >= 0 && r.y + r.height <= 1080;
}

}  // namespace

// --- main menu --------------------------------------------------------------------------------

// From the first frame the three panels are out of view and the title clear; one second later
// they start sliding, and after one more they are back where the scene placed them, all on
// screen, the title opaque.
TEST_F(ScreensTest, MenuPanelsStartOutOfViewAndSlideBackInTheSecondSecond) {
    ASSERT_TRUE(SceneManager::LoadScene(ToString(Scenes::MainMenu)));
    ASSERT_TRUE(RunUntil([] { return FindObjectOfType<KLW_MainMenu>() != nullptr; }, 600));
    KLW_MainMenu* menu = FindObjectOfType<KLW_MainMenu>();
    auto& ui = menu->MainMenuUI;
    const glm::vec2 bottom = ui.BottomPanel->anchoredPosition;
    const glm::vec2 left = ui.UpperLeftPanel->anchoredPosition;
    const glm::vec2 right = ui.UpperRightPanel->anchoredPosition;
    RunFrames(1);  // the first frame
    const double start = Time::time();
    auto panels = [&] {
        return std::vector<RectTransform*>{ui.BottomPanel.Get(), ui.UpperLeftPanel.Get(),
                                           ui.UpperRightPanel.Get()};
    };
    EXPECT_EQ(ui.BottomPanel->anchoredPosition, glm::vec2(bottom.x, -bottom.y));
    EXPECT_EQ(ui.UpperLeftPanel->anchoredPosition, glm::vec2(-left.x, left.y));
    EXPECT_EQ(ui.UpperRightPanel->anchoredPosition, glm::vec2(-right.x, right.y));
    for (RectTransform* p : panels()) EXPECT_TRUE(OffScreen(*p)) << p->name();
    EXPECT_FLOAT_EQ(ui.Title->alpha, 0.0f);

    RunUntil([&] { return Time::time() - start >= 0.95; });
    for (RectTransform* p : panels()) EXPECT_TRUE(OffScreen(*p)) << p->name() << " moved early";
    RunUntil([&] { return Time::time() - start >= 1.5; });
    EXPECT_GT(ui.BottomPanel->anchoredPosition.y, -bottom.y);
    EXPECT_LT(ui.BottomPanel->anchoredPosition.y, bottom.y);
    EXPECT_GT(ui.Title->alpha, 0.0f);
    EXPECT_LT(ui.Title->alpha, 1.0f);

    RunUntil([&] { return Time::time() - start >= 2.1; });
    EXPECT_EQ(ui.BottomPanel->anchoredPosition, bottom);
    EXPECT_EQ(ui.UpperLeftPanel->anchoredPosition, left);
    EXPECT_EQ(ui.UpperRightPanel->anchoredPosition, right);
    for (RectTransform* p : panels()) EXPECT_TRUE(OnScreen(*p)) << p->name();
    EXPECT_FLOAT_EQ(ui.Title->alpha, 1.0f);
}

// Each way into play, pressed as a person does: the scene it leads to, the choices it leaves in
// the game manager and the interstitials it asks for. The race and free buttons sit on the mode
// panel that comes after the fake load; survival is on the menu itself.
TEST_F(ScreensTest, EachModeButtonChangesSceneOnceWithItsChoicesAndAds) {
    struct Case {
        std::vector<const char*> presses;
        Scenes scene;
        bool raceModeOn;
        GameMode mode;
        int playerSelectionAds;
        int modeSelectionAds;
    };
    const Case cases[] = {
        {{app::kPlayButton, app::kRaceModeButton},
         Scenes::LevelSelection,
         true,
         GameMode::LevelMode,
         1,
         1},
        {{app::kPlayButton, app::kFreeModeButton},
         Scenes::LevelSelection,
         false,
         GameMode::LevelMode,
         1,
         1},
        // Survival leaves the race switch as it was (off here) and asks for no ad of its own.
        {{"Survival Button"}, Scenes::GamePlay, false, GameMode::SurvivalMode, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.scene) + " by " + c.presses.back());
        Enter(Scenes::MainMenu);
        RunFor(1.5);  // the panels are in
        Manager().RaceModeOn = false;
        Manager().CurrentGameMode =
            c.mode == GameMode::LevelMode ? GameMode::SurvivalMode : GameMode::LevelMode;
        adMessages.clear();
        int changes = 0;
        auto counted = SceneManager::activeSceneChanged().Add([&](Scene, Scene) { ++changes; });
        for (const char* name : c.presses) {
            // The mode panel comes once the fake load has run its 3 s.
            ASSERT_TRUE(RunUntil([&] { return Reachable(name) != nullptr; }, 400)) << name;
            Press(name);
        }
        ASSERT_TRUE(RunUntil([&] { return Active() == ToString(c.scene); }, 600));
        RunFor(2.0);
        SceneManager::activeSceneChanged().Remove(counted);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(Manager().RaceModeOn, c.raceModeOn);
        EXPECT_EQ(Manager().CurrentGameMode, c.mode);
        EXPECT_EQ(Manager().SessionStartScene, Scenes::MainMenu);
        EXPECT_EQ(Interstitials("PlayerSelection"), c.playerSelectionAds);
        EXPECT_EQ(Interstitials("ModeSelection"), c.modeSelectionAds);
    }
}

// The set-up hides the exit screen and the store on every build, the rate and more-games
// buttons on the store without them, the reset button in production; survival shows.
TEST_F(ScreensTest, MenuButtonsHiddenPerStoreAndBuild) {
    struct Case {
        const char* platform;
        const char* stage;
        bool rateAndMore;
        bool reset;
    };
    const Case cases[] = {
        {"0", "0", true, true},    // Google, testing
        {"2", "0", true, true},    // Amazon, testing
        {"3", "0", false, true},   // UDP, testing
        {"1", "1", true, false},   // Apple, production
        {"3", "1", false, false},  // UDP, production
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("platform ") + c.platform + ", stage " + c.stage);
        KLWSettings::ResetInstance();
        ASSERT_TRUE(Json::Read(
            std::string("{\"Platform\":") + c.platform + ",\"ProjectStage\":" + c.stage + "}",
            KLWSettings::Instance()));
        Enter(Scenes::MainMenu);
        const auto& ui = FindObjectOfType<KLW_MainMenu>()->MainMenuUI;
        EXPECT_FALSE(ui.ExitScreen->activeSelf());
        EXPECT_FALSE(ui.GameStore->activeSelf());
        EXPECT_TRUE(ui.SurvivalButton->activeSelf());
        EXPECT_EQ(ui.RateUs->activeSelf(), c.rateAndMore);
        EXPECT_EQ(ui.MoreGames->activeSelf(), c.rateAndMore);
        EXPECT_EQ(ui.Reset->activeSelf(), c.reset);
    }
}

// --- level selection --------------------------------------------------------------------------

// The twelve buttons against the progress and the levels the build offers: which are open,
// which is selected first (and so in the game manager), with its description under it.
TEST_F(ScreensTest, LevelLocksAndFirstSelection) {
    struct Case {
        bool lockLevels;
        int progress;  // the save's level
        int playable;
        int open;  // levels 1..open are open
        int selected;
    };
    const Case cases[] = {
        {true, 3, 10, 3, 3},
        {true, 15, 10, 10, 10},
        {false, 3, 10, 10, 1},
        {true, 1, 12, 1, 1},
        // More levels than buttons: the last button, with a warning.
        {true, 20, 20, 12, 12},
        // A damaged progress of 0 still selects level 1, every button locked.
        {true, 0, 10, 0, 1},
    };
    Enter(Scenes::MainMenu);
    ZelvikGames::Shared::SharedUtils::EnableLogs = true;  // the kit's notices
    for (const Case& c : cases) {
        SCOPED_TRACE("locks " + std::to_string(c.lockLevels) + ", progress " +
                     std::to_string(c.progress) + ", playable " + std::to_string(c.playable));
        KLWSettings::Instance().LockLevels = c.lockLevels;
        KLWSettings::Instance().PlayableLevels = c.playable;
        Save().Level = c.progress;
        log.Clear();
        Enter(Scenes::LevelSelection);
        auto* s = FindObjectOfType<KLW_LevelSelection>();
        ASSERT_EQ(s->LevelButtons.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            Button& b = *s->LevelButtons[i];
            const bool open = i < c.open;
            EXPECT_EQ(b.gameObject().name(), std::to_string(i + 1));
            Text* label = b.gameObject().GetComponentInChildren<Text>(true);
            EXPECT_EQ(label->enabled(), open) << "level " << i + 1;
            if (open) {
                EXPECT_EQ(label->text, std::to_string(i + 1));
                EXPECT_TRUE(b.IsInteractable() || i + 1 == c.selected) << "level " << i + 1;
            } else {
                EXPECT_FALSE(b.IsInteractable()) << "level " << i + 1;
            }
        }
        EXPECT_EQ(Manager().CurrentLevel, c.selected);
        EXPECT_EQ(s->HighlightState->activeSelf(), c.open > 0);
        if (c.open > 0) {
            EXPECT_EQ(s->HighlightState->transform().parent(),
                      &s->LevelButtons[c.selected - 1]->transform());
            // More playable levels than descriptions: the notice instead of a description.
            if (c.playable <= 12) {
                EXPECT_EQ(s->InfoText->text, s->LevelInfo[c.selected - 1]);
            }
        }
        // Once for each button's selection during the set-up and once for the first selection.
        int notices = 0;
        for (const LogLine& line : log.Lines())
            notices += line.message ==
                       "Kilnworks: LevelInfo text string must be equal to the number of levels "
                       "defined.";
        EXPECT_EQ(notices, c.playable > 12 ? 13 : 0);
        EXPECT_EQ(log.Contains("Kilnworks: The first level 20 is past the last level button 12"),
                  c.playable > 12);
    }
}

// A tap on an open level selects it and moves the frame; a tap on a locked one changes nothing;
// next carries the choice on to the pilot selection.
TEST_F(ScreensTest, LevelTapsSelectOpenLevelsOnlyAndNextMovesOn) {
    Enter(Scenes::MainMenu);
    Save().Level = 3;
    Enter(Scenes::LevelSelection);
    auto* s = FindObjectOfType<KLW_LevelSelection>();
    auto tap = [&](int level) {
        EventSystem::current().Click(
            RectTransform::Of(s->LevelButtons[level - 1]->gameObject())->worldRect().center());
        RunFrames(1);
    };
    tap(2);
    EXPECT_EQ(Manager().CurrentLevel, 2);
    EXPECT_EQ(s->HighlightState->transform().parent(), &s->LevelButtons[1]->transform());
    EXPECT_EQ(s->InfoText->text, s->LevelInfo[1]);
    tap(7);
    EXPECT_EQ(Manager().CurrentLevel, 2);
    EXPECT_EQ(s->HighlightState->transform().parent(), &s->LevelButtons[1]->transform());

    Press(app::kNextButton);
    ASSERT_TRUE(RunUntil([&] { return Active() == ToString(Scenes::PlayerSelection); }, 600));
    EXPECT_EQ(Manager().CurrentLevel, 2);
    EXPECT_EQ(Manager().SessionStartScene, Scenes::LevelSelection);
}

// --- player selection -------------------------------------------------------------------------

// The first visit completes the players list (open, locked, locked) and saves it. The level
// pilot opens at level 5 and offers no purchase; the bought pilot with too few coins gets the
// failure and stays locked, with enough the coins go, the pilot opens and the save has it.
TEST_F(ScreensTest, PilotUnlocksAndPurchase) {
    NativeServices& native = NativeServices::current();
    auto alert = [&] {
        const auto& open = native.openDialogs();
        return open.empty() ? std::string("(none)")
                            : open.back().dialog.title() + ": " + open.back().dialog.message();
    };
    Enter(Scenes::MainMenu);
    Save().Level = 4;
    Save().Coins = app::kBoughtPilotPrice - 1;
    Enter(Scenes::PlayerSelection);
    auto* s = FindObjectOfType<KLW_PlayerSelection>();
    const auto& ui = s->SelectionUI;
    ASSERT_EQ(s->Players.size(), 3u);
    EXPECT_EQ(Save().PlayersData, (std::vector<ZelvikGames::Kilnworks::PlayerData>{
                                      ZelvikGames::Kilnworks::PlayerData(true),
                                      ZelvikGames::Kilnworks::PlayerData(false),
                                      ZelvikGames::Kilnworks::PlayerData(false)}));
    EXPECT_TRUE(ZelvikGames::Kilnworks::KLW_SaveSystem::LastSaveSucceeded());
    EXPECT_EQ(KLWSettings::GetTotalPlayers(), 3);

    // The open pilot: its model and camera alone, its bars, no hint, no purchase.
    auto shown = [&](int i) { return s->Players[i].PlayerObject->activeSelf(); };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(2));
    EXPECT_EQ(Camera::main()->gameObject().transform().parent(),
              &s->Players[0].PlayerObject->transform());
    EXPECT_FLOAT_EQ(ui.AtrributeFillBars[0]->fillAmount(), s->Players[0].Attributes[0] / 100.0f);
    EXPECT_FALSE(ui.PlayerInfoObject->activeSelf());
    EXPECT_FALSE(ui.PurchaseButton_Virtual->gameObject().activeSelf());
    EXPECT_TRUE(ui.PlayLevel->IsInteractable());
    EXPECT_FALSE(ui.PreviousPlayer->IsInteractable());

    // The level pilot at level 4: locked, its hint, no purchase.
    Press(app::kNextPilotButton);
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(ui.PlayerName->text, KLW_PlayerSelection::NameOf(s->Players[1]));
    EXPECT_TRUE(ui.PlayerInfoObject->activeSelf());
    EXPECT_EQ(ui.PlayerInfoText->text, s->Players[1].PlayerInfo);
    EXPECT_FALSE(ui.PurchaseButton_Virtual->gameObject().activeSelf());
    EXPECT_FALSE(ui.PlayLevel->IsInteractable());

    // The bought pilot, the last: too few coins.
    Press(app::kNextPilotButton);
    EXPECT_FALSE(ui.NextPlayer->IsInteractable());
    EXPECT_EQ(ui.PurchaseAmount_Virtual->text, std::to_string(app::kBoughtPilotPrice));
    Press(app::kPurchaseButton);
    EXPECT_EQ(alert(), "Purchase Failed: You need 500 coins to buy this item.");
    EXPECT_EQ(Save().Coins, app::kBoughtPilotPrice - 1);
    EXPECT_FALSE(Save().PlayersData[2].isUnlocked);
    EXPECT_FALSE(ui.PlayLevel->IsInteractable());
    ASSERT_TRUE(native.AnswerDialog("Ok"));
    RunFrames(1);

    // Enough coins.
    Save().Coins = app::kBoughtPilotPrice;
    Press(app::kPurchaseButton);
    EXPECT_EQ(alert(), "Player Unlocked: You have unlocked " +
                           KLW_PlayerSelection::NameOf(s->Players[2]) + ".");
    EXPECT_EQ(ui.CoinsAmount->text, "0");
    EXPECT_TRUE(Save().PlayersData[2].isUnlocked);
    EXPECT_FALSE(ui.PurchaseButton_Virtual->gameObject().activeSelf());
    EXPECT_TRUE(ui.PlayLevel->IsInteractable());
    {
        using ZelvikGames::Kilnworks::KLW_SaveSystem;
        std::ifstream file(KLW_SaveSystem::GetSavePath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        SaveData stored;
        ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(bytes, stored));
        EXPECT_EQ(stored.Coins, 0);
        ASSERT_EQ(stored.PlayersData.size(), 3u);
        EXPECT_TRUE(stored.PlayersData[2].isUnlocked);
    }
    ASSERT_TRUE(native.AnswerDialog("Ok"));
    RunFrames(1);

    // Flying on takes the pilot (1-based) through the loading scene to the race.
    adMessages.clear();
    Press(app::kPlayLevelButton);
    EXPECT_EQ(Manager().CurrentPlayer, 3);
    EXPECT_EQ(Manager().NextSceneToLoad, Scenes::GamePlay);
    EXPECT_EQ(Manager().SessionStartScene, Scenes::PlayerSelection);
    ASSERT_TRUE(RunUntil([&] { return Active() == ToString(Scenes::LoadingScreen); }, 600));
    EXPECT_EQ(Interstitials("LevelSelection"), 1);
}

// The level pilot at level 5 is open.
TEST_F(ScreensTest, LevelPilotOpensAtItsLevel) {
    Enter(Scenes::MainMenu);
    Save().Level = app::kLevelPilotLevel;
    Enter(Scenes::PlayerSelection);
    Press(app::kNextPilotButton);
    auto* s = FindObjectOfType<KLW_PlayerSelection>();
    EXPECT_TRUE(s->Players[1].PlayerObject->activeSelf());
    EXPECT_FALSE(s->SelectionUI.PlayerInfoObject->activeSelf());
    EXPECT_TRUE(s->SelectionUI.PlayLevel->IsInteractable());
}

namespace {

bool ToastSays(const std::string& message) {
    for (Text* t : FindObjectsOfType<Text>())
        if (t->text == message && t->gameObject().activeInHierarchy()) return true;
    return false;
}

}  // namespace

// Reset asks first with the native dialog: Cancel keeps the progress; Reset starts a fresh save
// and says so in a toast.
TEST_F(ScreensTest, ResetAsksFirstAndSaysItWasDone) {
    Enter(Scenes::MainMenu);
    RunFor(1.5);
    Save().Coins = 4321;
    Save().Level = 5;
    NativeServices& native = NativeServices::current();

    Press("Reset Button");
    ASSERT_EQ(native.openDialogs().size(), 1u);
    const AlertDialog& dialog = native.openDialogs().front().dialog;
    EXPECT_EQ(dialog.title(), KLW_MainMenu::kResetQuestion);
    ASSERT_TRUE(native.AnswerDialog("Cancel"));
    RunFrames(2);
    EXPECT_EQ(Save().Coins, 4321);
    EXPECT_EQ(Save().Level, 5);
    EXPECT_FALSE(ToastSays(KLW_MainMenu::kResetDone));

    Press("Reset Button");
    ASSERT_TRUE(native.AnswerDialog("Reset"));
    RunFrames(2);
    EXPECT_EQ(Save().Coins, SaveData().Coins);
    EXPECT_EQ(Save().Level, 1);
    EXPECT_TRUE(ToastSays(KLW_MainMenu::kResetDone));
}

// With no browser to open a link, each link button tells the player in a toast.
TEST_F(ScreensTest, ALinkThatCannotBeOpenedIsToldInAToast) {
    ASSERT_TRUE(Json::Read(R"({"Platform":0,"RateUs_Google":"https://example.org/rate",
        "MoreGames_Google":"https://example.org/more","Privacy_Google":"https://example.org/p"})",
                           KLWSettings::Instance()));
    World::Current().app().canOpenUrls = false;
    for (const char* button : {"Rate Button", "More Games Button", "Privacy Button"}) {
        SCOPED_TRACE(button);
        Enter(Scenes::MainMenu);
        RunFor(1.5);
        EXPECT_FALSE(ToastSays(KLW_MainMenu::kLinkFailed));
        Press(button);
        RunFrames(2);
        EXPECT_TRUE(ToastSays(KLW_MainMenu::kLinkFailed));
    }
    World::Current().app().canOpenUrls = true;
    Enter(Scenes::MainMenu);
    RunFor(1.5);
    Press("More Games Button");
    RunFrames(2);
    EXPECT_FALSE(ToastSays(KLW_MainMenu::kLinkFailed));
    EXPECT_EQ(World::Current().app().openedUrls.back(), "https://example.org/more");
}

// A locked level tile shows its number and a lock, and a tap on it says how the level opens;
// open tiles show no lock. The pilot screen opens on the pilot flown last, and each level's
// description gives its own, shorter, clock.
TEST_F(ScreensTest, LockedTilesSayHowToOpenThemAndThePilotScreenOpensOnTheLastPilot) {
    Enter(Scenes::MainMenu);
    Save().Level = 3;
    Enter(Scenes::LevelSelection);
    RunFrames(1);
    auto* s = FindObjectOfType<KLW_LevelSelection>();
    auto lockOf = [&](int level) { return s->LevelButtons[level - 1]->transform().Find("Lock"); };
    for (int level : {1, 2, 3}) EXPECT_FALSE(lockOf(level)->gameObject().activeSelf()) << level;
    Transform* lock = lockOf(7);
    ASSERT_TRUE(lock->gameObject().activeSelf());
    EXPECT_EQ(lock->Find("Number")->gameObject().GetComponent<Text>()->text, "7");
    EventSystem::current().Click(RectTransform::Of(lock->gameObject())->worldRect().center());
    RunFrames(2);
    EXPECT_TRUE(ToastSays("Finish level 6 to open level 7."));
    EXPECT_EQ(Manager().CurrentLevel, 3) << "the locked tap selects nothing";
    EXPECT_NE(s->LevelInfo[0], s->LevelInfo[1]);

    Manager().CurrentPlayer = 3;
    Enter(Scenes::PlayerSelection);
    EXPECT_EQ(FindObjectOfType<KLW_PlayerSelection>()->currentPlayer, 2);
}

// On every menu screen, with the banner on top or at the bottom, no shown button or text meets
// the banner's rectangle as the stand-in places it (320 x 50 dp, centred).
TEST_F(ScreensTest, MenuScreensStayClearOfTheBanner) {
    for (bool top : {true, false}) {
        TWSettings::SetBannerPosition(top ? TWSettings::BannerPositions::TOP
                                          : TWSettings::BannerPositions::BOTTOM);
        const float dpi = Screen::dpi();
        const float w = 320.0f * dpi / 160.0f, h = 50.0f * dpi / 160.0f;
        const Rect banner{(1920 - w) / 2, top ? 1080 - h : 0.0f, w, h};
        const auto clear = [&](const Rect& r) {
            return r.x + r.width <= banner.x || r.x >= banner.x + banner.width ||
                   r.y + r.height <= banner.y || r.y >= banner.y + banner.height;
        };
        for (Scenes scene : {Scenes::MainMenu, Scenes::LevelSelection, Scenes::PlayerSelection}) {
            SCOPED_TRACE(ToString(scene) + (top ? " banner on top" : " banner at the bottom"));
            Enter(scene);
            RunFor(2.0);  // the main menu's panels are in
            for (Button* b : FindObjectsOfType<Button>()) {
                if (b->gameObject().activeInHierarchy()) {
                    EXPECT_TRUE(clear(RectTransform::Of(b->gameObject())->worldRect()))
                        << b->gameObject().name();
                }
            }
            for (Text* t : FindObjectsOfType<Text>()) {
                if (t->gameObject().activeInHierarchy() && !t->text.empty()) {
                    EXPECT_TRUE(clear(RectTransform::Of(t->gameObject())->worldRect()))
                        << t->gameObject().name() << ": " << t->text;
                }
            }
        }
    }
}
