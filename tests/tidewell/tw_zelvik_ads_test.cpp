#include "tidewell/modules/zelvik_ads/tw_zelvik_ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <thread>

#include "../engine/video/ffmpeg_tool.h"
#include "engine/io/files.h"
#include "engine/ui/ui.h"
#include "loopback_server.h"
#include "manager_fixture.h"
#include "shared/shared_utils.h"
#include "tidewell/modules/zelvik_ads/tw_spotlight_ad.h"

using namespace manager_test;
using ZelvikGames::Shared::CampaignData;

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using test_support::LoopbackServer;
using test_support::Request;
using test_support::Response;

constexpr std::string_view kMedia = "/media/";

// Campaign media: clips by name under /media, plus the ways a video address goes wrong.
LoopbackServer::Routes MediaRoutes(std::map<std::string, std::string> clips) {
    return [clips = std::move(clips)](const Request& req) {
        Response r{.contentType = "video/mp4"};
        if (req.path.starts_with(kMedia)) {
            auto it = clips.find(req.path.substr(kMedia.size()));
            if (it == clips.end()) return Response{.status = 404, .body = "no such clip"};
            r.body = it->second;
        } else if (req.path == "/html/page.mp4") {  // a proxy's error page with a success status
            r.body = "<html><body>Sign in to continue</body></html>";
            r.contentType = "text/html";
        } else if (req.path == "/to-file/clip.mp4") {
            return Response::Redirect("file:///etc/hostname");
        } else if (req.path == "/stall/clip.mp4") {  // one byte, then silence until the test ends
            r.body = "x";
            r.chunkSize = 1;
            r.cutAfter = 1;
            r.hang = 3600;
        } else if (req.path == "/big/clip.mp4") {
            r.body = std::string(64 * 1024, 'b');
        } else {
            return Response{.status = 404};
        }
        return r;
    };
}

// Requests for the clip `name`, and for any clip or the redirect to a file.
int Hits(const LoopbackServer& server, const std::string& name) {
    return static_cast<int>(
        server.Count([&](const Request& r) { return r.path == std::string(kMedia) + name; }));
}
int TotalHits(const LoopbackServer& server) {
    return static_cast<int>(server.Count([](const Request& r) {
        return r.path.starts_with(kMedia) || r.path == "/to-file/clip.mp4";
    }));
}

