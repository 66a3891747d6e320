#pragma once
// The mediation manager: the one component through which the game reaches every advertising
// service. The game manager finds or creates it on the persistent "Tidewell" object.
#include <optional>
#include <string>

#include "engine/engine.h"

class Tidewell : public engine::Component {
  public:
    // --- Consent accessors: through the privacy facade once the first Initialize made it;
    // before that they do nothing or answer false, none and false.
    void ShowConsentDialogue();
    bool IsConsentRequired();
    std::optional<std::string> GetTCFConsentString();
    bool GetConsentState();
};
