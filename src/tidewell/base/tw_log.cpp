/*
 * Forwards the kit's log calls to the shared logger under the TW source, so the switch, prefix and
 * escaping all come from SharedUtils.
 */
#include "tidewell/base/tw_log.h"

#include <iterator>

#include "shared/shared_utils.h"

namespace ZelvikGames::Tidewell {

using ZelvikGames::Shared::SharedUtils;

bool LogsOn() {
    return SharedUtils::EnableLogs;
}
void LogInfo(std::optional<std::string_view> message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TW, SharedUtils::MessageTypes::Info);
}
void LogWarning(std::optional<std::string_view> message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TW, SharedUtils::MessageTypes::Warning);
}
// Written even while LogsOn gives false.
void LogError(std::optional<std::string_view> message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TW, SharedUtils::MessageTypes::Error);
}

// Empty for a number that names no placement.
std::string_view PlacementName(ZelvikGames::Shared::PlacementNames placement) {
    return ZelvikGames::Shared::EnumName(placement);
}

}  // namespace ZelvikGames::Tidewell
