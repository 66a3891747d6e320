/*
 * Drives the static hub TidewellEvents through its raise functions and checks two outputs: the
 * calls a HubRecorder receives, written as text such as "OnAdEvent(Banner|AdDestroyed|'gone')",
 * and the lines the fixture's log captures. An ad event goes to the event of its ad type, then to
 * the log, then to the catch-all OnAdEvent, and a table of routes walks that path for the listed
 * combinations. Later tests use a smaller set of listeners that write to one shared list, to pin
 * down subscription order, removal, changes and nested raises during a raise, and the end of
 * handlers whose component is destroyed. The hub's events are static, so recorders and listeners
 * must be subscribed before the raise they are to observe.
 */
#include "tidewell/core/tidewell_events.h"

#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

#include "hub_recorder.h"
#include "shared/shared_utils.h"
#include "test_world.h"

using namespace ZelvikGames::Tidewell;
using engine::LogLevel;
using ::testing::ElementsAre;
using tidewell_test::HubRecorder;
using ZelvikGames::Shared::Networks;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::SharedUtils;

namespace {

using HubTest = WorldTest;

// The position here is the column index into RouteRow::cells, so reordering or inserting an entry
// shifts the meaning of every row in kRoutes. Index 1 is AdFailedToLoad, for example, which makes
// the second cell of each row its load failure.
constexpr std::array<AdEventType, 10> kEventTypes{
    AdEventType::AdLoaded,       AdEventType::AdFailedToLoad, AdEventType::AdShown,
    AdEventType::AdFailedToShow, AdEventType::AdClicked,      AdEventType::AdClosed,
    AdEventType::AdRewarded,     AdEventType::AdPaid,         AdEventType::AdHidden,
    AdEventType::AdDestroyed};

// Expected per-type event of each event-type column; "" for none, a trailing '!' for a Warning
// line. Spotlight events carry the message alone; "OnSpotlightClosed" carries nothing.
struct RouteRow {
    AdType type;
    // A column without an event must be written as "". A row with too few cells would be filled up
    // with null pointers, and the test builds a std::string from each cell, which must not be
    // given null.
    std::array<const char*, 10> cells;
};

// Different inputs may share one event: both interstitial types raise the same names, and a
// banner's AdClosed and AdHidden both end in OnBannerAdHidden. Only ad types with a row here are
// checked by the route test, so a new type needs its own row.
const std::vector<RouteRow> kRoutes = {
    {AdType::Banner,
     {"OnBannerAdLoadSuccess", "OnBannerAdLoadFailed!", "OnBannerAdShown", "OnBannerAdDestroyed!",
      "", "OnBannerAdHidden", "", "", "OnBannerAdHidden", "OnBannerAdDestroyed!"}},
    {AdType::Interstitial,
     {"OnInterstitialAdLoadSuccess", "OnInterstitialAdLoadFailed!", "OnInterstitialAdShownEvent",
      "OnInterstitialAdShowFailed!", "", "OnInterstitialAdCloseEvent!", "", "", "", ""}},
    {AdType::InterstitialSecondary,
     {"OnInterstitialAdLoadSuccess", "OnInterstitialAdLoadFailed!", "OnInterstitialAdShownEvent",
      "OnInterstitialAdShowFailed!", "", "OnInterstitialAdCloseEvent!", "", "", "", ""}},
    {AdType::RewardedVideo,
     {"OnRewardedVideoAdLoadSuccess", "OnRewardedVideoAdLoadFailed!", "OnRewardedVideoAdShownEvent",
      "OnRewardedVideoAdShowFailed!", "", "", "OnRewardedVideoAdCompleted", "", "", ""}},
    {AdType::AppOpen,
     {"OnAppOpenLoadSuccess", "OnAppOpenLoadFailed!", "OnAppOpenShown", "OnAppOpenShowFailed!", "",
      "OnAppOpenClosed", "", "", "", ""}},
    {AdType::MediumRectangle,
     {"OnMrecAdLoadSuccess", "OnMrecAdLoadFailed!", "OnMrecAdShownEvent", "OnMrecAdDestroyedEvent!",
      "", "OnMrecAdHiddenEvent", "", "", "OnMrecAdHiddenEvent", "OnMrecAdDestroyedEvent!"}},
    {AdType::NativeOverlay,
     {"OnNativeOverlayAdLoadSuccess", "OnNativeOverlayAdLoadFailed!", "OnNativeOverlayAdShown",
      "OnNativeOverlayAdDestroyed!", "", "OnNativeOverlayAdHidden", "", "",
      "OnNativeOverlayAdHidden", "OnNativeOverlayAdDestroyed!"}},
    {AdType::RewardedInterstitial,
     {"OnRewardedInterstitialAdLoadSuccess", "OnRewardedInterstitialAdLoadFailed!",
      "OnRewardedInterstitialAdShownEvent", "OnRewardedInterstitialAdShowFailed!", "", "",
      "OnRewardedInterstitialAdCompleted", "", "", ""}},
    {AdType::Spotlight,
     {"OnSpotlightLoadSuccess", "OnSpotlightLoadFailed!", "OnSpotlightShown", "",
      "OnSpotlightClicked", "OnSpotlightClosed", "", "", "OnSpotlightHidden", ""}},
};

}  // namespace

