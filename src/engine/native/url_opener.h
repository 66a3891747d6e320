#pragma once
#include <functional>
#include <string_view>

namespace engine {

// Opens a URL outside the application (browser, app store). Only http, https, market and
// itms-apps are opened; anything else is refused with an error log. Headless runs record the URL
// in the application state (ApplicationState::openedUrls) instead of starting a program.
class UrlOpener {
  public:
    static bool IsAllowed(std::string_view url);
    // False when refused or when no opener could be started. `onFailed` runs later, on the main
    // thread, when the started opener reports that it could not open the link either.
    static bool Open(std::string_view url, std::function<void()> onFailed = {});
    // Reaps openers that ended and runs the failure callbacks of those that failed (each frame,
    // from the native services).
    static void Poll();
};

}  // namespace engine
