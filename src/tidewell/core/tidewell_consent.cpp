#include "tidewell/core/tidewell.h"

void Tidewell::ShowConsentDialogue() {}

bool Tidewell::IsConsentRequired() {
    return false;
}

std::optional<std::string> Tidewell::GetTCFConsentString() {
    return std::nullopt;
}

bool Tidewell::GetConsentState() {
    return false;
}
