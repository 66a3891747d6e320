#pragma once
#include <optional>
#include <string_view>

#include "shared/shared_enums.h"

// The kit's lines go through the shared logger on the TW channel.
namespace ZelvikGames::Tidewell {

// The shared log switch: Info and Warning lines are written only while it is on.
bool LogsOn();
void LogInfo(std::optional<std::string_view> message);
void LogWarning(std::optional<std::string_view> message);
void LogError(std::optional<std::string_view> message);

// Member name of a placement without allocating; empty for a value outside the enumeration.
std::string_view PlacementName(ZelvikGames::Shared::PlacementNames placement);

}  // namespace ZelvikGames::Tidewell
