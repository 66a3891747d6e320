#pragma once
// Stand-in for the ad-network client library: its global options and start, the plain request
// object, and three formats (app-open, rewarded interstitial, native overlay). Completions and
// events arrive through the frame loop after the configured real-time latency (service
// "adNetwork"); a load completes once, with an ad, an error or neither. Loads follow the script
// queues "appOpen", "rewardedInterstitial", "native" (see DecideLoad), shows the queues
// "appOpenShow", "rewardedInterstitialShow" and failures{"show"}; the start failures{"start"} or
// the queue "start" ([{"fail": true}] answers with no status).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "sdk/stand_in.h"

namespace sdk::adnetwork {

inline constexpr const char* kService = "adNetwork";

struct AdError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

// A paid event's value, in micros of the currency.
struct AdValue {
    int64_t Value = 0;
    std::string CurrencyCode;
    int Precision = 0;
};

struct ResponseInfo {
    std::string ResponseId;
    std::string MediationAdapterClassName;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

struct InitializationStatus {
    std::vector<std::pair<std::string, bool>> adapters;
};

enum class TagForChildDirectedTreatment { Unspecified, True, False };
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
};

class AdRequest {};

enum class MediaAspectRatio { Unknown, Any, Landscape, Portrait, Square };
enum class AdChoicesPlacement {
    TopRightCorner,
    TopLeftCorner,
    BottomRightCorner,
    BottomLeftCorner
};
struct NativeAdOptions {
    MediaAspectRatio mediaAspectRatio = MediaAspectRatio::Unknown;
    AdChoicesPlacement adChoicesPlacement = AdChoicesPlacement::TopRightCorner;
};
struct NativeTemplateStyle {
    std::string TemplateId;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// Density-independent units.
struct AdSize {
    int Width = 0;
    int Height = 0;
};

enum class AppState { Foreground, Background };

class MobileAds {
  public:
    static void SetiOSAppPauseOnBackground(bool pause);
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    // The completion gets a status, or none when the start failed.
    static void Initialize(std::function<void(const InitializationStatus*)> onComplete);

    // What the library was told, for tests.
    static bool AppPauseOnBackground();
    static bool RaiseAdEventsOnMainThread();
    static const RequestConfiguration& GetRequestConfiguration();
    static Journal& journal();
    static int LiveAds();
    static void Reset();
};

// Foreground and background of the application, fed from the engine's pause and focus
// notifications of the current world; raised on change only.
class AppStateEventNotifier {
  public:
    static engine::Event<AppState>& AppStateChanged();
};

class AdBase {
  public:
    AdBase(std::string adUnitId, std::string format);
    virtual ~AdBase();
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    const ResponseInfo* GetResponseInfo() const { return &responseInfo_; }
    void Destroy();
    bool destroyed() const { return destroyed_; }

    engine::Event<const AdValue&> OnAdPaid;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;

  protected:
    void Later(double seconds, std::function<void(AdBase&)> fn);
    static void LaterOn(std::weak_ptr<AdBase*> weak, double seconds,
                        std::function<void(AdBase&)> fn);
    // Impression and paid value of a presentation.
    void RaiseImpression();
    virtual void OnDestroyed() {}

    std::string adUnitId_;
    std::string format_;
    ResponseInfo responseInfo_;
    bool destroyed_ = false;
    std::shared_ptr<AdBase*> self_;
};

// Loads of every format: the completion gets the ad or the error, or neither.
template <class Ad>
using LoadCompletion = std::function<void(std::unique_ptr<Ad> ad, const AdError* error)>;

class FullScreenAdBase : public AdBase {
  public:
    using AdBase::AdBase;
    bool CanShowAd() const { return !destroyed_ && !shown_; }

    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<const AdError&> OnAdFullScreenContentFailed;

  protected:
    void Present(bool rewarded, const char* showQueue, std::function<void(const Reward&)> reward);
    void OnDestroyed() override;
    bool shown_ = false;
};

class AppOpenAd final : public FullScreenAdBase {
  public:
    explicit AppOpenAd(std::string adUnitId);
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     LoadCompletion<AppOpenAd> completion);
    void Show();
};

class RewardedInterstitialAd final : public FullScreenAdBase {
  public:
    explicit RewardedInterstitialAd(std::string adUnitId);
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     LoadCompletion<RewardedInterstitialAd> completion);
    void Show(std::function<void(const Reward&)> userRewardEarnedCallback);
};

class NativeOverlayAd final : public AdBase {
  public:
    NativeOverlayAd(std::string adUnitId, NativeAdOptions options);
    ~NativeOverlayAd() override;
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     const NativeAdOptions& options, LoadCompletion<NativeOverlayAd> completion);
    void RenderTemplate(const NativeTemplateStyle& style, AdSize size, AdPosition position);
    void Hide();
    bool visible() const { return boxId_ != 0; }
    const NativeAdOptions& options() const { return options_; }

  private:
    void OnDestroyed() override { Hide(); }
    NativeAdOptions options_;
    int boxId_ = 0;
    bool impressionRecorded_ = false;
};

}  // namespace sdk::adnetwork