// The kit started on the stand-ins with a campaign list, as the game's start-up hands it over;
// the cross-promotion component appears on the manager's object when the start-up adds it.
class ZelvikAdsTest : public ManagerTest {
  protected:
    static void SetUpTestSuite() {
        const fs::path dir =
            fs::temp_directory_path() / ("zelvik-clips-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (const char* name : {"a", "b"}) {
            const std::string path = (dir / (std::string(name) + ".mp4")).string();
            // Half a second: a show ends by itself within a test.
            ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i",
                                   std::string("testsrc=size=32x24:rate=10:duration=0.5"), "-c:v",
                                   "mpeg4", "-pix_fmt", "yuv420p", path}))
                << "the ffmpeg tool (package ffmpeg, see scripts/setup) makes the test clips";
            clips[std::string(name) + ".mp4"] = ReadAll(path);
        }
        clips["a2.mp4"] = clips["b.mp4"];
        clips["n.mp4"] = clips["a.mp4"];
        fs::remove_all(dir);
    }

    ZelvikAdsTest() : server(MediaRoutes(clips)) {}

    static CampaignData Campaign(int id, std::optional<std::string> name,
                                 std::optional<std::string> video,
                                 std::optional<std::string> download = std::nullopt) {
        CampaignData c;
        c.ProjectId = id;
        c.ProjectName = std::move(name);
        c.VideoURL = std::move(video);
        c.DownloadURL = std::move(download);
        return c;
    }
    std::string Media(const std::string& name) const { return server.Url("/media/" + name); }
    std::string Local(int id, const std::string& name) const {
        return (dataDir / "zelvikads" / std::to_string(id) / name).string();
    }
    fs::path StorePath() const { return dataDir / "CampaignsData.json"; }
    nlohmann::json Store() const { return nlohmann::json::parse(ReadAll(StorePath())); }
    void WriteStore(const std::string& text) { std::ofstream(StorePath()) << text; }
    void PlaceVideo(int id, const std::string& name) {
        fs::create_directories(dataDir / "zelvikads" / std::to_string(id));
        std::ofstream(Local(id, name), std::ios::binary) << clips.at(name);
    }
    // Files in a campaign's folder.
    std::vector<std::string> Folder(int id) const {
        std::vector<std::string> names;
        const fs::path dir = dataDir / "zelvikads" / std::to_string(id);
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TW_ZelvikAds* Start(std::optional<std::vector<CampaignData>> campaigns) {
        manager->Initialize(std::nullopt, std::nullopt, std::move(campaigns));
        RunUntil([&] { return manager->GetComponent<TW_ZelvikAds>() != nullptr; }, 20000);
        zelvik = manager->GetComponent<TW_ZelvikAds>();
        appeared_ = clock().Seconds();
        return zelvik;
    }
    // Downloads run on real time while the frames run on the virtual clock: frames with a short
    // sleep between them until `pred` holds, at most `seconds` of real time.
    bool Await(const std::function<bool()>& pred, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool AwaitCall(const std::string& prefix, double seconds = 10) {
        return Await([&] { return IndexOf(prefix) >= 0; }, seconds);
    }
    // Runs until the first request is settled: a video ready, or the queue free again.
    void Settle() {
        Await([&] { return clock().Seconds() > appeared_ + 1.2 && !zelvik->RequestInQueue(); });
    }
    TW_ZelvikAds* StartAndSettle(std::optional<std::vector<CampaignData>> campaigns) {
        Start(std::move(campaigns));
        if (zelvik) Settle();
        return zelvik;
    }

    engine::GameObject* View() { return zelvik->SpotlightView(); }
    TW_SpotlightAd* Spotlight() {
        return View() ? View()->GetComponent<TW_SpotlightAd>() : nullptr;
    }

    static inline std::map<std::string, std::string> clips;
    LoopbackServer server;
    TW_ZelvikAds* zelvik = nullptr;

  private:
    double appeared_ = 0;
};

// The store file as the format fixes it: two spaces a level, one key a line, the keys in their
// order, absent texts as null.
TEST_F(ZelvikAdsTest, FirstRunWritesTheStoreAndDownloadsOnlyTheFirstVideo) {
    ASSERT_TRUE(StartAndSettle(std::vector<CampaignData>{
        Campaign(1, "Alpha", Media("a.mp4"), "https://store.example/alpha"),
        Campaign(2, std::nullopt, Media("b.mp4"))}));
    EXPECT_TRUE(zelvik->IsSpotlightReady());
    EXPECT_EQ(Hits(server, "a.mp4"), 1);
    EXPECT_EQ(Hits(server, "b.mp4"), 0);
    EXPECT_TRUE(ReadAll(Local(1, "a.mp4")) == clips["a.mp4"]);
    EXPECT_EQ(Count("OnSpotlightLoadSuccess('Spotlight ad ready for project Id (1) project name "
                    "(Alpha)')"),
              1);
    const std::string expected =
        "{\n"
        "  \"CampaignData\": [\n"
        "    {\n"
        "      \"ProjectId\": 1,\n"
        "      \"ProjectName\": \"Alpha\",\n"
        "      \"DownloadURL\": \"https://store.example/alpha\",\n"
        "      \"VideoURL\": \"" +
        Local(1, "a.mp4") +
        "\"\n"
        "    },\n"
        "    {\n"
        "      \"ProjectId\": 2,\n"
        "      \"ProjectName\": null,\n"
        "      \"DownloadURL\": null,\n"
        "      \"VideoURL\": \"" +
        Media("b.mp4") +
        "\"\n"
        "    }\n"
        "  ]\n"
        "}";
    EXPECT_EQ(ReadAll(StorePath()), expected);
}

// A show plays the ready clip in the view; the next campaign is prepared 5 s of game time later;
// a clip that ends before then stays on screen, and the next one waits for a show call.
TEST_F(ZelvikAdsTest, ShowsInTurnAndKeepsAFinishedClipUntilTheNextShow) {
    ASSERT_TRUE(StartAndSettle(std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4")),
                                                         Campaign(2, "Beta", Media("b.mp4"))}));
    ASSERT_TRUE(zelvik->IsSpotlightReady());
    hub.calls.clear();

    manager->ShowSpotlightAd();
    manager->ShowSpotlightAd();  // nothing ready any more: starts a request, which waits its turn
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->activeInHierarchy());
    EXPECT_EQ(
        Count("OnSpotlightShown('Spotlight ad shown for project Id (1) project name (Alpha)')"), 1);
    EXPECT_EQ(Spotlight()->gameTitleText->text, "Alpha");
    EXPECT_TRUE(Spotlight()->videoPlayer->isPlaying());
    auto* canvas = View()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, engine::canvas_layer::FullScreenAds);

    // The clip ends (0.5 s): closed is raised, the view stays with nothing new to bind.
    ASSERT_TRUE(RunUntilCall("OnSpotlightClosed", 2));
    EXPECT_TRUE(View()->activeInHierarchy());
    EXPECT_EQ(Count("OnSpotlightShown"), 1);
    EXPECT_EQ(Hits(server, "b.mp4"), 0);

    ASSERT_TRUE(AwaitCall("OnSpotlightLoadSuccess"));
    EXPECT_EQ(Hits(server, "b.mp4"), 1);
    EXPECT_EQ(Count("OnSpotlightShown"), 1);
    EXPECT_EQ(Spotlight()->gameTitleText->text, "Alpha");

    manager->ShowSpotlightAd();
    EXPECT_EQ(Spotlight()->gameTitleText->text, "Beta");
    EXPECT_EQ(Spotlight()->videoPlayer->url, Local(2, "b.mp4"));

    manager->HideSpotlightAd();
    EXPECT_FALSE(View()->activeSelf());
    EXPECT_FALSE(Spotlight()->videoPlayer->isPlaying());
    EXPECT_EQ(Spotlight()->videoPlayer->texture(), nullptr);
    EXPECT_EQ(Count("OnSpotlightHidden(absent)"), 1);
    manager->HideSpotlightAd();  // already hidden: no second event
    EXPECT_EQ(Count("OnSpotlightHidden"), 1);
}

