#pragma once
// The game kit's static entry point for analytics events. Callers need not know whether the
// mediation manager exists or has passed its consent step: each operation checks that first and
// drops the event otherwise.
#include <string_view>

namespace ZelvikGames::Kilnworks {

class EventsManager {
  public:
    // True when the mediation manager is live and past its consent step; otherwise logs why.
    static bool IsTWAvailable();

    static void PlayButtonEvent();
    static void ShopOpenEvent();
    static void ShopExitEvent();
    static void GenericDesignEvent(std::string_view eventName);
    static void GenericProgressionStart(std::string_view eventName);
    static void GenericProgressionComplete(std::string_view eventName);
    static void GenericProgressionFail(std::string_view eventName);
};

}  // namespace ZelvikGames::Kilnworks
