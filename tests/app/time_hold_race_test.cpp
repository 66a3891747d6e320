#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_kit_check.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/engine.h"
#include "engine/native/ad_surface.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/game_tutorial.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_store_manager.h"
#include "kilnworks/save_data.h"
#include "race/ad_interval_manager.h"
#include "race/course_data.h"
#include "race/pause_time_handler.h"
#include "race/player.h"
#include "race/player_reviver.h"
#include "race/the_game_manager.h"
#include "race/timer.h"
#include "race_test_course.h"
#include "sdk/ad_network_client.h"
#include "sdk/stand_in.h"
#include "shared/shared_base_classes.h"
#include "test_world.h"
#include "tidewell/core/remote/remote_data.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_GameController;
using GameState = GameManager::GameState;
using ZelvikGames::Kilnworks::Settings::KLWSettings;
using ZelvikGames::Shared::PlacementNames;

namespace {

// The race scene on a straight course that the racer, left alone, flies along +z: into a wall
// before the first ring unless `open`, else through both rings to the finish.
class HeldRaceTest : public WorldTest {
  protected:
    HeldRaceTest() {
        app::RegisterGameTemplates();
        Screen::SetResolution(1920, 1080);
        SceneManager::Register("Empty", [] {});
    }

    static CourseData Course(bool open = false) {
        return race_test::StraightCourse(!open, false, {0, 30, 220});
    }

    // The ad kit started with the project record the local backend serves the game, with the
    // stand-ins' behaviour from `config`, run until an interstitial and a rewarded video are
    // ready. The holds are under test here, not the pacing: full-screen ads may follow each other.
    void StartAdKit(const std::string& config, bool waitForAds = true) {
        Tidewell* kit = race_test::StartAdKit("dev-backend/SampleProject_Google", config, 0.0f);
        ASSERT_NE(kit, nullptr);
        if (!waitForAds) return;
        ASSERT_TRUE(RunUntil(
            [kit] {
                return kit->IsAdAvailable(Tidewell::AdType::RewardedVideo) &&
                       kit->IsAdAvailable(Tidewell::AdType::Interstitial);
            },
            60 * 60));
    }

    // The race up with its briefing standing.
    void Build(const CourseData& c) {
        SceneManager::Register("HeldCourse", [c] { app::BuildRaceScene(c); });
        SceneManager::LoadScene("HeldCourse");
        RunFrames(2);
        gm = TheGameManager::Instance();
        ASSERT_NE(gm, nullptr);
        player = dynamic_cast<Player*>(gm->ThePlayer.Get());
        ASSERT_NE(player, nullptr);
        reviver = player->GetComponent<PlayerReviver>();
        gc = FindObjectOfType<KLW_GameController>();
        ASSERT_NE(gc, nullptr);
        timer = gm->Timer->gameObject().GetComponent<::Timer>();
        ASSERT_NE(timer, nullptr);
        // The start-up fade's cover goes first.
        RunFor(1.2);
        ASSERT_TRUE(Shown(gc->Interface.LevelBrief));
    }

    // A tap on a control through the pointer path, where it is on screen; false when something
    // else lies on top of it.
    bool Tap(const std::string& name) {
        GameObject* go = nullptr;
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject().name() == name && b->gameObject().activeInHierarchy())
                go = &b->gameObject();
        if (!go) return false;
        const glm::vec2 at = RectTransform::Of(*go)->worldRect().center();
        const bool top = EventSystem::current().RaycastTop(at) == go;
        EventSystem::current().Click(at);
        RunFrames(2);
        return top;
    }
    void Start() { ASSERT_TRUE(Tap("Start Button")); }

    static bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool AdOnScreen() { return !AdSurface::current().panels().empty(); }
    static GameState State() { return GameManager::Instance().CurrentGameState; }
    bool Offered() const { return reviver && reviver->revivePanel->activeInHierarchy(); }
    glm::vec3 Position() const { return player->transform().position(); }

    // Runs `seconds` and checks that neither the countdown nor the racer moved meanwhile.
    void ExpectStill(double seconds, const char* what) {
        SCOPED_TRACE(what);
        const float clock = timer->timeValue;
        const glm::vec3 at = Position();
        RunFor(seconds);
        EXPECT_EQ(timer->timeValue, clock);
        EXPECT_LT(glm::distance(Position(), at), 1e-3f);
    }
    // Runs `seconds` and checks that the countdown ran.
    void ExpectRunning(double seconds, const char* what) {
        SCOPED_TRACE(what);
        const float clock = timer->timeValue;
        RunFor(seconds);
        EXPECT_LT(timer->timeValue, clock - static_cast<float>(seconds) * 0.5f);
    }

