#include "engine/native/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/url.h"

extern char** environ;

namespace engine {
namespace {

// Openers that already ended are reaped at the next open, so none lingers as a zombie.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapChildren() {
    auto& pids = Children();
    std::erase_if(pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    const auto parts = Url::Parse(url);
    if (!parts) return false;
    const std::string& s = parts->scheme;
    return s == "http" || s == "https" || s == "market" || s == "itms-apps";
}

bool UrlOpener::Open(std::string_view url) {
    const std::string text(url);
    if (!IsAllowed(url)) {
        Log::Error("OpenURL: refused '" + text + "' (only http, https, market and itms-apps)");
        return false;
    }
    if (Application::isHeadless()) {
        World::Current().app().openedUrls.push_back(text);
        Log::Info("OpenURL: " + text);
        return true;
    }
    ReapChildren();
    // An argument list, never a shell: the URL reaches xdg-open as one argument.
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(text.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("OpenURL: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    Children().push_back(pid);
    return true;
}

bool Application::OpenURL(std::string_view url) {
    return UrlOpener::Open(url);
}

}  // namespace engine
