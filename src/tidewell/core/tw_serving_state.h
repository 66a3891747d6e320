#pragma once
// The manager's serving rules for full-screen ads: at most one show at a time, from the adapter's
// show call to its close or failure; the formats on screen, which hold game time; the gap after
// the last one that was on screen ended; and the back-off of a failed load.
#include <cstdint>
#include <optional>

#include "tidewell/base/tw_base_classes.h"

namespace ZelvikGames::Tidewell {

class ServingState {
  public:
    static constexpr AdType kFullScreenFormats[] = {
        AdType::Interstitial, AdType::InterstitialSecondary, AdType::RewardedVideo,
        AdType::RewardedInterstitial, AdType::AppOpen};
    static constexpr bool IsFullScreen(AdType type) {
        for (AdType f : kFullScreenFormats)
            if (f == type) return true;
        return false;
    }
    // The wait before a failed load is asked again: double the last, from 5 s up to 60 s.
    static float NextBackOff(float delay);

    struct Refusal {
        AdResultCode code;
        // The show on screen, for AlreadyShowing.
        AdType onScreen;
        // Seconds since the last full-screen ad ended, for TooSoon.
        double since;
    };
    // Why a show of `type` may not go now: another full-screen show is under way or, with `gap`,
    // fewer than `least` seconds passed since the last one ended (a rewarded video, which the
    // player asked for, never waits for the gap).
    std::optional<Refusal> Refuse(AdType type, bool gap, double now, float least) const;

    // A show asked of the adapter: its id, 0 for a format that is not full-screen.
    uint32_t Begin(AdType type);
    bool IsCurrent(uint32_t showId) const { return showId != 0 && show_ && show_->id == showId; }
    void MarkShown(uint32_t showId);
    // Ends the show under way when it is `showId`; only one that was shown starts the gap.
    void End(uint32_t showId, double now);
    // The show under way is of `type`.
    bool Showing(AdType type) const { return show_ && show_->type == type; }

    // The formats on screen, from their AdShown to their close; a failure to show ends one only
    // when its adapter no longer shows it (a refused second show leaves the first).
    void Track(AdType type, AdEventType eventType, bool adapterShowing);
    bool AnyOnScreen() const { return onScreen_ != 0; }
    // An ad destroyed or reloaded while it showed never reports its close: every format its
    // adapter no longer shows goes off screen, and so does the show under way. True when that
    // ended the show.
    template <class AdapterShowing>
    bool Sweep(AdapterShowing&& adapterShowing, double now) {
        for (AdType f : kFullScreenFormats)
            if ((onScreen_ & Bit(f)) && !adapterShowing(f)) onScreen_ &= ~Bit(f);
        if (!show_ || !show_->shown || adapterShowing(show_->type)) return false;
        lastEnd_ = now;
        show_.reset();
        return true;
    }

  private:
    static constexpr uint32_t Bit(AdType type) {
        return IsFullScreen(type) ? 1u << static_cast<uint32_t>(type) : 0;
    }
    struct Show {
        AdType type;
        uint32_t id;
        bool shown;
    };
    std::optional<Show> show_;
    uint32_t lastShowId_ = 0;
    // Real seconds at which the last full-screen ad that was on screen ended; none before.
    std::optional<double> lastEnd_;
    // One bit per AdType.
    uint32_t onScreen_ = 0;
};

}  // namespace ZelvikGames::Tidewell
