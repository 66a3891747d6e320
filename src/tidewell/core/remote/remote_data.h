#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/io/json_record.h"

// The backend's in-play ad timing, carried as JSON text in the store's remote-config field.
struct RemoteData {
    int32_t premiumPackShowCounter = 3;
    float GameplayAdInterval = 40.0f;   // seconds before the first gameplay interstitial
    float adTimeIncrement = 30.0f;      // growth of the ad-break interval after each ad
    float maxAdTimeThreshold = 150.0f;  // ceiling of that growth
    float idleThreshold = 180.0f;       // longest wait for input before the countdown starts

    SKY_JSON_FIELDS(RemoteData, premiumPackShowCounter, GameplayAdInterval, adTimeIncrement,
                    maxAdTimeThreshold, idleThreshold)

    // Reads a backend text: keys match regardless of case, unknown keys are ignored, absent ones
    // keep their defaults. An empty text or JSON null gives nothing. A text that is not a JSON
    // object, and any value out of its range, keep the defaults with a warning.
    static std::optional<RemoteData> FromBackendText(std::string_view text);
};