// A ready video hidden before it was shown is given up; the scene "MainMenu" hides the view.
TEST_F(ZelvikAdsTest, HidingGivesUpTheReadyVideoAndTheMainMenuHidesTheView) {
    ASSERT_TRUE(StartAndSettle(std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4")),
                                                         Campaign(2, "Beta", Media("b.mp4"))}));
    manager->ShowSpotlightAd();
    ASSERT_NE(View(), nullptr);
    engine::SceneManager::Register("MainMenu", [] {});
    engine::SceneManager::LoadScene("MainMenu");
    RunFrames(2);
    EXPECT_FALSE(View()->activeSelf());
    EXPECT_EQ(Count("OnSpotlightHidden"), 1);

    ASSERT_TRUE(AwaitCall("OnSpotlightLoadSuccess('Spotlight ad ready for project Id (2)"));
    manager->HideSpotlightAd();
    EXPECT_FALSE(zelvik->IsSpotlightReady());
    hub.calls.clear();
    manager->ShowSpotlightAd();  // requests the campaign after Beta: Alpha, found on disk
    EXPECT_EQ(Count("OnSpotlightShown"), 0);
    RunSeconds(0.9);
    EXPECT_EQ(Count("OnSpotlightLoadSuccess"), 0);
    ASSERT_TRUE(RunUntilCall("OnSpotlightLoadSuccess('Spotlight ad ready for project Id (1)", 1));
    EXPECT_EQ(Hits(server, "a.mp4"), 1);
}

