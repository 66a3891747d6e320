#pragma once
// The mediation kit's packaged view templates.

namespace ZelvikGames::Tidewell {

// Sorting order of the ad loader: above every screen, under the fader and the ad panels.
inline constexpr int kLoaderSortingOrder = 32000;

// The loader overlay in both orientations: a full-screen top canvas that takes every touch.
void RegisterTidewellTemplates();

}  // namespace ZelvikGames::Tidewell
