/*
 * Loads and shows ads through the mediation library, with one object and one AdState per ad type.
 * Initialize picks the ids and hands over consent; RequestAd then builds an ad object, hooks its
 * events and loads it; ShowAd presents it, and the library's events move the state and answer the
 * stored callbacks. The states gate the calls: a load is refused while one is running or an ad is
 * available, and a show needs an available ad. Reports run caller code that may call back into the
 * adapter, so objects and states can change across them.
 */
#include "tidewell/networks/tw_level_play.h"

#include <charconv>
#include <cstdio>

#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/networks/tw_adapter_support.h"

namespace ZelvikGames::Tidewell {

namespace mediation = sdk::mediation;

TW_LevelPlay::~TW_LevelPlay() = default;

std::string_view TW_LevelPlay::NetworkName() const {
    return NetworkText(Network_);
}

// In seconds; 60 stands in when there is no settings object.
float TW_LevelPlay::CooldownLimit() {
    const TWSettings* settings = TWSettings::Instance();
    return settings ? settings->AdCooldownTime() : 60.0f;
}

// The single mapping from ad type to state field, shared by the getter and the setter. It gives
// null for a type without a field, which GetAdState turns into Unsupported and SetAdState ignores.
AdState* TW_LevelPlay::StateOf(AdType adType) {
    switch (adType) {
        case AdType::Banner:
            return &bannerState;
        case AdType::MediumRectangle:
            return &mrecState;
        case AdType::Interstitial:
            return &interstitialStatePrimary;
        case AdType::InterstitialSecondary:
            return &interstitialStateSecondary;
        case AdType::RewardedVideo:
            return &rewardedState;
        default:
            return nullptr;
    }
}

AdState TW_LevelPlay::GetAdState(AdType adType) {
    const AdState* state = StateOf(adType);
    return state ? *state : AdState::Unsupported;
}

void TW_LevelPlay::SetAdState(AdType adType, AdState state) {
    if (AdState* s = StateOf(adType)) *s = state;
}

// --- start ---------------------------------------------------------------------------------------

void TW_LevelPlay::Initialize(InitializeCallback onComplete) {
    const std::string n(NetworkName());
    // A repeated start counts as a success and leaves the ids, metadata and subscriptions as they
    // were.
    if (_isInitialized) {
        msg = Compose({n, " is already initialized."});
        ReportStart(onComplete, true, msg, AdResultCode::None);
        return;
    }
    // Kept in the member because GetAdUnitId reads it on later loads; until this has run, no ad
    // type has a unit id.
    levelPlayIDs =
        TWSettings::TestMode() ? TWSettings::GetLevelPlayTestIds() : TWSettings::GetLevelPlayIDs();
    // Without an app key the library cannot start: refused before any call reaches it.
    if (!levelPlayIDs || !levelPlayIDs->AppKey || levelPlayIDs->AppKey->empty()) {
        msg = Compose(
            {"[", n, "] Initialization failed: no app key is set for the configured store."});
        ReportStart(onComplete, false, msg, AdResultCode::NoIds);
        return;
    }
    // The suite's flag is set before Init, while the suite itself is opened in the success handler
    // below, once the library is up.
    if (TWSettings::TestMode()) {
        mediation::Client::ValidateIntegration();
        if (TWSettings::TestSuite()) mediation::Client::SetMetaData("is_test_suite", "enable");
    }
    // Consent and age flags go in ahead of Init, so they are already set when the library starts.
    SetMetaData();

    // A copy for the handlers: they run later, when another Initialize may have replaced
    // levelPlayIDs.
    const std::string appKey = *levelPlayIDs->AppKey;
    // This call's two handlers; whichever outcome comes first removes both, so the call is
    // answered once. A call made while another start is under way gets its own answer too.
    struct Pair {
        engine::Subscription success, failure;
    };
    // The subscriptions are known only after Add returns, yet the handlers that remove them are
    // built before that. The shared pair lets a handler read the values filled in afterwards, and
    // it lives as long as a handler holds it.
    auto subs = std::make_shared<Pair>();
    auto unsubscribe = [subs] {
        mediation::Client::OnInitSuccess().Remove(subs->success);
        mediation::Client::OnInitFailed().Remove(subs->failure);
    };
    subs->success = mediation::Client::OnInitSuccess().Add(
        [this, unsubscribe, onComplete, appKey, n] {
            unsubscribe();
            // With two starts pending, the first success sets the flag and the second start's
            // handler ends here. Its caller still hears success, and the impression handler is not
            // added a second time.
            if (_isInitialized) {
                msg = Compose({n, " is already initialized."});
                ReportStart(onComplete, true, msg, AdResultCode::None);
                return;
            }
            _isInitialized = true;
            impressionSubscription_ = mediation::Client::OnImpressionDataReady().Add(
                [this](const mediation::ImpressionData* data) { ImpressionDataReadyEvent(data); },
                this);
            if (TWSettings::TestMode() && TWSettings::TestSuite())
                mediation::Client::LaunchTestSuite();
            msg = Compose({"[", n, "] Initialization successful using app key: ", appKey, "."});
            ReportStart(onComplete, true, msg, AdResultCode::None);
        },
        this);
    subs->failure = mediation::Client::OnInitFailed().Add(
        [this, unsubscribe, onComplete, appKey, n](const mediation::AdError& error) {
            unsubscribe();
            _isInitialized = false;
            msg = Compose({"[", n, "] Initialization failed using app key: ", appKey, " - ",
                           error.message, " (", std::to_string(error.code), ")"});
            ReportStart(onComplete, false, msg, AdResultCode::NetworkError);
        },
        this);
    // Both handlers are attached by now, so an outcome raised during this very call is caught too.
    mediation::Client::Init(appKey);
    mediation::Client::SetPauseGame(true);
}

void TW_LevelPlay::SetMetaData() {
    // Asked once, before the start; no manager (after quit) counts as consent not given.
    ::Tidewell* manager = ::Tidewell::Instance();
    const bool consent = manager && manager->GetConsentState();
    mediation::Client::SetConsent(consent);
    // The reverse of consent: consent given writes "False", consent missing writes "True".
    mediation::Client::SetMetaData("do_not_sell", consent ? "False" : "True");
    mediation::Client::SetMetaData("Meta_IS_CacheFlag", "ALL");
    if (TWSettings::IsChildDirected()) {
        for (const char* key :
             {"is_deviceid_optout", "is_child_directed", "Google_Family_Self_Certified_SDKS",
              "AppLovin_AgeRestrictedUser", "AdMob_TFCD", "AdMob_TFUA"})
            mediation::Client::SetMetaData(key, "true");
        mediation::Client::SetMetaData("AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G");
        for (const char* key :
             {"DT_IsChild", "DT_COPPA", "InMobi_AgeRestricted", "Mintegral_COPPA"})
            mediation::Client::SetMetaData(key, "true");
        // This key takes "1" or "0" instead of "true" or "false", so it cannot join the loops.
        mediation::Client::SetMetaData("Pangle_COPPA", "1");
        mediation::Client::SetMetaData(kEngineAdsCoppaKey, "true");
        mediation::Client::SetMetaData("Yandex_COPPA", "true");
    } else {
        // The keys are written as "false" rather than left out, so the networks get an explicit
        // answer and not an unset value.
        for (const char* key :
             {"is_child_directed", "is_deviceid_optout", "AppLovin_AgeRestrictedUser", "AdMob_TFCD",
              "AdMob_TFUA", "DT_IsChild", "DT_COPPA", "InMobi_AgeRestricted", "Mintegral_COPPA"})
            mediation::Client::SetMetaData(key, "false");
        mediation::Client::SetMetaData("Pangle_COPPA", "0");
        mediation::Client::SetMetaData(kEngineAdsCoppaKey, "false");
        mediation::Client::SetMetaData("Yandex_COPPA", "false");
    }
}

void TW_LevelPlay::ImpressionDataReadyEvent(const mediation::ImpressionData* impressionData) {
    // The log line below reads through the pointer, so an event without data is dropped here.
    if (!impressionData) return;
    LogInfo("[" + std::string(NetworkName()) +
            "] Impression Data Ready Event received: " + impressionData->allData);
    // When the manager is gone the data is logged and goes no further.
    if (::Tidewell* manager = ::Tidewell::Instance())
        manager->LevelPlayImpressionDataEvent(impressionData);
}

void TW_LevelPlay::OnDestroy() {
    // The handler captured `this`, so it has to be removed before the component goes away.
    mediation::Client::OnImpressionDataReady().Remove(impressionSubscription_);
    impressionSubscription_ = {};
}

// --- loads ---------------------------------------------------------------------------------------

std::optional<std::string> TW_LevelPlay::GetAdUnitId(AdType adType) const {
    if (!levelPlayIDs) return std::nullopt;
    // The secondary interstitial is the InterstitialId of the secondary set, not a field of its
    // own; every other type reads the primary set.
    const auto& units = adType == AdType::InterstitialSecondary ? levelPlayIDs->AdUnits_Secondary
                                                                : levelPlayIDs->AdUnits_Primary;
    if (!units) return std::nullopt;
    std::optional<std::string> id;
    switch (adType) {
        case AdType::Banner:
            id = units->BannerId;
            break;
        case AdType::MediumRectangle:
            id = units->MrecId;
            break;
        case AdType::Interstitial:
        case AdType::InterstitialSecondary:
            id = units->InterstitialId;
            break;
        case AdType::RewardedVideo:
            id = units->RewardedId;
            break;
        default:
            break;
    }
    // A blank id counts as none, so RequestAd needs one check for both an unset and an empty unit.
    if (id && id->empty()) id.reset();
    return id;
}

mediation::BannerPosition TW_LevelPlay::GetBannerPosition() const {
    switch (TWSettings::BannerPosition()) {
        case BannerPositions::BOTTOM:
            return mediation::BannerPosition::BottomCenter;
        case BannerPositions::TOP:
            return mediation::BannerPosition::TopCenter;
        // An unlisted setting costs a warning, not the load: the banner is still built, at the
        // top.
        default:
            LogWarning("LevelPlay Banner Position not set. Defaulting to TopCenter.");
            return mediation::BannerPosition::TopCenter;
    }
}

mediation::BannerPosition TW_LevelPlay::GetMRECPosition() const {
    switch (TWSettings::MRECPosition()) {
        case MRECPositions::TOP:
            return mediation::BannerPosition::TopCenter;
        case MRECPositions::BOTTOM:
            return mediation::BannerPosition::BottomCenter;
        case MRECPositions::TOPLEFT:
            return mediation::BannerPosition::TopLeft;
        case MRECPositions::TOPRIGHT:
            return mediation::BannerPosition::TopRight;
        case MRECPositions::BOTTOMLEFT:
            return mediation::BannerPosition::BottomLeft;
        case MRECPositions::BOTTOMRIGHT:
            return mediation::BannerPosition::BottomRight;
        case MRECPositions::CENTER:
            return mediation::BannerPosition::Center;
        default:
            // The settings' own default and the other adapter's fallback are bottom-left too.
            LogWarning("LevelPlay MREC Position not set. Defaulting to BottomLeft.");
            return mediation::BannerPosition::BottomLeft;
    }
}

// The refusals come first and leave the current object and its state alone: unsupported type, ad
// already available, load in progress, no unit id. Past them the old object is replaced, and the
// outcome arrives through the load events.
void TW_LevelPlay::RequestAd(AdType adType, AdLoadCallback callbacks) {
    const std::string n(NetworkName());
    const std::string t(ToString(adType));
    const std::string head = "[" + n + "] - [" + t + "]";
    if (!IsSupported(SupportedAdTypes(), adType)) {
        msg = Compose({head, " is not supported by this network."});
        ReportLoad(callbacks, false, msg, AdResultCode::Unsupported);
        return;
    }
    // For the two banner types a shown or hidden ad is available as well, so a fresh one can be
    // requested only after DestroyAd.
    if (IsAdAvailable(adType)) {
        msg = Compose({head, " already available"});
        ReportLoad(callbacks, false, msg, AdResultCode::AlreadyLoaded);
        return;
    }
    // Without this check a second request would replace the object that is still loading, and with
    // it the handlers that answer the first caller.
    if (GetAdState(adType) == AdState::Loading) {
        msg = Compose({head, " load request already in queue."});
        ReportLoad(callbacks, false, msg, AdResultCode::AlreadyLoading);
        return;
    }
    const std::optional<std::string> unit = GetAdUnitId(adType);
    if (!unit) {
        msg = Compose({head, " has no ad unit id set for the configured store."});
        ReportLoad(callbacks, false, msg, AdResultCode::NoIds);
        return;
    }
    // The earlier object goes first, so a replaced ad never outlives its replacement's request.
    DestroyAd(adType, {});
    // Has to follow DestroyAd, which ends by setting the state to Destroyed.
    SetAdState(adType, AdState::Loading);

    mediation::AdObject* ad = nullptr;
    switch (adType) {
        case AdType::Banner:
            bannerAd = std::make_unique<mediation::BannerView>(
                *unit, mediation::BannerConfig{mediation::BannerSize::BANNER, GetBannerPosition(),
                                               false, true});
            ad = bannerAd.get();
            break;
        case AdType::MediumRectangle:
            mrecAd = std::make_unique<mediation::BannerView>(
                *unit, mediation::BannerConfig{mediation::BannerSize::MEDIUM_RECTANGLE,
                                               GetMRECPosition(), false, true});
            ad = mrecAd.get();
            break;
        case AdType::Interstitial:
            interstitialAdPrimary = std::make_unique<mediation::InterstitialAd>(*unit);
            ad = interstitialAdPrimary.get();
            break;
        case AdType::InterstitialSecondary:
            interstitialAdSecondary = std::make_unique<mediation::InterstitialAd>(*unit);
            ad = interstitialAdSecondary.get();
            break;
        // RewardedVideo is the one type left here, since IsSupported has turned away whatever is
        // not in SupportedAdTypes_. A type added to that list needs its own case, or it would be
        // built as a rewarded ad.
        default:
            rewardedAd = std::make_unique<mediation::RewardedAd>(*unit);
            ad = rewardedAd.get();
            break;
    }
    // Hooked up before Load, so an outcome raised during that call is caught. The handlers keep
    // copies of the callback and the text head because they outlive this call.
    ad->OnAdLoaded.Add(
        [this, adType, callbacks, head](const mediation::AdInfo&) {
            // Loaded must be set before ShowAd runs, as its availability check would otherwise
            // refuse the banner.
            SetAdState(adType, AdState::Loaded);
            // A loaded banner goes up by itself, with an empty callback. The caller hears only the
            // load report, and by then the banner's state is normally Showing, not Loaded.
            if (adType == AdType::Banner) ShowAd(AdType::Banner, PlacementNames::Banner, {});
            msg = Compose({head, " loaded successfully"});
            ReportLoad(callbacks, true, msg, AdResultCode::None);
        },
        this);
    ad->OnAdLoadFailed.Add(
        [this, adType, callbacks, head, unit = *unit](const mediation::AdError& error) {
            SetAdState(adType, AdState::Failed);
            msg = Compose({head, " failed to load with ad unit [", unit,
                           "] and error: ", error.message, " (", std::to_string(error.code), ")"});
            // Code 509 is reported as NoFill and any other code as NetworkError, so a caller can
            // tell the two apart without reading the text.
            ReportLoad(callbacks, false, msg,
                       error.code == 509 ? AdResultCode::NoFill : AdResultCode::NetworkError);
        },
        this);
    // static_cast is not checked at run time, so this split must match the classes created in the
    // switch above. A further banner-like type would have to be added in both places.
    if (adType == AdType::Banner || adType == AdType::MediumRectangle)
        static_cast<mediation::BannerView*>(ad)->Load();
    else
        static_cast<mediation::FullScreenAd*>(ad)->Load();
}

// A banner or rectangle can be shown again after hiding, so an object in one of three states is
// enough. A full-screen ad must be Loaded and also be called ready by the library at this moment:
// a primary interstitial in state Showing gives false even if IsAdReady says true.
bool TW_LevelPlay::IsAdAvailable(AdType adType) {
    switch (adType) {
        case AdType::Banner:
        case AdType::MediumRectangle: {
            const bool present = adType == AdType::Banner ? bannerAd != nullptr : mrecAd != nullptr;
            const AdState s = GetAdState(adType);
            return present &&
                   (s == AdState::Loaded || s == AdState::Showing || s == AdState::Hidden);
        }
        case AdType::Interstitial:
            return interstitialAdPrimary && interstitialAdPrimary->IsAdReady() &&
                   interstitialStatePrimary == AdState::Loaded;
        case AdType::InterstitialSecondary:
            return interstitialAdSecondary && interstitialAdSecondary->IsAdReady() &&
                   interstitialStateSecondary == AdState::Loaded;
        case AdType::RewardedVideo:
            return rewardedAd && rewardedAd->IsAdReady() && rewardedState == AdState::Loaded;
        default:
            return false;
    }
}

// --- shows ---------------------------------------------------------------------------------------

void TW_LevelPlay::ShowAd(AdType adType, PlacementNames placement,
                          AdInteractionCallback callbacks) {
    const std::string n(NetworkName());
    const std::string t(ToString(adType));
    const std::string head = "[" + n + "] " + t;
    if (!IsAdAvailable(adType)) {
        msg = Compose(
            {head, " failed to show because it is in ", ToString(GetAdState(adType)), " state"});
        ReportInteraction(callbacks, AdEventType::AdFailedToShow, placement, msg,
                          AdResultCode::NotReady);
        return;
    }
    // Showing counts as available for these two types, so a repeated show passes the check above
    // and is answered here: AdShown as the event, AlreadyShowing as the code. A full-screen ad in
    // that state has already been refused as NotReady.
    if ((adType == AdType::Banner || adType == AdType::MediumRectangle) &&
        GetAdState(adType) == AdState::Showing) {
        msg = Compose({head, " is already showing. No need to show again."});
        ReportInteraction(callbacks, AdEventType::AdShown, placement, msg,
                          AdResultCode::AlreadyShowing);
        return;
    }
    if (adType == AdType::Banner) {
        // The handler removes itself at the first display event, so it is added anew for each
        // show.
        bannerAd->OnAdDisplayed.Add(this, &TW_LevelPlay::OnBannerAdShown);
        msg = Compose({head, " shown for ad unit: ", bannerAd->adUnitId()});
        ReportInteraction(callbacks, AdEventType::AdShown, placement, msg, AdResultCode::None);
        // The report may have replaced or destroyed the banner.
        if (bannerAd) bannerAd->Show();
        bannerState = AdState::Showing;
        return;
    }
    if (adType == AdType::MediumRectangle) {
        mrecAd->OnAdDisplayed.Add(this, &TW_LevelPlay::OnMRECAdShown);
        mrecAd->Show();
        // The unit id is read and the state set before the report, because the callback may
        // destroy or replace the rectangle.
        msg = Compose({head, " shown for ad unit: ", mrecAd->adUnitId()});
        mrecState = AdState::Showing;
        ReportInteraction(callbacks, AdEventType::AdShown, placement, msg, AdResultCode::None);
        return;
    }
    ShowFullScreen(adType, placement, callbacks);
}

// Relies on ShowAd's availability check: the chosen pointer is used without a null test, and a
// type that is neither interstitial is taken as rewarded. The handlers hold copies of the callback
// and the placement, since their events can arrive long after this call has returned.
void TW_LevelPlay::ShowFullScreen(AdType adType, PlacementNames placement,
                                  const AdInteractionCallback& callbacks) {
    // The cast gives the branches a common type; a conditional expression cannot mix pointers to
    // two sibling classes.
    mediation::FullScreenAd* ad =
        adType == AdType::Interstitial ? interstitialAdPrimary.get()
        : adType == AdType::InterstitialSecondary
            ? static_cast<mediation::FullScreenAd*>(interstitialAdSecondary.get())
            : rewardedAd.get();
    const std::string head =
        "[" + std::string(NetworkName()) + "] " + std::string(ToString(adType));
    ad->OnAdDisplayed.Add(
        [this, head, placement, callbacks](const mediation::AdInfo& info) {
            msg = Compose({head, " with adunit (", info.adUnitId, ") shown successfully"});
            ReportInteraction(callbacks, AdEventType::AdShown, placement, msg, AdResultCode::None);
        },
        this);
    // Closing does not touch the state here, so it is not set back to Loaded. That does not block
    // the next RequestAd, which is held up only by Loading or by an available ad, and which then
    // replaces the used object.
    ad->OnAdClosed.Add(
        [this, adType, head, placement, callbacks](const mediation::AdInfo& info) {
            msg = Compose({head, " with adunit (", info.adUnitId, ") closed."});
            ReportInteraction(callbacks, AdEventType::AdClosed, placement, msg, AdResultCode::None);
            // Only the primary unit has a cooldown. It counts from the close and not from the
            // show, so the time spent watching does not shorten the wait.
            if (adType == AdType::Interstitial) StartInterstitialPrimaryCooldown();
        },
        this);
    // A presentation the library could not make is answered, so no caller waits for a close.
    ad->OnAdDisplayFailed.Add(
        [this, adType, head, placement, callbacks](const mediation::AdInfo& info,
                                                   const mediation::AdError& error) {
            // Set before the report, so a callback that requests a new ad at once finds a state
            // RequestAd accepts.
            SetAdState(adType, AdState::Failed);
            msg = Compose({head, " with adunit (", info.adUnitId, ") failed to show with error: ",
                           error.message, " (", std::to_string(error.code), ")"});
            ReportInteraction(callbacks, AdEventType::AdFailedToShow, placement, msg,
                              AdResultCode::NetworkError);
        },
        this);
    if (adType == AdType::RewardedVideo) {
        // Hooked through rewardedAd because `ad` is only the shared full-screen base. The reward
        // and the close are reported as separate events, so a caller must take AdRewarded, not
        // AdClosed, as the sign that a reward is due.
        rewardedAd->OnAdRewarded.Add(
            [this, head, placement, callbacks](const mediation::AdInfo& info) {
                msg = Compose({head, " with adunit (", info.adUnitId, ") rewarded."});
                ReportInteraction(callbacks, AdEventType::AdRewarded, placement, msg,
                                  AdResultCode::None);
            },
            this);
    }
    ad->Show();
    SetAdState(adType, AdState::Showing);
}

void TW_LevelPlay::OnBannerAdShown(const mediation::AdInfo&) {
    // ShowAd adds this handler on each show; removing it here keeps hide and show cycles from
    // piling up copies. The null test covers a banner dropped before its event arrived.
    if (bannerAd) bannerAd->OnAdDisplayed.Remove(this, &TW_LevelPlay::OnBannerAdShown);
    bannerState = AdState::Showing;
}

void TW_LevelPlay::OnMRECAdShown(const mediation::AdInfo&) {
    // One event per show, as with the banner.
    if (mrecAd) mrecAd->OnAdDisplayed.Remove(this, &TW_LevelPlay::OnMRECAdShown);
    mrecState = AdState::Showing;
}

// --- cooldown ------------------------------------------------------------------------------------

void TW_LevelPlay::StartInterstitialPrimaryCooldown() {
    // The time stamp decides how long the cooldown lasts; the flag only remembers the last known
    // answer, so the expiry can be logged once.
    _interstitialPrimaryLastUsed = engine::Time::Now();
    _interstitialPrimaryOnCooldown = true;
    LogInfo(std::string(NetworkName()) + " primary cooldown for Interstitial started for (" +
            GeneralNumber(CooldownLimit()) + ") seconds");
}

bool TW_LevelPlay::IsInterstitialPrimaryOnCooldown() {
    // No close has been recorded yet, so there is nothing to wait for and nothing to log.
    if (_interstitialPrimaryLastUsed == Clock::time_point{}) return false;
    const auto elapsed = engine::Time::Now() - _interstitialPrimaryLastUsed;
    LogInfo(std::string(NetworkName()) + " primary interstitial cooldown time: " +
            FormatTimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed)));
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // With a limit of 60, a close 45 seconds ago gives 45 < 60 and the unit is on cooldown; at
    // exactly 60 the comparison fails and it is free. The limit is read at each check, so a
    // changed setting also applies to a cooldown already running.
    const bool on = seconds < static_cast<double>(CooldownLimit());
    // Taken on the first check after the limit has passed. No timer ends the cooldown, so the flag
    // stays true until somebody asks; later checks skip this message because the flag is already
    // down.
    if (_interstitialPrimaryOnCooldown && !on) {
        _interstitialPrimaryOnCooldown = false;
        LogInfo(std::string(NetworkName()) +
                " primary interstitial cooldown expired for. Available again.");
        return false;
    }
    _interstitialPrimaryOnCooldown = on;
    return on;
}