// Every ad type x event type reaches exactly its per-type event, then the log line at its level,
// then OnAdEvent.
TEST_F(HubTest, EveryRouteRaisesItsEventThenLogsThenTheCatchAll) {
    HubRecorder rec;
    size_t linesAtCall = 0;
    std::vector<size_t> lineCounts;
    // Samples how many log lines exist at the moment of each hub call. This is what lets the test
    // tell a handler that ran before the line was written (0) from one that ran after it (1).
    rec.onCall = [&](const std::string&) { lineCounts.push_back(log.Lines().size()); };

    for (const RouteRow& row : kRoutes) {
        for (size_t col = 0; col < kEventTypes.size(); ++col) {
            const AdEventType ev = kEventTypes[col];
            std::string cell = row.cells[col];
            // The empty test must come first, because back() on an empty string is undefined. The
            // marker is then cut off so that the rest is the bare event name.
            const bool warning = !cell.empty() && cell.back() == '!';
            if (warning) cell.pop_back();
            // Names the failing combination, since one loop body covers the whole table.
            SCOPED_TRACE(std::string(ToString(row.type)) + " x " + std::string(ToString(ev)));

            // Every combination starts from empty records, so the counts and index 0 used below
            // refer to this raise alone.
            rec.calls.clear();
            lineCounts.clear();
            log.Clear();
            linesAtCall = 0;
            TidewellEvents::RaiseAdEvent(row.type, PlacementNames::MainMenu, ev, "m");

            std::vector<std::string> expected;
            // Example: Banner with AdFailedToLoad has the cell "OnBannerAdLoadFailed!". The
            // expected calls are then "OnBannerAdLoadFailed(MainMenu|'m')" followed by
            // "OnAdEvent(Banner|AdFailedToLoad|'m')", and the line is a Warning. With an empty
            // cell only the second call is expected.
            if (!cell.empty()) {
                if (row.type != AdType::Spotlight)
                    expected.push_back(cell + "(MainMenu|'m')");
                else if (cell == "OnSpotlightClosed")
                    expected.push_back(cell + "()");
                else
                    expected.push_back(cell + "('m')");
            }
            // The catch-all is expected for every combination, and it carries the ad type and
            // event type but no placement.
            expected.push_back("OnAdEvent(" + std::string(ToString(row.type)) + "|" +
                               std::string(ToString(ev)) + "|'m')");
            // Comparing the whole list also catches an extra event or a swapped order, not just a
            // missing call.
            EXPECT_EQ(rec.calls, expected);

            // Fatal on purpose, since the checks after it index the first line.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, warning ? LogLevel::Warning : LogLevel::Info);
            EXPECT_EQ(log.Lines()[0].message, "[TIDEWELL] [" + std::string(ToString(ev)) + "] : [" +
                                                  std::string(ToString(row.type)) +
                                                  "] : [MainMenu] : m");
            // The per-type handler ran before the line was written, the catch-all after.
            std::vector<size_t> order(expected.size(), 1);
            // Two calls give {0, 1}: the typed event sees no line yet, the catch-all sees one. A
            // lone catch-all gives {1}.
            if (expected.size() == 2) order[0] = linesAtCall;
            EXPECT_EQ(lineCounts, order);
        }
    }
}