// A later run: the stored local path is kept while the backend's file name is the same, and the
// file on disk is taken without a request.
TEST_F(ZelvikAdsTest, NextRunFindsTheStoredVideoWithoutARequest) {
    PlaceVideo(1, "a.mp4");
    WriteStore(R"({"campaigndata": [{"projectid": 1, "PROJECTNAME": "Alpha", "VideoUrl": ")" +
               Local(1, "a.mp4") + R"(", "Extra": 5}]})");
    ASSERT_TRUE(StartAndSettle(std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4"))}));
    EXPECT_TRUE(zelvik->IsSpotlightReady());
    EXPECT_EQ(TotalHits(server), 0);
    EXPECT_EQ(Store()["CampaignData"][0]["VideoURL"], Local(1, "a.mp4"));
}

// The backend renames A's video, changes its store link and title, drops B and adds N: A takes
// the new address and link but keeps its title, B leaves the store but not the disk, N follows.
TEST_F(ZelvikAdsTest, TheMergeFollowsRenamedDroppedAndNewCampaigns) {
    PlaceVideo(1, "a.mp4");
    PlaceVideo(2, "b.mp4");
    WriteStore(R"({"CampaignData": [
        {"ProjectId": 1, "ProjectName": "Alpha", "DownloadURL": "https://old", "VideoURL": ")" +
               Local(1, "a.mp4") + R"("},
        {"ProjectId": 2, "ProjectName": "Beta", "DownloadURL": null, "VideoURL": ")" +
               Local(2, "b.mp4") + R"("}]})");
    ASSERT_TRUE(StartAndSettle(
        std::vector<CampaignData>{Campaign(3, "New", Media("n.mp4")),
                                  Campaign(1, "Renamed", Media("a2.mp4"), "https://new")}));

    const nlohmann::json store = Store()["CampaignData"];
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store[0]["ProjectId"], 1);
    EXPECT_EQ(store[0]["ProjectName"], "Alpha");
    EXPECT_EQ(store[0]["DownloadURL"], "https://new");
    EXPECT_EQ(store[0]["VideoURL"], Local(1, "a2.mp4"));  // downloaded by the first request
    EXPECT_EQ(store[1]["ProjectId"], 3);
    EXPECT_EQ(store[1]["VideoURL"], Media("n.mp4"));
    EXPECT_EQ(Hits(server, "a2.mp4"), 1);
    EXPECT_EQ(Folder(1), (std::vector<std::string>{"a.mp4", "a2.mp4"}));
    EXPECT_EQ(Folder(2), (std::vector<std::string>{"b.mp4"}));
}

// A stored path whose file is not where this run keeps it (deleted, or another data folder): the
// merge takes the backend's address and the video is fetched again.
TEST_F(ZelvikAdsTest, AStaleLocalPathIsFetchedAgain) {
    WriteStore(R"({"CampaignData": [{"ProjectId": 1, "ProjectName": "Alpha",
        "DownloadURL": null, "VideoURL": "/elsewhere/skyrunner/zelvikads/1/a.mp4"}]})");
    ASSERT_TRUE(Start(std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4"))}));
    EXPECT_EQ(Store()["CampaignData"][0]["VideoURL"], Media("a.mp4"));
    Settle();
    EXPECT_EQ(Hits(server, "a.mp4"), 1);
    EXPECT_TRUE(zelvik->IsSpotlightReady());
    EXPECT_EQ(Store()["CampaignData"][0]["VideoURL"], Local(1, "a.mp4"));
}

// Stores that cannot be used whole, and backend lists that are empty or repeat an id.
TEST_F(ZelvikAdsTest, DamagedStoresAndOddBackendListsEndInAUsableStore) {
    struct Case {
        const char* what;
        std::optional<std::string> store;
        std::vector<CampaignData> backend;
        std::vector<int> ids;  // the store's campaigns afterwards
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"damaged store",
         "{\"CampaignData\": [",
         {Campaign(1, "A", Media("a.mp4"))},
         {1},
         "Cannot read"},
        {"null list",
         R"({"CampaignData": null})",
         {Campaign(1, "A", Media("a.mp4"))},
         {1},
         nullptr},
        {"empty backend list", R"({"CampaignData": [{"ProjectId": 1}]})", {}, {}, nullptr},
        {"repeated backend id",
         std::nullopt,
         {Campaign(1, "First", Media("a.mp4")), Campaign(1, "Second", Media("b.mp4")),
          Campaign(2, "B", Media("b.mp4"))},
         {1, 2},
         "Duplicate campaign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(StorePath());
        if (c.store) WriteStore(*c.store);
        engine::GameObject* go = world().CreateObject(std::string("Zelvik ") + c.what);
        auto* z = go->AddComponent<TW_ZelvikAds>();
        TWSettingsHelper::_campaigns = c.backend;
        log.Clear();
        z->Initialize();
        std::vector<int> ids;
        const nlohmann::json store = Store();
        for (const auto& e : store["CampaignData"]) ids.push_back(e["ProjectId"]);
        EXPECT_EQ(ids, c.ids);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
        }
        if (c.what == std::string("repeated backend id")) {
            EXPECT_EQ(store["CampaignData"][0]["ProjectName"], "First");
        }
        if (c.backend.empty()) {
            EXPECT_EQ(ReadAll(StorePath()), "{\n  \"CampaignData\": []\n}");
            RunSeconds(2);  // an empty store asks for nothing
            EXPECT_EQ(TotalHits(server), 0);
        }
        engine::Destroy(go);
        RunFrames(1);
    }
}

