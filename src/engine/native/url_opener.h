#pragma once
#include <string_view>

namespace engine {

// Opens a URL outside the application (browser, app store). Only http, https, market and
// itms-apps are opened; anything else is refused with an error log. Headless runs record the URL
// in the application state (ApplicationState::openedUrls) instead of starting a program.
class UrlOpener {
  public:
    static bool IsAllowed(std::string_view url);
    static bool Open(std::string_view url);
};

}  // namespace engine
