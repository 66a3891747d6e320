/*
 * Changes, formats and checks the progress record. The coin and gem methods get the live record
 * through Live, compute in 64 bits, narrow the result with Saturate and then save through
 * KLW_SaveSystem. GetCoins picks a unit and a number of decimals and leaves the rounding to
 * FormatFixed. ClampToValidRanges works on the record it is called on, not on the live one, and
 * does not save.
 */
#include "kilnworks/save_data.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/core/application.h"
#include "kilnworks/klw_save_system.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using Shared::SharedUtils;

namespace {

// Callers add or subtract in 64 bits, where two 32-bit values cannot overflow: 2147483000 + 1000
// gives 2147484000, which becomes 2147483647 here.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Returns null after logging when there is no record; callers then return without saving.
SaveData* Live(const char* operation) {
    if (!SaveData::Instance)
        SharedUtils::Log(std::string(operation) + ": there is no save record yet; nothing changed.",
                         SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
    return SaveData::Instance.get();
}

// `value` with `decimals` digits after the point, halves rounded away from zero. Like the
// platform's formatter, the float is first taken to 7 significant digits, so 1.005f (stored as
// 1.00499...) shows as 1.01.
std::string FormatFixed(float value, int decimals) {
    // The characters are read at fixed places, so the value must not be negative: a minus sign
    // would shift them. GetCoins passes 1 or more. For 1.005f the text is 1.005000e+00, giving
    // digits 1005000 and point 1.
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.6e", static_cast<double>(value));  // d.dddddde±x
    std::string digits;
    digits += sci[0];
    digits.append(sci + 2, 6);
    const int exponent = std::atoi(sci + 9);  // value = 0.<digits> * 10^(exponent + 1)
    int point = exponent + 1;                 // digits before the decimal point
    // Values below 0.1 need zeros in front: 0.05 has exponent -2, so point is -1 and one zero is
    // added.
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    const int keep = point + decimals;
    if (static_cast<int>(digits.size()) < keep) digits.append(keep - digits.size(), '0');
    // The first dropped digit decides the rounding. With 1005000 and keep 3 it is 5, so 100
    // becomes 101 and the result is 1.01.
    bool up = keep < static_cast<int>(digits.size()) && digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    for (int i = keep - 1; up && i >= 0; --i) {
        if (digits[static_cast<size_t>(i)] == '9') {
            digits[static_cast<size_t>(i)] = '0';
        } else {
            ++digits[static_cast<size_t>(i)];
            up = false;
        }
    }
    // A carry out of the first digit adds a place: 9.999 with 2 decimals turns 999 into 000, then
    // 1000 with point 2, which reads 10.00.
    if (up) {
        digits.insert(0, 1, '1');
        ++point;
    }
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    // The minimum keeps one zero when the whole part is all zeros.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    if (whole.empty()) whole = "0";
    if (decimals == 0) return whole;
    return whole + "." + digits.substr(static_cast<size_t>(point));
}

}  // namespace

// Volumes, graphics quality and hashOfSaveData are not parameters and keep their defaults.
SaveData::SaveData(bool invertAxis, int32_t level, int32_t coins, int32_t gem,
                   std::vector<PlayerData> playersData, int32_t zelvikAdsCounter,
                   int32_t zelvikAdsConditionalCounter)
    : InvertAxis(invertAxis),
      Level(level),
      Coins(coins),
      Gems(gem),
      PlayersData(std::move(playersData)),
      ZelvikAdsCounter(zelvikAdsCounter),
      ZelvikAdsConditionalCounter(zelvikAdsConditionalCounter) {}

void SaveData::AddCoins(int32_t amount) {
    SaveData* live = Live("AddCoins");
    if (!live) return;
    live->Coins = Saturate(int64_t{live->Coins} + amount);
    KLW_SaveSystem::SaveProgress();
}

void SaveData::RemoveCoins(int32_t coinsAmount) {
    SaveData* live = Live("RemoveCoins");
    if (!live) return;
    // An amount equal to the balance is allowed and leaves 0; with 100 coins, removing 150 changes
    // nothing. A negative amount raises the balance, so the result still needs Saturate.
    const int64_t left = int64_t{live->Coins} - coinsAmount;
    if (left >= 0) live->Coins = Saturate(left);
    KLW_SaveSystem::SaveProgress();
}

void SaveData::AddGems(int32_t gemsAmount) {
    SaveData* live = Live("AddGems");
    if (!live) return;
    live->Gems = Saturate(int64_t{live->Gems} + gemsAmount);
    KLW_SaveSystem::SaveProgress();
}

void SaveData::RemoveGems(int32_t gemsAmount) {
    SaveData* live = Live("RemoveGems");
    if (!live) return;
    const int64_t left = int64_t{live->Gems} - gemsAmount;
    if (left >= 0) live->Gems = Saturate(left);
    KLW_SaveSystem::SaveProgress();
}

std::string SaveData::GetCoins() const {
    const int32_t coins = Instance ? Instance->Coins : Coins;
    if (coins < 1000) return std::to_string(coins);
    float quotient;
    const char* unit;
    if (coins <= 999999) {
        quotient = static_cast<float>(coins) / 1000.0f;
        unit = "K";
    } else if (coins > 999999999) {
        quotient = static_cast<float>(coins) / 1000000000.0f;
        unit = "B";
    } else {
        quotient = static_cast<float>(coins) / 1000000.0f;
        unit = "M";
    }
    // The decimals follow from the exact count, not the float quotient: 2000 gives 2K, 1500 gives
    // 1.5K and 1234 gives 1.23K.
    const int decimals = coins % 1000 == 0 ? 0 : (coins % 100 == 0 ? 1 : 2);
    return FormatFixed(quotient, decimals) + unit;
}

// InvertAxis is copied along with the progress; the fields the constructor does not take stay at
// their defaults.
SaveData SaveData::SaveObjectCreator() const {
    const SaveData& live = Instance ? *Instance : *this;
    return SaveData(live.InvertAxis, live.Level, live.Coins, live.Gems, live.PlayersData,
                    live.ZelvikAdsCounter, live.ZelvikAdsConditionalCounter);
}

std::vector<std::string> SaveData::ClampToValidRanges() {
    std::vector<std::string> changed;
    const auto keep = [&changed](auto& value, auto low, auto high, const char* name) {
        const auto clamped = std::clamp(value, low, high);
        if (clamped == value) return;
        std::ostringstream line;
        line << name << " " << value << " is out of range; it is set to " << clamped;
        changed.push_back(line.str());
        // Assigned only after the line is built, because the line reports the old value.
        value = clamped;
    };
    keep(MusicVolume, 0.0f, 1.0f, "MusicVolume");
    keep(SFXVolume, 0.0f, 1.0f, "SFXVolume");
    // The upper limit is the last index of the quality list, so three names allow 0 to 2. An empty
    // list would give -1; the maximum with 0 keeps the range valid for std::clamp.
    const int32_t lastQuality = static_cast<int32_t>(engine::QualitySettings::names().size()) - 1;
    keep(GraphicsQuality, 0, std::max(lastQuality, 0), "GraphicsQuality");
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    keep(Level, 1, kMax, "Level");
    keep(Coins, 0, kMax, "Coins");
    keep(Gems, 0, kMax, "Gems");
    return changed;
}

}  // namespace ZelvikGames::Kilnworks
