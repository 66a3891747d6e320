/*
 * Runs a screen of buttons against the ad manager. Awake switches nearly all of them off and binds
 * their actions; pressing Initialize fetches the project record, passes it to the manager and
 * waits for the result event. Only a successful result adds the handlers for the separate ad
 * formats, and from then on those handlers, not the presses, decide which of the ad buttons can be
 * pressed. Handlers enter the event hub in Awake, around initialization and on a rewarded press,
 * and OnDestroy takes them all out, so a new subscription needs its matching removal there.
 */
#include "tidewell/demo/tw_demo.h"

#include <cstdio>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "engine/io/json_record.h"
#include "engine/net/http.h"
#include "shared/shared_utils.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"

namespace {

using ZelvikGames::Shared::SharedConstants;
using ZelvikGames::Shared::SharedUtils;
using ZelvikGames::Tidewell::AdType;
using ZelvikGames::Tidewell::LogInfo;
using ZelvikGames::Tidewell::LogWarning;
using PlacementNames = ZelvikGames::Shared::PlacementNames;
using Events = TidewellEvents;

// Changes only whether the widget reacts, not whether it is visible. An empty handle is skipped,
// so a screen may leave out widgets.
template <class W>
void SetOn(const engine::Handle<W>& widget, bool on) {
    if (widget) widget->interactable = on;
}

// Every binding starts from a button without handlers.
template <class F>
void Bind(const engine::Handle<engine::Button>& button, TW_Demo* owner, F action) {
    // Clearing the listeners first makes a second binding replace the first. Without it, binding a
    // button twice would run its action twice for one press.
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action), owner);
}

// The manager is looked up at the moment of the press and not kept, so a press while none exists
// does nothing.
void ShowTyped(AdType type, PlacementNames placement) {
    if (Tidewell* kit = Tidewell::Instance()) kit->ShowAd(type, placement);
}

// A show, hide and destroy button set.
void SetThree(const engine::Handle<engine::Button>& show,
              const engine::Handle<engine::Button>& hide,
              const engine::Handle<engine::Button>& destroy, bool showOn, bool hideOn,
              bool destroyOn) {
    // The three flags follow the order show, hide, destroy. A visible ad is therefore false, true,
    // true and a hidden one that still exists is true, false, true.
    SetOn(show, showOn);
    SetOn(hide, hideOn);
    SetOn(destroy, destroyOn);
}

// Runs the operation on the current manager, or drops it silently when there is none. The
// reference is valid for the call only and should not be stored by the operation.
template <class Op>
void WithKit(Op op) {
    if (Tidewell* kit = Tidewell::Instance()) op(*kit);
}

// The parser's "last read" quotes the body; the rest of its message (position, what it expected)
// tells enough.
std::string WithoutQuotedBody(std::string error) {
    // The message is cut from the marker to its end, so "syntax error at 7; last read: 'abc'"
    // becomes "syntax error at 7". A message without the marker passes through unchanged. This
    // keeps pieces of the body, which may hold a secret, out of the warning.
    if (auto at = error.find("; last read:"); at != std::string::npos) error.erase(at);
    return error;
}

// Walks the parsed tree and edits it in place. A matching key loses its whole value, even when
// that is an object or array, and is not searched further; other values are descended into. Plain
// strings, numbers and nulls end the recursion.
void BlankSecrets(nlohmann::ordered_json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (ZelvikGames::Shared::detail::EqualsIgnoreCase(it.key(), "GASecretKey"))
                it.value() = "";
            else
                BlankSecrets(it.value());
        }
    } else if (j.is_array()) {
        for (auto& item : j) BlankSecrets(item);
    }
}

}  // namespace

