/*
 * Drives the player selection from one index into the players list. Once the game manager reports
 * that it is initialized, the save's player list is filled up and the view drawn; after that, a
 * change of index or a purchase attempt ends in the same full refresh, which derives the model,
 * bars, lock state and buttons again. Leaving in either direction sets a shared flag first, so one
 * visit starts one scene load at most.
 */
#include "kilnworks/klw_player_selection.h"

#include <algorithm>

#include "engine/native/alert_dialog.h"
#include "engine/ui/ui.h"
#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "shared/shared_utils.h"
#include "tidewell/core/tidewell.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::SharedUtils;
using ZelvikGames::Tidewell::AdType;
using ZelvikInteractive::Kilnworks::Generic::GameMode;
using ZelvikInteractive::Kilnworks::Generic::SoundType;

namespace {

void LoadScene(const std::string& name) {
    // Scenes are loaded through the fade system; without an instance of it the call does nothing.
    if (FadeSystem* fade = SingletonPersistent<FadeSystem>::Instance()) fade->LoadScene(name);
}

KLW_SFXController* Sound() {
    // The availability test comes before Instance() is asked for. Callers must check the result
    // for null, which simply means no sound.
    return GameManager::IsSFXControllerAvailable() ? KLW_SFXController::Instance() : nullptr;
}

}  // namespace

std::string KLW_PlayerSelection::NameOf(const PlayerAttributes& player) {
    const Text* name = player.GetPlayerName();
    // A player without a name widget yields an empty string.
    return name ? name->text : std::string();
}

void KLW_PlayerSelection::Awake() {
    GameManager& gm = GameManager::Instance();
    // The handler is added and the flag set before InitializeGame, because the event may be raised
    // inside that call. Subscribing afterwards could miss it, and setting the flag afterwards
    // would overwrite the false that InitializeController leaves.
    gm.OnGameInitialized.Add(this, &KLW_PlayerSelection::InitializeController);
    subscribed_ = true;
    gm.InitializeGame();
}

void KLW_PlayerSelection::OnDestroy() {
    // The handler is still registered here if the object goes before the game was initialized;
    // left in place, it would point at a destroyed component.
    if (subscribed_)
        GameManager::Instance().OnGameInitialized.Remove(
            this, &KLW_PlayerSelection::InitializeController);
    subscribed_ = false;
}

void KLW_PlayerSelection::Start() {
    if (KLW_SFXController* sfx = Sound()) sfx->PlayMusicLoop(SoundType::MenusMusic);
}

void KLW_PlayerSelection::InitializeController() {
    // The handler serves one event and takes itself off first, so a later initialization does not
    // run the set-up again.
    GameManager::Instance().OnGameInitialized.Remove(this,
                                                     &KLW_PlayerSelection::InitializeController);
    subscribed_ = false;
    CurrentScene = Scenes::PlayerSelection;
    UpdateCoinsAmount();
    // The saved list has to be completed before GetPlayerInfo, which reads the unlock flags from
    // it.
    InitializePlayers();
    GetPlayerInfo();
}

void KLW_PlayerSelection::InitializeScene() {
    UpdateCoinsAmount();
}

void KLW_PlayerSelection::InitializePlayers() {
    KLWSettings::SetTotalPlayers(static_cast<int32_t>(Players.size()));
    if (!SaveData::Instance) return;
    std::vector<PlayerData>& saved = SaveData::Instance->PlayersData;
    // A new save gets true for the first player and false for the others. An existing list is only
    // extended: 3 saved entries and 5 players add two with false, and entries already there keep
    // their state. Saved entries match players by position, so reordering Players would move
    // unlocks to other players.
    if (saved.empty()) {
        for (size_t i = 0; i < Players.size(); ++i) saved.emplace_back(i == 0);
    } else {
        while (saved.size() < Players.size()) saved.emplace_back(false);
    }
    KLW_SaveSystem::SaveProgress();
}

