#include "sdk/ad_network_client.h"

#include "engine/core/world.h"
#include "engine/native/ad_surface.h"
#include "sdk/ad_stand_in.h"

namespace sdk::adnetwork {
namespace {

struct State {
    bool appPauseOnBackground = false;
    bool raiseOnMainThread = false;
    RequestConfiguration configuration;
    Journal journal;
    int liveAds = 0;
    int responses = 0;
    engine::Event<AppState> appState;
};

State& S() {
    static State state;
    return state;
}

double Latency(std::string_view op) {
    return StandInConfig::Get().Latency(kService, op);
}

// Lives in a world: turns its pause and focus notifications into application states.
class AppStateFeed : public engine::WorldSystem {
  public:
    // Both notifications feed one flag. Losing focus and then pausing gives a single Background,
    // and since the flag starts as foreground, an initial focus gain raises nothing.
    AppStateFeed() {
        engine::World& world = engine::World::Current();
        world.pauseChanged().Add([this](bool paused) { Raise(!paused); });
        world.focusChanged().Add([this](bool focused) { Raise(focused); });
    }

  private:
    void Raise(bool foreground) {
        if (foreground == foreground_) return;
        foreground_ = foreground;
        S().appState.Invoke(foreground ? AppState::Foreground : AppState::Background);
    }
    bool foreground_ = true;
};

// Shared path of the three formats' loads. The outcome is taken at the call, not at delivery, so
// script entries are used up in the order of the calls even when several loads are pending.
// Without a completion no ad is built, though the load is still journaled and its script entry
// consumed.
template <class Ad, class Make>
void LoadFormat(const std::string& adUnitId, const AdRequest& request, const char* queue,
                LoadCompletion<Ad> completion, Make make, nlohmann::json args = {}) {
    if (!args.is_object()) args = nlohmann::json::object();
    args["format"] = queue;
    args["adUnitId"] = adUnitId;
    // Which request object came with the load, so that reuse can be seen.
    args["request"] = reinterpret_cast<uintptr_t>(&request);
    S().journal.Record("Load", std::move(args));
    const LoadOutcome outcome = DecideLoad(kService, queue, "load");
    Deliver(Latency("load"), [outcome, adUnitId, completion = std::move(completion), make] {
        if (!completion) return;
        if (outcome.empty) {
            completion(nullptr, nullptr);
        } else if (!outcome.filled) {
            // Lives on the stack, so the completion must copy what it wants to keep of the error.
            const AdError error{outcome.failure.code, outcome.failure.message};
            completion(nullptr, &error);
        } else {
            completion(make(adUnitId), nullptr);
        }
    });
}

}  // namespace

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    S().appPauseOnBackground = pause;
    S().journal.Record("SetiOSAppPauseOnBackground", {{"pause", pause}});
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    S().raiseOnMainThread = onMainThread;
    S().journal.Record("SetRaiseAdEventsOnMainThread", {{"onMainThread", onMainThread}});
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    S().configuration = configuration;
    const auto tag = configuration.tagForChildDirectedTreatment;
    S().journal.Record("SetRequestConfiguration",
                       {{"tagForChildDirectedTreatment",
                         tag == TagForChildDirectedTreatment::True    ? "true"
                         : tag == TagForChildDirectedTreatment::False ? "false"
                                                                      : "unspecified"}});
}

void MobileAds::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
    S().journal.Record("Initialize");
    // A scripted object overrides the configured failure in both directions: an entry without
    // "fail" means success even when failures{"start"} is set.
    bool fail = StandInConfig::Get().FailureOf(kService, "start").has_value();
    if (const auto scripted = StandInConfig::Get().NextScripted(kService, "start");
        scripted && scripted->is_object())
        fail = FlagMember(*scripted, "fail", false, std::string(kService) + ".scripts.start");
    Deliver(Latency("start"), [fail, onComplete = std::move(onComplete)] {
        if (!onComplete) return;
        if (fail) {
            onComplete(nullptr);
            return;
        }
        // The status is a local, valid only while the completion runs.
        InitializationStatus status;
        status.adapters.emplace_back("StandIn", true);
        onComplete(&status);
    });
}

bool MobileAds::AppPauseOnBackground() {
    return S().appPauseOnBackground;
}
bool MobileAds::RaiseAdEventsOnMainThread() {
    return S().raiseOnMainThread;
}
const RequestConfiguration& MobileAds::GetRequestConfiguration() {
    return S().configuration;
}
Journal& MobileAds::journal() {
    return S().journal;
}
int MobileAds::LiveAds() {
    return S().liveAds;
}

// Leaves liveAds alone: ads still alive will each subtract one in their destructor, and zeroing
// the count here would drive it negative. Response numbering does start again at 1.
void MobileAds::Reset() {
    State& s = S();
    s.appPauseOnBackground = false;
    s.raiseOnMainThread = false;
    s.configuration = {};
    s.journal.Clear();
    s.responses = 0;
    s.appState.RemoveAll();
}