// Prepares the screen before any request: shared request values first, then the button states,
// then the bindings. The ad buttons stay off until the events of a started manager switch them on.
void TW_Demo::Awake() {
    if (ProductVersion) ProductVersion->text = "v" + std::string(TWSettings::TW_Version);
    if (BundleId) BundleId->text = engine::Application::identifier();

    // These are the shared values other users of SharedUtils read; the request in GetProjectData
    // takes its parameters from this component's own fields instead.
    SharedUtils::ProjectID = ProjectId;
    SharedUtils::Signature = TWSettings::UserSignature().value_or("");
    SharedUtils::Platform = TWSettings::Platform();
    SharedUtils::Brand = TWSettings::Brand();

    if (Loader) Loader->SetActive(false);
    if (RewardPanel) RewardPanel->SetActive(false);
    SetOn(InitializeButton, true);
    // The two interstitial buttons keep the state the scene gave them.
    for (const auto* b : {&PrivacyButton,
                          &ResetConsent,
                          &StartAdBreak,
                          &PauseAdBreak,
                          &ResumeAdBreak,
                          &StopAdBreak,
                          &ShowBannerLevelPlayButton,
                          &HideBannerLevelPlayButton,
                          &DestroyBannerLevelPlayButton,
                          &ShowMrecLevelPlayButton,
                          &HideMrecLevelPlayButton,
                          &DestroyMrecLevelPlayButton,
                          &ShowRewardedLevelPlayButton,
                          &ShowMrecAdMobButton,
                          &HideMrecAdMobButton,
                          &DestroyMrecAdMobButton,
                          &ShowInterstitialAdMobButton,
                          &ShowRewardedAdMobButton,
                          &ShowRewardedInterstitialAdMobButton,
                          &ShowNativeAdMobButton,
                          &HideNativeAdMobButton,
                          &DestroyNativeAdMobButton,
                          &ShowSpotlightButton,
                          &HideSpotlightButton})
        SetOn(*b, false);
    SetOn(FailMediationToggle, false);

    BindCreationButtons();
    // This subscription does not wait for initialization, unlike the handlers for the ad formats.
    Events::OnAdBreakClosed.Add(this, &TW_Demo::OnAdBreakClosed);
}

void TW_Demo::OnDestroy() {
    // Runs whatever the screen got to, so it also asks for the removal of handlers that were never
    // added. The hub would otherwise keep entries pointing at a destroyed component.
    RemoveHubHandlers();
}

// Binds the actions that can be set up at creation; the medium-rectangle buttons get theirs in
// BindMrecButtons after a successful start. Lambdas that only call the manager capture nothing,
// while those that call a method of this screen capture it and depend on its lifetime.
void TW_Demo::BindCreationButtons() {
    Bind(InitializeButton, this, [this] { OnInitializePressed(); });
    Bind(StartAdBreak, this, [] { WithKit([](Tidewell& k) { k.StartAdBreak(); }); });
    Bind(PauseAdBreak, this, [] { WithKit([](Tidewell& k) { k.PauseAdBreak(); }); });
    Bind(ResumeAdBreak, this, [] { WithKit([](Tidewell& k) { k.ResumeAdBreak(); }); });
    Bind(StopAdBreak, this, [] { WithKit([](Tidewell& k) { k.StopAdBreak(); }); });
    Bind(PrivacyButton, this, [this] { OnPrivacyPressed(); });
    Bind(ShowBannerLevelPlayButton, this,
         [] { ShowTyped(AdType::Banner, PlacementNames::MainMenu); });
    Bind(HideBannerLevelPlayButton, this,
         [] { WithKit([](Tidewell& k) { k.HideAd(AdType::Banner); }); });
    Bind(DestroyBannerLevelPlayButton, this,
         [] { WithKit([](Tidewell& k) { k.DestroyAd(AdType::Banner); }); });
    // Asks for a load without showing anything. The result arrives as the load event, whose
    // handler switches this button off and the two show buttons on.
    Bind(RequestInterstitialLevelPlayButton, this, [] {
        WithKit([](Tidewell& k) { k.RequestAd(AdType::Interstitial, PlacementNames::MainMenu); });
    });
    Bind(ShowInterstitialLevelPlayButton, this,
         [] { ShowTyped(AdType::Interstitial, PlacementNames::MainMenu); });
    // Both interstitial show buttons ask for the same format. They differ only in the placement,
    // LevelSelection here and MainMenu for the other, so the button itself does not choose an ad
    // network.
    Bind(ShowInterstitialAdMobButton, this,
         [] { ShowTyped(AdType::Interstitial, PlacementNames::LevelSelection); });
    Bind(ShowRewardedLevelPlayButton, this, [this] { OnRewardedPressed(); });
    Bind(ShowNativeAdMobButton, this,
         [] { ShowTyped(AdType::NativeOverlay, PlacementNames::PauseScreen); });
    Bind(HideNativeAdMobButton, this,
         [] { WithKit([](Tidewell& k) { k.HideAd(AdType::NativeOverlay); }); });
    Bind(DestroyNativeAdMobButton, this,
         [] { WithKit([](Tidewell& k) { k.DestroyAd(AdType::NativeOverlay); }); });
    Bind(ShowSpotlightButton, this, [] { WithKit([](Tidewell& k) { k.ShowSpotlightAd(); }); });
    Bind(HideSpotlightButton, this, [] { WithKit([](Tidewell& k) { k.HideSpotlightAd(); }); });
}