TEST_F(ZelvikAdsTest, NoCampaignListLeavesTheComponentInert) {
    ASSERT_TRUE(StartAndSettle(std::nullopt));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Campaign data is null. Cannot initialize."));
    EXPECT_FALSE(fs::exists(StorePath()));
    manager->ShowSpotlightAd();
    RunSeconds(2);
    EXPECT_EQ(Count("OnSpotlightLoadSuccess"), 0);
    EXPECT_EQ(TotalHits(server), 0);
}

// Every way a video address fails: one warning, nothing in the campaign's folder, nothing ready,
// the queue free. Names that would leave the folder and schemes other than http(s) are refused
// before any request.
TEST_F(ZelvikAdsTest, FailedAndRefusedDownloadsLeaveNothingBehind) {
    struct Case {
        std::string url;
        const char* warning;
        bool requested;
    };
    const std::vector<Case> cases = {
        {Media("missing.mp4"), "Download error: HTTP 404", true},
        {Media("%2E%2E"), "Refused the video file name", false},
        {Media("..%2Fescape.mp4"), "Refused the video file name", false},
        {Media("sub%5Cescape.mp4"), "Refused the video file name", false},
        {Media("clip%00.mp4"), "Refused the video file name", false},
        {Media(""), "Refused the video file name", false},
        {"clip.mp4", "Refused the video file name", false},
        {"file:///etc/hostname", "only http and https", false},
        {"ftp://127.0.0.1/clip.mp4", "only http and https", false},
        {server.Url("/to-file/clip.mp4"), "Download error: ", true},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const int before = TotalHits(server);
        log.Clear();
        hub.calls.clear();
        engine::GameObject* go = world().CreateObject("Zelvik " + std::to_string(id));
        auto* z = go->AddComponent<TW_ZelvikAds>();
        TWSettingsHelper::_campaigns = std::vector<CampaignData>{Campaign(id, "X", c.url)};
        fs::remove(StorePath());
        z->Initialize();
        Await([&] { return log.Contains(engine::LogLevel::Warning, c.warning); });
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
        RunFrames(2);
        EXPECT_EQ(TotalHits(server) > before, c.requested);
        EXPECT_FALSE(z->RequestInQueue());
        EXPECT_FALSE(z->IsSpotlightReady());
        EXPECT_EQ(Count("OnSpotlightLoadSuccess"), 0);
        EXPECT_THAT(Folder(id), ::testing::IsEmpty());
        engine::Destroy(go);
        RunFrames(1);
        ++id;
    }
    // Nothing was written beside the campaign folders either.
    for (const auto& e : fs::directory_iterator(dataDir / "zelvikads"))
        EXPECT_TRUE(e.is_directory()) << e.path();
    EXPECT_FALSE(fs::exists(dataDir / "escape.mp4"));
}

