/*
 * Names the ad enumerations through the shared compile-time name tables, and tests layout values
 * by whether a name comes back.
 */
#include "tidewell/base/tw_base_classes.h"

#include "shared/shared_enums.h"

namespace ZelvikGames::Tidewell {

// The view refers to static text, so it stays valid for the whole run.
std::string_view ToString(AdType value) {
    return Shared::EnumName(value);
}
std::string_view ToString(AdState value) {
    return Shared::EnumName(value);
}
std::string_view ToString(AdEventType value) {
    return Shared::EnumName(value);
}
std::string_view ToString(BannerSizes value) {
    return Shared::EnumName(value);
}
std::string_view ToString(BannerPositions value) {
    return Shared::EnumName(value);
}
std::string_view ToString(MRECPositions value) {
    return Shared::EnumName(value);
}
std::string_view ToString(AdResultCode value) {
    return Shared::EnumName(value);
}

// An unset 0 or a number past the last member, such as 5, has no name and fails.
bool IsMember(BannerSizes value) {
    return !ToString(value).empty();
}
bool IsMember(BannerPositions value) {
    return !ToString(value).empty();
}
bool IsMember(MRECPositions value) {
    return !ToString(value).empty();
}

}  // namespace ZelvikGames::Tidewell