// Two button sets share the same three actions, so pressing Show in either one makes the same
// request. The lambdas are copied into each button and capture nothing, so they outlive this
// method without trouble.
void TW_Demo::BindMrecButtons() {
    auto show = [] { ShowTyped(AdType::MediumRectangle, PlacementNames::MediumRectangle); };
    auto hide = [] { WithKit([](Tidewell& k) { k.HideAd(AdType::MediumRectangle); }); };
    auto destroy = [] { WithKit([](Tidewell& k) { k.DestroyAd(AdType::MediumRectangle); }); };
    Bind(ShowMrecLevelPlayButton, this, show);
    Bind(ShowMrecAdMobButton, this, show);
    Bind(HideMrecLevelPlayButton, this, hide);
    Bind(HideMrecAdMobButton, this, hide);
    Bind(DestroyMrecLevelPlayButton, this, destroy);
    Bind(DestroyMrecAdMobButton, this, destroy);
}

// The loader stays up until OnPluginInitialized hides it. The button is switched off only on
// success, so a failed start can be tried again.
void TW_Demo::OnInitializePressed() {
    if (Loader) Loader->SetActive(true);
    StartCoroutine(GetProjectData());
}

void TW_Demo::OnPrivacyPressed() {
    WithKit([](Tidewell& k) { k.ShowConsentDialogue(); });
}

void TW_Demo::OnRewardedPressed() {
    // One reward handler however often the button is pressed.
    Events::OnRewardedVideoAdCompleted.Remove(this, &TW_Demo::OnRewardedVideoCompleted);
    // The handler is added on the press rather than with the start-up handlers, and before the
    // show, so that a completion cannot arrive ahead of it.
    Events::OnRewardedVideoAdCompleted.Add(this, &TW_Demo::OnRewardedVideoCompleted);
    ShowTyped(AdType::RewardedVideo, PlacementNames::MainMenu);
}

// Fetches the record, then starts the manager whatever came of the request. It suspends at the
// request and continues when the response is there, so everything below the await runs later than
// the press that started it.
engine::Routine TW_Demo::GetProjectData() {
    engine::HttpLimits limits;
    limits.connectTimeout = ConnectTimeout;
    limits.totalTimeout = TotalTimeout;
    // Taken right before the request. OnAppOpenShown measures from here, so its figure covers the
    // request, the manager's start and the wait for the first app-open ad.
    startTime = engine::Time::realtimeSinceStartup();
    const engine::HttpResponse response = co_await engine::Http::Get(
        engine::HttpGet(SharedConstants::CoreUrlOf(SharedConstants::GET_PROJECT))
            .Query("pid", std::to_string(ProjectId))
            .Query("platform", ZelvikGames::Shared::ToString(Platform))
            .Query("version", Version)
            .Header("signature", Signature)
            .Limits(limits));
    if (response.result == engine::HttpResult::Success)
        ApplyProjectBody(response.body);
    else
        LogWarning("Failed to load project data: " + response.error);

    // Removing first keeps one entry when Initialize is pressed again after a failure. Adding
    // before the call to Initialize matters as well: a result raised during that call would
    // otherwise be missed and the loader would stay up.
    Events::OnPluginInitializeEvent.Remove(this, &TW_Demo::OnPluginInitialized);
    Events::OnPluginInitializeEvent.Add(this, &TW_Demo::OnPluginInitialized);
    // projectData holds the new record after a good read. After a failed one it holds what was
    // there before, which on a first attempt is the default record.
    WithKit([this](Tidewell& k) {
        k.Initialize(projectData.ProjectConfig, projectData.AdConfigs, projectData.CampaignsData);
    });
}

// Reads into a fresh record and replaces the current one only when the whole read succeeds, so a
// body that fails halfway cannot leave projectData partly filled.
void TW_Demo::ApplyProjectBody(const std::string& body) {
    auto project = std::make_shared<Project>();
    const engine::JsonResult read = engine::Json::ReadBackend(body, *project);
    if (!read) {
        // The empty record stays, and the manager still starts with it.
        LogWarning("Failed to load project data: " + WithoutQuotedBody(read.error));
        LogInfo("Project Data: " + BodyForLog(body));
        return;
    }
    // The screen keeps its own copy, and the settings get the shared record. A later change to
    // projectData therefore does not show in the record given to the settings.
    projectData = *project;
    TWSettings::SetProjectData(project);
    // Both paths log the body through BodyForLog. Logging it directly would write the secret key
    // to the log.
    LogInfo("Project Data: " + BodyForLog(body));
}

