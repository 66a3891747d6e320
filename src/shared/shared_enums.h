#pragma once
// Enumerations of the shared library, and the member names of every scoped enumeration.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

namespace detail {

// How the compiler spells a value of an enumeration as a template argument: "ns::E::Member" for
// an enumerator, "(ns::E)5" for a value that names none (GCC and clang alike).
template <auto V>
constexpr std::string_view ValueText() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr size_t start = f.find("V = ") + 4;
    return f.substr(start, f.find_first_of(";]", start) - start);
}

template <auto V>
constexpr std::string_view EnumeratorName() {
    constexpr std::string_view text = ValueText<V>();
    if (text.empty() || text.front() == '(') return {};
    return text.substr(text.rfind(':') + 1);
}

// The values looked at: an enumeration's members must lie between these, numbered without gaps.
inline constexpr int64_t kScanFirst = -8;
inline constexpr size_t kScanSize = 136;

template <class E, size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> Scan(std::index_sequence<I...>) {
    return {EnumeratorName<static_cast<E>(kScanFirst + static_cast<int64_t>(I))>()...};
}

template <class E>
struct EnumScan {
    static constexpr auto names = Scan<E>(std::make_index_sequence<kScanSize>{});
    static constexpr size_t begin = [] {
        size_t i = 0;
        while (i < names.size() && names[i].empty()) ++i;
        return i;
    }();
    static constexpr size_t end = [] {
        size_t i = begin;
        while (i < names.size() && !names[i].empty()) ++i;
        return i;
    }();
    static constexpr bool gapless = [] {
        for (size_t i = end; i < names.size(); ++i)
            if (!names[i].empty()) return false;
        return true;
    }();
};

}  // namespace detail

// The member names of a scoped enumeration by value, read from the enumerators themselves at
// compile time, so no enumerator can be without its name. `first` is the lowest member's value.
template <class E>
struct EnumNames {
  private:
    using S = detail::EnumScan<E>;
    static_assert(std::is_enum_v<E> && !std::is_convertible_v<E, int>,
                  "names are read for scoped enumerations");
    static_assert(S::begin > 0 && S::begin < S::end && S::end < detail::kScanSize,
                  "the members must lie between -7 and 126");
    static_assert(S::gapless, "the members must be numbered without gaps");

  public:
    static constexpr int64_t first = detail::kScanFirst + static_cast<int64_t>(S::begin);
    static constexpr auto names = [] {
        std::array<std::string_view, S::end - S::begin> out{};
        for (size_t i = 0; i < out.size(); ++i) out[i] = S::names[S::begin + i];
        return out;
    }();
};

// The member name; empty for a value that names no member.
template <class E>
constexpr std::string_view EnumName(E value) {
    const auto& names = EnumNames<E>::names;
    const int64_t i = static_cast<int64_t>(value) - EnumNames<E>::first;
    return i >= 0 && i < static_cast<int64_t>(names.size()) ? names[static_cast<size_t>(i)]
                                                            : std::string_view();
}

// The member name; a value outside the enumeration gives its number, as the kits' log lines
// expect.
template <class E>
std::string ToString(E value) {
    const std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int64_t>(value)) : std::string(name);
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
    for (size_t i = 0; i < names.size(); ++i)
        if (ignoreCase ? detail::EqualsIgnoreCase(names[i], text) : names[i] == text)
            return static_cast<E>(EnumNames<E>::first + static_cast<int64_t>(i));
    return std::nullopt;
}

}  // namespace ZelvikGames::Shared