engine::Event<AppState>& AppStateEventNotifier::AppStateChanged() {
    // Asking for the system is what attaches the feed to the current world. A subscription made
    // with no world is kept, but it hears nothing until this is called again under one; the same
    // goes for a later world.
    if (engine::World::HasCurrent()) engine::World::Current().System<AppStateFeed>();
    return S().appState;
}

// self_ is a small shared holder of the this pointer, not an owner of the ad. It goes away with
// the ad, which makes the weak handles held by pending callbacks expire.
AdBase::AdBase(std::string adUnitId, std::string format)
    : adUnitId_(std::move(adUnitId)),
      format_(std::move(format)),
      self_(std::make_shared<AdBase*>(this)) {
    ++S().liveAds;
    responseInfo_.ResponseId = "standin-response-" + std::to_string(++S().responses);
    responseInfo_.MediationAdapterClassName = "StandInAdapter";
}

AdBase::~AdBase() {
    --S().liveAds;
}

// Ends the ad's activity without freeing the object. Each call is journaled, but only the first
// does the work. OnDestroyed runs while the ad still counts as live, so for a native overlay a
// "Hide" entry follows the "Destroy" one.
void AdBase::Destroy() {
    S().journal.Record("Destroy", {{"format", format_}, {"adUnitId", adUnitId_}});
    if (destroyed_) return;
    OnDestroyed();
    destroyed_ = true;
    OnAdPaid.RemoveAll();
    OnAdImpressionRecorded.RemoveAll();
    OnAdClicked.RemoveAll();
}

void AdBase::Later(double seconds, std::function<void(AdBase&)> fn) {
    LaterOn(self_, seconds, std::move(fn));
}

// Static so that panel callbacks can use it with nothing but a weak handle. The ad is checked at
// delivery, not when scheduled, so one destroyed during the delay gets no call.
void AdBase::LaterOn(std::weak_ptr<AdBase*> weak, double seconds, std::function<void(AdBase&)> fn) {
    Deliver(seconds, [weak = std::move(weak), fn = std::move(fn)] {
        const auto self = weak.lock();
        if (self && !(*self)->destroyed_) fn(**self);
    });
}

void AdBase::RaiseImpression() {
    OnAdImpressionRecorded.Invoke();
    // An impression handler may call Destroy, after which no paid event should follow.
    if (destroyed_) return;
    // In micros, 1500 is 0.0015 USD.
    OnAdPaid.Invoke(AdValue{1500, "USD", 1});
}

// Drops the full-screen handlers as well; AdBase clears only the three events it declares.
void FullScreenAdBase::OnDestroyed() {
    OnAdFullScreenContentClosed.RemoveAll();
    OnAdFullScreenContentFailed.RemoveAll();
}

// Runs one showing of a full-screen ad, reporting failure through the event and never to the
// caller directly. Showing a destroyed ad leaves just the journal entry.
void FullScreenAdBase::Present(bool rewarded, const char* showQueue,
                               std::function<void(const Reward&)> reward) {
    S().journal.Record("Show", {{"format", format_}, {"adUnitId", adUnitId_}});
    if (destroyed_) return;
    std::optional<Failure> failure;
    // A second show fails with code 3 without consulting the show queue, so it uses up no scripted
    // entry.
    if (shown_)
        failure = Failure{3, "The ad has already been shown."};
    else
        failure = DecideShowFailure(kService, showQueue);
    // Set before the result is known: a failed show also spends the ad, and CanShowAd turns false
    // at once, not after the latency.
    shown_ = true;
    if (failure) {
        Later(Latency("show"), [f = *failure](AdBase& ad) {
            static_cast<FullScreenAdBase&>(ad).OnAdFullScreenContentFailed.Invoke(
                AdError{f.code, f.message});
        });
        return;
    }
    Later(Latency("show"), [rewarded, reward = std::move(reward)](AdBase& ad) {
        auto& full = static_cast<FullScreenAdBase&>(ad);
        // The panel's callbacks hold this handle instead of the ad, which may be gone by the time
        // the user closes or clicks the panel. Each goes through LaterOn with no delay, so events
        // still arrive by way of Deliver.
        std::weak_ptr<AdBase*> weak = full.self_;
        engine::AdSurface::Panel panel;
        panel.format = full.format_;
        panel.network = "AdNetwork";
        panel.unit = full.adUnitId_;
        panel.rewarded = rewarded;
        panel.duration = ShowDuration(kService);
        panel.onClosed = [weak] {
            LaterOn(weak, 0, [](AdBase& a) {
                static_cast<FullScreenAdBase&>(a).OnAdFullScreenContentClosed.Invoke();
            });
        };
        panel.onClicked = [weak] { LaterOn(weak, 0, [](AdBase& a) { a.OnAdClicked.Invoke(); }); };
        panel.onRewarded = [weak, reward] {
            LaterOn(weak, 0, [reward](AdBase&) {
                // The callback can be empty, as it is for app-open ads. The reward is fixed at 10
                // coins.
                if (reward) reward(Reward{"coins", 10});
            });
        };
        panel.onFailed = [weak](int code, const std::string& message) {
            LaterOn(weak, 0, [code, message](AdBase& a) {
                static_cast<FullScreenAdBase&>(a).OnAdFullScreenContentFailed.Invoke(
                    AdError{code, message});
            });
        };
        // The panel goes up before the impression is raised, so impression and paid handlers run
        // after it was requested.
        engine::AdSurface::current().ShowPanel(std::move(panel));
        full.RaiseImpression();
    });
}