std::string TW_Demo::BodyForLog(std::string_view body) {
    // Ordered, so the line keeps the body's own key order.
    nlohmann::ordered_json j =
        nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
    // The parse runs with exceptions off, so bad input comes back as a discarded value instead of
    // throwing. The five-byte body "hello" gives "(not JSON, 5 bytes)", and none of its text
    // reaches the log.
    if (j.is_discarded()) return "(not JSON, " + std::to_string(body.size()) + " bytes)";
    BlankSecrets(j);
    // An indent of -1 puts the result on one line, and non-ASCII text is written as it is. The
    // replace handler substitutes invalid UTF-8, where the default one would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --- Hub handlers ---------------------------------------------------------------------------

void TW_Demo::OnPluginInitialized(bool success, AdMessage) {
    // The loader goes away on success and on failure alike. On failure nothing else changes, so
    // Initialize remains the way forward.
    if (Loader) Loader->SetActive(false);
    if (!success) return;
    SetOn(InitializeButton, false);
    for (const auto* b : {&PrivacyButton, &ResetConsent, &StartAdBreak, &PauseAdBreak,
                          &ResumeAdBreak, &StopAdBreak})
        SetOn(*b, true);
    SubscribeStartupHandlers();
}

// Adds one handler per event once the manager has started. Every entry here has its counterpart in
// RemoveHubHandlers, and the two lists must be changed together.
void TW_Demo::SubscribeStartupHandlers() {
    Events::OnAppOpenShown.Add(this, &TW_Demo::OnAppOpenShown);
    Events::OnBannerAdLoadSuccess.Add(this, &TW_Demo::OnBannerLoadedOrShown);
    Events::OnBannerAdShown.Add(this, &TW_Demo::OnBannerLoadedOrShown);
    Events::OnBannerAdHidden.Add(this, &TW_Demo::OnBannerHidden);
    Events::OnBannerAdDestroyed.Add(this, &TW_Demo::OnBannerDestroyed);
    Events::OnMrecAdLoadSuccess.Add(this, &TW_Demo::OnMrecLoaded);
    Events::OnMrecAdShownEvent.Add(this, &TW_Demo::OnMrecShown);
    Events::OnMrecAdHiddenEvent.Add(this, &TW_Demo::OnMrecHidden);
    Events::OnMrecAdDestroyedEvent.Add(this, &TW_Demo::OnMrecDestroyed);
    // The medium-rectangle buttons are still switched off at this point; OnMrecLoaded is the first
    // handler that can enable them after a load.
    BindMrecButtons();
    Events::OnNativeOverlayAdLoadSuccess.Add(this, &TW_Demo::OnNativeLoaded);
    Events::OnNativeOverlayAdShown.Add(this, &TW_Demo::OnNativeShown);
    Events::OnNativeOverlayAdHidden.Add(this, &TW_Demo::OnNativeHidden);
    Events::OnNativeOverlayAdDestroyed.Add(this, &TW_Demo::OnNativeDestroyed);
    Events::OnInterstitialAdLoadSuccess.Add(this, &TW_Demo::OnInterstitialLoaded);
    Events::OnInterstitialAdShownEvent.Add(this, &TW_Demo::OnInterstitialShown);
    Events::OnRewardedVideoAdLoadSuccess.Add(this, &TW_Demo::OnRewardedLoaded);
    Events::OnRewardedVideoAdShownEvent.Add(this, &TW_Demo::OnRewardedShown);
    Events::OnSpotlightLoadSuccess.Add(this, &TW_Demo::OnSpotlightLoaded);
    Events::OnSpotlightShown.Add(this, &TW_Demo::OnSpotlightShown);
    Events::OnSpotlightHidden.Add(this, &TW_Demo::OnSpotlightHidden);
}

// Covers all subscriptions of this screen, including the three made outside
// SubscribeStartupHandlers: the ad-break close, the initialization result and the rewarded
// completion.
void TW_Demo::RemoveHubHandlers() {
    Events::OnAdBreakClosed.Remove(this, &TW_Demo::OnAdBreakClosed);
    Events::OnPluginInitializeEvent.Remove(this, &TW_Demo::OnPluginInitialized);
    Events::OnRewardedVideoAdCompleted.Remove(this, &TW_Demo::OnRewardedVideoCompleted);
    Events::OnAppOpenShown.Remove(this, &TW_Demo::OnAppOpenShown);
    // Loaded and shown share a handler: both entries go.
    Events::OnBannerAdLoadSuccess.Remove(this, &TW_Demo::OnBannerLoadedOrShown);
    Events::OnBannerAdShown.Remove(this, &TW_Demo::OnBannerLoadedOrShown);
    Events::OnBannerAdHidden.Remove(this, &TW_Demo::OnBannerHidden);
    Events::OnBannerAdDestroyed.Remove(this, &TW_Demo::OnBannerDestroyed);
    Events::OnMrecAdLoadSuccess.Remove(this, &TW_Demo::OnMrecLoaded);
    Events::OnMrecAdShownEvent.Remove(this, &TW_Demo::OnMrecShown);
    Events::OnMrecAdHiddenEvent.Remove(this, &TW_Demo::OnMrecHidden);
    Events::OnMrecAdDestroyedEvent.Remove(this, &TW_Demo::OnMrecDestroyed);
    Events::OnNativeOverlayAdLoadSuccess.Remove(this, &TW_Demo::OnNativeLoaded);
    Events::OnNativeOverlayAdShown.Remove(this, &TW_Demo::OnNativeShown);
    Events::OnNativeOverlayAdHidden.Remove(this, &TW_Demo::OnNativeHidden);
    Events::OnNativeOverlayAdDestroyed.Remove(this, &TW_Demo::OnNativeDestroyed);
    Events::OnInterstitialAdLoadSuccess.Remove(this, &TW_Demo::OnInterstitialLoaded);
    Events::OnInterstitialAdShownEvent.Remove(this, &TW_Demo::OnInterstitialShown);
    Events::OnRewardedVideoAdLoadSuccess.Remove(this, &TW_Demo::OnRewardedLoaded);
    Events::OnRewardedVideoAdShownEvent.Remove(this, &TW_Demo::OnRewardedShown);
    Events::OnSpotlightLoadSuccess.Remove(this, &TW_Demo::OnSpotlightLoaded);
    Events::OnSpotlightShown.Remove(this, &TW_Demo::OnSpotlightShown);
    Events::OnSpotlightHidden.Remove(this, &TW_Demo::OnSpotlightHidden);
}

// Reuses the reward panel and its text to make the end of the break visible; no reward is given.
void TW_Demo::OnAdBreakClosed(PlacementNames, AdMessage) {
    LogInfo(kAdBreakClosedText);
    if (RewardAmount) RewardAmount->text = "AD BREAK";
    if (RewardPanel) RewardPanel->SetActive(true);
}

// With a start at 3.20 s and the ad shown at 8.75 s the label reads "5.55s". A later app-open ad
// overwrites the figure, still measured from the last request.
void TW_Demo::OnAppOpenShown(PlacementNames, AdMessage) {
    const float now = engine::Time::realtimeSinceStartup();
    requestDuration = now - startTime;
    endTime = now;
    char text[32];
    std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(requestDuration));
    if (RequestDuration) RequestDuration->text = text;
}

