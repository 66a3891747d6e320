/*
 * Forwards the game's analytics calls to the component held in _gameAnalytics, which
 * AddGameAnalytics finds or creates on this object. Until that handle yields a component, a call
 * here is dropped without a log line, so callers need no check of their own. Event names and ad
 * placements handed in by the caller go through Lower first, so that "Level_Start" and
 * "level_start" count as one name. Event types, currencies, resource types, item ids and app names
 * keep their spelling.
 */
#include "tidewell/core/analytics/tw_game_analytics.h"
#include "tidewell/core/tidewell.h"

namespace {

// ASCII letters only and never through the locale: bytes of UTF-8 names pass unchanged.
std::string Lower(std::string_view text) {
    // Works on a copy, since the view may point at a literal. Bytes above 0x7F fall outside 'A' to
    // 'Z' whether char is signed or not.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

void Tidewell::AddGameAnalytics() {
    // A component already on the object is adopted without a second Initialize, so a repeated call
    // is harmless.
    if (auto* present = GetComponent<TW_GameAnalytics>()) {
        _gameAnalytics = present;
        return;
    }
    auto* analytics = gameObject().AddComponent<TW_GameAnalytics>();
    // Stored before Initialize runs, so an event sent through this class meanwhile already finds
    // the component.
    _gameAnalytics = analytics;
    analytics->Initialize();
}

// The fixed names of this and the next four methods are lower case as written and skip Lower.
void Tidewell::PlayButtonEvent() {
    if (auto* a = _gameAnalytics.Get()) a->GenericDesignEvent("play_btn");
}
void Tidewell::ShopOpenEvent() {
    if (auto* a = _gameAnalytics.Get()) a->GenericDesignEvent("shop_open");
}
void Tidewell::ShopExitEvent() {
    if (auto* a = _gameAnalytics.Get()) a->GenericDesignEvent("shop_exit");
}
void Tidewell::GamePauseEvent() {
    if (auto* a = _gameAnalytics.Get()) a->GenericDesignEvent("game_paused");
}
void Tidewell::GameResumeEvent() {
    if (auto* a = _gameAnalytics.Get()) a->GenericDesignEvent("game_resumed");
}
// The lowered string is a temporary that lives until the call returns.
void Tidewell::GenericDesignEvent(std::string_view EventName) {
    if (auto* a = _gameAnalytics.Get()) a->GenericDesignEvent(Lower(EventName));
}
void Tidewell::GenericProgressionStart(std::string_view eventName) {
    if (auto* a = _gameAnalytics.Get()) a->GenericProgressionStart(Lower(eventName));
}
void Tidewell::GenericProgressionComplete(std::string_view eventName) {
    if (auto* a = _gameAnalytics.Get()) a->GenericProgressionComplete(Lower(eventName));
}
void Tidewell::GenericProgressionFail(std::string_view eventName) {
    if (auto* a = _gameAnalytics.Get()) a->GenericProgressionFail(Lower(eventName));
}
void Tidewell::ProgressionStart(std::string_view EventName, int Index) {
    if (auto* a = _gameAnalytics.Get()) a->ProgressionStart(Lower(EventName), Index);
}
void Tidewell::ProgressionComplete(std::string_view EventName, int Index) {
    if (auto* a = _gameAnalytics.Get()) a->ProgressionComplete(Lower(EventName), Index);
}
void Tidewell::ProgressionFail(std::string_view EventName, int Index) {
    if (auto* a = _gameAnalytics.Get()) a->ProgressionFail(Lower(EventName), Index);
}
// The strings pass unchanged here: "Gold" and "gold" arrive as two different currencies.
void Tidewell::ResourceAddedEvent(std::string_view Currency, float Amount,
                                  std::string_view ResourceType, std::string_view ItemId) {
    if (auto* a = _gameAnalytics.Get())
        a->ResourceAddedEvent(Currency, Amount, ResourceType, ItemId);
}
void Tidewell::ResourceSpentEvent(std::string_view Currency, float Amount,
                                  std::string_view ResourceType, std::string_view ItemId) {
    if (auto* a = _gameAnalytics.Get())
        a->ResourceSpentEvent(Currency, Amount, ResourceType, ItemId);
}
// Just the placement is lowered in the five ad-format methods; eventType must already have the
// spelling the reports use.
void Tidewell::AppOpenEvent(std::string_view eventType, std::string_view adPlacement) {
    if (auto* a = _gameAnalytics.Get()) a->AppOpenEvent(eventType, Lower(adPlacement));
}
void Tidewell::BannerEvent(std::string_view eventType, std::string_view adPlacement) {
    if (auto* a = _gameAnalytics.Get()) a->BannerEvent(eventType, Lower(adPlacement));
}
void Tidewell::MRECEvent(std::string_view eventType, std::string_view adPlacement) {
    if (auto* a = _gameAnalytics.Get()) a->MRECEvent(eventType, Lower(adPlacement));
}
void Tidewell::InterstitialEvent(std::string_view eventType, std::string_view adPlacement) {
    if (auto* a = _gameAnalytics.Get()) a->InterstitialEvent(eventType, Lower(adPlacement));
}
void Tidewell::RewardedVideoEvent(std::string_view eventType, std::string_view adPlacement) {
    if (auto* a = _gameAnalytics.Get()) a->RewardedVideoEvent(eventType, Lower(adPlacement));
}
void Tidewell::ZelvikAdDisplayed(std::string_view appName) {
    if (auto* a = _gameAnalytics.Get()) a->ZelvikAdDisplayed(appName);
}
void Tidewell::ZelvikAdClicked(std::string_view appName) {
    if (auto* a = _gameAnalytics.Get()) a->ZelvikAdClicked(appName);
}
