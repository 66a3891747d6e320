/*
 * Imitates an ad mediation library: a process-wide client plus banner and full-screen ad objects
 * whose loads and shows turn out as the config says. Outcomes of loads and shows are decided when
 * the method is called, and the state changes and events follow later through Deliver. Callbacks
 * reach an ad through a weak handle, so those still pending when it is destroyed or deleted do
 * nothing. Client and ads share one State, whose journal records calls even when they have no
 * effect.
 */
#include "sdk/mediation_client.h"

#include "engine/native/ad_surface.h"
#include "sdk/ad_stand_in.h"

namespace sdk::mediation {
namespace {

struct State {
    bool consent = false;
    std::vector<std::pair<std::string, std::string>> metaData;
    bool pauseGame = false;
    bool started = false;
    int liveAds = 0;
    Journal journal;
    engine::Event<> initSuccess;
    engine::Event<const AdError&> initFailed;
    engine::Event<const ImpressionData*> impression;
};

// Built on first use and kept for the life of the process, so it carries over from one world to
// the next unless Client::Reset is called.
State& S() {
    static State state;
    return state;
}

double Latency(std::string_view op) {
    return StandInConfig::Get().Latency(kService, op);
}

void RaiseImpression(const AdInfo& info) {
    ImpressionData data;
    data.allData = nlohmann::json{
        {"adUnit", info.adUnitId},
        {"adFormat", info.adFormat},
        {"adNetwork", "standin"},
        {"revenue",
         0.001}}.dump();
    // The data lives on this stack frame, so a handler must copy what it wants to keep and not
    // store the pointer.
    S().impression.Invoke(&data);
}

}  // namespace

void Client::SetConsent(bool consent) {
    S().consent = consent;
    S().journal.Record("SetConsent", {{"consent", consent}});
}

void Client::SetMetaData(std::string key, std::string value) {
    S().journal.Record("SetMetaData", {{"key", key}, {"value", value}});
    S().metaData.emplace_back(std::move(key), std::move(value));
}

void Client::ValidateIntegration() {
    S().journal.Record("ValidateIntegration");
}

void Client::LaunchTestSuite() {
    S().journal.Record("LaunchTestSuite");
}

void Client::Init(std::string appKey) {
    S().journal.Record("Init", {{"appKey", appKey}});
    // A scripted entry overrides the configured failure in both directions: {"fail": true} fails
    // with code 1 unless it names another, and {"fail": false} clears a configured failure.
    std::optional<Failure> failure = StandInConfig::Get().FailureOf(kService, "start");
    if (const auto scripted = StandInConfig::Get().NextScripted(kService, "start");
        scripted && scripted->is_object()) {
        const std::string where = std::string(kService) + ".scripts.start";
        if (FlagMember(*scripted, "fail", false, where))
            failure = Failure{IntMember(*scripted, "code", 1, where),
                              TextMember(*scripted, "message", "", where)};
        else
            failure.reset();
    }
    // Checked last, so an empty key fails with 505 even when the script asks for success, while a
    // failure already chosen keeps its own code.
    if (!failure && appKey.empty()) failure = Failure{505, "Init failed - appKey is empty"};
    Deliver(Latency("start"), [failure] {
        if (failure) {
            S().initFailed.Invoke(AdError{failure->code, failure->message});
            return;
        }
        // Set before the event, so a success handler that asks Started() gets true.
        S().started = true;
        S().initSuccess.Invoke();
    });
}

void Client::SetPauseGame(bool pause) {
    S().pauseGame = pause;
    S().journal.Record("SetPauseGame", {{"pause", pause}});
}

engine::Event<>& Client::OnInitSuccess() {
    return S().initSuccess;
}
engine::Event<const AdError&>& Client::OnInitFailed() {
    return S().initFailed;
}
engine::Event<const ImpressionData*>& Client::OnImpressionDataReady() {
    return S().impression;
}
bool Client::Consent() {
    return S().consent;
}
const std::vector<std::pair<std::string, std::string>>& Client::MetaData() {
    return S().metaData;
}
bool Client::PauseGame() {
    return S().pauseGame;
}
bool Client::Started() {
    return S().started;
}
Journal& Client::journal() {
    return S().journal;
}
// Counts objects constructed and not yet destructed. Destroy doesn't lower it, so an ad that was
// destroyed but is still held shows up here.
int Client::LiveAds() {
    return S().liveAds;
}

// liveAds is left alone because living ads still subtract themselves in their destructors: zeroing
// it with two alive would end at -2.
void Client::Reset() {
    State& s = S();
    s.consent = false;
    s.metaData.clear();
    s.pauseGame = false;
    s.started = false;
    s.journal.Clear();
    s.initSuccess.RemoveAll();
    s.initFailed.RemoveAll();
    s.impression.RemoveAll();
}

std::string_view ToString(BannerPosition position) {
    static constexpr std::string_view kNames[] = {"TopLeft",    "TopCenter",    "TopRight",
                                                  "CenterLeft", "Center",       "CenterRight",
                                                  "BottomLeft", "BottomCenter", "BottomRight"};
    // The enumerator's value is the index, so the names must stay in enum order. A value of 9 or
    // more gives an empty view.
    const auto i = static_cast<size_t>(position);
    return i < std::size(kNames) ? kNames[i] : std::string_view();
}

AdObject::AdObject(std::string adUnitId, std::string format)
    : adUnitId_(std::move(adUnitId)),
      format_(std::move(format)),
      self_(std::make_shared<AdObject*>(this)) {
    // The count goes up here and down in the destructor, whether or not Destroy was called in
    // between.
    ++S().liveAds;
    S().journal.Record("Create", {{"format", format_}, {"adUnitId", adUnitId_}});
}

AdObject::~AdObject() {
    --S().liveAds;
}

void AdObject::Later(double seconds, std::function<void(AdObject&)> fn) {
    LaterOn(self_, seconds, std::move(fn));
}

// Static, so that panel callbacks, which may outlive the ad, can use it with nothing but the weak
// handle. The handle's target belongs to the ad and expires with it.
void AdObject::LaterOn(std::weak_ptr<AdObject*> weak, double seconds,
                       std::function<void(AdObject&)> fn) {
    Deliver(seconds, [weak = std::move(weak), fn = std::move(fn)] {
        // Locking keeps the small pointer cell alive, not the ad. A deleted ad fails the lock; one
        // that was destroyed but still exists is stopped by the flag.
        const auto self = weak.lock();
        if (self && !(*self)->destroyed_) fn(**self);
    });
}

void AdObject::StartLoad(const char* queue) {
    S().journal.Record("Load", {{"format", format_}, {"adUnitId", adUnitId_}});
    // A second Load while one is pending is recorded in the journal but takes no script entry and
    // raises no event of its own.
    if (destroyed_ || loading_) return;
    loading_ = true;
    const LoadOutcome outcome = DecideLoad(kService, queue, "load");
    Later(Latency("load"), [outcome](AdObject& ad) {
        // Cleared before the events, so a handler may call Load again, for instance to retry after
        // a failure.
        ad.loading_ = false;
        if (!outcome.filled) {
            ad.OnAdLoadFailed.Invoke(AdError{outcome.failure.code, outcome.failure.message});
            return;
        }
        // Must be set before OnLoadedState, because a banner's Show returns early while the ad
        // isn't loaded. That Show is itself deferred, so OnAdLoaded still comes before
        // OnAdDisplayed.
        ad.loaded_ = true;
        ad.OnLoadedState();
        ad.OnAdLoaded.Invoke(ad.Info());
    });
}

// Shared part of both Destroy methods. The flag blocks later loads and shows as well as callbacks
// already scheduled.
void AdObject::MarkDestroyed() {
    S().journal.Record("Destroy", {{"format", format_}, {"adUnitId", adUnitId_}});
    destroyed_ = true;
    OnAdLoaded.RemoveAll();
    OnAdLoadFailed.RemoveAll();
    OnAdDisplayed.RemoveAll();
    OnAdClicked.RemoveAll();
}

BannerView::BannerView(std::string adUnitId, BannerConfig config)
    : AdObject(std::move(adUnitId),
               config.size == BannerSize::BANNER ? "Banner" : "MediumRectangle"),
      config_(config) {}

BannerView::~BannerView() {
    // The world may be gone before the banner is, and the surface is reached only while there is
    // one.
    if (boxId_ != 0 && engine::World::HasCurrent()) engine::AdSurface::current().RemoveBox(boxId_);
}

void BannerView::Load() {
    StartLoad("banner");
}

void BannerView::OnLoadedState() {
    if (config_.displayOnLoad) Show();
}

// Puts the banner on screen, or updates its box if it already has one, so repeated shows don't
// pile up boxes.
void BannerView::Place() {
    static constexpr float kAnchors[][2] = {
        {0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
    // Rows follow the order of the position names in ToString, as x then y with y counted from the
    // bottom. BottomCenter is index 7 and gives 0.5 and 0; a change to the enum's order has to be
    // made here too.
    const auto* a = kAnchors[static_cast<size_t>(config_.position)];
    const bool mrec = config_.size == BannerSize::MEDIUM_RECTANGLE;
    engine::AdSurface::Box box = BoxAt(format_, "LevelPlay", adUnitId_, mrec ? 300.0f : 320.0f,
                                       mrec ? 250.0f : 50.0f, a[0], a[1]);
    engine::AdSurface& surface = engine::AdSurface::current();
    if (boxId_ == 0)
        boxId_ = surface.PlaceBox(std::move(box));
    else
        surface.PlaceBox(boxId_, std::move(box));
}

void BannerView::Show() {
    S().journal.Record("Show", {{"format", format_}, {"adUnitId", adUnitId_}});
    // A show before the load has finished is dropped, not queued; with displayOnLoad the load
    // itself calls Show again.
    if (destroyed_ || !loaded_) return;
    Later(Latency("show"), [](AdObject& ad) {
        auto& banner = static_cast<BannerView&>(ad);
        banner.Place();
        banner.OnAdDisplayed.Invoke(banner.Info());
        RaiseImpression(banner.Info());
    });
}

void BannerView::Hide() {
    S().journal.Record("Hide", {{"format", format_}, {"adUnitId", adUnitId_}});
    // Only the box goes. The ad stays loaded, so a later Show places it again under a new id.
    if (boxId_ != 0) engine::AdSurface::current().RemoveBox(boxId_);
    boxId_ = 0;
}

void BannerView::Destroy() {
    // Comes first because MarkDestroyed leaves the surface alone; the box would otherwise stay up
    // until the banner is deleted.
    Hide();
    MarkDestroyed();
}

void FullScreenAd::Load() {
    StartLoad(Rewarded() ? "rewarded" : "interstitial");
}

void FullScreenAd::Show() {
    S().journal.Record("Show", {{"format", format_}, {"adUnitId", adUnitId_}});
    if (destroyed_) return;
    std::optional<Failure> failure;
    // Readiness is tested before the script is asked, so a show that comes too early fails with
    // 509 and leaves the scripted show outcomes for later shows.
    if (!IsAdReady())
        failure = Failure{509, "Ad is not ready"};
    else
        failure = DecideShowFailure(kService, Rewarded() ? "rewardedShow" : "interstitialShow");
    if (failure) {
        // A failure decided here changes neither loaded_ nor showing_, unlike one reported by the
        // panel, which clears both.
        Later(Latency("show"), [f = *failure](AdObject& ad) {
            auto& full = static_cast<FullScreenAd&>(ad);
            full.OnAdDisplayFailed.Invoke(full.Info(), AdError{f.code, f.message});
        });
        return;
    }
    // Set at the call and not when the panel appears, so the ad counts as showing during the show
    // latency too.
    showing_ = true;
    Later(Latency("show"), [](AdObject& ad) {
        auto& full = static_cast<FullScreenAd&>(ad);
        engine::AdSurface::Panel panel;
        panel.format = full.format_;
        panel.network = "LevelPlay";
        panel.unit = full.adUnitId_;
        panel.rewarded = full.Rewarded();
        panel.duration = ShowDuration(kService);
        // A person's actions come back through the frame loop, as the library's events do.
        std::weak_ptr<AdObject*> weak = full.self_;
        panel.onClosed = [weak] {
            LaterOn(weak, 0, [](AdObject& a) {
                auto& f = static_cast<FullScreenAd&>(a);
                // Both flags are cleared before the event, so a close handler finds the ad used up
                // and can load the next one from there.
                f.showing_ = false;
                f.loaded_ = false;
                f.OnAdClosed.Invoke(f.Info());
            });
        };
        panel.onClicked = [weak] {
            LaterOn(weak, 0, [](AdObject& a) { a.OnAdClicked.Invoke(a.Info()); });
        };
        panel.onRewarded = [weak] {
            LaterOn(weak, 0, [](AdObject& a) { static_cast<FullScreenAd&>(a).RaiseRewarded(); });
        };
        panel.onFailed = [weak](int code, const std::string& message) {
            LaterOn(weak, 0, [code, message](AdObject& a) {
                auto& f = static_cast<FullScreenAd&>(a);
                f.showing_ = false;
                f.loaded_ = false;
                f.OnAdDisplayFailed.Invoke(f.Info(), AdError{code, message});
            });
        };
        // The callbacks must be in place by now, since the panel is moved away. They return
        // through LaterOn, so OnAdDisplayed and the impression come ahead of a close or click.
        engine::AdSurface::current().ShowPanel(std::move(panel));
        full.OnAdDisplayed.Invoke(full.Info());
        RaiseImpression(full.Info());
    });
}

void FullScreenAd::Destroy() {
    MarkDestroyed();
    // These two events belong to the full-screen type, so MarkDestroyed doesn't clear them.
    OnAdClosed.RemoveAll();
    OnAdDisplayFailed.RemoveAll();
}

InterstitialAd::InterstitialAd(std::string adUnitId)
    : FullScreenAd(std::move(adUnitId), "Interstitial") {}

// The format text given here is what the journal entries and the panel carry.
RewardedAd::RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), "RewardedVideo") {}

}  // namespace sdk::mediation
