/*
 * Decides whether a full-screen show may start and follows it by a numbered id from Begin through
 * MarkShown to End, while a separate bit mask records the formats on screen. Refuse changes
 * nothing, so a permitted show still has to be entered with Begin.
 */
#include "tidewell/core/tw_serving_state.h"

#include <algorithm>

namespace ZelvikGames::Tidewell {

float ServingState::NextBackOff(float delay) {
    // 0 gives 5, 5 gives 10 and 40 gives 60.
    return std::min(std::max(2 * delay, 5.0f), 60.0f);
}

std::optional<ServingState::Refusal> ServingState::Refuse(AdType type, bool gap, double now,
                                                          float least) const {
    if (!IsFullScreen(type)) return std::nullopt;
    if (show_) return Refusal{AdResultCode::AlreadyShowing, show_->type, 0};
    if (!gap || type == AdType::RewardedVideo || !lastEnd_) return std::nullopt;
    const double since = now - *lastEnd_;
    if (since >= least) return std::nullopt;
    return Refusal{AdResultCode::TooSoon, type, since};
}

uint32_t ServingState::Begin(AdType type) {
    if (!IsFullScreen(type)) return 0;
    show_ = Show{type, ++lastShowId_, false};
    return show_->id;
}

void ServingState::MarkShown(uint32_t showId) {
    if (IsCurrent(showId)) show_->shown = true;
}

void ServingState::End(uint32_t showId, double now) {
    if (!IsCurrent(showId)) return;
    // A show that failed before it was marked shown leaves the earlier gap start in place.
    if (show_->shown) lastEnd_ = now;
    show_.reset();
}

void ServingState::Track(AdType type, AdEventType eventType, bool adapterShowing) {
    const uint32_t bit = Bit(type);
    if (eventType == AdEventType::AdShown) onScreen_ |= bit;
    if (eventType == AdEventType::AdClosed) onScreen_ &= ~bit;
    if (eventType == AdEventType::AdFailedToShow && !adapterShowing) onScreen_ &= ~bit;
}

}  // namespace ZelvikGames::Tidewell
