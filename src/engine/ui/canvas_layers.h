#pragma once

// The one stacking order of the canvases that outlive scenes (sorting orders, higher on top).
// A scene's own canvases sit at 0; gaps leave room for a canvas's children, such as an open
// dropdown list just above its panel.
namespace engine::canvas_layer {

inline constexpr int Screens = 1000;
inline constexpr int SettingsPanel = 2000;
inline constexpr int Store = 3000;
inline constexpr int RatingDialog = 4000;
inline constexpr int Toasts = 5000;
inline constexpr int AdBreak = 31000;
inline constexpr int AdLoader = 32000;
inline constexpr int AdBoxes = 32600;        // banners, medium rectangles, native overlays
inline constexpr int NativeDialogs = 32700;  // the platform's own dialogs and forms
inline constexpr int FullScreenAds = 32750;
inline constexpr int Fader = 32767;

}  // namespace engine::canvas_layer
