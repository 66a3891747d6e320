#pragma once
// What the two advertising stand-ins share: how a load or a show turns out under the config, and
// how a full-screen ad or a box goes on the engine's ad surface.
#include <optional>
#include <string>
#include <string_view>

#include "engine/native/ad_surface.h"
#include "sdk/stand_in.h"

namespace sdk {

// Real seconds a full-screen test ad stays up when the config says nothing ("showDuration").
inline constexpr double kDefaultShowDuration = 3.0;

// One load's outcome: filled, or the failure. The queue "<queue>" of the service's scripts is
// used first (entries {"fill": false, "code": .., "message": ..}, {"fill": true} or
// {"fill": null} for an outcome with neither ad nor error where the service allows it); then the
// configured failure of `op`; then the fill rate, a miss being code 509 "No fill".
struct LoadOutcome {
    bool filled = true;
    bool empty = false;  // neither ad nor error
    Failure failure;
};
LoadOutcome DecideLoad(std::string_view service, std::string_view queue, std::string_view op);

// A show's presentation failure, if any: the "show" script queue, then failures{"show"}.
std::optional<Failure> DecideShowFailure(std::string_view service, std::string_view queue);

// Seconds a full-screen ad of the service stays up.
double ShowDuration(std::string_view service);

// A box of `widthDp` × `heightDp` density-independent units placed by anchor fractions (0 left or
// bottom, 0.5 centre, 1 right or top) on the engine's screen.
engine::AdSurface::Box BoxAt(std::string format, std::string network, std::string unit,
                             float widthDp, float heightDp, float anchorX, float anchorY);

}  // namespace sdk
