#pragma once
// The plain records the kit's screen controllers are configured with in a scene: widgets, the
// selectable players, the levels with their spawn points, objectives, timer and rewards, and the
// reasons shown for a lost level. Every field starts empty (0, false, no object); every object
// field is a weak handle, tested where it is used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/texture.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "kilnworks/generic_enums.h"

namespace ZelvikInteractive::Kilnworks::Controllers {

using Generic::CurrencyTypes;
using Generic::ItemPurchaseTypes;

// Main-menu widgets.
struct MainMenu_UI {
    // General buttons
    engine::Handle<engine::GameObject> SurvivalButton;
    engine::Handle<engine::GameObject> ExitScreen;
    engine::Handle<engine::GameObject> RateUs;
    engine::Handle<engine::GameObject> MoreGames;
    engine::Handle<engine::GameObject> Reset;
    engine::Handle<engine::GameObject> GameStore;
    // Social buttons
    engine::Handle<engine::GameObject> Facebook;
    engine::Handle<engine::GameObject> Youtube;
    engine::Handle<engine::GameObject> Instagram;
    // Button panels
    engine::Handle<engine::RectTransform> UpperLeftPanel;
    engine::Handle<engine::RectTransform> BottomPanel;
    engine::Handle<engine::RectTransform> UpperRightPanel;
    engine::Handle<engine::CanvasGroup> Title;
};

// Player-selection widgets.
struct Selection_UI {
    // Player attributes
    engine::Handle<engine::Text> PlayerName;
    engine::Handle<engine::Text> PlayerInfoText;          // unlock hint of a locked player
    engine::Handle<engine::GameObject> PlayerInfoObject;  // shown only while locked
    engine::Handle<engine::Text> CoinsAmount;
    engine::Handle<engine::Button> PurchaseButton_Virtual;
    engine::Handle<engine::Text> PurchaseAmount_Virtual;
    std::vector<engine::Handle<engine::Image>> AtrributeFillBars;  // filled to attribute / 100
    // UI buttons
    engine::Handle<engine::Button> PlayLevel;
    engine::Handle<engine::Button> NextPlayer;
    engine::Handle<engine::Button> PreviousPlayer;
};

// One selectable player of the player selection.
struct PlayerAttributes {
    engine::Handle<engine::Text> PlayerName;
    engine::Handle<engine::GameObject> PlayerObject;
    std::string PlayerInfo;           // text to display when this player is locked
    std::vector<int32_t> Attributes;  // 0 to 100, one per fill bar
    ItemPurchaseTypes PurchaseType{};
    int32_t VirtualItemPrice{};  // price of the player in coins
    int32_t LevelRequired{};

    // The name widget itself; the selection shows it.
    engine::Text* GetPlayerName() const { return PlayerName.Get(); }
    bool LevelBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::LevelBased; }
    bool VirtualItemBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::VirtualItem; }
};

// Gameplay widgets.
struct GamePlayUI {
    // Generic dialogues
    engine::Handle<engine::GameObject> PauseScreen;
    engine::Handle<engine::GameObject> LevelBrief;
    // State dialogues
    engine::Handle<engine::GameObject> LevelComplete;
    engine::Handle<engine::GameObject> LevelFailed;
    engine::Handle<engine::GameObject> GameComplete;  // instead of LevelComplete after the last
    engine::Handle<engine::GameObject> RewardsPanel;
    std::vector<engine::Handle<engine::Text>> RewardsText;  // one per reward of the level
    engine::Handle<engine::GameObject> ReasonPanel;
    engine::Handle<engine::Image> ReasonIcon;
    engine::Handle<engine::Text> ReasonText;
    // HUD
    engine::Handle<engine::GameObject> GameTimer;
    engine::Handle<engine::Text> TimerText;
    engine::Handle<engine::Text> BriefingText;
    engine::Handle<engine::Text> ObjectiveText;  // its parent is hidden in survival mode
};

// Which player starts or joins a level, and where.
struct PlayerSpawn {
    int32_t PlayerIndex{};  // 0-based, into the gameplay scene's players
    engine::Handle<engine::Transform> SpawnPoint;
};

// An object moved to its point when the level starts.
struct ItemSpawner {
    engine::Handle<engine::GameObject> Item;
    engine::Handle<engine::Transform> SpawnPoint;
};

struct ObjectivesInfo {
    std::string Instruction;  // shown while the objective runs
    // Optional; hidden once the objective is completed.
    engine::Handle<engine::GameObject> ObjectiveMarker;
    // Raised when the objective is completed. Shared by copies of the record, as the scene's
    // binding is.
    std::shared_ptr<engine::UIEvent<>> OnObjectiveComplete = std::make_shared<engine::UIEvent<>>();

    bool ShowMarkerInfo() const { return !ObjectiveMarker; }
};

// One bracket of a reward: percentages of the level time left, both ends included.
struct RewardInfo {
    glm::vec2 MinMaxTime{};
    int32_t RewardAmount{};
};

struct RewardData {
    CurrencyTypes RewardType{};
    std::vector<RewardInfo> RewardConditions;
};

// One level of the gameplay scene (also the survival level).
struct LevelData {
    std::string LevelName;
    engine::Handle<engine::GameObject> LevelObject;  // root of the level's content
    std::string LevelBrief;
    PlayerSpawn PrimaryPlayer;
    bool EnableSecondaryPlayers{};
    std::vector<PlayerSpawn> SecondaryPlayers;
    std::vector<ItemSpawner> Items;
    std::vector<ObjectivesInfo> Objectives;  // in the order they are played
    bool EnableTimer{};                      // without it the level time is not counted
    int32_t Minutes{};                       // 0 to 60
    int32_t Seconds{};                       // 1 to 60
    bool EnableRewards{};
    std::vector<RewardData> LevelRewards;

    const std::string& GetLevelName() const { return LevelName; }
    bool IsSecondaryPlayersEnabled() const { return EnableSecondaryPlayers; }
    bool IsTimerEnabled() const { return EnableTimer; }
    bool IsRewardsEnabled() const { return EnableRewards; }
};

// One player of the gameplay scene.
struct PlayerAttributesGameplay {
    engine::Handle<engine::GameObject> PlayerObject;
    engine::Handle<engine::CanvasGroup> PlayerControls;

    std::string GetPlayerName() const {
        return PlayerObject ? PlayerObject->name() : "No Player Assigned !";
    }
};

struct GameOverReason {
    std::shared_ptr<engine::Texture> Icon;
    std::string Reason;
};

}  // namespace ZelvikInteractive::Kilnworks::Controllers
