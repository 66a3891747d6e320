/*
 * Turns backend text into a timing record that the ad logic can use without further checks of its
 * ranges. The text is parsed without exceptions, read over the defaults and then checked field by
 * field, so one bad value does not cost the others.
 */
#include "tidewell/core/remote/remote_data.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tidewell/base/tw_log.h"

using namespace ZelvikGames::Tidewell;

namespace {

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The warning is written before the value is replaced, so it shows the rejected number. A counter
// of -1 is logged as -1 and becomes 3.
template <class T>
void KeepDefaultIf(bool bad, T& value, T fallback, std::string_view name) {
    if (!bad) return;
    LogWarning("Remote config value " + std::string(name) + " (" + Number(value) +
               ") is out of range; using the default " + Number(fallback) + ".");
    value = fallback;
}

}  // namespace

std::optional<RemoteData> RemoteData::FromBackendText(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    // The last argument turns exceptions off: broken text yields a discarded value, which is
    // neither null nor an object and is handled below.
    const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_null()) return std::nullopt;
    RemoteData data;
    if (j.is_discarded() || !j.is_object()) {
        LogWarning(j.is_discarded()
                       ? "Remote config text is not valid JSON; keeping the default timings."
                       : "Remote config text is not a JSON object; keeping the default timings.");
        return data;
    }
    engine::Json::ReadBackendTree(j, data);

    // An untouched record supplies the fallbacks, so the defaults are written down once, in the
    // struct.
    const RemoteData d;
    KeepDefaultIf(data.premiumPackShowCounter < 0, data.premiumPackShowCounter,
                  d.premiumPackShowCounter, "premiumPackShowCounter");
    // The first interval must be positive; the others may be 0 (no growth, no wait).
    KeepDefaultIf(!std::isfinite(data.GameplayAdInterval) || data.GameplayAdInterval <= 0.0f,
                  data.GameplayAdInterval, d.GameplayAdInterval, "GameplayAdInterval");
    // NaN is not less than 0, so the finite check is what catches it. An increment of 0 stays 0,
    // while a GameplayAdInterval of 0 becomes 40.
    KeepDefaultIf(!std::isfinite(data.adTimeIncrement) || data.adTimeIncrement < 0.0f,
                  data.adTimeIncrement, d.adTimeIncrement, "adTimeIncrement");
    KeepDefaultIf(!std::isfinite(data.maxAdTimeThreshold) || data.maxAdTimeThreshold < 0.0f,
                  data.maxAdTimeThreshold, d.maxAdTimeThreshold, "maxAdTimeThreshold");
    KeepDefaultIf(!std::isfinite(data.idleThreshold) || data.idleThreshold < 0.0f,
                  data.idleThreshold, d.idleThreshold, "idleThreshold");
    return data;
}
