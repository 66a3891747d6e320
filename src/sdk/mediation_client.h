#pragma once
// Stand-in for the ad-mediation client library: a process-wide client (consent, metadata,
// validation, test suite, start, pause-game flag, impression data) and its ad objects (banner
// views, interstitials, rewarded videos). Every outcome arrives through the frame loop after the
// configured real-time latency (service "mediation"); nothing answers inside the call that asked.
// Loads follow the script queues "banner", "interstitial", "rewarded" (see DecideLoad); shows the
// queues "interstitialShow", "rewardedShow" and failures{"show"}; the start failures{"start"}.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "sdk/stand_in.h"

namespace sdk::mediation {

inline constexpr const char* kService = "mediation";

struct AdInfo {
    std::string adUnitId;
    std::string adFormat;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct ImpressionData {
    std::string allData;  // the record as JSON text
};

class Client {
  public:
    static void SetConsent(bool consent);
    static void SetMetaData(std::string key, std::string value);
    static void ValidateIntegration();
    static void LaunchTestSuite();
    // Starts with the app key and no user id; answers with OnInitSuccess or OnInitFailed.
    static void Init(std::string appKey);
    // Recorded only: the stand-in never touches the game's time scale.
    static void SetPauseGame(bool pause);

    static engine::Event<>& OnInitSuccess();
    static engine::Event<const AdError&>& OnInitFailed();
    // Raised when an ad is displayed.
    static engine::Event<const ImpressionData*>& OnImpressionDataReady();

    // What the client was told, for tests.
    static bool Consent();
    static const std::vector<std::pair<std::string, std::string>>& MetaData();
    static bool PauseGame();
    static bool Started();
    static Journal& journal();
    // Ad objects alive (created and not yet freed).
    static int LiveAds();

    // Back to a fresh process: no subscriptions, nothing recorded.
    static void Reset();
};

enum class BannerSize { BANNER, MEDIUM_RECTANGLE };
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Center,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
std::string_view ToString(BannerPosition position);

struct BannerConfig {
    BannerSize size = BannerSize::BANNER;
    BannerPosition position = BannerPosition::BottomCenter;
    bool displayOnLoad = true;
    bool respectSafeArea = false;
};

// Shared by the ad objects: outcomes are dropped once the object is freed or destroyed.
class AdObject {
  public:
    explicit AdObject(std::string adUnitId, std::string format);
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }

    engine::Event<const AdInfo&> OnAdLoaded;
    engine::Event<const AdError&> OnAdLoadFailed;
    engine::Event<const AdInfo&> OnAdDisplayed;
    engine::Event<const AdInfo&> OnAdClicked;

    AdInfo Info() const { return {adUnitId_, format_}; }

  protected:
    // Runs fn after `seconds` unless this object is gone by then.
    void Later(double seconds, std::function<void(AdObject&)> fn);
    static void LaterOn(std::weak_ptr<AdObject*> weak, double seconds,
                        std::function<void(AdObject&)> fn);
    void StartLoad(const char* queue);
    void MarkDestroyed();

    std::string adUnitId_;
    std::string format_;
    bool loaded_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
    std::shared_ptr<AdObject*> self_;

  private:
    virtual void OnLoadedState() {}
};

class BannerView final : public AdObject {
  public:
    BannerView(std::string adUnitId, BannerConfig config);
    ~BannerView() override;
    void Load();
    void Show();
    void Hide();
    void Destroy();
    const BannerConfig& config() const { return config_; }
    bool visible() const { return boxId_ != 0; }

  private:
    void OnLoadedState() override;
    void Place();
    BannerConfig config_;
    int boxId_ = 0;
};

class FullScreenAd : public AdObject {
  public:
    using AdObject::AdObject;
    void Load();
    bool IsAdReady() const { return loaded_ && !destroyed_ && !showing_; }
    // Without a placement name.
    void Show();
    void Destroy();

    engine::Event<const AdInfo&> OnAdClosed;
    engine::Event<const AdInfo&, const AdError&> OnAdDisplayFailed;

  protected:
    virtual bool Rewarded() const { return false; }
    virtual void RaiseRewarded() {}
    bool showing_ = false;
};

class InterstitialAd final : public FullScreenAd {
  public:
    explicit InterstitialAd(std::string adUnitId);
};

class RewardedAd final : public FullScreenAd {
  public:
    explicit RewardedAd(std::string adUnitId);
    engine::Event<const AdInfo&> OnAdRewarded;

  private:
    bool Rewarded() const override { return true; }
    void RaiseRewarded() override { OnAdRewarded.Invoke(Info()); }
};

}  // namespace sdk::mediation
