/*
 * Drives the analytics calls of Tidewell and checks what reaches the analytics service, its events
 * file and the log. Keys have to be merged before the adapter is added, because adding it starts
 * the service and sends the opening events. Results are read from the service's journal of calls,
 * from its list of accepted events and from the captured log. The service and the preferences are
 * reached through statics, so a test that plays several runs resets by hand whatever the next run
 * must not see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/prefs.h"
#include "sdk/analytics_service.h"
#include "sdk/analytics_settings.h"
#include "test_world.h"
#include "tidewell/core/analytics/tw_firebase.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/settings/tw_settings_helper.h"
#include "tidewell_probe.h"

using engine::LogLevel;
using engine::Prefs;
namespace ga = sdk::analytics;
namespace fs = std::filesystem;

namespace {

// Distinctive enough to be searched for in files and log lines, which is how the events file test
// shows that it never leaks.
constexpr const char* kSecret = "s3cr3t-analytics-key";

class GameAnalyticsTest : public WorldTest {
  protected:
    // Only the manager is made here; the adapter is left to each test, so that the state before it
    // exists can be tested too.
    GameAnalyticsTest() {
        tidewell = engine::GameObject::Create("Tidewell")->AddComponent<Tidewell>();
    }

    // The keys as the backend merge stores them for one store.
    static void MergeKeys(const char* platform, const char* gameKey, const char* secretKey) {
        // ConfigData and AdIds have to be given a value first: the key assignments below write
        // through AdIds.
        ZelvikGames::Shared::AdConfig c;
        c.Platform = platform;
        c.ConfigData.emplace();
        c.AdIds.emplace();
        c.AdIds->GAGameKey = gameKey;
        c.AdIds->GASecretKey = secretKey;
        TWSettingsHelper::SetMediationData(std::vector{c});
    }
    // For tests that are not about the start itself. Clearing the log and the journal hides the
    // start's traces, so later checks see just their own calls. The service's event list is not
    // cleared: first_open and app_start stay at its front, and tests that index or count events
    // must allow for them.
    void StartAnalytics() {
        MergeKeys("Google", "game-key-google", kSecret);
        TidewellProbe::AddGameAnalytics(*tidewell);
        log.Clear();
        service().journal().Clear();
    }
    static ga::Service& service() { return ga::Service::Current(); }
    // Event ids in sending order. Events of another kind, such as resources, are left out, so
    // positions here can differ from those in Events().
    static std::vector<std::string> DesignEvents() {
        std::vector<std::string> out;
        for (const auto& e : service().Events())
            if (e.kind == "design") out.push_back(e.names.at(0));
        return out;
    }
    // Warnings and errors are left out, so a count of these lines speaks for the Info level alone.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Info) out.push_back(l.message);
        return out;
    }

    Tidewell* tidewell = nullptr;
};

// Plays two runs of one installation. The first sends both opening events and sets the first_open
// preference; the second finds that preference and sends app_start alone.
TEST_F(GameAnalyticsTest, StartSendsFirstOpenOncePerInstallationAndAppStartOnEveryRun) {
    MergeKeys("Google", "game-key-google", kSecret);
    TidewellProbe::AddGameAnalytics(*tidewell);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Initializing GameAnalytics"));
    engine::GameObject* sdkObject = engine::GameObject::Find("GameAnalytics");
    ASSERT_NE(sdkObject, nullptr);
    EXPECT_NE(sdkObject->GetComponent<ga::MainComponent>(), nullptr);
    EXPECT_NE(sdkObject->GetComponent<ga::SpecialEventsComponent>(), nullptr);
    EXPECT_TRUE(service().IsInitialized());
    // The first journalled call carries the position at which the keys are looked up, 0 for this
    // store.
    EXPECT_EQ(service().journal().Entries().front().args["position"], 0);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"first_open", "app_start"}));
    EXPECT_EQ(Prefs::GetInt("first_open", 0), 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "GameAnalytics: Design Event -> Event Name : first_open"));

    // Already present: only kept, not started again.
    TidewellProbe::AddGameAnalytics(*tidewell);
    EXPECT_EQ(tidewell->gameObject().GetComponents<TW_GameAnalytics>().size(), 1u);
    EXPECT_EQ(DesignEvents().size(), 2u);

    // A later run of the same installation: its preferences hold "first_open".
    Prefs::Save();
    // Empties the service but not the preferences: the events checked below then come from the
    // second run alone, while first_open is still remembered.
    service().Reset();
    // The fixture's tidewell pointer must not be used from here on; the new manager takes its
    // place.
    engine::Destroy(&tidewell->gameObject());
    for (TW_GameAnalytics* old : engine::FindObjectsOfType<TW_GameAnalytics>(true))
        engine::Destroy(&old->gameObject());
    RunFrames(1);
    auto* later = engine::GameObject::Create("Tidewell 2")->AddComponent<Tidewell>();
    TidewellProbe::AddGameAnalytics(*later);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"app_start"}));
}

// Keys merged for one store do not serve another: with an Apple build and Google keys, the lookup
// at Apple's position finds nothing and the service does not start.
TEST_F(GameAnalyticsTest, KeysAreTakenAtTheStoresPositionAndAMissingKeyDropsEverything) {
    const struct {
        const char* name;
        TWSettings::Platforms store;
        const char* mergedFor;
        const char* secret;
        bool started;
    } cases[] = {
        {"Apple build, Apple keys", TWSettings::Platforms::Apple, "Apple", kSecret, true},
        {"Amazon build, Amazon keys", TWSettings::Platforms::Amazon, "Amazon", kSecret, true},
        {"Apple build, only Google keys", TWSettings::Platforms::Apple, "Google", kSecret, false},
        {"empty secret key", TWSettings::Platforms::Google, "Google", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one process, so each has to begin without the keys, events and
        // preferences of the one before. The third case, for example, expects no key on an Apple
        // build, and the first case merged Apple keys.
        ga::Settings::Get().Reset();
        service().Reset();
        // Forgets first_open, which each started case expects to be sent again.
        Prefs::DeleteAll();
        log.Clear();
        // A started case leaves this file behind, and the cases that do not start check that it is
        // absent. Removing a file that does not exist, as in the first case, is no error.
        fs::remove(ga::Service::EventsFilePath());
        TWSettings::SetPlatform(c.store);
        MergeKeys(c.mergedFor, "game-key", c.secret);
        // A run of its own: the manager and the analytics object of the case before are gone.
        for (Tidewell* old : engine::FindObjectsOfType<Tidewell>(true))
            engine::Destroy(&old->gameObject());
        for (TW_GameAnalytics* old : engine::FindObjectsOfType<TW_GameAnalytics>(true))
            engine::Destroy(&old->gameObject());
        RunFrames(1);
        auto* t = engine::GameObject::Create("Tidewell")->AddComponent<Tidewell>();
        TidewellProbe::AddGameAnalytics(*t);
        // One event beyond the opening ones, to show whether calls made after the start are sent
        // or dropped as well.
        t->GenericDesignEvent("after_start");
        EXPECT_EQ(service().IsInitialized(), c.started);
        // The position is journalled even when the start fails, so it is checked for every case;
        // front() relies on that entry being there.
        EXPECT_EQ(service().journal().Entries().front().args["position"],
                  static_cast<int>(c.store));
        if (c.started) {
            EXPECT_EQ(DesignEvents(),
                      (std::vector<std::string>{"first_open", "app_start", "after_start"}));
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        } else {
            EXPECT_TRUE(service().Events().empty());
            EXPECT_FALSE(fs::exists(ga::Service::EventsFilePath()));
            // One warning for the whole case, although the later design event is dropped too: a
            // missing key is not reported again for each event.
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        }
    }
}

// Each facade call: the events the service receives and the adapter's log line.
TEST_F(GameAnalyticsTest, FacadeCallsSendTheirEventsAndLogLines) {
    // All cases run against one started adapter, so none may depend on the events of an earlier
    // one.
    StartAnalytics();
    // A null line means that the text of the log line is not checked; that exactly one was written
    // still is.
    struct Case {
        const char* name;
        std::function<void(Tidewell&)> call;
        std::vector<std::string> journal;  // the service's calls, dumped
        const char* line;
    };
    // Expected entries are compared as text. The JSON library writes object keys in alphabetical
    // order and without spaces, so the hand-written strings in the table must do the same: amount,
    // currency, flow, itemId, itemType.
    const auto design = [](const char* id) { return nlohmann::json{{"eventId", id}}.dump(); };
    // For most ad formats "show" gives two design events, one without and one with the placement,
    // while "fail" and "load" give just the second. The type is matched by case: "Show" gives only
    // banner_Show_mainmenu and is logged as Loaded. An index of 3 is the score of a progression
    // start but the text "3" as second level of a complete or fail. The amount 0.1f must arrive as
    // 0.1; plainly widened to double it would be written as 0.10000000149011612.
    const Case cases[] = {
        {"play button",
         [](Tidewell& t) { t.PlayButtonEvent(); },
         {design("play_btn")},
         "GameAnalytics: Design Event -> Event Name : play_btn"},
        {"shop open", [](Tidewell& t) { t.ShopOpenEvent(); }, {design("shop_open")}, nullptr},
        {"shop exit", [](Tidewell& t) { t.ShopExitEvent(); }, {design("shop_exit")}, nullptr},
        {"pause", [](Tidewell& t) { t.GamePauseEvent(); }, {design("game_paused")}, nullptr},
        {"resume", [](Tidewell& t) { t.GameResumeEvent(); }, {design("game_resumed")}, nullptr},
        {"design name lower-cased",
         [](Tidewell& t) { t.GenericDesignEvent("Rate_Open"); },
         {design("rate_open")},
         "GameAnalytics: Design Event -> Event Name : rate_open"},
        {"only ASCII letters are lower-cased",
         [](Tidewell& t) { t.GenericDesignEvent("Straße_ÄB_Ω"); },
         {design("straße_Äb_Ω")},
         "GameAnalytics: Design Event -> Event Name : straße_Äb_Ω"},
        {"progression start as design",
         [](Tidewell& t) { t.GenericProgressionStart("Level_1"); },
         {design("level_1")},
         "GameAnalytics: Progression Start Event -> Event Name : level_1"},
        {"progression complete as design",
         [](Tidewell& t) { t.GenericProgressionComplete("Level_1"); },
         {design("level_1")},
         "GameAnalytics: Progression Complete Event -> Event Name : level_1"},
        {"progression fail as design",
         [](Tidewell& t) { t.GenericProgressionFail("Level_1"); },
         {design("level_1")},
         "GameAnalytics: Progression Fail Event -> Event Name : level_1"},
        {"progression start: index as score",
         [](Tidewell& t) { t.ProgressionStart("Level", 3); },
         {R"({"progression01":"level","score":3,"status":"Start"})"},
         "GameAnalytics: Progression Event -> Event Name : level | Value : 3"},
        {"progression complete: index as second level",
         [](Tidewell& t) { t.ProgressionComplete("Level", 3); },
         {R"({"progression01":"level","progression02":"3","status":"Complete"})"},
         "GameAnalytics: Progression Event -> Event Name : level | Value : 3"},
        {"progression fail: index as second level",
         [](Tidewell& t) { t.ProgressionFail("Level", -2); },
         {R"({"progression01":"level","progression02":"-2","status":"Fail"})"},
         "GameAnalytics: Progression Event -> Event Name : level | Value : -2"},
        {"resource added, names unchanged",
         [](Tidewell& t) { t.ResourceAddedEvent("Coins", 12.5f, "Reward", "Level_End"); },
         {R"({"amount":12.5,"currency":"Coins","flow":"Source","itemId":"Level_End","itemType":"Reward"})"},
         "GameAnalytics: Resource Event -> Currency : Coins | Amount : 12.5 | Resource Type : "
         "Reward | Item Id : Level_End"},
        {"resource spent, whole amount",
         [](Tidewell& t) { t.ResourceSpentEvent("Gems", 40.0f, "Shop", "Suit"); },
         {R"({"amount":40.0,"currency":"Gems","flow":"Sink","itemId":"Suit","itemType":"Shop"})"},
         "GameAnalytics: Resource Event -> Currency : Gems | Amount : 40 | Resource Type : Shop "
         "| Item Id : Suit"},
        {"resource amount in its shortest form",
         [](Tidewell& t) { t.ResourceSpentEvent("Gems", 0.1f, "Shop", "Suit"); },
         {R"({"amount":0.1,"currency":"Gems","flow":"Sink","itemId":"Suit","itemType":"Shop"})"},
         "| Amount : 0.1 |"},
        {"banner show",
         [](Tidewell& t) { t.BannerEvent("show", "MainMenu"); },
         {design("banner_show"), design("banner_show_mainmenu")},
         "GameAnalytics: Ad Show Event -> Ad Network : mediation | Ad Type : Banner | Ad "
         "Placement : mainmenu"},
        {"banner fail",
         [](Tidewell& t) { t.BannerEvent("fail", "MainMenu"); },
         {design("banner_fail_mainmenu")},
         "GameAnalytics: Ad FailedShow Event -> Ad Network : mediation | Ad Type : Banner | Ad "
         "Placement : mainmenu"},
        {"event type compared exactly",
         [](Tidewell& t) { t.BannerEvent("Show", "MainMenu"); },
         {design("banner_Show_mainmenu")},
         "GameAnalytics: Ad Loaded Event -> Ad Network : mediation | Ad Type : Banner | Ad "
         "Placement : mainmenu"},
        {"app open",
         [](Tidewell& t) { t.AppOpenEvent("show", "Default"); },
         {design("appopen_show"), design("appopen_show_default")},
         "GameAnalytics: Ad Show Event -> Ad Network : mediation | Ad Type : AppOpen | Ad "
         "Placement : default"},
        {"medium rectangle",
         [](Tidewell& t) { t.MRECEvent("load", "PauseScreen"); },
         {design("mrec_load_pausescreen")},
         "GameAnalytics: Ad Loaded Event -> Ad Network : \"mediation\" | Ad Type : MREC | Ad "
         "Placement : pausescreen"},
        {"interstitial",
         [](Tidewell& t) { t.InterstitialEvent("fail", "GameplayInterval"); },
         {design("interstitial_fail_gameplayinterval")},
         "GameAnalytics: Ad FailedShow Event -> Ad Network : mediation | Ad Type : Interstitial "
         "| Ad Placement : gameplayinterval"},
        {"rewarded video",
         [](Tidewell& t) { t.RewardedVideoEvent("show", "LevelComplete"); },
         {design("rewardedvideo_show"), design("rewardedvideo_show_levelcomplete")},
         "GameAnalytics: Ad Show Event -> Ad Network : mediation | Ad Type : RewardedVideo | Ad "
         "Placement : levelcomplete"},
        {"cross-promotion shown",
         [](Tidewell& t) { t.ZelvikAdDisplayed("Sky Hopper"); },
         {R"({"action":"Show","adPlacement":"Sky Hopper","adSdkName":"ZelvikAd","adType":"Video"})"},
         "GameAnalytics: ZelvikAds Event -> App Name : Sky Hopper"},
        {"cross-promotion clicked",
         [](Tidewell& t) { t.ZelvikAdClicked("Sky Hopper"); },
         {R"({"action":"Clicked","adPlacement":"Sky Hopper","adSdkName":"ZelvikAd","adType":"Video"})"},
         "GameAnalytics: ZelvikAds Event -> App Name : Sky Hopper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().journal().Clear();
        log.Clear();
        c.call(*tidewell);
        // Comparing whole lists also checks the number and order of the calls, which matters where
        // one facade call sends two events.
        std::vector<std::string> sent;
        for (const auto& e : service().journal().Entries()) sent.push_back(e.args.dump());
        EXPECT_EQ(sent, c.journal);
        const auto lines = InfoLines();
        // An ad shown sends two events but still logs one line. Stopping here otherwise keeps
        // lines[0] from being read out of an empty list.
        ASSERT_EQ(lines.size(), 1u);
        if (c.line) {
            // A search and not an equality, since a case may give just a part of the line, as the
            // one for the amount 0.1 does.
            EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        }
    }
}

// Lower-casing belongs to the facade: the same name sent through Tidewell arrives as rate_open,
// while a direct call to the adapter keeps its capitals.
TEST_F(GameAnalyticsTest, TheAdapterSendsNamesUnchanged) {
    StartAnalytics();
    TidewellProbe::Analytics(*tidewell)->GenericDesignEvent("Rate_Open");
    EXPECT_EQ(DesignEvents().back(), "Rate_Open");
}

TEST_F(GameAnalyticsTest, NothingIsSentOrLoggedBeforeTheAdapterExists) {
    // With valid keys in place, the silence below can come only from the absent adapter and not
    // from a missing key.
    MergeKeys("Google", "game-key-google", kSecret);
    // The same methods as in the table of the facade test; a method added to one list belongs in
    // the other.
    const std::function<void(Tidewell&)> calls[] = {
        [](Tidewell& t) { t.PlayButtonEvent(); },
        [](Tidewell& t) { t.ShopOpenEvent(); },
        [](Tidewell& t) { t.ShopExitEvent(); },
        [](Tidewell& t) { t.GamePauseEvent(); },
        [](Tidewell& t) { t.GameResumeEvent(); },
        [](Tidewell& t) { t.GenericDesignEvent("foreground"); },
        [](Tidewell& t) { t.GenericProgressionStart("a"); },
        [](Tidewell& t) { t.GenericProgressionComplete("a"); },
        [](Tidewell& t) { t.GenericProgressionFail("a"); },
        [](Tidewell& t) { t.ProgressionStart("a", 1); },
        [](Tidewell& t) { t.ProgressionComplete("a", 1); },
        [](Tidewell& t) { t.ProgressionFail("a", 1); },
        [](Tidewell& t) { t.ResourceAddedEvent("c", 1, "t", "i"); },
        [](Tidewell& t) { t.ResourceSpentEvent("c", 1, "t", "i"); },
        [](Tidewell& t) { t.AppOpenEvent("show", "p"); },
        [](Tidewell& t) { t.BannerEvent("show", "p"); },
        [](Tidewell& t) { t.MRECEvent("show", "p"); },
        [](Tidewell& t) { t.InterstitialEvent("show", "p"); },
        [](Tidewell& t) { t.RewardedVideoEvent("show", "p"); },
        [](Tidewell& t) { t.ZelvikAdDisplayed("p"); },
        [](Tidewell& t) { t.ZelvikAdClicked("p"); },
    };
    for (const auto& call : calls) call(*tidewell);
    // Gives anything put off to a later frame the chance to show up before the checks.
    RunFrames(2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(service().journal().Entries().empty());
    EXPECT_FALSE(fs::exists(ga::Service::EventsFilePath()));
    // Had an early call set this, the first real start would take the installation for an old one
    // and leave out first_open.
    EXPECT_FALSE(Prefs::HasKey("first_open"));
}

TEST_F(GameAnalyticsTest, EventsFileHoldsOneReadableLinePerEventAndNeverTheSecretKey) {
    StartAnalytics();
    tidewell->ResourceAddedEvent("Coins", 12.5f, "Reward", "Level_End");
    tidewell->BannerEvent("show", "MainMenu");
    // Writes the preferences out, so that the folder search below covers them as well.
    Prefs::Save();

    const auto fromFile = ga::Service::ReadEventsFile(ga::Service::EventsFilePath());
    // Both size checks stop the test on failure, because the loop and the fixed index 2 below read
    // the lists without a check of their own.
    ASSERT_EQ(fromFile.size(), service().Events().size());
    ASSERT_EQ(fromFile.size(), 5u);  // first_open, app_start, the resource, two banner events
    for (size_t i = 0; i < fromFile.size(); ++i) {
        EXPECT_EQ(fromFile[i].kind, service().Events()[i].kind);
        EXPECT_EQ(fromFile[i].names, service().Events()[i].names);
        EXPECT_EQ(fromFile[i].values, service().Events()[i].values);
    }
    // Index 2 is the first event after first_open and app_start.
    EXPECT_EQ(fromFile[2].kind, "resource");
    EXPECT_EQ(fromFile[2].names,
              (std::vector<std::string>{"Source", "Coins", "Reward", "Level_End"}));
    // 12.5 has an exact binary form, so it survives the way from float through the file to double
    // and can be compared for equality.
    EXPECT_EQ(fromFile[2].values, (std::vector<double>{12.5}));

    // Neither the secret key nor the consent publisher code, in any file or log line.
    const std::string code = TWSettings::ConsentPublisherCode().value_or("no code configured");
    // Walks the whole persistent folder and not a list of known files, so a file that is added
    // there later is searched without a change here.
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file()) continue;
        std::stringstream text;
        // The temporary stream lives until the end of this statement, long enough for its buffer
        // to be copied. An empty file leaves the text empty, and the searches then find nothing.
        text << std::ifstream(entry.path()).rdbuf();
        EXPECT_EQ(text.str().find(kSecret), std::string::npos) << entry.path();
        EXPECT_EQ(text.str().find(code), std::string::npos) << entry.path();
    }
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.message.find(kSecret), std::string::npos) << line.message;
    }
}

// No start call is made: adding the component and asking for its state is enough to get the log
// line.
TEST_F(GameAnalyticsTest, FirebaseReportsItIsNotInitialized) {
    auto* firebase = engine::GameObject::Create("Firebase")->AddComponent<TW_Firebase>();
    EXPECT_FALSE(firebase->IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Firebase not initialized yet."));
}

}  // namespace