bool KLW_PlayerSelection::ClampCurrentPlayer() {
    const int32_t count = static_cast<int32_t>(Players.size());
    if (count > 0 && currentPlayer >= 0 && currentPlayer < count) return true;
    SharedUtils::Log(kNoPlayers, SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
    // An index past either end goes to the nearest player: with 3 players, 3 becomes 2 and -1
    // becomes 0. The result is then still true, since there is a player to show; false means the
    // list is empty and Players must not be indexed.
    currentPlayer = count > 0 ? std::clamp(currentPlayer, 0, count - 1) : 0;
    return count > 0;
}

// Redraws everything that depends on currentPlayer. It can be called at any time after a change,
// as it first brings the index into range; with no players it just updates the arrows.
void KLW_PlayerSelection::GetPlayerInfo() {
    if (!ClampCurrentPlayer()) {
        SetSelectionButtonsState();
        return;
    }
    const PlayerAttributes& player = Players[currentPlayer];
    for (size_t i = 0; i < Players.size(); ++i) {
        const bool shown = static_cast<int32_t>(i) == currentPlayer;
        if (Players[i].PlayerObject) Players[i].PlayerObject->SetActive(shown);
    }
    if (SelectionUI.PlayerName) SelectionUI.PlayerName->text = NameOf(player);

    // Bars and attributes are paired by position, so they are filled only when the counts agree;
    // otherwise the bars keep their previous fill. Attributes are percentages: 75 fills 0.75 of a
    // bar.
    if (SelectionUI.AtrributeFillBars.size() == player.Attributes.size()) {
        for (size_t i = 0; i < player.Attributes.size(); ++i)
            if (Image* bar = SelectionUI.AtrributeFillBars[i].Get())
                bar->SetFillAmount(static_cast<float>(player.Attributes[i]) / 100.0f);
    } else {
        Log::Error("Quanitity of UI attribute fillbars and Player # " +
                   std::to_string(currentPlayer + 1) + " atrributes do not match !");
    }

    Button* purchase = SelectionUI.PurchaseButton_Virtual.Get();
    // Hidden up front, so that the button cannot stay from the player shown before. Just the
    // locked, coin-priced case below turns it on again.
    if (purchase) purchase->gameObject().SetActive(false);
    if (KLWSettings::GetLockPlayers()) {
        if (IsPlayerUnlocked()) {
            if (SelectionUI.PlayerInfoObject) SelectionUI.PlayerInfoObject->SetActive(false);
            if (SelectionUI.PlayLevel) SelectionUI.PlayLevel->interactable = true;
        } else {
            if (SelectionUI.PlayerInfoObject) SelectionUI.PlayerInfoObject->SetActive(true);
            if (SelectionUI.PlayerInfoText) SelectionUI.PlayerInfoText->text = player.PlayerInfo;
            if (SelectionUI.PlayLevel) SelectionUI.PlayLevel->interactable = false;
            if (player.VirtualItemBasedUnlock() && purchase) {
                // This code runs again on each visit to a locked player; without the removal,
                // listeners would pile up on the button.
                purchase->onClick.RemoveAllListeners();
                purchase->onClick.AddListener(
                    [this] { PurchasePlayer(ItemPurchaseTypes::VirtualItem); }, this);
                purchase->gameObject().SetActive(true);
                if (SelectionUI.PurchaseAmount_Virtual)
                    SelectionUI.PurchaseAmount_Virtual->text =
                        std::to_string(player.VirtualItemPrice);
            }
        }
        SetSelectionButtonsState();
    }
    SetSelectionButtonsState();
}

// Needs a valid currentPlayer, which callers get from ClampCurrentPlayer. Without save data, a
// coin or level player counts as locked, while a player of type None is open. The level limit is
// inclusive: LevelRequired 5 opens at level 5.
bool KLW_PlayerSelection::IsPlayerUnlocked() {
    const PlayerAttributes& player = Players[currentPlayer];
    switch (player.PurchaseType) {
        case ItemPurchaseTypes::VirtualItem: {
            if (!SaveData::Instance) return false;
            const auto& saved = SaveData::Instance->PlayersData;
            const size_t at = static_cast<size_t>(currentPlayer);
            return at < saved.size() && saved[at].isUnlocked;
        }
        case ItemPurchaseTypes::LevelBased:
            return SaveData::Instance && SaveData::Instance->Level >= player.LevelRequired;
        case ItemPurchaseTypes::None:
            break;
    }
    return true;
}

void KLW_PlayerSelection::SetSelectionButtonsState() {
    // The signed count matters for an empty list: 0 < -1 is false and both arrows go off, whereas
    // an unsigned 0 - 1 would wrap and enable Next.
    const int32_t count = static_cast<int32_t>(Players.size());
    if (SelectionUI.PreviousPlayer) SelectionUI.PreviousPlayer->interactable = currentPlayer > 0;
    if (SelectionUI.NextPlayer) SelectionUI.NextPlayer->interactable = currentPlayer < count - 1;
}

void KLW_PlayerSelection::UpdateCoinsAmount() {
    if (SelectionUI.CoinsAmount && SaveData::Instance)
        SelectionUI.CoinsAmount->text = std::to_string(SaveData::Instance->Coins);
}

void KLW_PlayerSelection::PurchasePlayer(ItemPurchaseTypes purchaseType) {
    // Only a locked player sold for coins is for sale: a stale button buys nothing.
    if (purchaseType != ItemPurchaseTypes::VirtualItem || !SaveData::Instance ||
        !ClampCurrentPlayer())
        return;
    const PlayerAttributes& player = Players[currentPlayer];
    if (!player.VirtualItemBasedUnlock() || IsPlayerUnlocked()) return;
    SaveData& save = *SaveData::Instance;
    const int32_t price = player.VirtualItemPrice;
    AlertDialog dialog(AlertDialog::Style::Default);
    // Coins equal to the price are enough: 300 coins buy a 300-coin player and leave 0.
    if (save.Coins < price) {
        dialog.SetTitle("Purchase Failed");
        dialog.SetMessage("You need " + std::to_string(price) + " coins to buy this item.");
    } else {
        save.Coins -= price;
        const size_t at = static_cast<size_t>(currentPlayer);
        // The list may be shorter than the index; it is grown so that the write below stays in
        // bounds.
        if (save.PlayersData.size() <= at) save.PlayersData.resize(at + 1);
        save.PlayersData[at].isUnlocked = true;
        if (KLW_SFXController* sfx = Sound()) sfx->PlaySingleSFX(SoundType::VirtualItemPurchased);
        dialog.SetTitle("Player Unlocked");
        dialog.SetMessage("You have unlocked " + NameOf(player) + ".");
    }
    dialog.AddCancelButton("Ok");
    dialog.Show();
    KLW_SaveSystem::SaveProgress();
    UpdateCoinsAmount();
    // The refresh sees the new unlock flag, hides the purchase button and enables play. After a
    // failed purchase it shows the same locked state again.
    GetPlayerInfo();
}

void KLW_PlayerSelection::ButtonPressed() {
    if (KLW_SFXController* sfx = Sound()) sfx->PlaySingleSFX(SoundType::ButtonPressed);
}

void KLW_PlayerSelection::SelectPrevious() {
    ButtonPressed();
    // The index may leave the range for a moment; GetPlayerInfo clamps it before Players is read.
    --currentPlayer;
    GetPlayerInfo();
}

void KLW_PlayerSelection::SelectNext() {
    ButtonPressed();
    ++currentPlayer;
    GetPlayerInfo();
}

void KLW_PlayerSelection::NextButton() {
    if (!StartLoadNextScene) {
        ButtonPressed();
        // BackButton tests the same flag, so after this a press on back can no longer start a
        // competing load.
        StartLoadNextScene = true;
        GameManager& gm = GameManager::Instance();
        // The game manager counts players from 1: index 2 is stored as 3.
        gm.CurrentPlayer = currentPlayer + 1;
        gm.SessionStartScene = CurrentScene;
        if (EnableLoadingScreen) {
            // With the loading screen on, that scene is loaded first and the real target is left
            // in the game manager.
            gm.NextSceneToLoad = NextScene;
            LoadScene(ToString(Scenes::LoadingScreen));
        } else {
            LoadScene(ToString(NextScene));
        }
    }
    if (::Tidewell* tw = ::Tidewell::Instance())
        tw->ShowAd(AdType::Interstitial, PlacementNames::LevelSelection);
}

void KLW_PlayerSelection::BackButton() {
    if (StartLoadNextScene) return;
    ButtonPressed();
    StartLoadNextScene = true;
    LoadPreviousScene();
}

void KLW_PlayerSelection::LoadPreviousScene() {
    // PreviousScene applies to the level mode; other modes return to the main menu.
    if (GameManager::Instance().CurrentGameMode == GameMode::LevelMode)
        LoadScene(ToString(PreviousScene));
    else
        LoadScene(ToString(Scenes::MainMenu));
}

}  // namespace ZelvikGames::Kilnworks
