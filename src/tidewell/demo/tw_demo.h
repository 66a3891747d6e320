/*
 * Declares the widgets, the request values and the event handlers that the demonstration screen is
 * made of. The public fields are its configuration and its visible parts, while the private
 * methods fall into two groups, button actions and hub handlers.
 */
#pragma once
// The ad kit's demonstration screen: buttons that drive the mediation manager's public operations
// without the game kit. It fetches the project record itself, starts the manager with it and
// switches its buttons as the hub's events arrive.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "shared/shared_base_classes.h"
#include "tidewell/base/tw_base_classes.h"

// The widget handles may be empty, and the methods test each one before they use it. The component
// must stay alive while its handlers are in the hub, so OnDestroy has to run for the subscriptions
// to end.
class TW_Demo : public engine::Component {
  public:
    using Platforms = ZelvikGames::Shared::Platforms;
    using PlacementNames = ZelvikGames::Shared::PlacementNames;
    using AdMessage = ZelvikGames::Tidewell::AdMessage;
    using Project = ZelvikGames::Shared::Project;
    template <class T>
    using Handle = engine::Handle<T>;
    using Button = engine::Button;
    using Text = engine::Text;

    // Request values.
    std::string Signature;
    // Sent as the "pid" parameter just as it stands, and also copied to the shared request values
    // in Awake.
    int32_t ProjectId = -1;
    // Chooses the platform name sent with the project request.
    Platforms Platform = Platforms::Google;
    std::string Version;
    // Limits of the project request in seconds; a stalled backend ends as a connection error.
    double ConnectTimeout = 10;
    // Bounds the request as a whole, connection included, so with these values up to 20 seconds
    // can pass before the manager is started.
    double TotalTimeout = 20;

    // Timing, in real seconds since the application started.
    float requestDuration = 0;
    // Set when the project request starts. requestDuration is endTime minus this, and both are
    // filled in when an app-open ad is shown.
    float startTime = 0;
    float endTime = 0;

    Handle<Text> ProductVersion;
    Handle<Text> BundleId;
    Handle<Text> RequestDuration;

    Handle<Button> InitializeButton;
    Handle<Button> PrivacyButton;
    Handle<Button> ResetConsent;
    Handle<Button> StartAdBreak;
    Handle<Button> PauseAdBreak;
    Handle<Button> ResumeAdBreak;
    Handle<Button> StopAdBreak;
    Handle<engine::Toggle> FailMediationToggle;
    Handle<Button> ShowBannerLevelPlayButton;
    Handle<Button> HideBannerLevelPlayButton;
    Handle<Button> DestroyBannerLevelPlayButton;
    Handle<Button> ShowMrecLevelPlayButton;
    Handle<Button> HideMrecLevelPlayButton;
    Handle<Button> DestroyMrecLevelPlayButton;
    // Awake leaves this button and the next one as the scene set them, so an interstitial can be
    // asked for without a load event first.
    Handle<Button> RequestInterstitialLevelPlayButton;
    Handle<Button> ShowInterstitialLevelPlayButton;
    Handle<Button> ShowRewardedLevelPlayButton;
    Handle<Button> ShowMrecAdMobButton;
    Handle<Button> HideMrecAdMobButton;
    Handle<Button> DestroyMrecAdMobButton;
    Handle<Button> ShowInterstitialAdMobButton;
    Handle<Button> ShowRewardedAdMobButton;
    Handle<Button> ShowRewardedInterstitialAdMobButton;
    Handle<Button> ShowNativeAdMobButton;
    Handle<Button> HideNativeAdMobButton;
    Handle<Button> DestroyNativeAdMobButton;
    Handle<Button> ShowSpotlightButton;
    Handle<Button> HideSpotlightButton;

    // Serves both the reward message and the notice that an ad break closed; RewardAmount carries
    // the text for either.
    Handle<engine::GameObject> RewardPanel;
    Handle<Text> RewardAmount;
    // Visible from the press of Initialize until the manager reports its result.
    Handle<engine::GameObject> Loader;

    // Replaced only by a record that was read in full; until then the defaults are passed to the
    // manager.
    Project projectData;

    static constexpr std::string_view kAdBreakClosedText =
        "AD BREAK CLOSED. ADD YOUR LOGIC HERE !!!";

    void Awake() override;
    void OnDestroy() override;

    // The body as the log may show it: every "GASecretKey" (any case, any depth) blanked, or only
    // its length when it is not JSON.
    static std::string BodyForLog(std::string_view body);

  private:
    void BindCreationButtons();
    void BindMrecButtons();
    void OnInitializePressed();
    void OnPrivacyPressed();
    void OnRewardedPressed();
    // Must be started with StartCoroutine, as it suspends while the request is under way.
    engine::Routine GetProjectData();
    void ApplyProjectBody(const std::string& body);

    // Gates the rest of the screen: the format handlers below are added only after it has been
    // called with success.
    void OnPluginInitialized(bool success, AdMessage message);
    void OnAdBreakClosed(PlacementNames placement, AdMessage message);
    void OnAppOpenShown(PlacementNames placement, AdMessage message);
    void OnBannerLoadedOrShown(PlacementNames placement, AdMessage message);
    void OnBannerHidden(PlacementNames placement, AdMessage message);
    void OnBannerDestroyed(PlacementNames placement, AdMessage message);
    void OnMrecLoaded(PlacementNames placement, AdMessage message);
    void OnMrecShown(PlacementNames placement, AdMessage message);
    void OnMrecHidden(PlacementNames placement, AdMessage message);
    void OnMrecDestroyed(PlacementNames placement, AdMessage message);
    void OnNativeLoaded(PlacementNames placement, AdMessage message);
    void OnNativeShown(PlacementNames placement, AdMessage message);
    void OnNativeHidden(PlacementNames placement, AdMessage message);
    void OnNativeDestroyed(PlacementNames placement, AdMessage message);
    void OnInterstitialLoaded(PlacementNames placement, AdMessage message);
    void OnInterstitialShown(PlacementNames placement, AdMessage message);
    void OnRewardedLoaded(PlacementNames placement, AdMessage message);
    void OnRewardedShown(PlacementNames placement, AdMessage message);
    void OnSpotlightLoaded(AdMessage message);
    void OnSpotlightShown(AdMessage message);
    void OnSpotlightHidden(AdMessage message);
    // Added to the hub when the rewarded button is pressed, not by SubscribeStartupHandlers.
    void OnRewardedVideoCompleted(PlacementNames placement, AdMessage message);

    void SubscribeStartupHandlers();
    void RemoveHubHandlers();
};