    TheGameManager* gm = nullptr;
    Player* player = nullptr;
    PlayerReviver* reviver = nullptr;
    KLW_GameController* gc = nullptr;
    ::Timer* timer = nullptr;
};

constexpr const char* kLongAds =
    R"({"adNetwork": {"showDuration": 6}, "mediation": {"showDuration": 6}})";

}  // namespace

// 1. The loading scene's interstitial, short or long, closes before the race's briefing stands
// (the load waits under it) or while it stands: in every frame the briefing shows, neither the
// countdown nor the racer moves, whatever the ads do (the loading scene's banner and MREC shown
// and hidden, the race's banner shown). Start lets the race run.
TEST_F(HeldRaceTest, TheBriefingHoldsTheRaceWhateverTheAdsDo) {
    app::RegisterGameScenes();
    for (double showFor : {0.2, 3.0, 6.0}) {
        SCOPED_TRACE(showFor);
        StartAdKit(R"({"mediation": {"showDuration": )" + std::to_string(showFor) + "}}");
        SceneManager::Register("GamePlay", [] { app::BuildRaceScene(Course()); });
        GameManager::Instance().NextSceneToLoad = GameManager::Scenes::GamePlay;
        SceneManager::LoadScene("LoadingScreen");
        bool adSeen = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                adSeen = adSeen || AdOnScreen();
                return TheGameManager::Instance() != nullptr;
            },
            60 * 30));
        EXPECT_TRUE(adSeen) << "the loading scene's interstitial showed";
        gm = TheGameManager::Instance();
        player = dynamic_cast<Player*>(gm->ThePlayer.Get());
        gc = FindObjectOfType<KLW_GameController>();
        timer = gm->Timer->gameObject().GetComponent<::Timer>();
        RunFrames(2);
        ASSERT_TRUE(Shown(gc->Interface.LevelBrief));
        const float clock = timer->timeValue;
        const glm::vec3 at = Position();
        for (int frame = 0; frame < 60 * 10; ++frame) {
            RunFrames(1);
            ASSERT_EQ(timer->timeValue, clock) << "frame " << frame;
            ASSERT_LT(glm::distance(Position(), at), 1e-3f) << "frame " << frame;
        }
        EXPECT_FALSE(AdOnScreen());
        RunUntil([&] { return Tap("Start Button"); }, 60 * 2);
        EXPECT_FALSE(Shown(gc->Interface.LevelBrief));
        EXPECT_EQ(State(), GameState::GameResumed);
        ExpectRunning(1.0, "after Start");
        SceneManager::LoadScene("MainMenu");
        RunFrames(3);
    }
}

// 2 and 3. The pause holds through the settings panel's close until Resume; a pause over the
// briefing lies on top of it, its Resume gives the briefing back, still holding, and Start then
// runs the race with no "Paused" left over it.
TEST_F(HeldRaceTest, PauseHoldsThroughSettingsAndLiesOverTheBriefing) {
    // The run's settings panel, which the splash brings.
    Resources::Instantiate(ZelvikGames::Kilnworks::KLW_GameSettings::kTemplate);
    Build(Course(true));
    ExpectStill(2, "briefing");
    ASSERT_TRUE(Tap("Pause Button"));
    ASSERT_TRUE(Shown(gc->Interface.PauseScreen));
    ASSERT_TRUE(Tap("Resume Button")) << "the pause screen is on top of the briefing";
    EXPECT_FALSE(Shown(gc->Interface.PauseScreen));
    EXPECT_TRUE(Shown(gc->Interface.LevelBrief));
    EXPECT_EQ(State(), GameState::GamePaused);
    ExpectStill(2, "briefing after the pause");
    Start();
    EXPECT_FALSE(Shown(gc->Interface.PauseScreen));
    ExpectRunning(1, "after Start");

    ASSERT_TRUE(Tap("Pause Button"));
    auto* settings = ZelvikGames::Kilnworks::KLW_GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Tap("Settings Button"));
    ASSERT_TRUE(settings->SettingsPanel->activeInHierarchy());
    ExpectStill(2, "settings over the pause");
    ASSERT_TRUE(Tap("CloseButton"));
    EXPECT_TRUE(Shown(gc->Interface.PauseScreen));
    EXPECT_EQ(State(), GameState::GamePaused);
    ExpectStill(3, "paused after the settings closed");
    ASSERT_TRUE(Tap("Resume Button"));
    EXPECT_EQ(State(), GameState::GameResumed);
    ExpectRunning(1, "resumed");
}

