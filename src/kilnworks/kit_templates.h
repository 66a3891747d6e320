#pragma once
// The game kit's views, built like any template: the fade system's cover and the sound object.
#include "engine/ui/canvas_layers.h"

namespace engine {
class GameObject;
}

namespace ZelvikGames::Kilnworks {

inline constexpr int kFaderSortingOrder = engine::canvas_layer::Fader;

// "Prefabs/Fader": the fade system's full-screen cover, opaque and blocking at first.
engine::GameObject* BuildFader();
// The first scene's sound object: both sources, the mixer and the clips under assets/Audio.
engine::GameObject* BuildSoundController();
// Registers the kit's templates ("Prefabs/Fader", "Prefabs/NotificationToast",
// "Prefabs/GameSettings", the two rating dialogs, "Prefabs/Store" and its "Prefabs/StoreButton")
// in the current world. A scene that holds the store instantiates "Prefabs/Store".
void RegisterKitTemplates();

}  // namespace ZelvikGames::Kilnworks
