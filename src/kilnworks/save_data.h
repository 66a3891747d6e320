#pragma once
// The player's progress and options: one record per run (SaveData::Instance), written whole to
// the save file. Coin and gem changes save at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/json_record.h"

namespace ZelvikGames::Kilnworks {

struct PlayerData {
    bool isUnlocked = false;

    PlayerData() = default;
    explicit PlayerData(bool isUnlocked) : isUnlocked(isUnlocked) {}
    bool operator==(const PlayerData&) const = default;
    SKY_JSON_FIELDS(PlayerData, isUnlocked)
};

class SaveData {
  public:
    // The one record of the run; not part of the file.
    static inline std::unique_ptr<SaveData> Instance;

    float MusicVolume = 1;
    float SFXVolume = 1;
    int32_t GraphicsQuality = 2;
    bool InvertAxis = false;
    int32_t Level = 1;
    int32_t Coins = 1000;
    int32_t Gems = 0;
    std::vector<PlayerData> PlayersData;
    int32_t ZelvikAdsCounter = 0;
    int32_t ZelvikAdsConditionalCounter = 0;
    std::optional<std::string> hashOfSaveData;

    SaveData() = default;
    SaveData(bool invertAxis, int32_t level, int32_t coins, int32_t gem,
             std::vector<PlayerData> playersData, int32_t zelvikAdsCounter,
             int32_t zelvikAdsConditionalCounter);

    // These act on SaveData::Instance whatever record they are called on. Arithmetic saturates
    // at the 32-bit limits; negative amounts are allowed (the race deducts with them).
    void AddCoins(int32_t amount);
    // Takes the amount only when the balance stays 0 or more; saves either way.
    void RemoveCoins(int32_t coinsAmount);
    void AddGems(int32_t gemsAmount);
    void RemoveGems(int32_t gemsAmount);
    // The coin balance for display: 999, 1.5K, 1.23M, 2B (invariant number format, halves
    // rounded away from zero).
    std::string GetCoins() const;
    // A new record with the live record's progress (defaults for the options).
    SaveData SaveObjectCreator() const;

    // Brings values read from a file into their valid ranges; one line per value changed, naming
    // it, what it was and what it is now.
    std::vector<std::string> ClampToValidRanges();

    bool operator==(const SaveData&) const = default;

    SKY_JSON_FIELDS(SaveData, MusicVolume, SFXVolume, GraphicsQuality, InvertAxis, Level, Coins,
                    Gems, PlayersData, ZelvikAdsCounter, ZelvikAdsConditionalCounter,
                    hashOfSaveData)
};

}  // namespace ZelvikGames::Kilnworks