// 4. Lost to the countdown with the first ring just ahead: the pause button does nothing over
// the loss, the racer coasting on passes no ring and reaches no finish, no finish coins are paid,
// and the countdown stands still. Lost by declining the revive: the clock stops where it was.
TEST_F(HeldRaceTest, ALossStaysALoss) {
    {
        SCOPED_TRACE("countdown");
        CourseData c = Course(true);
        c.countdown = 0.5f;
        c.checkpoints = {{{0, 30, 14}, {}, 18}, {{0, 30, 40}, {}, 18}};
        c.finishLine.position = {0, 30, 60};
        Build(c);
        Start();
        ASSERT_TRUE(RunUntil([] { return State() == GameState::GameLoose; }, 60 * 3));
        const int coins = ZelvikGames::Kilnworks::SaveData::Instance->Coins;
        const int ring = gm->CurrentCheckpoint;
        for (int i = 0; i < 3; ++i) {
            Tap("Pause Button");
            EXPECT_FALSE(Shown(gc->Interface.PauseScreen));
            Tap("Resume Button");
            RunFor(2);
        }
        RunFor(6);
        EXPECT_EQ(State(), GameState::GameLoose);
        EXPECT_EQ(gm->CurrentCheckpoint, ring);
        EXPECT_FALSE(player->HasFinished());
        EXPECT_EQ(ZelvikGames::Kilnworks::SaveData::Instance->Coins, coins);
        EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
    }
    SceneManager::LoadScene("Empty");
    RunFrames(2);
    GameManager::Instance().CurrentGameState = GameState::None;
    {
        SCOPED_TRACE("declined revive");
        Build(Course());
        Start();
        ASSERT_TRUE(RunUntil([&] { return Offered(); }, 60 * 10));
        ASSERT_TRUE(Tap("Decline Button"));
        EXPECT_EQ(State(), GameState::GameLoose);
        const float clock = timer->timeValue;
        const std::string shown = timer->timerText->text;
        Tap("Pause Button");
        EXPECT_FALSE(Shown(gc->Interface.PauseScreen));
        RunFor(8);
        EXPECT_EQ(timer->timeValue, clock);
        EXPECT_EQ(timer->timerText->text, shown);
        EXPECT_EQ(State(), GameState::GameLoose);
    }
}

// 5. The revive offer freezes the race while it stands: an interstitial asked for at the crash
// (as the gameplay interval asks) closing before the offer and during it, and a return to the
// foreground with its app-open, leave the countdown and the ragdoll still; a countdown shorter
// than the offer's wait cannot end the race.
TEST_F(HeldRaceTest, TheReviveOfferFreezesTheRaceWhateverCloses) {
    StartAdKit(R"({"mediation": {"showDuration": 0.5}, "adNetwork": {"showDuration": 2}})");
    CourseData c = Course();
    c.countdown = 6;
    Build(c);
    Start();
    ASSERT_TRUE(RunUntil([&] { return player->isDead; }, 60 * 5));
    Tidewell::Instance()->ShowAd(Tidewell::AdType::Interstitial, PlacementNames::GameplayInterval);
    ASSERT_TRUE(RunUntil([&] { return Offered(); }, 60 * 10));
    EXPECT_FALSE(AdOnScreen());
    ExpectStill(3, "offer after the crash's interstitial closed");
    ASSERT_TRUE(
        RunUntil([] { return Tidewell::Instance()->IsAdAvailable(Tidewell::AdType::Interstitial); },
                 60 * 30));
    Tidewell::Instance()->ShowAd(Tidewell::AdType::Interstitial, PlacementNames::GameplayInterval);
    ASSERT_TRUE(RunUntil([] { return AdOnScreen(); }, 60 * 5));
    ASSERT_TRUE(RunUntil([] { return !AdOnScreen(); }, 60 * 5));
    ExpectStill(3, "offer after an interstitial closed over it");
    world().NotifyPause(true);
    RunFrames(2);
    world().NotifyPause(false);
    RunFor(4);
    ExpectStill(3, "offer after a return to the foreground");
    EXPECT_TRUE(Offered());
    EXPECT_NE(State(), GameState::GameLoose);
    EXPECT_GT(timer->timeValue, 0.0f);
}

