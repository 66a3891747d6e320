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
void LogError(std::optional<std::string_view> message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TW, SharedUtils::MessageTypes::Error);
}

std::string_view PlacementName(ZelvikGames::Shared::PlacementNames placement) {
    const auto& names = ZelvikGames::Shared::EnumNames<ZelvikGames::Shared::PlacementNames>::names;
    const auto i = static_cast<int64_t>(placement);
    return i >= 0 && i < static_cast<int64_t>(std::size(names)) ? names[static_cast<size_t>(i)]
                                                                : std::string_view();
}

}  // namespace ZelvikGames::Tidewell
