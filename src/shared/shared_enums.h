#pragma once
// Enumerations of the shared library and the texts of their member names.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace ZelvikGames::Shared {

enum class Platforms : int32_t { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };

enum class PlacementNames : int32_t {
    Default = 0,
    MainMenu = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    LoadingScreen = 4,
    PauseScreen = 5,
    LevelComplete = 6,
    LevelFailed = 7,
    ModeSelection = 8,
    AppOpen = 9,
    MediumRectangle = 10,
    Banner = 11,
    FreeCoins = 12,
    RevivePlayer = 13,
    GameplayInterval = 14,
    NativeOverlay = 15,
};

enum class Orientation : int32_t { Landscape = 0, Portrait = 1 };

enum class Brands : int32_t {
    Emberline = 0,
    Marrowdale = 1,
    Quintaro = 2,
    Pebblewick = 3,
    Sallowmere = 4,
    Dunhallow = 5,
    Velloria = 6,
    Oskaline = 7,
    Brindlecap = 8,
    Tressida = 9,
    Hazelmont = 10,
    Lumbrook = 11,
    Fennimore = 12,
    Graystitch = 13,
};

enum class DeveloperAccounts : int32_t {
    Lumbrook = 0,
    Orrinvale = 1,
    Tamsworth = 2,
    Quillhaven = 3
};

enum class ProjectCategory : int32_t {
    Action = 0,
    Adventure = 1,
    Arcade = 2,
    Board = 3,
    Card = 4,
    Casino = 5,
    Casual = 6,
    Education = 7,
    Music = 8,
    Puzzle = 9,
    Racing = 10,
    RolePlaying = 11,
    Simulation = 12,
    Sports = 13,
    Strategy = 14,
    Trivia = 15,
    Word = 16,
};

enum class Networks : int32_t { ADMOB = 0, LEVELPLAY = 1 };

enum class RemoteNetworks : int32_t { VIRELLE = 0 };

// Member names by value, for enumerations numbered 0..N-1. Specialised below and by the kits.
template <class E>
struct EnumNames;

#define SKY_ENUM_NAMES(E, ...)                                     \
    template <>                                                    \
    struct EnumNames<E> {                                          \
        static constexpr std::string_view names[] = {__VA_ARGS__}; \
    }

SKY_ENUM_NAMES(Platforms, "Google", "Apple", "Amazon", "UDP");
SKY_ENUM_NAMES(PlacementNames, "Default", "MainMenu", "LevelSelection", "PlayerSelection",
               "LoadingScreen", "PauseScreen", "LevelComplete", "LevelFailed", "ModeSelection",
               "AppOpen", "MediumRectangle", "Banner", "FreeCoins", "RevivePlayer",
               "GameplayInterval", "NativeOverlay");
SKY_ENUM_NAMES(Orientation, "Landscape", "Portrait");
SKY_ENUM_NAMES(Brands, "Emberline", "Marrowdale", "Quintaro", "Pebblewick", "Sallowmere",
               "Dunhallow", "Velloria", "Oskaline", "Brindlecap", "Tressida", "Hazelmont",
               "Lumbrook", "Fennimore", "Graystitch");
SKY_ENUM_NAMES(DeveloperAccounts, "Lumbrook", "Orrinvale", "Tamsworth", "Quillhaven");
SKY_ENUM_NAMES(ProjectCategory, "Action", "Adventure", "Arcade", "Board", "Card", "Casino",
               "Casual", "Education", "Music", "Puzzle", "Racing", "RolePlaying", "Simulation",
               "Sports", "Strategy", "Trivia", "Word");
SKY_ENUM_NAMES(Networks, "ADMOB", "LEVELPLAY");
SKY_ENUM_NAMES(RemoteNetworks, "VIRELLE");

// The member name; a value outside the enumeration gives its number, as the kits' log lines
// expect.
template <class E>
std::string ToString(E value) {
    const auto i = static_cast<int64_t>(value);
    const auto& names = EnumNames<E>::names;
    if (i >= 0 && i < static_cast<int64_t>(std::size(names)))
        return std::string(names[static_cast<size_t>(i)]);
    return std::to_string(i);
}

namespace detail {
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace detail

// The member of that name (exact case unless asked otherwise); nothing for any other text.
template <class E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < std::size(names); ++i)
        if (ignoreCase ? detail::EqualsIgnoreCase(names[i], text) : names[i] == text)
            return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace ZelvikGames::Shared
