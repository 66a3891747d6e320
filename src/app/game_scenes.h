#pragma once
// The game's scenes and view templates, registered in the current world.
namespace app {

// The six scenes of the game under their Scenes names. Minimal for now: the splash holds the
// sound controller; the screens get their own controllers later.
void RegisterGameScenes();
// The game kit's templates ("Prefabs/Fader", the fade system's full-screen cover).
void RegisterGameTemplates();

}  // namespace app