// Unknown enum values must neither raise a typed event nor lose the report: the catch-all and the
// log line still come.
TEST_F(HubTest, ValuesOutsideTheTablesOnlyReachTheCatchAllAtInfo) {
    HubRecorder rec;
    TidewellEvents::RaiseAdEvent(static_cast<AdType>(42), PlacementNames::Banner,
                                 AdEventType::AdLoaded, "x");
    TidewellEvents::RaiseAdEvent(AdType::Banner, PlacementNames::Banner,
                                 static_cast<AdEventType>(17), "y");
    // A value without a name appears as an empty field in the recorded call, whereas the log line
    // falls back to its number, 42 for the ad type and 17 for the event type.
    EXPECT_THAT(rec.calls, ElementsAre("OnAdEvent(|AdLoaded|'x')", "OnAdEvent(Banner||'y')"));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].message, "[TIDEWELL] [AdLoaded] : [42] : [Banner] : x");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].message, "[TIDEWELL] [17] : [Banner] : [Banner] : y");
}

TEST_F(HubTest, LineFormatAndMessagePassing) {
    struct Case {
        PlacementNames placement;
        // Optional text: std::nullopt and "" give the same log line, but handlers can tell them
        // apart, as "absent" and ''.
        AdMessage message;
        const char* line;
        // Null selects the looser check below, where the line is only compared by its beginning.
        const char* handlerSees;
    };
    // The Default placement leaves its bracket out of the log line, while the handler still
    // receives Default.
    const std::vector<Case> cases = {
        {PlacementNames::Default, "done", "[TIDEWELL] [AdRewarded] : [RewardedVideo] : done",
         "OnRewardedVideoAdCompleted(Default|'done')"},
        {PlacementNames::LevelComplete, std::nullopt,
         "[TIDEWELL] [AdRewarded] : [RewardedVideo] : [LevelComplete] : ",
         "OnRewardedVideoAdCompleted(LevelComplete|absent)"},
        {PlacementNames::Default, std::nullopt, "[TIDEWELL] [AdRewarded] : [RewardedVideo] : ",
         "OnRewardedVideoAdCompleted(Default|absent)"},
        {PlacementNames::FreeCoins, "",
         "[TIDEWELL] [AdRewarded] : [RewardedVideo] : [FreeCoins] : ",
         "OnRewardedVideoAdCompleted(FreeCoins|'')"},
        // Outside text cannot break the line.
        {PlacementNames::FreeCoins, "a\nb\x01",
         "[TIDEWELL] [AdRewarded] : [RewardedVideo] : [FreeCoins] : a\\nb", nullptr},
    };
    for (const Case& c : cases) {
        HubRecorder rec;
        log.Clear();
        TidewellEvents::RaiseAdEvent(AdType::RewardedVideo, c.placement, AdEventType::AdRewarded,
                                     c.message);
        ASSERT_EQ(log.Lines().size(), 1u);
        if (c.handlerSees) {
            EXPECT_EQ(log.Lines()[0].message, c.line);
            ASSERT_EQ(rec.calls.size(), 2u);
            EXPECT_EQ(rec.calls[0], c.handlerSees);
            // Cuts the catch-all's text from its last '|', which leaves just the message field:
            // "|'done')" for the first case and "|absent)" for a missing message.
            EXPECT_EQ(rec.calls[1].substr(rec.calls[1].rfind('|')),
                      c.message ? "|'" + std::string(*c.message) + "')" : std::string("|absent)"));
        } else {
            const std::string& line = log.Lines()[0].message;
            // rfind with position 0 is a starts-with test. The newline has to appear as a
            // backslash and an n; how the control character is written is left open, only its raw
            // form is ruled out below.
            EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos);
            EXPECT_EQ(line.find('\x01'), std::string::npos);
        }
    }
}

