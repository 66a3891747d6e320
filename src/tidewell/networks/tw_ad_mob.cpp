/*
 * Loads, shows, hides and drops app-open, rewarded interstitial and native overlay ads, holding at
 * most one ad of each type beside its state. Initialize picks the ad unit ids that loads read, so
 * a request for a supported type made before it is answered with NoIds. A load takes the state
 * through Loading to Loaded or Failed; a show needs Loaded, ties the ad's events to the caller's
 * callback and leaves Showing. Dropped ads are destroyed at once, but their objects wait in a
 * shared list for a later frame. Answers from the library test a handle to this component first
 * and are discarded if it is gone.
 */
#include "tidewell/networks/tw_ad_mob.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/networks/tw_adapter_support.h"

namespace ZelvikGames::Tidewell {

namespace ads = sdk::adnetwork;

std::string_view TW_AdMob::NetworkName() const {
    return NetworkText(Network_);
}

// Gives the address of the state member itself, so GetAdState and SetAdState read and write the
// same slot. Types that are never loaded here have slots too, because hides and destroys arrive
// for them as well. A type with no slot yields null, and both callers must test for it.
AdState* TW_AdMob::StateOf(AdType adType) {
    switch (adType) {
        case AdType::AppOpen:
            return &appOpenAdState;
        case AdType::Banner:
            return &bannerState;
        case AdType::MediumRectangle:
            return &mrecState;
        case AdType::Interstitial:
            return &interstitialState;
        case AdType::RewardedVideo:
            return &rewardedState;
        case AdType::RewardedInterstitial:
            return &rewardedInterstitialState;
        case AdType::NativeOverlay:
            return &nativeAdState;
        default:
            return nullptr;
    }
}

AdState TW_AdMob::GetAdState(AdType adType) {
    if (const AdState* s = StateOf(adType)) return *s;
    LogInfo("[" + std::string(NetworkName()) +
            "] GetAdState not supported for ad type: " + std::string(ToString(adType)));
    return AdState::Unsupported;
}

void TW_AdMob::SetAdState(AdType adType, AdState state) {
    if (AdState* s = StateOf(adType)) {
        *s = state;
        return;
    }
    LogInfo("[" + std::string(NetworkName()) +
            "] SetAdState not supported for ad type: " + std::string(ToString(adType)));
}

// The request is built at the first load and the same object is handed to each later one, so a
// change made to it would carry over to the loads that follow.
ads::AdRequest& TW_AdMob::GetAdRequest() {
    if (!_cachedAdRequest) _cachedAdRequest.emplace();
    return *_cachedAdRequest;
}

// Folds every way of having no id into one empty result: no settings read yet, no ad units in
// them, a type that is not loaded here, or an id left blank. RequestAd therefore needs a single
// test before it calls the library.
std::optional<std::string> TW_AdMob::AdUnitOf(AdType adType) const {
    if (!adMobIDs || !adMobIDs->AdUnits) return std::nullopt;
    const AdMobAdUnits& units = *adMobIDs->AdUnits;
    std::optional<std::string> id;
    switch (adType) {
        case AdType::AppOpen:
            id = units.AppOpenId;
            break;
        case AdType::NativeOverlay:
            id = units.NativeOverlayId;
            break;
        case AdType::RewardedInterstitial:
            id = units.RewardedInterstitialId;
            break;
        default:
            break;
    }
    if (id && id->empty()) id.reset();
    return id;
}

// --- start ---------------------------------------------------------------------------------------

void TW_AdMob::Initialize(InitializeCallback onComplete) {
    const std::string n(NetworkName());
    if (_isInitialized) {
        msg = Compose({n, " is already initialized."});
        ReportStart(onComplete, true, msg, AdResultCode::None);
        return;
    }
    // The ids are copied here and loads use this copy, so switching test mode afterwards has no
    // effect on them until another start gets this far.
    adMobIDs = TWSettings::TestMode() ? TWSettings::GetAdMobTestIds() : TWSettings::GetAdMobIds();
    ads::MobileAds::SetiOSAppPauseOnBackground(true);
    // The handlers below write msg, the states and the ad pointers without a lock, so they depend
    // on events being raised on the main thread.
    ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    ads::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = TWSettings::IsChildDirected()
                                                     ? ads::TagForChildDirectedTreatment::True
                                                     : ads::TagForChildDirectedTreatment::False;
    // The child-directed choice is handed over before the library starts, so that it is already in
    // place when the first ad is requested.
    ads::MobileAds::SetRequestConfiguration(configuration);
    engine::Handle<TW_AdMob> self(this);
    ads::MobileAds::Initialize([self, onComplete, n](const ads::InitializationStatus* status) {
        TW_AdMob* a = self.Get();
        if (!a) return;
        // Two starts can both pass the test at the top while neither has been answered. The first
        // good answer sets the flag; the second lands here and is reported as a success with the
        // "already initialized" text.
        if (status && a->_isInitialized) {
            // Another start got there first: this call still gets its one answer.
            a->msg = Compose({n, " is already initialized."});
            ReportStart(onComplete, true, a->msg, AdResultCode::None);
            return;
        }
        // A null status is the library's failure answer. The flag is then false, so a later
        // Initialize call goes to the library again instead of stopping at the early return.
        a->_isInitialized = status != nullptr;
        a->msg = Compose(
            {"[", n, status ? "] Initialization successful !" : "] Initialization failed !"});
        ReportStart(onComplete, status != nullptr, a->msg,
                    status ? AdResultCode::None : AdResultCode::NetworkError);
    });
}

// --- loads ---------------------------------------------------------------------------------------

std::string TW_AdMob::FormatExpiry(Clock::time_point time) {
    const std::time_t t = Clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    // The format yields 19 characters of date and time and 5 of offset, which with the end mark
    // fit well within 40.
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
    // "+0100" written as "+01:00".
    std::string out(buf);
    // For a 24-character text the colon goes in at index 22, between the hours and minutes of the
    // offset. The length test keeps size() - 2 from wrapping round on an empty text.
    if (out.size() >= 5) out.insert(out.size() - 2, ":");
    return out;
}

std::string TW_AdMob::PaidValueJson(const ads::AdValue& value) {
    // The JSON library keeps object keys sorted, so the text lists CurrencyCode, Precision and
    // Value in that order, whatever the order written here.
    return nlohmann::json{{"Value", value.Value},
                          {"CurrencyCode", value.CurrencyCode},
                          {"Precision", value.Precision}}
        .dump();
}

// The caller must pass a slot that holds an ad, since it is dereferenced untested. The slot is
// null on return, which is what marks the type as having no ad.
template <class Ad>
void TW_AdMob::Retire(std::unique_ptr<Ad>& ad) {
    ad->Destroy();
    // Freed on a later frame: the drop may come from inside one of the ad's own events.
    retired_.push_back(std::move(ad));
    // Only the drop that finds the list empty books the clearing, and later ones share it. Three
    // drops before it runs bring the size to 1, 2 and 3 but book one delivery; once the list is
    // cleared, the next drop books again.
    if (retired_.size() == 1)
        sdk::Deliver(
            0, [this] { retired_.clear(); }, this);
}

// A slot can be full here although RequestAd empties it before loading: a DestroyAd during a load
// takes the state off Loading, a second request may then start, and both ads can arrive. The later
// arrival wins.
template <class Ad>
void TW_AdMob::Store(std::unique_ptr<Ad>& slot, std::unique_ptr<Ad> ad) {
    // One still held is destroyed before the new one takes its place, so none leaks.
    if (slot) Retire(slot);
    slot = std::move(ad);
}

void TW_AdMob::RequestAd(AdType adType, AdLoadCallback callbacks) {
    const std::string n(NetworkName());
    const std::string t(ToString(adType));
    if (!IsSupported(SupportedAdTypes(), adType)) {
        msg = Compose({"[", n, "] Unsupported ad type: ", t});
        ReportLoad(callbacks, false, msg, AdResultCode::Unsupported);
        return;
    }
    // This test can itself drop an app-open ad that has expired. Such a request is then not
    // refused as already loaded but goes on to fetch a replacement.
    if (IsAdAvailable(adType)) {
        msg = Compose({"[", n, "] - [", t, "] already available"});
        ReportLoad(callbacks, false, msg, AdResultCode::AlreadyLoaded);
        return;
    }
    if (GetAdState(adType) == AdState::Loading) {
        msg = Compose({"[", n, "] - [", t, "] load request already in queue."});
        ReportLoad(callbacks, false, msg, AdResultCode::AlreadyLoading);
        return;
    }
    const std::optional<std::string> unit = AdUnitOf(adType);
    if (!unit) {
        msg = Compose({"[", n, "] - [", t, "] has no ad unit id set for the configured store."});
        ReportLoad(callbacks, false, msg, AdResultCode::NoIds);
        return;
    }
    // An ad that was shown stays in its slot after it closes, and this is where it is let go. The
    // call must come before the state is set to Loading, because DestroyAd ends by setting
    // Destroyed.
    DestroyAd(adType, {});
    SetAdState(adType, AdState::Loading);
    LogInfo("[" + n + "] Requesting " + t);

    // One generic callback serves all three kinds of ad. It takes its own copies of the unit id
    // and the texts, since it can run long after this method has returned and the settings may
    // have been replaced by then.
    engine::Handle<TW_AdMob> self(this);
    // The outcome, in the order of tests: an error, an ad, neither.
    auto complete = [self, adType, callbacks, n, t, u = *unit](auto ad, const ads::AdError* error) {
        TW_AdMob* a = self.Get();
        if (!a) return;
        if (error) {
            a->SetAdState(adType, AdState::Failed);
            a->msg = Compose({"[", n, "] Failed to load ", t, " with error [", error->GetMessage(),
                              "] for ad unit [", u, "]"});
            ReportLoad(callbacks, false, a->msg,
                       error->code == 509 ? AdResultCode::NoFill : AdResultCode::NetworkError);
            return;
        }
        // An answer with neither an ad nor an error is treated as the network having nothing to
        // offer, so the caller gets NoFill rather than NetworkError.
        if (!ad) {
            a->SetAdState(adType, AdState::Failed);
            a->msg = Compose(
                {"[", n, "] Failed to load ", t, " with no error message for ad unit [", u, "]"});
            ReportLoad(callbacks, false, a->msg, AdResultCode::NoFill);
            return;
        }
        using Ad = typename decltype(ad)::element_type;
        // The ad's type picks the slot at compile time. A run-time test on adType would not do,
        // because each instantiation would then have to compile a store into slots of the other
        // types.
        if constexpr (std::is_same_v<Ad, ads::AppOpenAd>) {
            a->Store(a->appOpenAd, std::move(ad));
            // The lifetime counts from the ad's arrival, not from the request: one that arrives at
            // 10:00 is usable until just before 14:00, and at 14:00 exactly it counts as expired.
            a->appOpenExpireTime = engine::Time::Now() + APPOPEN_TIMEOUT;
            a->SetAdState(adType, AdState::Loaded);
            a->msg = Compose({"[", n, "] ", t, " loaded successfully for ad unit [", u,
                              "] with expiration time [", FormatExpiry(a->appOpenExpireTime), "]"});
        } else {
            if constexpr (std::is_same_v<Ad, ads::NativeOverlayAd>)
                a->Store(a->nativeAd, std::move(ad));
            else
                a->Store(a->rewardedInterstitialAd, std::move(ad));
            a->SetAdState(adType, AdState::Loaded);
            a->msg = Compose({"[", n, "] ", t, " loaded successfully for ad unit [", u, "]"});
        }
        // Reported last, when the ad, its state and any expiry are in place, so a callback that
        // shows the ad straight away finds it available.
        ReportLoad(callbacks, true, a->msg, AdResultCode::None);
    };
    switch (adType) {
        case AdType::AppOpen:
            ads::AppOpenAd::Load(*unit, GetAdRequest(), complete);
            break;
        case AdType::NativeOverlay:
            ads::NativeOverlayAd::Load(*unit, GetAdRequest(), nativeOptions, complete);
            break;
        // Only a rewarded interstitial can get here: AdUnitOf gives no id for other types, and
        // those requests have already been answered.
        default:
            ads::RewardedInterstitialAd::Load(*unit, GetAdRequest(), complete);
            break;
    }
}

// More than a query, as asking about an expired app-open ad destroys it and changes its state. For
// all three types the state must be exactly Loaded, so an ad that is showing or hidden does not
// count as available even though its slot is still full.
bool TW_AdMob::IsAdAvailable(AdType adType) {
    switch (adType) {
        case AdType::AppOpen:
            if (engine::Time::Now() >= appOpenExpireTime) {
                DestroyAd(AdType::AppOpen, {});
                SetAdState(AdType::AppOpen, AdState::Destroyed);
                return false;
            }
            return appOpenAd && appOpenAdState == AdState::Loaded && appOpenAd->CanShowAd() &&
                   engine::Time::Now() < appOpenExpireTime;
        case AdType::RewardedInterstitial:
            return rewardedInterstitialAd && rewardedInterstitialState == AdState::Loaded &&
                   rewardedInterstitialAd->CanShowAd();
        case AdType::NativeOverlay:
            return nativeAd && nativeAdState == AdState::Loaded;
        default:
            return false;
    }
}

// --- shows ---------------------------------------------------------------------------------------

ads::AdSize TW_AdMob::NativeOverlaySize(int width, int height, float dpi) {
    // At 320 dpi the factor is 0.5, so a screen of 1080 × 2400 pixels gives a width of 540 and a
    // height of 1200 × 0.5 = 600.
    float f = 160.0f / dpi;
    // An infinite density would give factor 0 and an overlay with no size, and a NaN would spread
    // into both products, so the factor is replaced before it is used.
    if (!std::isfinite(dpi) || dpi <= 0) {
        LogWarning("[ADMOB] Screen density " + GeneralNumber(dpi) +
                   " dpi is not usable; the native overlay is sized at 1 unit a pixel.");
        f = 1.0f;
    }
    // Each product in 32-bit floating point, widened, clamped into range, a half to even.
    auto units = [](float product) {
        const double wide = static_cast<double>(product);
        // A product too large for a float arrives as infinity and becomes the largest int; a NaN
        // fails the comparison and becomes 0. Neither could be converted to int with a defined
        // result.
        if (!std::isfinite(wide)) return wide > 0 ? std::numeric_limits<int>::max() : 0;
        // A double holds the largest int exactly, whereas a float would round it up to one more,
        // past what the cast can take. Under the default rounding mode 2.5 gives 2 and 3.5 gives
        // 4, and negative sizes end at 0.
        const double clamped = std::clamp(std::nearbyint(wide), 0.0,
                                          static_cast<double>(std::numeric_limits<int>::max()));
        return static_cast<int>(clamped);
    };
    const float w = f * static_cast<float>(width);
    // Halving in floating point keeps the half of an odd height: 1081 pixels give 540.5, which at
    // factor 1 is rounded once, to 540.
    const float h = f * (static_cast<float>(height) * 0.5f);
    return {units(w), units(h)};
}

void TW_AdMob::ShowAd(AdType adType, PlacementNames placement, AdInteractionCallback callbacks) {
    const std::string n(NetworkName());
    const std::string t(ToString(adType));
    // Past this test the type is one of the three loaded here and its slot is full, so the
    // pointers below are used without further checks.
    if (!IsAdAvailable(adType)) {
        msg = Compose({"[", n, "] ", t, " failed to show because it is in ",
                       ToString(GetAdState(adType)), " state"});
        ReportInteraction(callbacks, AdEventType::AdFailedToShow, placement, msg,
                          AdResultCode::NotReady);
        return;
    }
    // The unit the ad was loaded for: the ids may have changed since.
    const std::string u = adType == AdType::AppOpen         ? appOpenAd->adUnitId()
                          : adType == AdType::NativeOverlay ? nativeAd->adUnitId()
                                                            : rewardedInterstitialAd->adUnitId();
    const std::string head = "[" + n + "] " + t;
    // Keeps the last message in msg and passes the event on with the caller's callback and
    // placement. The event handlers hold copies of it because they run after ShowAd has returned.
    auto report = [this, callbacks, placement](AdEventType type, std::string text,
                                               AdResultCode code = AdResultCode::None) {
        msg = std::move(text);
        ReportInteraction(callbacks, type, placement, msg, code);
    };
    // Runs inside one of the ad's own events and drops that ad, which works because Retire puts
    // off freeing it. The message uses the copied unit id, as the slot is empty by then.
    auto failed = [this, adType, head, u, report](const ads::AdError& error) {
        DestroyAd(adType, {});
        report(AdEventType::AdFailedToShow,
               Compose({head, " failed to show with error [", error.GetMessage(),
                        "] for ad unit: ", u}),
               AdResultCode::NetworkError);
    };
    switch (adType) {
        case AdType::AppOpen: {
            // An app-open ad is reported as shown before Show is called, while the other two types
            // are reported when their impression is recorded.
            report(AdEventType::AdShown, Compose({head, " shown for ad unit: ", u}));
            // The report may have dropped the ad.
            if (!appOpenAd) return;
            const ads::ResponseInfo* info = appOpenAd->GetResponseInfo();
            appOpenAd->OnAdPaid.Add(
                [this, head, u, report, info](const ads::AdValue& value) {
                    report(AdEventType::AdPaid, Compose({head, " paid event for ad unit: ", u}));
                    ImpressionDataReadyEvent(&value, info, "AppOpen", u);
                },
                this);
            appOpenAd->OnAdFullScreenContentClosed.Add(
                [head, u, report] {
                    report(AdEventType::AdClosed, Compose({head, " closed for ad unit: ", u}));
                },
                this);
            appOpenAd->OnAdFullScreenContentFailed.Add(failed, this);
            appOpenAd->Show();
            SetAdState(adType, AdState::Showing);
            return;
        }
        case AdType::RewardedInterstitial: {
            auto& ad = *rewardedInterstitialAd;
            // The handlers are attached before Show so that an event raised during it is not
            // missed. Each show adds a fresh set, and the Showing state set below keeps a second
            // ShowAd from adding another to the same ad.
            ad.OnAdImpressionRecorded.Add(
                [head, u, report] {
                    report(AdEventType::AdShown, Compose({head, " shown for ad unit: ", u}));
                },
                this);
            ad.OnAdPaid.Add(
                [head, u, report](const ads::AdValue&) {
                    report(AdEventType::AdPaid, Compose({head, " paid event for ad unit: ", u}));
                },
                this);
            ad.OnAdFullScreenContentClosed.Add(
                [head, u, report] {
                    report(AdEventType::AdClosed, Compose({head, " closed for ad unit: ", u}));
                },
                this);
            ad.OnAdFullScreenContentFailed.Add(failed, this);
            engine::Handle<TW_AdMob> self(this);
            ad.Show([self, head, u, report](const ads::Reward&) {
                // The reward comes through the callback given to Show rather than an event of the
                // ad, so it tests the handle itself before report writes to this component.
                if (!self) return;
                report(AdEventType::AdRewarded, Compose({head, " rewarded for ad unit: ", u}));
            });
            SetAdState(adType, AdState::Showing);
            return;
        }
        case AdType::NativeOverlay: {
            auto& ad = *nativeAd;
            const ads::ResponseInfo* info = ad.GetResponseInfo();
            ad.OnAdImpressionRecorded.Add(
                [head, u, report] {
                    report(AdEventType::AdShown, Compose({head, " shown for ad unit: ", u}));
                },
                this);
            ad.OnAdPaid.Add(
                [this, head, u, report, info](const ads::AdValue& value) {
                    report(AdEventType::AdPaid, Compose({head, " paid event for ad unit: ", u}));
                    ImpressionDataReadyEvent(&value, info, "NativeOverlay", u);
                },
                this);
            // The overlay is drawn from a template rather than through a Show call. Its size is
            // worked out from the screen as it is at this moment, so a later change of screen size
            // does not alter what was passed.
            ad.RenderTemplate(nativeStyle,
                              NativeOverlaySize(engine::Screen::width(), engine::Screen::height(),
                                                engine::Screen::dpi()),
                              ads::AdPosition::Bottom);
            SetAdState(adType, AdState::Showing);
            return;
        }
        default:
            return;
    }
}

// Called from the paid handlers of app-open and native overlay ads. Without a value or response
// information nothing is logged or passed on; without a manager the value is only logged.
void TW_AdMob::ImpressionDataReadyEvent(const ads::AdValue* value,
                                        const ads::ResponseInfo* responseInfo,
                                        std::string_view adTypeName, const std::string& adUnit) {
    if (!value || !responseInfo) return;
    LogInfo("[" + std::string(NetworkName()) +
            "] Impression Data Ready Event received: " + PaidValueJson(*value));
    if (::Tidewell* manager = ::Tidewell::Instance())
        manager->GoogleMobileAdsImpressionDataEvent(value, responseInfo, adTypeName, adUnit);
}

// --- hide and destroy ----------------------------------------------------------------------------

void TW_AdMob::HideAd(AdType adType, AdInteractionCallback callbacks) {
    const std::string n(NetworkName());
    const std::string t(ToString(adType));
    // Only the native overlay has a view that can be taken off the screen, so it is the only type
    // that reports AdHidden, and only while an ad is held.
    switch (adType) {
        case AdType::NativeOverlay:
            if (nativeAd) {
                nativeAd->Hide();
                msg = Compose({"[", n, "] ", t, " hidden for ad unit: ", nativeAd->adUnitId()});
                // A hide carries no placement from the caller, so the overlay's fixed one is
                // reported.
                ReportInteraction(callbacks, AdEventType::AdHidden, PlacementNames::NativeOverlay,
                                  msg, AdResultCode::None);
            }
            break;
        case AdType::Banner:
        case AdType::MediumRectangle:
            break;  // no views of these types exist here
        default:
            LogInfo("[" + n + "] HideAd not supported for ad type: " + t);
            break;
    }
    // Set for whatever type came in, even when there was nothing to hide. A type with no state
    // slot only gets a log line from SetAdState.
    SetAdState(adType, AdState::Hidden);
}

// Can be repeated: with an empty slot it only sets the state again. Only the native overlay
// reports AdDestroyed to the callback; the other types are dropped silently.
void TW_AdMob::DestroyAd(AdType adType, AdInteractionCallback callbacks) {
    switch (adType) {
        case AdType::AppOpen:
            if (appOpenAd) Retire(appOpenAd);
            break;
        case AdType::RewardedInterstitial:
            if (rewardedInterstitialAd) Retire(rewardedInterstitialAd);
            break;
        case AdType::NativeOverlay:
            if (nativeAd) {
                // The unit id is copied first because Retire leaves nativeAd null, and the message
                // still needs it.
                const std::string unit = nativeAd->adUnitId();
                Retire(nativeAd);
                msg = Compose(
                    {"[", NetworkName(), "] ", ToString(adType), " destroyed for ad unit: ", unit});
                ReportInteraction(callbacks, AdEventType::AdDestroyed,
                                  PlacementNames::NativeOverlay, msg, AdResultCode::None);
            }
            break;
        default:
            break;
    }
    SetAdState(adType, AdState::Destroyed);
}

// --- positions (the banner and medium-rectangle paths, which the manager never routes here) ------

ads::AdPosition TW_AdMob::GetBannerPosition() const {
    return TWSettings::BannerPosition() == BannerPositions::TOP ? ads::AdPosition::Top
                                                                : ads::AdPosition::Bottom;
}

// A setting without a case of its own falls back to the bottom left corner.
ads::AdPosition TW_AdMob::GetMRECPosition() const {
    switch (TWSettings::MRECPosition()) {
        case MRECPositions::TOP:
            return ads::AdPosition::Top;
        case MRECPositions::BOTTOM:
            return ads::AdPosition::Bottom;
        case MRECPositions::TOPLEFT:
            return ads::AdPosition::TopLeft;
        case MRECPositions::TOPRIGHT:
            return ads::AdPosition::TopRight;
        case MRECPositions::BOTTOMRIGHT:
            return ads::AdPosition::BottomRight;
        case MRECPositions::CENTER:
            return ads::AdPosition::Center;
        default:
            return ads::AdPosition::BottomLeft;
    }
}

}  // namespace ZelvikGames::Tidewell
