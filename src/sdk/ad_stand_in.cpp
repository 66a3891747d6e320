/*
 * Decides how simulated loads and shows turn out, and sizes the boxes that stand for ads. For both
 * decisions a scripted entry comes first and settles the matter alone; the configured failure is
 * consulted only without one. Loads then also face a roll against the fill rate.
 */
#include "sdk/ad_stand_in.h"

#include <cmath>

#include "engine/core/application.h"

namespace sdk {
namespace {

Failure FailureFrom(const nlohmann::json& entry, int code, std::string_view message,
                    const std::string& where) {
    return {IntMember(entry, "code", code, where), TextMember(entry, "message", message, where)};
}

std::string ScriptPlace(std::string_view service, std::string_view queue) {
    return std::string(service) + ".scripts." + std::string(queue);
}

}  // namespace

LoadOutcome DecideLoad(std::string_view service, std::string_view queue, std::string_view op) {
    StandInConfig& config = StandInConfig::Get();
    if (const auto scripted = config.NextScripted(service, queue);
        scripted && scripted->is_object()) {
        const auto fill = scripted->find("fill");
        // A null "fill" is the answer with neither ad nor error, distinct from a missing "fill",
        // which counts as filled.
        if (fill != scripted->end() && fill->is_null()) return {false, true, {}};
        if (fill == scripted->end() || (fill->is_boolean() && fill->get<bool>())) return {};
        // Reached by false and by non-boolean values too, so "fill": 1 is a failure; code and
        // message default to 509 and "No fill".
        return {false, false, FailureFrom(*scripted, 509, "No fill", ScriptPlace(service, queue))};
    }
    if (const auto failure = config.FailureOf(service, op)) return {false, false, *failure};
    if (!config.Roll(config.FillRate(service))) return {false, false, {509, "No fill"}};
    return {};
}

std::optional<Failure> DecideShowFailure(std::string_view service, std::string_view queue) {
    StandInConfig& config = StandInConfig::Get();
    if (const auto scripted = config.NextScripted(service, queue);
        scripted && scripted->is_object()) {
        const std::string where = ScriptPlace(service, queue);
        if (FlagMember(*scripted, "fail", false, where))
            return FailureFrom(*scripted, 1, "Show failed", where);
        // A scripted object without "fail" forces success, even over a configured show failure.
        return std::nullopt;
    }
    return config.FailureOf(service, "show");
}

double ShowDuration(std::string_view service) {
    const double d = StandInConfig::Get().Number(service, "showDuration", kDefaultShowDuration);
    // Zero is kept; negative, infinite or NaN durations fall back to the default.
    return std::isfinite(d) && d >= 0 ? d : kDefaultShowDuration;
}

// Sizes are scaled from 160 dpi: 320 units at 320 dpi make 640 pixels. The anchor divides the
// space left over, so on a 1080-pixel-wide screen 0.5 gives x = 220 and 1 gives 440, flush with
// the right edge.
engine::AdSurface::Box BoxAt(std::string format, std::string network, std::string unit,
                             float widthDp, float heightDp, float anchorX, float anchorY) {
    float dpi = engine::Screen::dpi();
    // An unusable density is taken as 160, making one unit one pixel.
    if (!std::isfinite(dpi) || dpi <= 0) dpi = 160.0f;
    const float w = widthDp * dpi / 160.0f;
    const float h = heightDp * dpi / 160.0f;
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    engine::AdSurface::Box box;
    box.format = std::move(format);
    box.network = std::move(network);
    box.unit = std::move(unit);
    box.width = w;
    box.height = h;
    box.x = (sw - w) * anchorX;
    box.y = (sh - h) * anchorY;
    return box;
}

}  // namespace sdk
