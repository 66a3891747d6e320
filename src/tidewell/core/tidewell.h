#pragma once
// The mediation manager: the one component through which the game reaches every advertising
// service. The game manager finds or creates it on the persistent "Tidewell" object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

class TW_PrivacyConsent;
class TW_GameAnalytics;
namespace sdk::mediation {
struct ImpressionData;
}
namespace sdk::adnetwork {
struct AdValue;
struct ResponseInfo;
}  // namespace sdk::adnetwork

class Tidewell : public engine::Component {
  public:
    // --- Access point: the first manager created is kept; once the application began to quit
    // there is none, with a warning each time.
    static Tidewell* Instance();
    // Creation: a second manager destroys its own object while the first lives.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    // Process-wide state of the access point, for the tests' guard of process state.
    static bool ApplicationIsQuitting() { return applicationIsQuitting; }
    static void ResetAccessPoint();

    // --- Consent accessors: through the privacy facade once the first Initialize made it;
    // before that they do nothing or answer false, none and false.
    void ShowConsentDialogue();
    bool IsConsentRequired();
    std::optional<std::string> GetTCFConsentString();
    bool GetConsentState();

    // --- Privacy and analytics: the facade of the run, made by the start-up's privacy step, and
    // the analytics adapter, added once consent succeeded. The analytics operations forward
    // names lower-cased (ASCII letters only, so UTF-8 names stay intact) and do nothing while
    // there is no adapter.
    void PlayButtonEvent();
    void ShopOpenEvent();
    void ShopExitEvent();
    void GamePauseEvent();
    void GameResumeEvent();
    void GenericDesignEvent(std::string_view EventName);
    void GenericProgressionStart(std::string_view eventName);
    void GenericProgressionComplete(std::string_view eventName);
    void GenericProgressionFail(std::string_view eventName);
    void ProgressionStart(std::string_view EventName, int Index);
    void ProgressionComplete(std::string_view EventName, int Index);
    void ProgressionFail(std::string_view EventName, int Index);
    void ResourceAddedEvent(std::string_view Currency, float Amount, std::string_view ResourceType,
                            std::string_view ItemId);
    void ResourceSpentEvent(std::string_view Currency, float Amount, std::string_view ResourceType,
                            std::string_view ItemId);
    void AppOpenEvent(std::string_view eventType, std::string_view adPlacement);
    void BannerEvent(std::string_view eventType, std::string_view adPlacement);
    void MRECEvent(std::string_view eventType, std::string_view adPlacement);
    void InterstitialEvent(std::string_view eventType, std::string_view adPlacement);
    void RewardedVideoEvent(std::string_view eventType, std::string_view adPlacement);
    void ZelvikAdDisplayed(std::string_view appName);
    void ZelvikAdClicked(std::string_view appName);

    // --- Impression hooks of the two network adapters; they take the record and do nothing.
    void LevelPlayImpressionDataEvent(const sdk::mediation::ImpressionData* impressionData);
    void GoogleMobileAdsImpressionDataEvent(const sdk::adnetwork::AdValue* impressionData,
                                            const sdk::adnetwork::ResponseInfo* responseInfo,
                                            std::string_view adType, std::string_view adunit);

  private:
    friend struct TidewellProbe;

    // The start-up's privacy step: the run's one facade, started with the result handler.
    void StartPrivacyConsent(std::function<void(bool, std::string)> onComplete);
    // The analytics routine's body: adds and starts the adapter, or only keeps one present.
    void AddGameAnalytics();

    // Shared only so that this header can leave the type incomplete.
    std::shared_ptr<TW_PrivacyConsent> _privacyConsent;
    engine::Handle<TW_GameAnalytics> _gameAnalytics;

    static inline engine::Handle<Tidewell> instance;
    static inline bool applicationIsQuitting = false;
};