// 6. A rewarded video that grants its reward 3 s in and closes at 6 s: the revive comes with the
// reward, but the race stands still until the video has closed, and runs after it.
TEST_F(HeldRaceTest, ARewardBeforeTheCloseRevivesButTheRaceWaitsForTheClose) {
    StartAdKit(kLongAds);
    CourseData c = Course();
    c.countdown = 8;
    Build(c);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Offered(); }, 60 * 10));
    ASSERT_TRUE(Tap("Revive Button"));
    AdSurface& surface = AdSurface::current();
    ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 60 * 5));
    RunFor(3);
    ASSERT_TRUE(surface.Reward());
    ASSERT_TRUE(RunUntil([&] { return !Offered(); }, 60));
    EXPECT_FALSE(player->isDead);
    ASSERT_TRUE(AdOnScreen());
    ExpectStill(2, "revived behind the video");
    ASSERT_TRUE(RunUntil([&] { return !AdOnScreen(); }, 60 * 5));
    EXPECT_NE(State(), GameState::GameLoose);
    ExpectRunning(1, "after the close");
}

// 7. A rewarded video closed before its reward leaves the level's ad break thinking an ad is up;
// after the revive, the pause screen's interstitial (shown or refused) does not let the race run
// on behind "Paused".
TEST_F(HeldRaceTest, AfterAnUnrewardedVideoThePauseStillHolds) {
    StartAdKit(R"({"mediation": {"showDuration": 1}})");
    Build(Course());
    Start();
    ASSERT_TRUE(RunUntil([&] { return Offered(); }, 60 * 10));
    ASSERT_TRUE(Tap("Revive Button"));
    ASSERT_TRUE(RunUntil([] { return AdOnScreen(); }, 60 * 5));
    ASSERT_TRUE(AdSurface::current().Close());
    RunFrames(2);
    EXPECT_TRUE(Offered());
    ASSERT_TRUE(RunUntil(
        [] { return Tidewell::Instance()->IsAdAvailable(Tidewell::AdType::RewardedVideo); },
        60 * 30));
    ASSERT_TRUE(Tap("Revive Button"));
    ASSERT_TRUE(RunUntil([&] { return !Offered() && !AdOnScreen(); }, 60 * 10));
    ASSERT_FALSE(player->isDead);
    ASSERT_TRUE(Tap("Pause Button"));
    RunFor(3);  // the pause screen's interstitial comes and goes, or is refused
    EXPECT_TRUE(Shown(gc->Interface.PauseScreen));
    ExpectStill(3, "paused");
    ASSERT_TRUE(Tap("Resume Button"));
    ExpectRunning(1, "resumed");
}

// 7 and 9. The race's gameplay-interval counter stands while the racer lies crashed and while
// the offer stands, and its "Ad break in" popup goes with the crash and with the race's end.
TEST_F(HeldRaceTest, TheIntervalCounterStandsWhileTheRacerIsDownAndItsPopupGoes) {
    auto interval = [] { return FindObjectOfType<AdIntervalManager>(); };
    {
        SCOPED_TRACE("crash");
        Build(Course());
        AdIntervalManager* m = interval();
        ASSERT_NE(m, nullptr);
        const float full = m->tempTimeInterval;
        Start();
        RunFor(0.3);
        EXPECT_LT(m->tempTimeInterval, full) << "counting in flight";
        ASSERT_TRUE(RunUntil([&] { return player->isDead; }, 60 * 5));
        for (int frame = 0; frame < 60 * 5; ++frame) {
            RunFrames(1);
            ASSERT_FLOAT_EQ(m->tempTimeInterval, full) << "no count while down, frame " << frame;
        }
        EXPECT_TRUE(Offered());
        EXPECT_FALSE(m->adPopup->activeSelf());
    }
    SceneManager::LoadScene("Empty");
    RunFrames(2);
    GameManager::Instance().CurrentGameState = GameState::None;
    {
        SCOPED_TRACE("the popup and the race's end");
        CourseData c = Course(true);
        // Rings out of reach: the racer flies on for the whole countdown.
        c.checkpoints = {{{0, 30, 5000}, {}, 18}, {{0, 30, 9000}, {}, 18}};
        c.finishLine.position = {0, 30, 9500};
        // Ends while the popup shows: the interval (40 s) less a second.
        c.countdown = RemoteData{}.GameplayAdInterval - 1.0f;
        Build(c);
        AdIntervalManager* m = interval();
        Start();
        ASSERT_TRUE(RunUntil([&] { return m->adPopup->activeSelf(); }, 60 * 60));
        ASSERT_TRUE(RunUntil([] { return State() == GameState::GameLoose; }, 60 * 5));
        RunFrames(2);
        EXPECT_FALSE(m->adPopup->activeSelf());
    }
}