// A load alone already puts the set in its visible state, so Hide and Destroy can be pressed
// before the shown event arrives. The shown event then sets the same values again, which does no
// harm.
void TW_Demo::OnBannerLoadedOrShown(PlacementNames, AdMessage) {
    SetOn(ShowBannerLevelPlayButton, false);
    SetOn(HideBannerLevelPlayButton, true);
    SetOn(DestroyBannerLevelPlayButton, true);
}

// A hidden banner still exists, so it can be shown again or destroyed.
void TW_Demo::OnBannerHidden(PlacementNames, AdMessage) {
    SetOn(ShowBannerLevelPlayButton, true);
    SetOn(HideBannerLevelPlayButton, false);
    SetOn(DestroyBannerLevelPlayButton, true);
}

// Show stays available after a destroy and sends the manager a new request to show; only the two
// actions that need an existing banner go off.
void TW_Demo::OnBannerDestroyed(PlacementNames, AdMessage) {
    SetOn(ShowBannerLevelPlayButton, true);
    SetOn(HideBannerLevelPlayButton, false);
    SetOn(DestroyBannerLevelPlayButton, false);
}

void TW_Demo::OnMrecLoaded(PlacementNames, AdMessage) {
    // The two sets end in opposite states.
    SetThree(ShowMrecLevelPlayButton, HideMrecLevelPlayButton, DestroyMrecLevelPlayButton, true,
             false, false);
    SetThree(ShowMrecAdMobButton, HideMrecAdMobButton, DestroyMrecAdMobButton, false, true, true);
}

