#pragma once
// The mediation kit's packaged view templates.

namespace ZelvikGames::Tidewell {

// Sorting order of the ad loader: above every screen, under the fader and the ad panels.
inline constexpr int kLoaderSortingOrder = 32000;
// Sorting order of the ad-break countdown: above the game's screens, under the loader.
inline constexpr int kAdBreakSortingOrder = 31000;

// The loader overlay in both orientations (a full-screen top canvas that takes every touch) and
// the ad-break countdown.
void RegisterTidewellTemplates();

}  // namespace ZelvikGames::Tidewell