// 8. A return to the foreground while paused, and the app-open it may bring, leave the game
// paused. During the start-up's app-open, a return to the foreground starts no second app-open
// that would end the start-up step while the first is still on screen.
TEST_F(HeldRaceTest, AReturnToTheForegroundLeavesAPauseAndTheStartUpAppOpenAlone) {
    {
        SCOPED_TRACE("start-up");
        StartAdKit(R"({"adNetwork": {"showDuration": 6}})", false);
        ASSERT_TRUE(RunUntil([] { return AdOnScreen(); }, 60 * 10));
        const size_t shows = sdk::adnetwork::MobileAds::journal().Count("Show");
        world().NotifyPause(true);
        RunFrames(2);
        world().NotifyPause(false);
        RunFor(2);
        EXPECT_EQ(sdk::adnetwork::MobileAds::journal().Count("Show"), shows);
        EXPECT_EQ(AdSurface::current().panels().size(), 1u);
        EXPECT_FALSE(log.Contains("ADMOB First App Open ad failed to load/show"));
        EXPECT_FALSE(log.Contains("Ad networks"));
        ASSERT_TRUE(RunUntil([] { return !AdOnScreen(); }, 60 * 10));
        EXPECT_TRUE(RunUntil([&] { return log.Contains("Ad networks"); }, 60 * 5));
    }
    {
        SCOPED_TRACE("paused");
        ASSERT_TRUE(
            RunUntil([] { return Tidewell::Instance()->IsAdAvailable(Tidewell::AdType::AppOpen); },
                     60 * 30));
        Build(Course(true));
        Start();
        RunFor(0.5);
        ASSERT_TRUE(Tap("Pause Button"));
        RunFor(8);  // the pause screen's interstitial comes and goes
        world().NotifyPause(true);
        RunFrames(2);
        world().NotifyPause(false);
        RunFor(8);
        EXPECT_TRUE(Shown(gc->Interface.PauseScreen));
        EXPECT_EQ(State(), GameState::GamePaused);
        ExpectStill(3, "paused after the return");
    }
}

// Every writer of the time scale against every hold. Each writer, run through the game's own
// code, still writes its value; the effective scale is the lowest of that, the other owner's
// hold, which stays up, and the hold the writer raises itself, if any.
class TimeWriterTableTest : public HeldRaceTest {
  protected:
    struct Writer {
        const char* name;
        float value;  // what it writes, as before
        std::optional<TimeHold> raises;
        float raisedTo;
        std::optional<TimeHold> ends;
        std::function<void(TimeWriterTableTest&)> write;
    };
    static constexpr float kOtherHold = 0.25f;  // between the writers' values
    static constexpr float kNone = 1.0f;

    static std::vector<Writer> Writers();

    ZelvikGames::Kilnworks::KLW_GameSettings* settings = nullptr;
    ZelvikGames::Kilnworks::KLW_StoreManager* store = nullptr;
    ZelvikGames::Kilnworks::GameTutorial* tutorial = nullptr;
    GameObject* pauseHandler = nullptr;
};