// A stalled or oversized download fails on its own; the next campaign's turn is not held.
TEST_F(ZelvikAdsTest, AStalledOrOversizedDownloadFreesTheQueue) {
    TW_ZelvikAds::downloadLimits.lowSpeedSeconds = 1;
    TW_ZelvikAds::downloadLimits.maxBodyBytes = 32 * 1024;
    ASSERT_TRUE(Start(std::vector<CampaignData>{Campaign(1, "Stall", server.Url("/stall/clip.mp4")),
                                                Campaign(2, "Big", server.Url("/big/clip.mp4")),
                                                Campaign(3, "Good", Media("a.mp4"))}));
    ASSERT_TRUE(Await([&] { return log.Contains(engine::LogLevel::Warning, "Download error"); }));
    EXPECT_FALSE(zelvik->RequestInQueue());
    EXPECT_THAT(Folder(1), ::testing::IsEmpty());

    log.Clear();
    manager->ShowSpotlightAd();
    ASSERT_TRUE(Await([&] { return log.Contains("Download error"); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "larger than 32768 bytes"));
    EXPECT_THAT(Folder(2), ::testing::IsEmpty());

    manager->ShowSpotlightAd();
    ASSERT_TRUE(AwaitCall("OnSpotlightLoadSuccess('Spotlight ad ready for project Id (3)"));
}

// A clip that downloads whole but cannot be played: a warning, its file gone, closed raised.
TEST_F(ZelvikAdsTest, AnUnplayableClipIsDeletedAndClosed) {
    ASSERT_TRUE(StartAndSettle(
        std::vector<CampaignData>{Campaign(1, "Page", server.Url("/html/page.mp4"))}));
    ASSERT_TRUE(zelvik->IsSpotlightReady());
    ASSERT_TRUE(fs::exists(Local(1, "page.mp4")));
    manager->ShowSpotlightAd();
    ASSERT_TRUE(RunUntilCall("OnSpotlightClosed", 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Cannot play the spotlight video"));
    EXPECT_FALSE(fs::exists(Local(1, "page.mp4")));
}

// The play button opens the store link only through the engine's URL filter; the click is
// reported either way.
TEST_F(ZelvikAdsTest, ThePlayButtonOpensOnlyFilteredLinks) {
    struct Case {
        std::string link;
        bool opened;
    };
    const std::vector<Case> cases = {{"https://store.example/app?id=7", true},
                                     {"market://details?id=com.example", true},
                                     {"file:///etc/passwd", false},
                                     {"javascript:alert(1)", false}};
    std::vector<CampaignData> list;
    for (size_t i = 0; i < cases.size(); ++i)
        list.push_back(Campaign(static_cast<int>(i) + 1, "Game", Media("a.mp4"), cases[i].link));
    ASSERT_TRUE(StartAndSettle(list));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(Await([&] { return zelvik->IsSpotlightReady(); }));
        manager->ShowSpotlightAd();
        ASSERT_EQ(Spotlight()->campaignData->DownloadURL, c.link);
        world().app().openedUrls.clear();
        hub.calls.clear();
        log.Clear();
        const engine::Rect r =
            engine::RectTransform::Of(Spotlight()->playButton->gameObject())->worldRect();
        engine::EventSystem::current().Click({r.x + r.width / 2, r.y + r.height / 2});
        RunFrames(1);
        EXPECT_EQ(Count("OnSpotlightClicked"), 1);
        EXPECT_EQ(world().app().openedUrls.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Refused to open"), !c.opened);
        EXPECT_TRUE(View()->activeSelf());
        RunSeconds(5.5);  // the next campaign's request
    }
}

// A build without the view template: one error naming it, nothing shown, the video still ready.
TEST_F(ZelvikAdsTest, AMissingViewTemplateShowsNothingAndKeepsTheVideoReady) {
    engine::World bare(std::make_unique<engine::VirtualClock>());
    bare.app().persistentDataPath = dataDir.string();
    Tidewell::ResetAccessPoint();
    TWSettingsHelper::_campaigns = std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4"))};
    auto* z = engine::GameObject::Create("Tidewell")->AddComponent<TW_ZelvikAds>();
    z->Initialize();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!z->IsSpotlightReady() && std::chrono::steady_clock::now() < end) {
        bare.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(z->IsSpotlightReady());
    hub.calls.clear();
    z->ShowAd();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "ZelvikGames/Tidewell/ZelvikAds/Prefabs/SpotlightAd (Landscape)"));
    EXPECT_TRUE(z->IsSpotlightReady());
    EXPECT_EQ(z->SpotlightView(), nullptr);
    EXPECT_EQ(Count("OnSpotlightShown"), 0);
}

TEST(SpotlightAppId, TakesTheIntegerAfterTheLastSlash) {
    struct Case {
        const char* url;
        bool ok;
        int id;
    };
    for (const Case& c : std::vector<Case>{{"https://apps.example/app/id123", false, 0},
                                           {"https://apps.example/app/123", true, 123},
                                           {"https://apps.example/app/", false, 0},
                                           {"no-slash", false, 0}}) {
        int id = -1;
        EXPECT_EQ(TW_SpotlightAd::TryGetAppId(c.url, id), c.ok) << c.url;
        EXPECT_EQ(id, c.id) << c.url;
    }
}

}  // namespace

