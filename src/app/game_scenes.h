#pragma once
// The game's scenes and view templates, registered in the current world.
namespace app {

// The six scenes of the game under their Scenes names: the splash (the sound controller, then on
// to the menu after 3 s), the loading scene (on to the scene asked for after 3 s), the three
// menu screens, and an empty gameplay scene that the race replaces.
void RegisterGameScenes();
// The game kit's templates ("Prefabs/Fader", the fade system's full-screen cover).
void RegisterGameTemplates();

}  // namespace app
