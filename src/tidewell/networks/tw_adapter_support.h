#pragma once
// What both network adapters share: their report texts, composed only while the kit's logs are
// on, and the reports themselves, which hand the text over and leave the adapter's `msg` empty.
#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "tidewell/base/tw_base_classes.h"

namespace ZelvikGames::Tidewell {

// The parts joined while TWSettings::Logs is on; the empty text otherwise.
std::string Compose(std::initializer_list<std::string_view> parts);

std::string_view NetworkText(Networks network);

// A number in its shortest general form (60, 12.5).
std::string GeneralNumber(float value);

// The constant time-span form of a duration: [-][d.]hh:mm:ss[.fffffff].
std::string FormatTimeSpan(std::chrono::nanoseconds span);

inline bool IsSupported(std::span<const AdType> types, AdType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Each takes the adapter's `msg`, clears it, then calls the callback when there is one, so a
// call the callback makes back into the adapter starts from an empty message.
void ReportStart(const InitializeCallback& callback, bool success, std::string& msg,
                 AdResultCode code);
void ReportLoad(const AdLoadCallback& callback, bool success, std::string& msg, AdResultCode code);
void ReportInteraction(const AdInteractionCallback& callback, AdEventType eventType,
                       PlacementNames placement, std::string& msg, AdResultCode code);

}  // namespace ZelvikGames::Tidewell
