/*
 * Forwards analytics events to the mediation manager through one gate, Available, which looks the
 * manager up afresh on each call and yields it only while it reports itself available. A forwarder
 * that gets null returns without queueing or retrying, so an event raised before that point is
 * lost.
 */
#include "kilnworks/events_manager.h"

#include "shared/shared_utils.h"
#include "tidewell/core/tidewell.h"

namespace ZelvikGames::Kilnworks {

namespace {

using ZelvikGames::Shared::SharedUtils;

constexpr std::string_view kNotAvailable = "Instance Not Available !";

// The manager when it may take events, else null.
::Tidewell* Available() {
    ::Tidewell* manager = ::Tidewell::Instance();
    // Both refusals log the same text; source and level tell them apart: no instance is Info from
    // TW, an instance that is not available is a Warning from KLW.
    if (!manager) {
        SharedUtils::Log(kNotAvailable, SharedUtils::MessageSource::TW,
                         SharedUtils::MessageTypes::Info);
        return nullptr;
    }
    if (manager->IsTWAvailable()) return manager;
    SharedUtils::Log(kNotAvailable, SharedUtils::MessageSource::KLW,
                     SharedUtils::MessageTypes::Warning);
    return nullptr;
}

}  // namespace

// Goes through the same gate as the events, so a false answer also writes a log entry.
bool EventsManager::IsTWAvailable() {
    return Available() != nullptr;
}

void EventsManager::PlayButtonEvent() {
    if (::Tidewell* tw = Available()) tw->PlayButtonEvent();
}
void EventsManager::ShopOpenEvent() {
    if (::Tidewell* tw = Available()) tw->ShopOpenEvent();
}
void EventsManager::ShopExitEvent() {
    if (::Tidewell* tw = Available()) tw->ShopExitEvent();
}
void EventsManager::GenericDesignEvent(std::string_view eventName) {
    if (::Tidewell* tw = Available()) tw->GenericDesignEvent(eventName);
}
void EventsManager::GenericProgressionStart(std::string_view eventName) {
    if (::Tidewell* tw = Available()) tw->GenericProgressionStart(eventName);
}
void EventsManager::GenericProgressionComplete(std::string_view eventName) {
    if (::Tidewell* tw = Available()) tw->GenericProgressionComplete(eventName);
}
void EventsManager::GenericProgressionFail(std::string_view eventName) {
    if (::Tidewell* tw = Available()) tw->GenericProgressionFail(eventName);
}

}  // namespace ZelvikGames::Kilnworks
