/*
 * Builds the report texts and log values of the ad adapters and delivers their outcomes. An
 * adapter fills its `msg` through Compose, then passes it to one of the Report functions, which
 * empties it before the callback runs. With logs off the texts are empty, so a callback has to
 * judge the outcome by its flag or event and the result code.
 */
#include "tidewell/networks/tw_adapter_support.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tidewell/core/settings/tw_settings.h"

namespace ZelvikGames::Tidewell {

std::string Compose(std::initializer_list<std::string_view> parts) {
    std::string out;
    if (!TWSettings::Logs()) return out;
    for (std::string_view p : parts) out += p;
    return out;
}

std::string_view NetworkText(Networks network) {
    return ZelvikGames::Shared::EnumName(network);
}

std::string GeneralNumber(float value) {
    char buf[64];
    // The shortest form of a float is far below 64 characters, so the result's error code is not
    // looked at.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatTimeSpan(std::chrono::nanoseconds span) {
    using namespace std::chrono;
    std::string out;
    if (span < nanoseconds::zero()) {
        out += '-';
        span = -span;
    }
    // The form counts whole ticks of 100 ns.
    const int64_t ticks = span.count() / 100;
    // 90061.5 seconds give totalSeconds 90061 and fraction 5000000: one day, then 01:01:01,
    // written as 1.01:01:01.5000000.
    const int64_t totalSeconds = ticks / 10'000'000;
    const int64_t fraction = ticks % 10'000'000;
    const int64_t days = totalSeconds / 86400;
    char buf[64];
    if (days > 0) out += std::to_string(days) + ".";
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(totalSeconds / 3600 % 24),
                  static_cast<int>(totalSeconds / 60 % 60), static_cast<int>(totalSeconds % 60));
    out += buf;
    if (fraction != 0) {
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
        out += buf;
    }
    return out;
}

void ReportStart(const InitializeCallback& callback, bool success, std::string& msg,
                 AdResultCode code) {
    const std::string text = std::move(msg);
    // A moved-from string holds an unspecified value, so it is the clear that makes `msg` surely
    // empty.
    msg.clear();
    if (callback) callback(success, text, code);
}

void ReportLoad(const AdLoadCallback& callback, bool success, std::string& msg, AdResultCode code) {
    const std::string text = std::move(msg);
    msg.clear();
    if (callback) callback(success, text, code);
}

void ReportInteraction(const AdInteractionCallback& callback, AdEventType eventType,
                       PlacementNames placement, std::string& msg, AdResultCode code) {
    const std::string text = std::move(msg);
    msg.clear();
    if (callback) callback(eventType, placement, text, code);
}

}  // namespace ZelvikGames::Tidewell
