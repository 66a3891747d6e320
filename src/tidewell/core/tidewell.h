#pragma once
// The mediation manager: the one component through which the game reaches every advertising
// service. The game manager finds or creates it on the persistent "Tidewell" object.
#include <optional>
#include <string>

#include "engine/engine.h"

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

    // --- Impression hooks of the two network adapters; they take the record and do nothing.
    void LevelPlayImpressionDataEvent(const sdk::mediation::ImpressionData* impressionData);
    void GoogleMobileAdsImpressionDataEvent(const sdk::adnetwork::AdValue* impressionData,
                                            const sdk::adnetwork::ResponseInfo* responseInfo,
                                            std::string_view adType, std::string_view adunit);

  private:
    static inline engine::Handle<Tidewell> instance;
    static inline bool applicationIsQuitting = false;
};
