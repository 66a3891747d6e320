#pragma once
#include <string>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "race/the_game_manager.h"

// On the level's rewards panel: while it shows, its text is what the save gained in this race
// (the finish's coins and the level's reward together), as a whole number.
class CoinsEarned : public engine::Component {
  public:
    engine::Handle<engine::Text> text;

    // The panel opens after the level's credits, so what it shows is their sum.
    void OnEnable() override {
        TheGameManager* gm = TheGameManager::Instance();
        if (engine::Text* t = text.Get(); gm && t) t->text = std::to_string(gm->CoinsEarned());
    }
};
