#pragma once
// The game's scenes and view templates, registered in the current world.
namespace engine {
class GameObject;
}

namespace app {

// The six scenes of the game under their Scenes names. Minimal for now: the splash holds the
// sound controller; the screens get their own controllers later.
void RegisterGameScenes();
// "Prefabs/Fader": the fade system's full-screen cover.
void RegisterGameTemplates();

// Drawn above every other canvas.
inline constexpr int kFaderSortingOrder = 32767;

// The first scene's sound object: both sources, the mixer and the clips under assets/Audio.
engine::GameObject* BuildSoundController();

}  // namespace app
