#pragma once
// The game's scenes and view templates, registered in the current world.
namespace app {

// The six scenes of the game under their Scenes names. The splash is the real first scene and the
// loading scene loads GameManager::NextSceneToLoad; the main menu, the level selection and the
// pilot selection have their screens; the gameplay scene is empty until the race replaces it.
void RegisterGameScenes();
// The game kit's templates ("Prefabs/Fader", the fade system's full-screen cover).
void RegisterGameTemplates();

}  // namespace app
