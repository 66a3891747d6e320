#pragma once
// The mediation kit's packaged view templates.
#include "engine/ui/canvas_layers.h"

namespace ZelvikGames::Tidewell {

inline constexpr int kLoaderSortingOrder = engine::canvas_layer::AdLoader;
inline constexpr int kAdBreakSortingOrder = engine::canvas_layer::AdBreak;
inline constexpr int kSpotlightSortingOrder = engine::canvas_layer::FullScreenAds;

// The loader overlay in both orientations (a full-screen top canvas that takes every touch) and
// the ad-break countdown, and the spotlight view in both orientations.
void RegisterTidewellTemplates();

}  // namespace ZelvikGames::Tidewell