namespace {

// The view's own close button, pressed as a finger presses it, hides the spotlight through the
// manager: hidden once, the clip stopped, nothing cycles on.
TEST_F(ZelvikAdsTest, TheCloseButtonHidesTheSpotlightOnce) {
    engine::Screen::SetResolution(1920, 1080);
    ASSERT_TRUE(StartAndSettle(std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4")),
                                                         Campaign(2, "Beta", Media("b.mp4"))}));
    manager->ShowSpotlightAd();
    ASSERT_NE(Spotlight(), nullptr);
    ASSERT_TRUE(Spotlight()->closeButton);
    RunFrames(1);
    hub.calls.clear();
    const engine::Rect r =
        engine::RectTransform::Of(Spotlight()->closeButton->gameObject())->worldRect();
    const glm::vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    EXPECT_EQ(engine::EventSystem::current().RaycastTop(at),
              &Spotlight()->closeButton->gameObject());
    engine::EventSystem::current().Click(at);
    RunFrames(1);
    engine::EventSystem::current().Click(at);
    RunFrames(1);
    EXPECT_FALSE(View()->activeSelf());
    EXPECT_FALSE(Spotlight()->videoPlayer->isPlaying());
    EXPECT_EQ(Count("OnSpotlightHidden"), 1);
    RunSeconds(8);
    EXPECT_EQ(Count("OnSpotlightShown"), 0);
    EXPECT_EQ(Count("OnSpotlightClicked"), 0);
}

// A campaign stored with a web address (not downloaded in an earlier run) takes this run's
// backend address: the old host is gone.
TEST_F(ZelvikAdsTest, AStoredWebAddressTakesTheBackendsNewOne) {
    WriteStore(R"({"CampaignData": [{"ProjectId": 1, "ProjectName": "Alpha",
        "DownloadURL": null, "VideoURL": "http://127.0.0.1:9/media/a.mp4"}]})");
    ASSERT_TRUE(Start(std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4"))}));
    EXPECT_EQ(Store()["CampaignData"][0]["VideoURL"], Media("a.mp4"));
    Settle();
    EXPECT_EQ(Hits(server, "a.mp4"), 1);
    EXPECT_TRUE(zelvik->IsSpotlightReady());
}

// Partial files of killed runs go with the first download into their folder; those of a writer
// that still runs stay.
TEST_F(ZelvikAdsTest, TheFirstDownloadIntoAFolderRemovesPartialFilesOfGoneWriters) {
    fs::create_directories(dataDir / "zelvikads" / "1");
    const std::vector<std::string> stale = {"a.mp4.part-Ab12Cd", "a.mp4.part-999999999-Ab12Cd",
                                            "b.mp4.part-" + std::to_string(::getpid()) + "-x1y2z3"};
    const std::string live = "a.mp4.part-1-Zz9Yy8";  // init runs for as long as the machine does
    for (const std::string& name : stale) std::ofstream(Local(1, name)) << "partial";
    std::ofstream(Local(1, live)) << "partial";
    ASSERT_TRUE(StartAndSettle(std::vector<CampaignData>{Campaign(1, "Alpha", Media("a.mp4"))}));
    EXPECT_TRUE(zelvik->IsSpotlightReady());
    EXPECT_EQ(Folder(1), (std::vector<std::string>{"a.mp4", live}));
}

// A file name the system refuses (300 characters) is one warning, no error.
TEST_F(ZelvikAdsTest, AnOverlongFileNameIsOneWarning) {
    const std::string name(296, 'n');
    ASSERT_TRUE(Start(std::vector<CampaignData>{Campaign(1, "Long", Media(name + ".mp4"))}));
    Settle();
    std::string lines;
    int aboutIt = 0;
    for (const engine::LogLine& l : log.Lines()) {
        lines += l.message + "\n";
        if (l.message.find(name) != std::string::npos) {
            ++aboutIt;
            EXPECT_EQ(l.level, engine::LogLevel::Warning) << l.message;
        }
    }
    EXPECT_EQ(aboutIt, 1) << lines;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << lines;
    EXPECT_FALSE(zelvik->IsSpotlightReady());
}

}  // namespace