std::vector<TimeWriterTableTest::Writer> TimeWriterTableTest::Writers() {
    using T = TimeWriterTableTest;
    using ZelvikGames::Tidewell::AdEventType;
    using ZelvikGames::Tidewell::AdType;
    const float pause = KLWSettings::GetPauseTimeScale();
    auto adBreak = [](AdEventType e) {
        TidewellEvents::RaiseAdEvent(AdType::Interstitial, PlacementNames::GameplayInterval, e);
    };
    return {
        {"ad loader shown",
         0.0001f,
         {},
         kNone,
         {},
         [](T&) { Tidewell::Instance()->ToggleAdLoader(true); }},
        {"ad loader hidden",
         1.0f,
         {},
         kNone,
         {},
         [](T&) { Tidewell::Instance()->ToggleAdLoader(false); }},
        {"ad break: ad shown", pause, {}, kNone, {}, [=](T&) { adBreak(AdEventType::AdShown); }},
        {"ad break: ad closed", 1.0f, {}, kNone, {}, [=](T&) { adBreak(AdEventType::AdClosed); }},
        {"ad break: a show failed after a show",
         1.0f,
         {},
         kNone,
         {},
         [=](T&) {
             adBreak(AdEventType::AdShown);
             adBreak(AdEventType::AdFailedToShow);
         }},
        {"pause", pause, TimeHold::PauseScreen, 0.0f, {}, [](T& t) { t.gc->PauseGame(); }},
        {"resume", 1.0f, {}, kNone, TimeHold::PauseScreen, [](T& t) { t.gc->ResumeGame(); }},
        {"briefing's start",
         1.0f,
         {},
         kNone,
         TimeHold::Briefing,
         [](T& t) { t.gc->HideLevelBrief(); }},
        {"settings opened with StopTime",
         pause,
         TimeHold::SettingsPanel,
         pause,
         {},
         [](T& t) { t.settings->OpenSettings(true); }},
        {"settings closed",
         1.0f,
         {},
         kNone,
         TimeHold::SettingsPanel,
         [](T& t) { t.settings->CloseSettings(); }},
        {"store opened with StopTime",
         pause,
         TimeHold::StorePanel,
         pause,
         {},
         [](T& t) { t.store->OpenStore(true); }},
        {"store closed",
         1.0f,
         {},
         kNone,
         TimeHold::StorePanel,
         [](T& t) { t.store->CloseStore(); }},
        {"tutorial step queued", 1.0f, {}, kNone, {}, [](T& t) { t.tutorial->QueueInstruction(); }},
        {"pause handler shown",
         0.01f,
         {},
         kNone,
         {},
         [](T& t) { t.pauseHandler->SetActive(true); }},
        {"pause handler hidden",
         1.0f,
         {},
         kNone,
         {},
         [](T& t) { t.pauseHandler->SetActive(false); }},
        {"revive offer declined",
         1.0f,
         {},
         kNone,
         TimeHold::ReviveOffer,
         [](T& t) { t.reviver->DeclineRevive(); }},
    };
}

TEST_F(TimeWriterTableTest, NoWriteLiftsAnotherOwnersHold) {
    using namespace ZelvikGames::Kilnworks;
    StartAdKit(R"({"mediation": {"showDuration": 0.5}})");
    const std::vector<Writer> writers = Writers();
    for (size_t h = 0; h < kTimeHoldCount; ++h) {
        const auto hold = static_cast<TimeHold>(h);
        SCOPED_TRACE(ToString(hold));
        GameManager::Instance().CurrentGameState = GameState::None;
        Build(Course(true));
        Start();
        if (!KLW_GameSettings::Instance()) Resources::Instantiate(KLW_GameSettings::kTemplate);
        settings = KLW_GameSettings::Instance();
        if (!FindObjectOfType<KLW_StoreManager>(true))
            Resources::Instantiate(KLW_StoreManager::kTemplate);
        store = FindObjectOfType<KLW_StoreManager>(true);
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(store, nullptr);
        // Steps enough that queueing one never completes the level's objective.
        tutorial = GameObject::Create("Tutorial")
                       ->AddComponent<GameTutorial>(
                           [n = 4 * writers.size()](GameTutorial& t) { t.Instructions.resize(n); });
        pauseHandler = GameObject::Create("Paused");
        pauseHandler->SetActive(false);
        pauseHandler->AddComponent<Pause_TIme_Handler>();
        RunFrames(1);
        for (const Writer& w : writers) {
            SCOPED_TRACE(w.name);
            // An owner's own hold is its points' business.
            if (w.raises == hold || w.ends == hold) continue;
            Time::SetHold(hold, kOtherHold);
            w.write(*this);
            EXPECT_FLOAT_EQ(Time::setTimeScale(), w.value);
            EXPECT_TRUE(Time::IsHeld(hold));
            EXPECT_FLOAT_EQ(Time::timeScale(), std::min({w.value, kOtherHold, w.raisedTo}));
            if (w.raises) Time::ReleaseHold(*w.raises);
        }
        Time::ReleaseHold(hold);
        SceneManager::LoadScene("Empty");
        RunFrames(2);
    }
}
