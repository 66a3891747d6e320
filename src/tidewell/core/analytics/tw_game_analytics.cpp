/*
 * Turns game events into calls on the analytics service and writes a log line per reported event.
 * The public methods are thin: they pick a status, flow, action or name prefix and hand over to
 * the file-local helpers, which send first and log second. Initialize has to run before the other
 * methods, because it creates the service's components and starts the service.
 */
#include "tidewell/core/analytics/tw_game_analytics.h"

#include <charconv>

#include "engine/io/prefs.h"
#include "sdk/analytics_service.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings.h"

using ZelvikGames::Tidewell::LogInfo;
namespace ga = sdk::analytics;

namespace {

// Serves both as the preference key and as the event name, so changing the text would make
// existing installations report a first open again.
constexpr const char* kFirstOpen = "first_open";

// Looks the service up on every call, so no reference to it is kept between events.
ga::Service& Service() {
    return ga::Service::Current();
}

// A string_view cannot be joined to a std::string with +, so the log lines copy each piece first.
std::string Str(std::string_view s) {
    return std::string(s);
}

// The shortest text that reads back as the same float: "12.5", "40", "0.1".
std::string Shortest(float value) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end.
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

// Sends the index in one of two forms: with asScore as a number, otherwise as text in the argument
// after the name. Index 5 goes out as 5 for a start and as "5" for a completion or failure. The
// log line is the same for both and does not show the status.
void Progression(ga::ProgressionStatus status, std::string_view name, int index, bool asScore) {
    if (asScore)
        Service().NewProgressionEvent(status, name, index);
    else
        Service().NewProgressionEvent(status, name, std::to_string(index));
    LogInfo("GameAnalytics: Progression Event -> Event Name : " + Str(name) +
            " | Value : " + std::to_string(index));
}

// The direction lies in the flow alone: the amount is passed on as given, without a sign change
// for spending, and the log line does not tell the two flows apart.
void Resource(ga::ResourceFlow flow, std::string_view currency, float amount, std::string_view type,
              std::string_view itemId) {
    Service().NewResourceEvent(flow, currency, amount, type, itemId);
    LogInfo("GameAnalytics: Resource Event -> Currency : " + Str(currency) + " | Amount : " +
            Shortest(amount) + " | Resource Type : " + Str(type) + " | Item Id : " + Str(itemId));
}

// Builds the event name from prefix, type and placement. With "banner_", "show" and "home" it
// sends "banner_show" and then "banner_show_home"; with "fail" it sends just "banner_fail_home".
// The comparison is case-sensitive, and a type other than "show" or "fail" is logged as "Loaded"
// while the event still carries the given word.
void AdEvent(std::string_view prefix, std::string_view middle, std::string_view eventType,
             std::string_view adPlacement) {
    std::string action;
    if (eventType == "show") {
        // A show also counts under a name without the placement, which gives a total across
        // placements.
        Service().NewDesignEvent(Str(prefix) + Str(eventType));
        action = "Show";
    } else {
        action = eventType == "fail" ? "FailedShow" : "Loaded";
    }
    Service().NewDesignEvent(Str(prefix) + Str(eventType) + "_" + Str(adPlacement));
    LogInfo("GameAnalytics: Ad " + action + Str(middle) + Str(adPlacement));
}

// Ad type and network name are fixed here; the promoted app's name takes the last argument.
// Display and click differ in the action sent, not in the log line.
void ZelvikAd(ga::AdAction action, std::string_view appName) {
    Service().NewAdEvent(action, ga::AdType::Video, "ZelvikAd", appName);
    LogInfo("GameAnalytics: ZelvikAds Event -> App Name : " + Str(appName));
}

}  // namespace

// The object and its two components exist before the service starts, and the service starts before
// the first event. The platform's numeric value is used as the index of the key pair, so the
// enumeration's order must match the order of the service's list.
void TW_GameAnalytics::Initialize() {
    LogInfo("Initializing GameAnalytics");
    auto* go = engine::GameObject::Create("GameAnalytics");
    // The service lives as long as the manager, which outlives every scene.
    engine::DontDestroyOnLoad(go);
    go->AddComponent<ga::MainComponent>();
    go->AddComponent<ga::SpecialEventsComponent>();
    // The service keeps one key pair per store, at the store's position in its list.
    Service().Initialize(static_cast<size_t>(TWSettings::Platform()));
    // The key's presence decides, not its value. A first run sends "first_open" and then
    // "app_start"; later runs send "app_start" alone.
    if (!engine::Prefs::HasKey(kFirstOpen)) {
        engine::Prefs::SetInt(kFirstOpen, 1);
        GenericDesignEvent(kFirstOpen);
    }
    GenericDesignEvent("app_start");
}