TEST_F(HubTest, LogsOffWritesNoLineButStillRaises) {
    SharedUtils::EnableLogs = false;
    HubRecorder rec;
    TidewellEvents::RaiseAdEvent(AdType::Banner, PlacementNames::Banner, AdEventType::AdDestroyed,
                                 "gone");
    TidewellEvents::RaisePluginInitializeEvent(true, "ok");
    TidewellEvents::RaiseNetworkInitializeEvent(false, Networks::ADMOB, "no");
    EXPECT_THAT(rec.calls, ElementsAre("OnBannerAdDestroyed(Banner|'gone')",
                                       "OnAdEvent(Banner|AdDestroyed|'gone')",
                                       "OnPluginInitializeEvent(true|'ok')",
                                       "OnNetworkInitializeEvent(false|ADMOB|'no')"));
    // The banner's AdDestroyed would be a Warning with logs on, so this shows that the switch
    // silences warnings as well as Info lines.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HubTest, InitializationAndAdBreakRaisers) {
    HubRecorder rec;
    TidewellEvents::RaisePluginInitializeEvent(true, "consent given");
    TidewellEvents::RaisePluginInitializeEvent(false, "form failed");
    TidewellEvents::RaiseNetworkInitializeEvent(true, Networks::LEVELPLAY, "LEVELPLAY started");
    TidewellEvents::RaiseOnAdBreakClosed(PlacementNames::GameplayInterval, "closed");
    // These raisers have no catch-all: each one yields a single recorded call.
    EXPECT_THAT(rec.calls,
                ElementsAre("OnPluginInitializeEvent(true|'consent given')",
                            "OnPluginInitializeEvent(false|'form failed')",
                            "OnNetworkInitializeEvent(true|LEVELPLAY|'LEVELPLAY started')",
                            "OnAdBreakClosed(GameplayInterval|'closed')"));
    ASSERT_EQ(log.Lines().size(), 3u);  // the ad break logs nothing
    // The plugin raiser puts the outcome in front of the message, while the network raiser logs
    // the message alone, so its callers must word the outcome themselves.
    EXPECT_EQ(log.Lines()[0].message, "[TIDEWELL] Plugin Initialization successful: consent given");
    EXPECT_EQ(log.Lines()[1].message, "[TIDEWELL] Plugin Initialization failed: form failed");
    EXPECT_EQ(log.Lines()[2].message, "[TIDEWELL] LEVELPLAY started");
    // A failed plugin initialization is logged at Info too, unlike a failed ad load.
    for (const auto& l : log.Lines()) EXPECT_EQ(l.level, LogLevel::Info);
}

namespace {

// Global so that the free function, the plain object and the components can all append to one
// list, which keeps their relative order visible.
std::vector<std::string> g_calls;

void StaticHandler(PlacementNames p, AdMessage) {
    g_calls.push_back("static:" + ZelvikGames::Shared::ToString(p));
}

// Not a component, so no game object's destruction ends its subscription; it stays until removed.
struct PlainListener {
    std::string id;
    void On(PlacementNames, AdMessage) { g_calls.push_back("plain:" + id); }
};

class ListenerComponent : public engine::Component {
  public:
    std::string id;
    void On(PlacementNames, AdMessage) { g_calls.push_back("comp:" + id); }
    // Edits the subscriber list of the event that is calling it.
    void RemoveOther(PlacementNames, AdMessage);
    // Has to be set before the raise that runs RemoveOther.
    ListenerComponent* other = nullptr;
};

void ListenerComponent::RemoveOther(PlacementNames, AdMessage) {
    g_calls.push_back("remover:" + id);
    // A member handler is found by its object and method together, so the same pair as in Add is
    // needed.
    TidewellEvents::OnRewardedVideoAdCompleted.Remove(other, &ListenerComponent::On);
    TidewellEvents::OnRewardedVideoAdCompleted.Add(this, &ListenerComponent::On);
}

class SubscriptionTest : public HubTest {
  protected:
    // The list outlives each test, so what an earlier one left is dropped here.
    SubscriptionTest() { g_calls.clear(); }
    // Reaches OnRewardedVideoAdCompleted, the event all the subscription tests listen to.
    void Reward() {
        TidewellEvents::RaiseAdEvent(AdType::RewardedVideo, PlacementNames::LevelComplete,
                                     AdEventType::AdRewarded, "r");
    }
};

}  // namespace

TEST_F(SubscriptionTest, TwiceSubscribedRunsTwiceAndNeedsTwoRemovals) {
    auto& ev = TidewellEvents::OnRewardedVideoAdCompleted;
    PlainListener a{"a"}, b{"b"};
    ev.Add(&a, &PlainListener::On);
    ev.Add(&b, &PlainListener::On);
    ev.Add(&a, &PlainListener::On);
    ev.Add(StaticHandler);
    Reward();
    EXPECT_THAT(g_calls, ElementsAre("plain:a", "plain:b", "plain:a", "static:LevelComplete"));

    // The most recent occurrence goes: a then b remain in that order.
    g_calls.clear();
    // The list goes from a, b, a, static to a, b, static. Dropping the first occurrence instead
    // would leave b, a, static, which the next expectation would reject.
    EXPECT_TRUE(ev.Remove(&a, &PlainListener::On));
    Reward();
    EXPECT_THAT(g_calls, ElementsAre("plain:a", "plain:b", "static:LevelComplete"));

    // Unknown handlers are ignored.
    PlainListener stranger{"x"};
    EXPECT_FALSE(ev.Remove(&stranger, &PlainListener::On));
    // a, b and the static handler remain; the failed removal changed nothing.
    EXPECT_EQ(ev.Count(), 3);

    g_calls.clear();
    ev.Remove(&a, &PlainListener::On);
    ev.Remove(StaticHandler);
    EXPECT_FALSE(ev.Remove(StaticHandler));
    Reward();
    EXPECT_THAT(g_calls, ElementsAre("plain:b"));
}