// --- hide and destroy ----------------------------------------------------------------------------

void TW_LevelPlay::HideAd(AdType adType, AdInteractionCallback callbacks) {
    const std::string head =
        "[" + std::string(NetworkName()) + "] " + std::string(ToString(adType));
    switch (adType) {
        case AdType::Banner:
        case AdType::MediumRectangle: {
            auto& view = adType == AdType::Banner ? bannerAd : mrecAd;
            // Without a view the callback is not called, yet the state below still becomes Hidden.
            // IsAdAvailable tests the object as well, so that state alone does not make a missing
            // ad available.
            if (view) {
                view->Hide();
                msg = Compose({head, " hidden successfully"});
                ReportInteraction(callbacks, AdEventType::AdHidden,
                                  adType == AdType::Banner ? PlacementNames::Banner
                                                           : PlacementNames::MediumRectangle,
                                  msg, AdResultCode::None);
            }
            SetAdState(adType, AdState::Hidden);
            return;
        }
        case AdType::Interstitial:
        case AdType::InterstitialSecondary:
        case AdType::RewardedVideo:
            // Nothing is asked of the library for full-screen types. As Hidden is not Loaded, the
            // ad stops being available and has to be requested again before it can be shown.
            SetAdState(adType, AdState::Hidden);
            return;
        default:
            return;
    }
}

