/*
 * Runs the ad demo scene against a backend on the loopback interface and checks it through its
 * buttons, labels, log lines and ad events. The fixture loads the scene before the test body; a
 * test then sets the backend's answer or the consent script, presses Initialize and waits with
 * Started. Behind that press come the project fetch, the consent flow and the manager's start, and
 * the loader, the buttons and the mediation settings show how far they got. Other tests raise the
 * static TidewellEvents directly, which exercises the demo's handlers without waiting for an ad.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/game_scenes.h"
#include "app/tidewell_demo_scene.h"
#include "banner_clear.h"
#include "dev_backend.h"
#include "engine/assets/resources.h"
#include "engine/core/random.h"
#include "engine/net/http.h"
#include "engine/ui/ui.h"
#include "loopback_server.h"
#include "program_run.h"
#include "sdk/stand_in.h"
#include "shared/shared_base_classes.h"
#include "shared/shared_utils.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell_events.h"
#include "tidewell/demo/tw_demo.h"

namespace {

namespace fs = std::filesystem;
using engine::Button;
using engine::Handle;
using engine::LogLevel;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::Platforms;
using ZelvikGames::Shared::SharedConstants;

constexpr const char* kDemoSignature = "skr-7f3a91c2-4be0-4d6e-9a15-2c8e6b0d4f71";

using test_support::LoopbackServer;
using test_support::Request;
using test_support::Response;

// The demo scene as the program starts it, on a 1920x1080 screen, with its base address on a
// loopback backend.
class TidewellDemoTest : public WorldTest {
  protected:
    // The backend member is constructed before this body runs, so its address is already known
    // here. The base address is a shared static and has to be in place before a request goes out.
    TidewellDemoTest() {
        engine::Screen::SetResolution(1920, 1080);
        SharedConstants::CORE_URL = backend.Url();
    }

    // Templates and scene are registered before the load by name, and one frame has to run before
    // the TW_Demo object can be looked up.
    void LoadDemo() {
        app::RegisterGameTemplates();
        app::RegisterTidewellDemoScene();
        ASSERT_TRUE(engine::SceneManager::LoadScene(app::kTidewellDemoScene));
        RunFrames(1);
        demo = engine::FindObjectOfType<TW_Demo>();
        ASSERT_NE(demo, nullptr);
    }
    // A fatal assertion inside LoadDemo makes gtest skip the test body, so bodies can use `demo`
    // without checking it for null.
    void SetUp() override { LoadDemo(); }

    // Call it before the press whose consent flow it should script; text that does not load fails
    // the test.
    void Configure(const std::string& json) {
        ASSERT_TRUE(sdk::StandInConfig::Get().LoadText(json, "test config"));
    }

    // A press through the pointer path, at the middle of the button.
    void Press(const Handle<Button>& button) {
        ASSERT_TRUE(button);
        engine::EventSystem::current().Click(button->rectTransform().worldRect().center());
        RunFrames(1);
    }
    // A null handle counts as off, so a missing button fails an expectation instead of being
    // dereferenced.
    static bool On(const Handle<Button>& b) { return b && b->IsInteractable(); }
    // Looks at the whole parent chain: a loader that is active itself but sits under an inactive
    // parent counts as hidden.
    bool LoaderShown() const { return demo->Loader && demo->Loader->activeInHierarchy(); }

    // Frames until pred holds or `seconds` of game time passed. While a request is in flight
    // each frame waits a little, so the game clock does not run ahead of the network; a request
    // gets up to 10 s of real time.
    bool RunUntilTrue(const std::function<bool()>& pred, double seconds = 60) {
        // Two clocks bound the wait. Once the game time is used up, the loop stops at once if no
        // request is in flight; with one in flight it goes on until the answer has been handled or
        // ten real seconds have passed since the call. The real limit alone does not end the loop
        // while game time remains.
        const double end = clock().Seconds() + seconds;
        const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            const bool waiting = engine::Http::InFlight() > 0;
            if (clock().Seconds() >= end &&
                (!waiting || std::chrono::steady_clock::now() >= realEnd))
                break;
            if (waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunFrames(1);
        }
        return pred();
    }
    // Initialize is switched off when the consent flow succeeds, not by the press itself, so this
    // waits for the whole start. After a failed flow the button stays on and this returns false
    // once the time is up.
    bool Started() {
        return RunUntilTrue([&] { return !On(demo->InitializeButton); });
    }
    // Neither the signature nor any secret value may reach the log.
    void ExpectNoSecretsLogged(const std::vector<std::string>& secrets = {}) {
        // Covers the lines logged so far, so it belongs after the steps whose output matters.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.message.find(kDemoSignature), std::string::npos) << line.message;
            for (const auto& s : secrets)
                EXPECT_EQ(line.message.find(s), std::string::npos) << line.message;
        }
    }

    // The project backend's answer, set before the request is sent: after an optional stall, the
    // status and body.
    struct {
        int status = 200;
        std::string body = "{}";
        double stallSeconds = 0;
    } answer;
    // Declared after `answer`, which its handler reads: members are destroyed in reverse order, so
    // the server goes first. A request for another path gets a 404, so a wrongly built address
    // shows up as a failed fetch.
    LoopbackServer backend{[this](const Request& req) {
        if (req.path != "/klw/project") return Response{.status = 404};
        return Response{.status = answer.status,
                        .body = answer.body,
                        .contentType = "application/json",
                        .stall = answer.stallSeconds};
    }};
    TW_Demo* demo = nullptr;
};

// The values typed into the demo and the exact request target they must produce, including the
// order of the query parameters.
struct RequestCase {
    int32_t id;
    Platforms platform;
    std::string version;
    std::string target;
};

class DemoRequestTest : public TidewellDemoTest,
                        public ::testing::WithParamInterface<RequestCase> {};

TEST_P(DemoRequestTest, SendsItsOwnProjectRequestWithEscapedValues) {
    const RequestCase& c = GetParam();
    demo->ProjectId = c.id;
    demo->Platform = c.platform;
    demo->Version = c.version;
    EXPECT_FALSE(LoaderShown());
    Press(demo->InitializeButton);
    EXPECT_TRUE(LoaderShown()) << "shown while the start is under way";
    // The press only begins the fetch. Seen()[0] may be read once the backend has counted the
    // request.
    ASSERT_TRUE(RunUntilTrue([&] { return backend.Requests() == 1; }));
    EXPECT_EQ(backend.Seen()[0].target, c.target);
    EXPECT_EQ(backend.Seen()[0].Header("signature"), kDemoSignature);
    ASSERT_TRUE(Started()) << "the packaged consent flow succeeds";
    EXPECT_FALSE(LoaderShown());
    ExpectNoSecretsLogged();
}

// In the second case "1.2 rc/1" becomes "1.2+rc%2F1": the space turns into a plus sign, the slash
// is percent-encoded and the dot stays. The id -1 is sent as it is, with no range check in
// between.
INSTANTIATE_TEST_SUITE_P(
    Values, DemoRequestTest,
    ::testing::Values(RequestCase{4107, Platforms::Google, "1.0.0",
                                  "/klw/project?pid=4107&platform=Google&version=1.0.0"},
                      RequestCase{-1, Platforms::UDP, "1.2 rc/1",
                                  "/klw/project?pid=-1&platform=UDP&version=1.2+rc%2F1"},
                      RequestCase{7, Platforms::Amazon, "1.2",
                                  "/klw/project?pid=7&platform=Amazon&version=1.2"}));

// The program starts in the demo by name.
TEST_F(TidewellDemoTest, TheProgramStartsInTheDemoScene) {
    // Runs the built program as a process of its own for 30 frames, with a save directory below
    // the test's data directory. Its output is printed if the exit code is not 0.
    const ProgramRun run = RunProgram(SKYRUNNER_BIN,
                                      {"--headless", "--scene", app::kTidewellDemoScene, "--frames",
                                       "30", "--data-dir", (dataDir / "save").string()},
                                      {}, dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(TidewellDemoTest, TheSceneSendsTheSampleProjectsValues) {
    // No button is pressed in this test, so these are the values the scene itself carries, and the
    // checks below show what creating the demo has already set.
    EXPECT_EQ(demo->ProjectId, 4107);
    EXPECT_EQ(demo->Platform, Platforms::Google);
    EXPECT_EQ(demo->Version, "1.0.0");
    EXPECT_EQ(demo->Signature, kDemoSignature);
    // On creation: the texts, the shared statics and, without the game kit, the ad kit's sources.
    EXPECT_EQ(demo->ProductVersion->text, "v" + std::string(TWSettings::TW_Version));
    EXPECT_EQ(demo->BundleId->text, engine::Application::identifier());
    EXPECT_EQ(ZelvikGames::Shared::SharedUtils::ProjectID, 4107);
    EXPECT_EQ(ZelvikGames::Shared::SharedUtils::Platform, TWSettings::Platform());
    EXPECT_EQ(ZelvikGames::Shared::SharedUtils::Brand, TWSettings::Brand());
    EXPECT_TRUE(TWSettings::IsAdvertisementsEnabled());
    EXPECT_FLOAT_EQ(TWSettings::GetPauseTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(TWSettings::GetDefaultTimeScale(), 1.0f);
    EXPECT_FALSE(demo->RewardPanel->activeSelf());
    EXPECT_FALSE(LoaderShown());
}

// The scene's designer values are the ones the local backend accepts.
TEST_F(TidewellDemoTest, TheLocalBackendAcceptsTheDemoAndItsRecordIsApplied) {
    const fs::path dir = dataDir / "backend";
    fs::create_directories(dir);
    devbackend::Options options;
    const fs::path assets = engine::Resources::Root();
    options.Records = assets / "dev-backend";
    options.Settings = assets / "ZelvikGames/Kilnworks/KLWSettings.json";
    std::vector<std::string> served;
    // The log callback may run on another thread than the test, so both sides take this mutex
    // before touching `served`.
    std::mutex servedMutex;
    options.Log = [&](const std::string& line) {
        std::lock_guard lock(servedMutex);
        served.push_back(line);
    };
    // Declared after `served` and `servedMutex`, which the callback holds by reference, so the
    // backend is destroyed before them.
    devbackend::DevBackend local(options);
    // A base given with a trailing "/" (as `--backend-url` may be) still makes one "/".
    SharedConstants::CORE_URL = "http://127.0.0.1:" + std::to_string(local.Start(0)) + "/";

    // The placement must be missing before the press; otherwise finding it afterwards would not
    // prove that the fetched record brought it.
    EXPECT_FALSE(TWSettings::GetPlacementDataByName(PlacementNames::FreeCoins));
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    // Stopped before the log is read, so the single expected line is final: one request, answered
    // with 200.
    local.Stop();
    {
        std::lock_guard lock(servedMutex);
        ASSERT_EQ(served.size(), 1u);
        EXPECT_NE(served[0].find("-> 200"), std::string::npos) << served[0];
    }
    EXPECT_TRUE(TWSettings::GetPlacementDataByName(PlacementNames::FreeCoins))
        << "the fetched record reached the mediation settings";
    EXPECT_TRUE(demo->projectData.ProjectConfig);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[TIDEWELL] Project Data: {"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Failed to load project data"));

    // The start-up app-open ad tells how long the start took.
    ASSERT_TRUE(RunUntilTrue([&] { return demo->RequestDuration->text != "-"; }));
    // At least one digit, a point and exactly two decimals: "3.07s" matches, "3.1s" does not.
    EXPECT_TRUE(std::regex_match(demo->RequestDuration->text, std::regex("[0-9]+\\.[0-9]{2}s")))
        << demo->RequestDuration->text;
    EXPECT_GT(demo->requestDuration, 0.0f);
    EXPECT_FLOAT_EQ(demo->endTime - demo->startTime, demo->requestDuration);
}

// One way for the fetch to fail, with what the backend does and what the log must show. An empty
// `warning` asks for the common text alone, and an empty `logged` skips the check of the Info
// line.
struct FailureCase {
    const char* name;
    int status;
    std::string body;
    double stall;
    std::string warning;  // what the Warning line holds after the common text
    std::string logged;   // the body as the log shows it, when it is logged
};

class DemoFailedFetchTest : public TidewellDemoTest,
                            public ::testing::WithParamInterface<FailureCase> {};

// Every way the fetch can fail still starts the manager with the empty record, and the buttons
// come on once consent succeeds.
TEST_P(DemoFailedFetchTest, StillStartsTheManagerWithTheEmptyRecord) {
    const FailureCase& c = GetParam();
    answer.status = c.status;
    answer.body = c.body;
    answer.stallSeconds = c.stall;
    // Short enough to run out during the five-second stall, so that case ends as a failed request
    // instead of waiting for the answer.
    demo->ConnectTimeout = 1;
    demo->TotalTimeout = 1;
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    EXPECT_FALSE(LoaderShown());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "[TIDEWELL] Failed to load project data: " + c.warning));
    if (!c.logged.empty()) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.logged));
    }
    EXPECT_FALSE(log.Contains("backend down")) << "the error body is not read";
    EXPECT_FALSE(log.Contains("temporarily")) << "an unparsable body is never logged";
    // Both parts of the record are optional, and in the empty record neither is set. This also
    // holds for the error answer, whose body is valid JSON.
    EXPECT_FALSE(demo->projectData.ProjectConfig);
    EXPECT_FALSE(demo->projectData.AdPlacements);
    EXPECT_FALSE(TWSettings::GetPlacementDataByName(PlacementNames::FreeCoins))
        << "no record reached the mediation settings";
    EXPECT_EQ(backend.Requests(), 1u) << "the request is not repeated";
    // These buttons depend on the consent flow and not on the fetch, so they must be on although
    // no project data arrived.
    for (const Handle<Button>& b :
         {demo->PrivacyButton, demo->ResetConsent, demo->StartAdBreak, demo->StopAdBreak})
        EXPECT_TRUE(On(b));
    ExpectNoSecretsLogged();
}

// The unparsable text is logged by its length alone: "Service temporarily unavailable" has 7 + 1 +
// 11 + 1 + 11 = 31 characters. The array is valid JSON but not an object, so it fails one step
// later than the plain text. The lambda turns `name` into the end of the test's name, so names
// must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, DemoFailedFetchTest,
    ::testing::Values(
        FailureCase{"ErrorAnswer", 500, R"({"detail": "backend down"})", 0, "HTTP 500", ""},
        FailureCase{"BodyNotJson", 200, "Service temporarily unavailable", 0, "not valid JSON",
                    "[TIDEWELL] Project Data: (not JSON, 31 bytes)"},
        FailureCase{"JsonThatIsNoRecord", 200, R"(["GASecretKey", 1])", 0, "expected an object",
                    ""},
        FailureCase{"StalledBackend", 200, "{}", 5, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TidewellDemoTest, SecretsAreBlankedAtAnyDepthInAnyCaseBeforeTheBodyIsLogged) {
    // The key appears in three spellings at three places: inside an array of configs, deeper in a
    // part of another name, and with an object as its value. In the last case the whole object has
    // to give way to an empty string, since blanking just plain strings would let "secret-three"
    // through.
    answer.body = R"({
      "ProjectConfig": {"IsShowAdsEnabled": true},
      "AdConfigs": [{"Platform": "Google",
                     "AdIds": {"GAGameKey": "game-key-1", "GASecretKey": "secret-one"}}],
      "Extra": {"deeper": [{"gasecretkey": "secret-two", "keep": "visible-value"}],
                "GASECRETKEY": {"nested": "secret-three"}}
    })";
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    EXPECT_TRUE(log.Contains(LogLevel::Info, R"("GASecretKey":"")"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, R"("gasecretkey":"")"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, R"("GASECRETKEY":"")"));
    // The neighbours of the blanked keys must survive, including GAGameKey, so the match is on the
    // whole key name and not on a part of it.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "visible-value"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "game-key-1"));
    ExpectNoSecretsLogged({"secret-one", "secret-two", "secret-three"});
    // The record itself keeps the secret: only the log line is blanked.
    ASSERT_TRUE(demo->projectData.AdConfigs && demo->projectData.AdConfigs->size() == 1);
    EXPECT_EQ((*demo->projectData.AdConfigs)[0].AdIds->GASecretKey, "secret-one");
}

// A failed consent flow leaves Initialize on; a second press fetches again, but the manager
// ignores a second start, so the loader stays up.
TEST_F(TidewellDemoTest, AfterAFailedConsentFlowASecondPressLeavesTheLoaderUp) {
    // The script makes the first load fail with an error and gives the second a different outcome,
    // so the second press does not simply meet the same failure again.
    Configure(R"({"consent": {"scripts": {"load": [{"error": "offline"}, "none"]}}})");
    Press(demo->InitializeButton);
    // The loader is up from the press on, so its going away marks the end of the failed flow.
    // Started would not do here, as Initialize stays on.
    ASSERT_TRUE(RunUntilTrue([&] { return !LoaderShown(); }));
    EXPECT_TRUE(On(demo->InitializeButton));
    EXPECT_FALSE(On(demo->PrivacyButton));
    Press(demo->InitializeButton);
    ASSERT_TRUE(RunUntilTrue([&] { return backend.Requests() == 2; }));
    // The second request has reached the backend by now; running on gives a late change of the
    // loader or the button time to show before the checks.
    RunFor(10);
    EXPECT_TRUE(LoaderShown());
    EXPECT_TRUE(On(demo->InitializeButton));
}

// The hub handlers against the buttons they switch, after a successful start. Each row starts
// from every listed button in the opposite state, so a state a handler forgets shows.
TEST_F(TidewellDemoTest, HubEventsSwitchTheButtons) {
    // The start comes first because some buttons are bound, and some states set, only by a
    // successful one; the rows then work on a demo that is fully running.
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    using B = Handle<Button> TW_Demo::*;
    using Placed = TidewellEvents::PlacementEvent;
    using Msg = TidewellEvents::MessageEvent;
    // Wraps an event in a call without arguments, so events of both kinds fit the same table
    // column. The event is captured by reference, which holds because the events are statics that
    // outlive the rows.
    auto placed = [](Placed& e) {
        return [&e] { e.Invoke(PlacementNames::MainMenu, std::nullopt); };
    };
    auto msg = [](Msg& e) { return [&e] { e.Invoke(std::nullopt); }; };
    // `states` names buttons as pointers to members of TW_Demo, to be applied to `demo` when the
    // row runs. A button that is not listed is neither prepared nor checked.
    struct Row {
        const char* event;
        std::function<void()> raise;
        std::vector<std::pair<B, bool>> states;
    };
    const B bShow = &TW_Demo::ShowBannerLevelPlayButton,
            bHide = &TW_Demo::HideBannerLevelPlayButton,
            bDestroy = &TW_Demo::DestroyBannerLevelPlayButton;
    const B lpShow = &TW_Demo::ShowMrecLevelPlayButton, lpHide = &TW_Demo::HideMrecLevelPlayButton,
            lpDestroy = &TW_Demo::DestroyMrecLevelPlayButton;
    const B amShow = &TW_Demo::ShowMrecAdMobButton, amHide = &TW_Demo::HideMrecAdMobButton,
            amDestroy = &TW_Demo::DestroyMrecAdMobButton;
    const B nShow = &TW_Demo::ShowNativeAdMobButton, nHide = &TW_Demo::HideNativeAdMobButton,
            nDestroy = &TW_Demo::DestroyNativeAdMobButton;
    const B sShow = &TW_Demo::ShowSpotlightButton, sHide = &TW_Demo::HideSpotlightButton;
    using E = TidewellEvents;
    // Some rows differ from what their names suggest. A loaded banner counts as being on screen,
    // so its row equals the shown one. A loaded MREC switches the two button sets differently: the
    // LevelPlay set offers Show, while the AdMob set already offers Hide and Destroy. A destroyed
    // native ad leaves Show on, just as a loaded one does.
    const std::vector<Row> rows = {
        {"BannerLoaded",
         placed(E::OnBannerAdLoadSuccess),
         {{bShow, false}, {bHide, true}, {bDestroy, true}}},
        {"BannerShown",
         placed(E::OnBannerAdShown),
         {{bShow, false}, {bHide, true}, {bDestroy, true}}},
        {"BannerHidden",
         placed(E::OnBannerAdHidden),
         {{bShow, true}, {bHide, false}, {bDestroy, true}}},
        {"BannerDestroyed",
         placed(E::OnBannerAdDestroyed),
         {{bShow, true}, {bHide, false}, {bDestroy, false}}},
        {"MrecLoaded",
         placed(E::OnMrecAdLoadSuccess),
         {{lpShow, true},
          {lpHide, false},
          {lpDestroy, false},
          {amShow, false},
          {amHide, true},
          {amDestroy, true}}},
        {"MrecShown",
         placed(E::OnMrecAdShownEvent),
         {{lpShow, false},
          {lpHide, true},
          {lpDestroy, true},
          {amShow, false},
          {amHide, true},
          {amDestroy, true}}},
        {"MrecHidden",
         placed(E::OnMrecAdHiddenEvent),
         {{lpShow, true},
          {lpHide, false},
          {lpDestroy, true},
          {amShow, true},
          {amHide, false},
          {amDestroy, true}}},
        {"MrecDestroyed",
         placed(E::OnMrecAdDestroyedEvent),
         {{lpShow, true},
          {lpHide, false},
          {lpDestroy, false},
          {amShow, true},
          {amHide, false},
          {amDestroy, false}}},
        {"NativeLoaded",
         placed(E::OnNativeOverlayAdLoadSuccess),
         {{nShow, true}, {nHide, false}, {nDestroy, false}}},
        {"NativeShown",
         placed(E::OnNativeOverlayAdShown),
         {{nShow, false}, {nHide, true}, {nDestroy, true}}},
        {"NativeHidden",
         placed(E::OnNativeOverlayAdHidden),
         {{nShow, true}, {nHide, false}, {nDestroy, true}}},
        {"NativeDestroyed",
         placed(E::OnNativeOverlayAdDestroyed),
         {{nShow, true}, {nHide, false}, {nDestroy, false}}},
        {"InterstitialLoaded",
         placed(E::OnInterstitialAdLoadSuccess),
         {{&TW_Demo::RequestInterstitialLevelPlayButton, false},
          {&TW_Demo::ShowInterstitialLevelPlayButton, true},
          {&TW_Demo::ShowInterstitialAdMobButton, true}}},
        {"InterstitialShown",
         placed(E::OnInterstitialAdShownEvent),
         {{&TW_Demo::ShowInterstitialAdMobButton, false}}},
        {"RewardedLoaded",
         placed(E::OnRewardedVideoAdLoadSuccess),
         {{&TW_Demo::ShowRewardedLevelPlayButton, true}}},
        {"RewardedShown",
         placed(E::OnRewardedVideoAdShownEvent),
         {{&TW_Demo::ShowRewardedLevelPlayButton, false}}},
        {"SpotlightLoaded", msg(E::OnSpotlightLoadSuccess), {{sShow, true}, {sHide, false}}},
        {"SpotlightShown", msg(E::OnSpotlightShown), {{sShow, false}, {sHide, true}}},
        {"SpotlightHidden", msg(E::OnSpotlightHidden), {{sShow, true}, {sHide, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // For "BannerHidden", which expects Show on, Hide off and Destroy on, the buttons are
        // first set to off, on and off. A handler that left Destroy alone would then fail on that
        // button, even if an earlier row had already switched it on.
        for (const auto& [button, on] : row.states) (demo->*button)->interactable = !on;
        row.raise();
        for (const auto& [button, on] : row.states) EXPECT_EQ((demo->*button)->interactable, on);
    }
    // Buttons the demo never binds stay inert.
    for (B b : {&TW_Demo::ResetConsent, &TW_Demo::ShowRewardedAdMobButton,
                &TW_Demo::ShowRewardedInterstitialAdMobButton})
        EXPECT_EQ((demo->*b)->onClick.Count(), 0);
    // The toggle has no listener either, so changing it has no effect in the demo.
    EXPECT_EQ(demo->FailMediationToggle->onValueChanged.Count(), 0);
}

TEST_F(TidewellDemoTest, MrecButtonsAreBoundOnlyAfterASuccessfulStart) {
    const std::vector<Handle<Button>> mrec = {
        demo->ShowMrecLevelPlayButton,    demo->HideMrecLevelPlayButton,
        demo->DestroyMrecLevelPlayButton, demo->ShowMrecAdMobButton,
        demo->HideMrecAdMobButton,        demo->DestroyMrecAdMobButton};
    for (const auto& b : mrec) EXPECT_EQ(b->onClick.Count(), 0);
    // The banner button already has its listener before the start, which shows that the late
    // binding concerns the MREC buttons and not the buttons in general.
    EXPECT_EQ(demo->ShowBannerLevelPlayButton->onClick.Count(), 1);
    // The sample record enables the MediumRectangle placement.
    answer.body = *engine::Resources::LoadText("dev-backend/SampleProject");
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    // Exactly one listener each: a second one would make a single press act twice.
    for (const auto& b : mrec) EXPECT_EQ(b->onClick.Count(), 1);

    // The MREC shows through the pointer path once loaded, and hides again.
    ASSERT_TRUE(RunUntilTrue([&] { return On(demo->ShowMrecLevelPlayButton); }));
    int shown = 0;
    // The event outlives this test while the callback writes to a local variable, so the
    // subscription is removed again at the end. The explicit std::function type tells Add which
    // kind of handler it gets.
    auto sub = TidewellEvents::OnMrecAdShownEvent.Add(
        std::function<void(PlacementNames, ZelvikGames::Tidewell::AdMessage)>(
            [&](PlacementNames, ZelvikGames::Tidewell::AdMessage) { ++shown; }));
    Press(demo->ShowMrecLevelPlayButton);
    ASSERT_TRUE(RunUntilTrue([&] { return shown == 1; }, 10));
    // The ad was shown with the LevelPlay button but is hidden with the AdMob one: the shown event
    // switches both sets, so either of them can take it from there.
    EXPECT_TRUE(On(demo->HideMrecAdMobButton));
    Press(demo->HideMrecAdMobButton);
    ASSERT_TRUE(RunUntilTrue([&] { return On(demo->ShowMrecAdMobButton); }, 10));
    TidewellEvents::OnMrecAdShownEvent.Remove(sub);
}

// A rewarded video watched to the end shows the reward once per video, however often the
// button was pressed.
TEST_F(TidewellDemoTest, EachCompletedRewardedVideoShowsTheRewardOnce) {
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    // Counted after the start and before the first press, so it holds the listeners that exist
    // without the demo's reward handler.
    const int before = TidewellEvents::OnRewardedVideoAdCompleted.Count();
    const std::regex reward("You got ([0-9]+) coins for watching the ad of MainMenu placement!");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(RunUntilTrue([&] { return On(demo->ShowRewardedLevelPlayButton); }));
        // Panel and text are cleared in each round; otherwise the reward of the previous video
        // would satisfy the checks at once.
        demo->RewardPanel->SetActive(false);
        demo->RewardAmount->text.clear();
        Press(demo->ShowRewardedLevelPlayButton);
        ASSERT_TRUE(RunUntilTrue([&] { return demo->RewardPanel->activeSelf(); }));
        EXPECT_TRUE(std::regex_match(demo->RewardAmount->text, reward)) << demo->RewardAmount->text;
        // Stays at one more than before in all three rounds. If each press added a handler without
        // replacing the last, the third round would find three more and one video would pay out
        // three times.
        EXPECT_EQ(TidewellEvents::OnRewardedVideoAdCompleted.Count(), before + 1);
    }
}

TEST_F(TidewellDemoTest, TheRewardIsAWholeNumberFromFiveToFortyNine) {
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    ASSERT_TRUE(RunUntilTrue([&] { return On(demo->ShowRewardedLevelPlayButton); }));
    // Shows one rewarded video; the handler is in from the press on.
    Press(demo->ShowRewardedLevelPlayButton);
    // A fixed seed gives the same series of rewards in each run, so the checks on both ends cannot
    // pass one time and fail the next.
    engine::Random::InitState(7);
    const std::regex reward(
        "You got ([0-9]+) coins for watching the ad of LevelComplete placement!");
    // Indexed directly by the number of coins. The range assertions come before the increment, so
    // an index stays within 5 to 49 and inside the 60 slots.
    std::vector<int> seen(60, 0);
    for (int i = 0; i < 600; ++i) {
        // Raising the event directly draws a new reward without playing a video. 600 draws over 45
        // possible values give about 13 for each, enough for both ends to turn up.
        TidewellEvents::OnRewardedVideoAdCompleted.Invoke(PlacementNames::LevelComplete,
                                                          std::nullopt);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(demo->RewardAmount->text, m, reward))
            << demo->RewardAmount->text;
        const int coins = std::stoi(m[1]);
        ASSERT_GE(coins, 5);
        ASSERT_LE(coins, 49);
        ++seen[coins];
    }
    EXPECT_GT(seen[5], 0) << "the lower end is reached";
    EXPECT_GT(seen[49], 0) << "the upper end is reached";
}

// Initialize is never pressed here, so the handler must have been subscribed when the scene was
// created.
TEST_F(TidewellDemoTest, AClosedAdBreakShowsItsTextBeforeAnyStart) {
    EXPECT_FALSE(demo->RewardPanel->activeSelf());
    TidewellEvents::RaiseOnAdBreakClosed(PlacementNames::GameplayInterval, std::nullopt);
    EXPECT_TRUE(demo->RewardPanel->activeSelf());
    EXPECT_EQ(demo->RewardAmount->text, "AD BREAK");
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[TIDEWELL] AD BREAK CLOSED. ADD YOUR LOGIC HERE !!!"));
}

// The whole road: the Start button counts an ad break down to its interstitial, and its close
// shows the panel.
TEST_F(TidewellDemoTest, TheStartButtonRunsAnAdBreakToItsClose) {
    // The default answer "{}" carries no placements; the sample record supplies the ones the ad
    // break works with. It is set before the press because the backend reads it when the request
    // arrives.
    answer.body = *engine::Resources::LoadText("dev-backend/SampleProject");
    Press(demo->InitializeButton);
    ASSERT_TRUE(Started());
    Press(demo->StartAdBreak);
    // The break first counts down and then plays its interstitial, all in game time, so the wait
    // gets 300 seconds instead of the usual 60.
    ASSERT_TRUE(RunUntilTrue([&] { return demo->RewardPanel->activeSelf(); }, 300));
    EXPECT_EQ(demo->RewardAmount->text, "AD BREAK");
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[TIDEWELL] AD BREAK CLOSED. ADD YOUR LOGIC HERE !!!"));
}

// With the banner on top or at the bottom, no button or text of the demo meets the banner.
TEST_F(TidewellDemoTest, TheDemoStaysClearOfTheBanner) {
    for (bool top : {true, false}) {
        SCOPED_TRACE(top ? "banner on top" : "banner at the bottom");
        TWSettings::SetBannerPosition(top ? TWSettings::BannerPositions::TOP
                                          : TWSettings::BannerPositions::BOTTOM);
        // The demo needs frames to move its layout after the position changes; measuring at once
        // would see the old places.
        RunFrames(2);
        // Without any button in the scene the overlap check below would pass with nothing to
        // compare.
        EXPECT_FALSE(engine::FindObjectsOfType<Button>().empty());
        EXPECT_THAT(test_support::OverTheBanner(top), testing::IsEmpty());
    }
}

}  // namespace