TEST_F(SubscriptionTest, ChangesDuringARaiseApplyToLaterRaises) {
    auto& ev = TidewellEvents::OnRewardedVideoAdCompleted;
    auto* remover = engine::GameObject::Create("R")->AddComponent<ListenerComponent>();
    auto* victim = engine::GameObject::Create("V")->AddComponent<ListenerComponent>();
    remover->id = "r";
    victim->id = "v";
    remover->other = victim;
    // The remover is added first so that it runs before the victim's turn, which is what makes the
    // removal happen in mid-raise.
    ev.Add(remover, &ListenerComponent::RemoveOther);
    ev.Add(victim, &ListenerComponent::On);

    // The victim, removed during the raise, still runs in it; the handler added runs next time.
    Reward();
    EXPECT_THAT(g_calls, ElementsAre("remover:r", "comp:v"));
    g_calls.clear();
    // Without this the next raise would run the remover again and add yet another handler. What is
    // left is only the On handler it added during the first raise.
    ev.Remove(remover, &ListenerComponent::RemoveOther);
    Reward();
    EXPECT_THAT(g_calls, ElementsAre("comp:r"));
}

TEST_F(SubscriptionTest, RaiseDuringRaiseCompletesInnerRaiseFirst) {
    HubRecorder rec;
    bool nested = false;
    auto sub = TidewellEvents::OnRewardedVideoAdCompleted.Add([&](PlacementNames, AdMessage) {
        // Keeps the lambda to one inner raise.
        if (nested) return;
        nested = true;
        TidewellEvents::RaiseAdEvent(AdType::Interstitial, PlacementNames::RevivePlayer,
                                     AdEventType::AdClosed, "inner");
    });
    Reward();
    // The lambda captures a local by reference, so it is taken off the static event by its token
    // before that local goes away.
    TidewellEvents::OnRewardedVideoAdCompleted.Remove(sub);
    // The outer catch-all comes last because the outer raise is still inside its typed event while
    // the inner one runs to its own catch-all.
    EXPECT_THAT(rec.calls, ElementsAre("OnRewardedVideoAdCompleted(LevelComplete|'r')",
                                       "OnInterstitialAdCloseEvent(RevivePlayer|'inner')",
                                       "OnAdEvent(Interstitial|AdClosed|'inner')",
                                       "OnAdEvent(RewardedVideo|AdRewarded|'r')"));
}

TEST_F(SubscriptionTest, ComponentHandlersStopWithTheirOwner) {
    auto& ev = TidewellEvents::OnRewardedVideoAdCompleted;
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<ListenerComponent>();
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<ListenerComponent>();
    gone->id = "gone";
    kept->id = "kept";
    PlainListener plain{"p"};
    ev.Add(gone, &ListenerComponent::On);
    // The second argument ties the lambda to a component, so it ends with that owner just as a
    // member handler does.
    auto closure = ev.Add([](PlacementNames, AdMessage) { g_calls.push_back("closure"); }, gone);
    ev.Add(kept, &ListenerComponent::On);
    ev.Add(&plain, &PlainListener::On);
    ev.Add(StaticHandler);

    engine::Destroy(&gone->gameObject());
    Reward();  // same frame: the object is still in memory but its handlers are done
    EXPECT_THAT(g_calls, ElementsAre("comp:kept", "plain:p", "static:LevelComplete"));
    g_calls.clear();
    // Lets the destruction take its course, so the second raise checks that nothing changes for
    // the remaining handlers, which also keep the order they were added in.
    RunFrames(1);
    Reward();
    EXPECT_THAT(g_calls, ElementsAre("comp:kept", "plain:p", "static:LevelComplete"));
    (void)closure;
}
