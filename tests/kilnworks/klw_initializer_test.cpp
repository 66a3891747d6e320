/*
 * Runs the kit's start-up object against HTTP servers on the loopback address and checks what it
 * sends, how it takes each kind of answer, when it tries again and whether the ad manager starts.
 * A test chooses a server with StartBackend or Serve, which points SharedConstants::CORE_URL at
 * its port, then calls Launch and steps frames with UntilSent, UntilAnswered or UntilServed. The
 * outcome is read from the log, the kit and mediation settings, the handler counts of static
 * events and the requests the server recorded. The server and any changed settings must be in
 * place before Launch, because the request leaves on the second frame.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dev_backend.h"
#include "engine/net/http.h"
#include "kilnworks/klw_initializer.h"
#include "kilnworks/klw_settings.h"
#include "kit_fixture.h"
#include "loopback_server.h"
#include "shared/shared_base_classes.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell_events.h"

using namespace ZelvikGames::Kilnworks;
using engine::Http;
using engine::LogLevel;
using engine::Time;
using Settings::AdPlacements;
using Settings::KLWSettings;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::Platforms;
using ZelvikGames::Shared::SharedConstants;

namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = "InitializerScene";
// Part of the log line that marks a start of the ad manager. Tests count its occurrences, so 1
// means started once and 0 means not at all.
constexpr const char* kManagerStarted = "Initializing CMP";

fs::path Assets() {
    return fs::path(engine::Resources::Root());
}

using test_support::LoopbackServer;
using test_support::Request;
using test_support::Response;

constexpr const char* kProjectPath = "/klw/project";

// One route that answers as told (for a 3xx status, `body` is the redirect's target).
LoopbackServer::Routes ProjectRoute(int status, std::string body) {
    // The returned function owns its copy of the body, so it can go on answering after the
    // caller's string is gone. It gives the same answer to every project request, which lets one
    // server serve a first attempt and its retries alike.
    return [status, body = std::move(body)](const Request& req) {
        if (req.path != kProjectPath) return Response{.status = 404, .body = {}};
        if (status >= 300 && status < 400) return Response::Redirect(body, status);
        return Response{.status = status, .body = body, .contentType = "application/json"};
    };
}

// The targets and signatures of the project requests a server was sent, in order.
std::vector<std::string> Targets(const LoopbackServer& server) {
    // The filter looks at the path, which has no query, while the target that is kept includes it:
    // path /klw/project, target /klw/project?pid=7 and so on.
    std::vector<std::string> out;
    for (const Request& r : server.Seen())
        if (r.path == kProjectPath) out.push_back(r.target);
    return out;
}
// Uses the same filter and order as Targets, so index i in both lists refers to the same request.
std::vector<std::string> Signatures(const LoopbackServer& server) {
    std::vector<std::string> out;
    for (const Request& r : server.Seen())
        if (r.path == kProjectPath) out.push_back(r.Header("signature"));
    return out;
}

// Outlives the test's world, so the world's connections are closed before the backend stops and
// no server thread waits out a kept-alive connection.
struct BackendHolder {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::vector<std::unique_ptr<LoopbackServer>> servers;
    fs::path records;
    // The backend stops before its records are deleted, so it is not reading them at that moment.
    // The path is set only when a test supplied its own record, which keeps the packaged directory
    // from being removed. Deleting a path that has already gone is no error here.
    ~BackendHolder() {
        if (backend) backend->Stop();
        if (!records.empty()) fs::remove_all(records);
    }
};

// A run whose first scene holds the initializer, against a loopback backend of the test's
// choosing. The kit settings are the packaged ones, so the dev backend checks the real project id
// and signature.
class InitializerTest : public BackendHolder, public KitTest {
  protected:
    // The order of the base classes matters: C++ destroys them in reverse, so KitTest and its
    // world go first and BackendHolder last. The scene function reads limits when the scene is
    // built, so a test that changes them must do so before Launch.
    InitializerTest() {
        engine::SceneManager::Register(kScene, [this] {
            engine::GameObject::Create("KLW_Initializer")
                ->AddComponent<KLW_Initializer>(
                    [this](KLW_Initializer& i) { i.RequestLimits = limits; });
        });
    }

    // The dev backend on a free port, serving the packaged records or `body` as the record.
    void StartBackend(devbackend::Faults faults = {}, const std::string* body = nullptr) {
        devbackend::Options options;
        options.Records = Assets() / "dev-backend";
        if (body) {
            records = dataDir / "records";
            fs::create_directories(records);
            // The stream is a temporary, closed at the end of this statement, so the record is
            // complete on disk before the backend starts.
            std::ofstream(records / "SampleProject.json") << *body;
            options.Records = records;
        }
        options.Settings = Assets() / "ZelvikGames/Kilnworks/KLWSettings.json";
        options.Fault = faults;
        options.Log = [](const std::string&) {};  // the backend's own tests read its log
        backend = std::make_unique<devbackend::DevBackend>(options);
        UseBackend(backend->Start(0));
    }
    // A loopback server that answers every request with `status` and `body`, in use from now on.
    LoopbackServer& Serve(int status, std::string body) {
        // May be called several times in one test. Earlier servers stay alive in the vector, and
        // since it holds pointers, references returned before remain valid when it grows. Only
        // CORE_URL moves on to the newest server.
        servers.push_back(std::make_unique<LoopbackServer>(ProjectRoute(status, std::move(body))));
        UseBackend(servers.back()->port());
        return *servers.back();
    }
    static void UseBackend(int port) {
        SharedConstants::CORE_URL = "http://127.0.0.1:" + std::to_string(port);
    }

    void Launch() { EnterScene(kScene); }

    // Frames until a project request is in flight; the real time it went out.
    double UntilSent() {
        EXPECT_TRUE(RunUntil([] { return Http::InFlight() > 0; }, 200000));
        return Time::realtimeSinceStartupAsDouble();
    }
    // Frames until no request is in flight; the real time the answer was taken.
    double UntilAnswered() {
        // Call UntilSent or an equivalent wait first. Before the request goes out nothing is in
        // flight either, so this would return at once without any answer having been taken.
        EXPECT_TRUE(RunUntil([] { return Http::InFlight() == 0; }, 2000000));
        return Time::realtimeSinceStartupAsDouble();
    }
    // Frames until `server` has had `n` requests and the last answer was taken.
    void UntilServed(LoopbackServer& server, size_t n) {
        // Counts the requests the server has recorded, so it also waits through a retry delay:
        // with n = 2 it runs on past the first failure until the second attempt has arrived and
        // been answered.
        EXPECT_TRUE(RunUntil([&] { return Targets(server).size() >= n; }, 2000000));
        UntilAnswered();
    }
    int Count(LogLevel level, const std::string& text) const {
        // Adds 1 for each line of the given level that contains the text anywhere, so a short
        // fragment also matches longer messages that include it.
        int n = 0;
        for (const auto& l : log.Lines())
            n += l.level == level && l.message.find(text) != std::string::npos;
        return n;
    }
    // The mediation settings hold a backend record (every record served here has a Banner
    // placement).
    static bool MediationHasRecord() {
        return TWSettings::GetPlacementDataByName(PlacementNames::Banner).has_value();
    }
    static int AppOpenHandlers() {
        // The sum is 3 once each event has its handler and 0 before that or after completion. It
        // cannot tell one handler on each event from three on a single one, so the retry test also
        // checks the events separately.
        return TidewellEvents::OnAppOpenShowFailed.Count() +
               TidewellEvents::OnAppOpenLoadFailed.Count() +
               TidewellEvents::OnAppOpenClosed.Count();
    }

    engine::HttpLimits limits = KLW_Initializer::DefaultLimits();
};

TEST_F(InitializerTest, SendsTheProjectRequestWithItsQueryInOrderEscapedAndTheSignature) {
    // A 404 is a failed attempt, so the initializer keeps retrying and a single launch yields a
    // request for each of the cases.
    LoopbackServer& server = Serve(404, "");
    struct Case {
        int32_t pid;
        Platforms platform;
        std::string version;
        std::string base;
        std::string target;
    };
    const std::string root = "http://127.0.0.1:" + std::to_string(server.port());
    // The bases end in no, one and two slashes, yet the path must start with exactly one. In the
    // last case the space becomes a plus, & becomes %26, = becomes %3D and é its two UTF-8 bytes,
    // so the version text cannot add a parameter of its own to the query.
    const std::vector<Case> cases = {
        {7, Platforms::Amazon, "1.2", root, "/klw/project?pid=7&platform=Amazon&version=1.2"},
        // UDP is sent as itself, though the shared statics hold Google for it.
        {7, Platforms::UDP, "1.2", root + "/", "/klw/project?pid=7&platform=UDP&version=1.2"},
        {12, Platforms::Apple, "2.0 beta&x=é", root + "//",
         "/klw/project?pid=12&platform=Apple&version=2.0+beta%26x%3D%C3%A9"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.target);
        // These changes fall in the gap after the previous answer, a whole retry delay before the
        // next request is built, so that request must pick them up.
        Settings().ProjectID = c.pid;
        Settings().Platform = c.platform;
        world().app().version = c.version;
        SharedConstants::CORE_URL = c.base;
        // The first attempt, then the retries of the same run, which read the settings anew.
        if (i == 0) Launch();
        UntilServed(server, i + 1);
        // The exact count shows that no extra request slipped in, and it keeps the indexing below
        // within range.
        ASSERT_EQ(Targets(server).size(), i + 1);
        EXPECT_EQ(Targets(server)[i], c.target);
        EXPECT_EQ(Signatures(server)[i], *Settings().UserSignature);
    }
}

TEST_F(InitializerTest, TheFirstRequestGoesOutOnTheSecondFrame) {
    StartBackend();
    Launch();
    RunFrames(1);  // the initializer's first frame: its routine waits one frame
    // Nothing may be in flight yet. A request sent during the first frame would already fail here.
    EXPECT_EQ(Http::InFlight(), 0u);
    RunFrames(1);
    EXPECT_EQ(Http::InFlight(), 1u);
}

TEST_F(InitializerTest, AppliesTheSampleRecordAndStartsTheMediationManagerOnce) {
    StartBackend();
    Launch();
    UntilSent();
    UntilAnswered();
    KLW_Initializer* init = KLW_Initializer::Instance();
    ASSERT_NE(init, nullptr);
    ASSERT_TRUE(init->project.ProjectConfig.has_value());
    EXPECT_TRUE(MediationHasRecord());
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Project record fetched from server for Project ID: 4107 - "
                             "Platform: Google"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Overriding Ad placements."));
    // The sample record is whole: nothing is missing from it.
    EXPECT_FALSE(log.Contains("No ad placements found"));
    EXPECT_FALSE(log.Contains("No ad configs found"));
    EXPECT_FALSE(log.Contains("No campaigns found"));
    ASSERT_TRUE(init->project.CampaignsData.has_value());
    EXPECT_EQ(init->project.CampaignsData->size(), 2u);
    EXPECT_EQ(KLWSettings::GetPlacementByName(PlacementNames::FreeCoins),
              AdPlacements(true, PlacementNames::FreeCoins));
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
    // Checked by itself as well as in the sum, since this is the event that follows an ad which
    // was shown.
    EXPECT_EQ(TidewellEvents::OnAppOpenClosed.Count(), 1);
    EXPECT_EQ(AppOpenHandlers(), 3);
    // No further attempt after a success.
    RunFor(KLW_Initializer::kRetryDelay * 2);
    // The wait before this covers two retry delays, so a wrongly scheduled retry would have raised
    // the count above 1.
    EXPECT_EQ(backend->ProjectRequests(), 1);
}

TEST_F(InitializerTest, AFailingBackendIsTriedAgainEvery20RealSecondsAtAnyTimeScale) {
    // The first two answers fail and the third succeeds, which is why the loop below covers
    // attempts 2 and 3 and the record is present only after it.
    StartBackend({.FailFirst = 2});
    Launch();
    UntilSent();
    double answered = UntilAnswered();
    // The manager starts after the first attempt, on the packaged settings.
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Backend failure 1 of 2"));
    EXPECT_EQ(AppOpenHandlers(), 3);
    EXPECT_FALSE(KLW_Initializer::Instance()->project.ProjectConfig.has_value());
    for (int attempt = 2; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // A wait measured in scaled time would last 20 / 0.01 = 2000 real seconds, far outside the
        // tolerance below.
        Time::SetTimeScale(0.01f);  // a pause does not stretch the wait
        const double sent = UntilSent();
        // The delay runs from the moment the answer was taken, not from the previous send. Both
        // times are read on frame boundaries, so the gap can miss the exact delay slightly; about
        // 0.042 seconds is allowed.
        EXPECT_NEAR(sent - answered, KLW_Initializer::kRetryDelay, 2.5 / 60.0);
        answered = UntilAnswered();
        EXPECT_EQ(backend->ProjectRequests(), attempt);
        EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
        // Subscribed once in each, however many attempts.
        EXPECT_EQ(TidewellEvents::OnAppOpenShowFailed.Count(), 1);
        EXPECT_EQ(TidewellEvents::OnAppOpenLoadFailed.Count(), 1);
        EXPECT_EQ(TidewellEvents::OnAppOpenClosed.Count(), 1);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Backend failure 2 of 2"));
    EXPECT_TRUE(KLW_Initializer::Instance()->project.ProjectConfig.has_value());
    EXPECT_TRUE(MediationHasRecord());
}

TEST_F(InitializerTest, AStalledRequestEndsAtItsTimeLimitAndIsRetried) {
    StartBackend({.StallSeconds = 30});
    // Must be set before Launch, when the scene copies it into the initializer. At 0.3 seconds
    // against a 30 second stall, it is the limit and not the backend that ends the request.
    limits.totalTimeout = 0.3;
    const auto wallStart = std::chrono::steady_clock::now();
    Launch();
    UntilSent();
    const double answered = UntilAnswered();
    // Measured on the machine's own clock. Ten seconds lies well above the 0.3 second limit,
    // leaving room for a slow machine, and well below the 30 second stall, so passing shows that
    // the stall was not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - wallStart, std::chrono::seconds(10));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Project request failed: ConnectionError (status 0)"));
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
    const double sent = UntilSent();
    EXPECT_NEAR(sent - answered, KLW_Initializer::kRetryDelay, 2.5 / 60.0);
}

TEST_F(InitializerTest, ABodyOverTheCapIsAFailedAttempt) {
    // The text is valid JSON with a usable ProjectConfig, so its size of more than 1.1 million
    // characters is the only ground for refusing it. Were it parsed, the check for an absent
    // ProjectConfig would fail.
    const std::string big = R"({"ProjectConfig": {"IsLogsEnabled": true}, "Padding": ")" +
                            std::string(1100000, 'x') + "\"}";
    StartBackend({}, &big);
    Launch();
    UntilSent();
    UntilAnswered();
    EXPECT_FALSE(KLW_Initializer::Instance()->project.ProjectConfig.has_value());
    EXPECT_FALSE(MediationHasRecord());
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
    EXPECT_TRUE(log.Contains("DataProcessingError"));
    // The extra tenth of a second carries the run past the moment the retry is sent, so that the
    // wait after it has a request to wait for.
    RunFor(KLW_Initializer::kRetryDelay + 0.1);
    UntilAnswered();
    EXPECT_EQ(backend->ProjectRequests(), 2);
}

// A success answer whose body is no project record, each in a fresh run.
class FailedBodyTest : public InitializerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FailedBodyTest, IsLoggedWithoutItsTextAndRetried) {
    const std::string body = GetParam();
    StartBackend({}, &body);
    Launch();
    UntilSent();
    UntilAnswered();
    EXPECT_EQ(Count(LogLevel::Error, "Failed to parse project record"), 1);
    EXPECT_FALSE(log.Contains("Project record fetched"));
    EXPECT_FALSE(MediationHasRecord());
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
    // For an empty body, size() - 1 would wrap round and the search text would be empty, which any
    // line contains. Leaving off the last character also catches a log line that holds the body
    // without its very end.
    if (body.size() > 4) {
        EXPECT_FALSE(log.Contains(body.substr(0, body.size() - 1)));
    }
    RunFor(KLW_Initializer::kRetryDelay + 0.1);
    UntilAnswered();
    EXPECT_EQ(backend->ProjectRequests(), 2);
}

// Covers a missing body, a wrong type at the top level, a wrong type inside a section, and JSON
// that breaks off. The lower-case adplacements key shows that section names are matched without
// regard to case: if it were ignored, the body would count as a record with no sections and not as
// a failure.
INSTANTIATE_TEST_SUITE_P(Bodies, FailedBodyTest,
                         ::testing::Values("", "[1, 2]", "\"text\"", R"({"ProjectConfig": [1]})",
                                           R"({"adplacements": {"a": 1}})",
                                           R"({"CampaignsData": 5})",
                                           R"({"ProjectConfig": {"IsLogsEnabled": tru)"));

// Why a success answer is no project record: said with its status, never with its body.
struct RefusedBody {
    // The status is part of the expected message, so the same empty body appears with both 204 and
    // 200 and must be reported with the right one.
    int status;
    std::string body;
    std::string why;
};

class RefusedBodyTest : public InitializerTest,
                        public ::testing::WithParamInterface<RefusedBody> {};

TEST_P(RefusedBodyTest, SaysWhyWithTheStatus) {
    const RefusedBody& c = GetParam();
    Serve(c.status, c.body);
    Launch();
    UntilSent();
    UntilAnswered();
    // The whole start of the line is matched, for instance "Failed to parse project record (status
    // 200): the body is not JSON".
    EXPECT_EQ(Count(LogLevel::Error, "Failed to parse project record (status " +
                                         std::to_string(c.status) + "): " + c.why),
              1)
        << testing::PrintToString(log.Lines().size());
    if (c.body.size() > 4) {
        EXPECT_FALSE(log.Contains(c.body));
    }
}

// The marker text inside the bodies makes any leak into the log easy to find. The last entry sends
// the key in lower case but expects CampaignsData in the message, so the reason uses the kit's own
// spelling and not the sender's.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RefusedBodyTest,
    ::testing::Values(RefusedBody{204, "", "the body is empty"},
                      RefusedBody{200, "", "the body is empty"},
                      RefusedBody{200, "<html>secret-4107</html>", "the body is not JSON"},
                      RefusedBody{200, R"(["secret-4107"])", "the body is a list, not an object"},
                      RefusedBody{200, R"("secret-4107")", "the body is a text, not an object"},
                      RefusedBody{200, R"({"ProjectConfig": ["secret-4107"]})",
                                  "its ProjectConfig is a list, not an object"},
                      RefusedBody{200, R"({"campaignsdata": {"Key": "secret-4107"}})",
                                  "its CampaignsData is an object, not a list"}));

// A signature that no request header can carry is refused once, and nothing is sent.
TEST_F(InitializerTest, ASignatureOfMegabytesOrWithANulIsRefusedWithOneError) {
    const std::string original = Settings().UserSignature.value_or("");
    bool first = true;
    // The first value is 10 * 1,048,576 = 10,485,760 characters long. The second needs its
    // explicit length of 7, since a plain literal would end at the NUL after three characters. The
    // third holds a line break, which would start another header in the request.
    for (const std::string& bad :
         {std::string(10u << 20, 's'), std::string("abc\0def", 7), std::string("a\r\nX: 1")}) {
        SCOPED_TRACE(bad.size());
        Settings().UserSignature = bad;
        LoopbackServer& server = Serve(200, "{}");
        log.Clear();
        Launch();
        // Long enough for a first request and a retry. No request and exactly one error after it
        // mean that the refusal ends the run and is not repeated at each delay.
        RunFor(KLW_Initializer::kRetryDelay * 2 + 1);
        EXPECT_TRUE(Targets(server).empty());
        EXPECT_EQ(Count(LogLevel::Error, "The signature in the kit settings is refused"), 1);
        // The ad kit starts all the same (once a process).
        if (std::exchange(first, false)) {
            EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
        }
        // Keeps the log lines short whatever the signature's size, so the ten-megabyte value
        // cannot have been copied into a message.
        for (const auto& l : log.Lines()) EXPECT_LT(l.message.size(), 2000u);
        // The initializer is removed and frames are run before the next round launches another, so
        // each round's single error comes from a fresh start-up.
        engine::Destroy(&KLW_Initializer::Instance()->gameObject());
        RunFrames(2);
    }
    // Puts the packaged signature back after the rounds have overwritten it.
    Settings().UserSignature = original;
}

// A backend that redirects the project request to another port, on every attempt: the other
// server never sees the request or its signature, and each attempt fails with the reason.
TEST_F(InitializerTest, ARedirectToAnotherOriginIsRefusedOnEveryAttempt) {
    // This server has to be created first: the redirect needs its port, and the later Serve call
    // is the one that leaves CORE_URL pointing at the redirecting server.
    LoopbackServer& thief = Serve(200, "{}");
    LoopbackServer& backend =
        Serve(302, "http://127.0.0.1:" + std::to_string(thief.port()) + "/klw/project");
    Launch();
    UntilServed(backend, 1);
    RunFor(KLW_Initializer::kRetryDelay + 0.1);
    UntilServed(backend, 2);
    EXPECT_TRUE(Targets(thief).empty());
    // The two addresses differ only in their port, which is enough to make them different origins.
    // The message names the refused origin without the path, and two such lines mean one for each
    // attempt.
    EXPECT_EQ(Count(LogLevel::Warning,
                    "Project request failed: ConnectionError (status 302): "
                    "redirect to another origin refused (http://127.0.0.1:" +
                        std::to_string(thief.port()) + ")"),
              2);
    EXPECT_FALSE(MediationHasRecord());
}

TEST_F(InitializerTest, ANonJsonAnswerFromTheBackendIsAFailedAttempt) {
    StartBackend({.NonJson = true});
    Launch();
    UntilSent();
    UntilAnswered();
    EXPECT_EQ(Count(LogLevel::Error, "Failed to parse project record"), 1);
    EXPECT_FALSE(log.Contains("Service temporarily unavailable"));
    EXPECT_FALSE(MediationHasRecord());
}

TEST_F(InitializerTest, ARecordWithoutSwitchesAndOddPlacementsIsAppliedAsFarAsItGoes) {
    const std::string body = R"({
        "adPlacements": [
            null,
            {"IsEnabled": false, "PlacementName": "Shop"},
            {"IsEnabled": true, "PlacementName": "99"},
            {"IsEnabled": true, "PlacementName": "banner"},
            {"IsEnabled": true, "PlacementName": "Banner"},
            {"IsEnabled": true}
        ],
        "AdConfigs": [],
        "CampaignsData": null
    })";
    StartBackend({}, &body);
    // Read before Launch, because a record without ProjectConfig must leave this switch exactly as
    // it was.
    const bool adsBefore = KLWSettings::IsAdvertisementsEnabled();
    Launch();
    UntilSent();
    UntilAnswered();
    EXPECT_EQ(Count(LogLevel::Warning, "Skipped an empty entry 0 in the ad placements"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no ProjectConfig"));
    EXPECT_EQ(KLWSettings::IsAdvertisementsEnabled(), adsBefore);
    // Six entries become five, in their original order: the null one is dropped with its index in
    // the warning. "Shop", the lower-case "banner" and the entry without a name all become
    // MainMenu, so placement names are case-sensitive, while "99" is taken as a number and kept
    // even though no check gives it a name.
    EXPECT_EQ(Settings().AdPlacement,
              (std::vector<AdPlacements>{{false, PlacementNames::MainMenu},
                                         {true, static_cast<PlacementNames>(99)},
                                         {true, PlacementNames::MainMenu},
                                         {true, PlacementNames::Banner},
                                         {true, PlacementNames::MainMenu}}));
    // An empty list and a null section are reported in the same way, as something not found.
    // Neither makes the attempt fail, so the single request counted at the end still holds after
    // two retry delays.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "No ad configs found for project id: 4107 and platform: Google"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "No campaigns found for project id: 4107 and platform: Google"));
    EXPECT_FALSE(log.Contains("No ad placements found"));
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
    RunFor(KLW_Initializer::kRetryDelay * 2);
    EXPECT_EQ(backend->ProjectRequests(), 1);
}

TEST_F(InitializerTest, AnEmptyRecordWritesTheThreeErrorsAndStillStartsTheManager) {
    const std::string body = R"({"ProjectConfig": {"IsLogsEnabled": true, "IsShowAdsEnabled": true},
        "AdPlacements": [], "AdConfigs": [], "CampaignsData": []})";
    StartBackend({}, &body);
    Launch();
    UntilSent();
    UntilAnswered();
    for (const char* what : {"No ad placements found", "No ad configs found", "No campaigns found"})
        EXPECT_EQ(Count(LogLevel::Error, what), 1) << what;
    // Empty lists do not stop the rest of the record from being applied: the switch in its
    // ProjectConfig still takes effect.
    EXPECT_TRUE(KLWSettings::IsAdvertisementsEnabled());
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 1);
}

TEST_F(InitializerTest, ErrorBodiesAreLoggedEscapedAndCut) {
    struct Case {
        int status;
        std::string body;
        std::string logged;  // the start of the one Error line
    };
    // 609 characters with a real newline and a real tab in them, so one case tests both the
    // escaping and the length of the logged line.
    const std::string longDetail = "bad\nline\t" + std::string(600, 'd');
    const std::vector<Case> cases = {
        {401, R"({"detail": "Invalid signature"})", "Invalid signature"},
        {500, nlohmann::json{{"detail", longDetail}}.dump(), "bad\\nline\\tddd"},
        {502, "<html>\r\n<h1>502</h1></html>", "Failed to parse error response: <html>\\r\\n<h1>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Serve(c.status, c.body);
        log.Clear();
        // Only the first round launches. Later rounds rely on the running initializer's retry,
        // which reads CORE_URL again and so reaches the server that Serve has just put in use. The
        // log is cleared before that, leaving only this attempt's lines to be counted.
        if (!KLW_Initializer::Instance()) Launch();
        UntilServed(*servers.back(), 1);
        std::vector<std::string> errors;
        // Only errors with the kit's own prefix count, so errors logged under other prefixes do
        // not disturb the total.
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Error && l.message.starts_with("[KILNWORKS]"))
                errors.push_back(l.message);
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors[0];
        EXPECT_THAT(line, ::testing::HasSubstr(c.logged));
        // A newline from the body must appear as a backslash and an n, so that one answer cannot
        // spread over several log lines or imitate a separate entry.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_LT(line.size(), 512u + 120u);
    }
}

TEST_F(InitializerTest, AFailureWithAnEmptyBodyIsAWarningWithItsKindAndStatus) {
    Serve(503, "");
    Launch();
    UntilSent();
    UntilAnswered();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Project request failed: ProtocolError (status 503)"));
    // With no body there is no detail to report, so the warning stands alone and the kit logs no
    // error line for this attempt.
    for (const auto& l : log.Lines())
        EXPECT_FALSE(l.level == LogLevel::Error && l.message.starts_with("[KILNWORKS]"))
            << l.message;
}

TEST_F(InitializerTest, NoProjectIdSendsNothingAndStartsNoAds) {
    StartBackend();
    // Has to be set before Launch, since it is looked at during start-up. Unlike a failed request
    // or a refused signature, which still start the ads, a missing id stops the whole run: no
    // request, no manager and no handlers.
    Settings().ProjectID = -1;
    Launch();
    RunFor(KLW_Initializer::kRetryDelay * 2);
    EXPECT_EQ(backend->ProjectRequests(), 0);
    EXPECT_EQ(Count(LogLevel::Error, "Project Id hasn't been assigned. Please sync this project !"),
              1);
    EXPECT_EQ(Count(LogLevel::Info, kManagerStarted), 0);
    EXPECT_EQ(AppOpenHandlers(), 0);
}

TEST_F(InitializerTest, TheFirstAppOpenOutcomeCompletesTheStartUpOnce) {
    StartBackend();
    Launch();
    UntilSent();
    UntilAnswered();
    int completed = 0;
    KLW_Initializer::Instance()->OnInitComplete.Add([&] { ++completed; });
    // One outcome stands for all three: the handler completes the start-up and unsubscribes from
    // each event, bringing the count from 3 to 0. The later OnAppOpenClosed therefore finds nobody
    // listening, and completed stays at 1.
    TidewellEvents::OnAppOpenLoadFailed.Invoke(PlacementNames::AppOpen, "no fill");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(AppOpenHandlers(), 0);
    EXPECT_TRUE(log.Contains("App Open Event Received. Overriding Splash screen load time."));
    TidewellEvents::OnAppOpenClosed.Invoke(PlacementNames::AppOpen, "closed");
    EXPECT_EQ(completed, 1);
}

TEST_F(InitializerTest, ProjectUrlJoinsTheBaseAndThePathWithOneSlash) {
    // With no slash, one slash or three at the end of the base, the result is the same address, so
    // a setting typed with a trailing slash does not change the route.
    for (const char* base : {"http://h:1", "http://h:1/", "http://h:1///"}) {
        SharedConstants::CORE_URL = base;
        EXPECT_EQ(KLW_Initializer::ProjectUrl(), "http://h:1/klw/project") << base;
    }
}

}  // namespace