// From the shown event on, both sets carry the same states, whichever of them was pressed.
void TW_Demo::OnMrecShown(PlacementNames, AdMessage) {
    SetThree(ShowMrecLevelPlayButton, HideMrecLevelPlayButton, DestroyMrecLevelPlayButton, false,
             true, true);
    SetThree(ShowMrecAdMobButton, HideMrecAdMobButton, DestroyMrecAdMobButton, false, true, true);
}

void TW_Demo::OnMrecHidden(PlacementNames, AdMessage) {
    SetThree(ShowMrecLevelPlayButton, HideMrecLevelPlayButton, DestroyMrecLevelPlayButton, true,
             false, true);
    SetThree(ShowMrecAdMobButton, HideMrecAdMobButton, DestroyMrecAdMobButton, true, false, true);
}

void TW_Demo::OnMrecDestroyed(PlacementNames, AdMessage) {
    SetThree(ShowMrecLevelPlayButton, HideMrecLevelPlayButton, DestroyMrecLevelPlayButton, true,
             false, false);
    SetThree(ShowMrecAdMobButton, HideMrecAdMobButton, DestroyMrecAdMobButton, true, false, false);
}

// A load ends in the same state as a destroy: only Show can be pressed. Hide and Destroy wait for
// the shown event, unlike the banner's, which come on with the load.
void TW_Demo::OnNativeLoaded(PlacementNames, AdMessage) {
    SetThree(ShowNativeAdMobButton, HideNativeAdMobButton, DestroyNativeAdMobButton, true, false,
             false);
}

void TW_Demo::OnNativeShown(PlacementNames, AdMessage) {
    SetThree(ShowNativeAdMobButton, HideNativeAdMobButton, DestroyNativeAdMobButton, false, true,
             true);
}

void TW_Demo::OnNativeHidden(PlacementNames, AdMessage) {
    SetThree(ShowNativeAdMobButton, HideNativeAdMobButton, DestroyNativeAdMobButton, true, false,
             true);
}

void TW_Demo::OnNativeDestroyed(PlacementNames, AdMessage) {
    SetThree(ShowNativeAdMobButton, HideNativeAdMobButton, DestroyNativeAdMobButton, true, false,
             false);
}

// One loaded interstitial enables both show buttons, since they ask for the same format, and makes
// a further request unnecessary.
void TW_Demo::OnInterstitialLoaded(PlacementNames, AdMessage) {
    SetOn(RequestInterstitialLevelPlayButton, false);
    SetOn(ShowInterstitialLevelPlayButton, true);
    SetOn(ShowInterstitialAdMobButton, true);
}

void TW_Demo::OnInterstitialShown(PlacementNames, AdMessage) {
    SetOn(ShowInterstitialAdMobButton, false);
}

void TW_Demo::OnRewardedLoaded(PlacementNames, AdMessage) {
    SetOn(ShowRewardedLevelPlayButton, true);
}

// The button comes back with the next load event.
void TW_Demo::OnRewardedShown(PlacementNames, AdMessage) {
    SetOn(ShowRewardedLevelPlayButton, false);
}

// The spotlight's set has no destroy button, and its events carry no placement, so the two buttons
// simply alternate between load or hide and show.
void TW_Demo::OnSpotlightLoaded(AdMessage) {
    SetOn(ShowSpotlightButton, true);
    SetOn(HideSpotlightButton, false);
}

void TW_Demo::OnSpotlightShown(AdMessage) {
    SetOn(ShowSpotlightButton, false);
    SetOn(HideSpotlightButton, true);
}

void TW_Demo::OnSpotlightHidden(AdMessage) {
    SetOn(ShowSpotlightButton, true);
    SetOn(HideSpotlightButton, false);
}

// The amount is drawn for the message alone: it is put on the panel and not stored or credited
// here.
void TW_Demo::OnRewardedVideoCompleted(PlacementNames placement, AdMessage) {
    const int coins = engine::Random::Range(5, 50);
    if (RewardAmount)
        RewardAmount->text = "You got " + std::to_string(coins) + " coins for watching the ad of " +
                             ZelvikGames::Shared::ToString(placement) + " placement!";
    if (RewardPanel) RewardPanel->SetActive(true);
}
