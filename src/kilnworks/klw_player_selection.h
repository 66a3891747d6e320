#pragma once
// The player selection's controller. It shows one selectable player at a time: the model, name
// and attribute bars, and while the player is locked its hint and, for a player sold for coins,
// a purchase button with the price. It completes the save file's players list, sells players for
// coins with native alerts, writes the chosen player into the game manager and moves on or back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/klw_designer_records.h"

namespace ZelvikGames::Kilnworks {

class KLW_PlayerSelection : public engine::Component {
  public:
    using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;
    using Selection_UI = ZelvikInteractive::Kilnworks::Controllers::Selection_UI;
    using PlayerAttributes = ZelvikInteractive::Kilnworks::Controllers::PlayerAttributes;
    using ItemPurchaseTypes = ZelvikInteractive::Kilnworks::Generic::ItemPurchaseTypes;

    static constexpr const char* kNoPlayers = "No Players have been assigned in the inspector !";

    Scenes PreviousScene{};  // the back button's scene in the level mode
    Scenes NextScene{};
    bool EnableLoadingScreen{};
    Selection_UI SelectionUI;
    std::vector<PlayerAttributes> Players;  // player i + 1 at i
    int32_t currentPlayer = 0;              // 0-based, the one on show
    bool StartLoadNextScene = false;
    Scenes CurrentScene{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PurchasePlayer(ItemPurchaseTypes purchaseType);
    void SelectPrevious();
    void SelectNext();
    void NextButton();
    void BackButton();

    // The shown name of a player: its name widget's text.
    static std::string NameOf(const PlayerAttributes& player);

  private:
    void InitializeController();
    void InitializeScene();
    void InitializePlayers();
    void GetPlayerInfo();
    bool IsPlayerUnlocked();
    void SetSelectionButtonsState();
    void UpdateCoinsAmount();
    void LoadPreviousScene();
    void ButtonPressed();
    // Keeps currentPlayer on a player, with the error when there is none to keep it on.
    bool ClampCurrentPlayer();

    bool subscribed_ = false;
};

}  // namespace ZelvikGames::Kilnworks