AppOpenAd::AppOpenAd(std::string adUnitId) : FullScreenAdBase(std::move(adUnitId), "AppOpen") {}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request,
                     LoadCompletion<AppOpenAd> completion) {
    LoadFormat<AppOpenAd>(
        adUnitId, request, "appOpen", std::move(completion),
        [](const std::string& unit) { return std::make_unique<AppOpenAd>(unit); });
}

void AppOpenAd::Show() {
    Present(false, "appOpenShow", {});
}

RewardedInterstitialAd::RewardedInterstitialAd(std::string adUnitId)
    : FullScreenAdBase(std::move(adUnitId), "RewardedInterstitial") {}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  LoadCompletion<RewardedInterstitialAd> completion) {
    LoadFormat<RewardedInterstitialAd>(
        adUnitId, request, "rewardedInterstitial", std::move(completion),
        [](const std::string& unit) { return std::make_unique<RewardedInterstitialAd>(unit); });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> userRewardEarnedCallback) {
    Present(true, "rewardedInterstitialShow", std::move(userRewardEarnedCallback));
}

NativeOverlayAd::NativeOverlayAd(std::string adUnitId, NativeAdOptions options)
    : AdBase(std::move(adUnitId), "NativeOverlay"), options_(options) {}

NativeOverlayAd::~NativeOverlayAd() {
    // Removes a box left on the surface, but only while a world exists, since ads can outlive it.
    // Unlike Hide, this writes nothing to the journal.
    if (boxId_ != 0 && engine::World::HasCurrent()) engine::AdSurface::current().RemoveBox(boxId_);
}

void NativeOverlayAd::Load(const std::string& adUnitId, const AdRequest& request,
                           const NativeAdOptions& options,
                           LoadCompletion<NativeOverlayAd> completion) {
    // The options are captured by value because the ad is built after the latency, when the
    // caller's reference may no longer be valid. They are journaled as enum numbers, for example 4
    // for Square.
    LoadFormat<NativeOverlayAd>(
        adUnitId, request, "native", std::move(completion),
        [options](const std::string& unit) {
            return std::make_unique<NativeOverlayAd>(unit, options);
        },
        {{"mediaAspectRatio", static_cast<int>(options.mediaAspectRatio)},
         {"adChoicesPlacement", static_cast<int>(options.adChoicesPlacement)}});
}

// Places the overlay after the show latency. Style, size and position are copied for the delayed
// call, and an ad destroyed in the meantime places nothing.
void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, AdSize size,
                                     AdPosition position) {
    S().journal.Record("RenderTemplate", {{"templateId", style.TemplateId},
                                          {"width", size.Width},
                                          {"height", size.Height},
                                          {"position", static_cast<int>(position)}});
    if (destroyed_) return;
    Later(Latency("show"), [size, position, templateId = style.TemplateId](AdBase& ad) {
        auto& native = static_cast<NativeOverlayAd&>(ad);
        // Anchors run from 0 to 1, left to right and bottom to top. The starting pair is bottom
        // center, so the cases change only what differs: TopRight gives (1, 1), Center gives (0.5,
        // 0.5).
        float ax = 0.5f, ay = 0.0f;
        switch (position) {
            case AdPosition::Top:
                ay = 1;
                break;
            case AdPosition::TopLeft:
                ax = 0, ay = 1;
                break;
            case AdPosition::TopRight:
                ax = 1, ay = 1;
                break;
            case AdPosition::BottomLeft:
                ax = 0;
                break;
            case AdPosition::BottomRight:
                ax = 1;
                break;
            case AdPosition::Center:
                ay = 0.5f;
                break;
            case AdPosition::Bottom:
                break;
        }
        engine::AdSurface::Box box =
            BoxAt("NativeOverlay (" + templateId + ")", "AdNetwork", native.adUnitId_,
                  static_cast<float>(size.Width), static_cast<float>(size.Height), ax, ay);
        engine::AdSurface& surface = engine::AdSurface::current();
        // An id of 0 means no box is up. Rendering again while one is shown passes its id, so the
        // existing box is replaced and no second one appears.
        if (native.boxId_ == 0)
            native.boxId_ = surface.PlaceBox(std::move(box));
        else
            surface.PlaceBox(native.boxId_, std::move(box));
        // Counted once per ad: hiding and rendering again raises no further impression or paid
        // event.
        if (!native.impressionRecorded_) {
            native.impressionRecorded_ = true;
            native.RaiseImpression();
        }
    });
}

// Journaled even when nothing is shown. Clearing the id makes visible() false and lets a later
// render place a new box.
void NativeOverlayAd::Hide() {
    S().journal.Record("Hide", {{"format", format_}, {"adUnitId", adUnitId_}});
    if (boxId_ != 0) engine::AdSurface::current().RemoveBox(boxId_);
    boxId_ = 0;
}

}  // namespace sdk::adnetwork