void TW_GameAnalytics::GenericDesignEvent(std::string_view eventName) {
    Service().NewDesignEvent(eventName);
    LogInfo("GameAnalytics: Design Event -> Event Name : " + Str(eventName));
}

// The three Generic progression methods send plain design events; the stage appears in the log
// line but not in the event, so the caller's name has to carry it.
void TW_GameAnalytics::GenericProgressionStart(std::string_view eventName) {
    Service().NewDesignEvent(eventName);
    LogInfo("GameAnalytics: Progression Start Event -> Event Name : " + Str(eventName));
}

void TW_GameAnalytics::GenericProgressionComplete(std::string_view eventName) {
    Service().NewDesignEvent(eventName);
    LogInfo("GameAnalytics: Progression Complete Event -> Event Name : " + Str(eventName));
}

void TW_GameAnalytics::GenericProgressionFail(std::string_view eventName) {
    Service().NewDesignEvent(eventName);
    LogInfo("GameAnalytics: Progression Fail Event -> Event Name : " + Str(eventName));
}

// The start is the one stage that passes its index as a number.
void TW_GameAnalytics::ProgressionStart(std::string_view EventName, int Index) {
    Progression(ga::ProgressionStatus::Start, EventName, Index, true);
}

void TW_GameAnalytics::ProgressionComplete(std::string_view EventName, int Index) {
    Progression(ga::ProgressionStatus::Complete, EventName, Index, false);
}

void TW_GameAnalytics::ProgressionFail(std::string_view EventName, int Index) {
    Progression(ga::ProgressionStatus::Fail, EventName, Index, false);
}

void TW_GameAnalytics::ResourceAddedEvent(std::string_view Currency, float Amount,
                                          std::string_view ResourceType, std::string_view ItemId) {
    Resource(ga::ResourceFlow::Source, Currency, Amount, ResourceType, ItemId);
}

void TW_GameAnalytics::ResourceSpentEvent(std::string_view Currency, float Amount,
                                          std::string_view ResourceType, std::string_view ItemId) {
    Resource(ga::ResourceFlow::Sink, Currency, Amount, ResourceType, ItemId);
}

// The five ad methods differ in the name prefix and the log text; AdEvent does the rest.
void TW_GameAnalytics::BannerEvent(std::string_view eventType, std::string_view adPlacement) {
    AdEvent("banner_",
            " Event -> Ad Network : mediation | Ad Type : Banner | Ad Placement : ", eventType,
            adPlacement);
}

void TW_GameAnalytics::AppOpenEvent(std::string_view eventType, std::string_view adPlacement) {
    AdEvent("appopen_",
            " Event -> Ad Network : mediation | Ad Type : AppOpen | Ad Placement : ", eventType,
            adPlacement);
}

void TW_GameAnalytics::MRECEvent(std::string_view eventType, std::string_view adPlacement) {
    AdEvent("mrec_",
            " Event -> Ad Network : \"mediation\" | Ad Type : MREC | Ad Placement : ", eventType,
            adPlacement);
}

void TW_GameAnalytics::InterstitialEvent(std::string_view eventType, std::string_view adPlacement) {
    AdEvent("interstitial_",
            " Event -> Ad Network : mediation | Ad Type : Interstitial | Ad Placement : ",
            eventType, adPlacement);
}

void TW_GameAnalytics::RewardedVideoEvent(std::string_view eventType,
                                          std::string_view adPlacement) {
    AdEvent("rewardedvideo_",
            " Event -> Ad Network : mediation | Ad Type : RewardedVideo | Ad Placement : ",
            eventType, adPlacement);
}

void TW_GameAnalytics::ZelvikAdDisplayed(std::string_view AppName) {
    ZelvikAd(ga::AdAction::Show, AppName);
}

void TW_GameAnalytics::ZelvikAdClicked(std::string_view AppName) {
    ZelvikAd(ga::AdAction::Clicked, AppName);
}