// Serves outside callers and RequestAd, which passes an empty callback so that replacing an ad
// goes unreported. Types without an ad object return early and keep their state.
void TW_LevelPlay::DestroyAd(AdType adType, AdInteractionCallback callbacks) {
    const std::string head =
        "[" + std::string(NetworkName()) + "] " + std::string(ToString(adType));
    std::string text = " destroyed successfully";
    // The call carries no placement, so full-screen types are reported under this one; the banner
    // types set their own below.
    PlacementNames placement = PlacementNames::MainMenu;
    bool had = false;
    switch (adType) {
        case AdType::Banner:
        case AdType::MediumRectangle: {
            // Must be a reference, because Retire moves the object out of the member itself.
            auto& view = adType == AdType::Banner ? bannerAd : mrecAd;
            placement =
                adType == AdType::Banner ? PlacementNames::Banner : PlacementNames::MediumRectangle;
            if (view) {
                Retire(view);
                had = true;
            }
            break;
        }
        case AdType::Interstitial:
        case AdType::InterstitialSecondary: {
            auto& ad =
                adType == AdType::Interstitial ? interstitialAdPrimary : interstitialAdSecondary;
            text = adType == AdType::Interstitial ? " primary destroyed successfully"
                                                  : " secondary destroyed successfully";
            if (ad) {
                Retire(ad);
                had = true;
            }
            break;
        }
        case AdType::RewardedVideo:
            if (rewardedAd) {
                Retire(rewardedAd);
                had = true;
            }
            break;
        default:
            return;
    }
    // Only a real object is reported. Destroying the same type twice gives one AdDestroyed event,
    // and the state is Destroyed after both calls.
    if (had) {
        msg = Compose({head, text});
        ReportInteraction(callbacks, AdEventType::AdDestroyed, placement, msg, AdResultCode::None);
    }
    SetAdState(adType, AdState::Destroyed);
}

// Expects a non-null pointer, which the callers in DestroyAd check. The move leaves the member
// null at once, so availability checks and the next request see no ad even though the object
// itself is still alive.
template <class Ad>
void TW_LevelPlay::Retire(std::unique_ptr<Ad>& ad) {
    ad->Destroy();
    // Freed on a later frame: the drop may come from inside one of the object's own events.
    retired_.push_back(std::move(ad));
    // Only the first entry schedules the clearing. If a banner and an interstitial are dropped
    // before it runs, the size goes to 1 and then 2, one delivery is queued, and it frees both.
    // The list is then empty, so the next drop schedules again.
    if (retired_.size() == 1)
        sdk::Deliver(
            0, [this] { retired_.clear(); }, this);
}

}  // namespace ZelvikGames::Tidewell
