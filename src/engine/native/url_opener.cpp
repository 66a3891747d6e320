/*
 * Opens links by starting xdg-open as a child process, or records them when headless. Open checks
 * the scheme and adds the child to a shared list; Poll later collects those that ended and runs
 * the failure callbacks.
 */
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
#include "engine/native/native_services.h"

extern char** environ;

namespace engine {
namespace {

// Openers started and not reaped yet, with what to run should one fail.
struct Opener {
    pid_t pid;
    std::function<void()> onFailed;
};

std::vector<Opener>& Children() {
    static std::vector<Opener> children;
    return children;
}

}  // namespace

// A child stays a zombie until waitpid collects it, so this has to keep being called.
void UrlOpener::Poll() {
    std::vector<std::function<void()>> failed;
    std::erase_if(Children(), [&](Opener& o) {
        int status = 0;
        // WNOHANG makes waitpid return 0 at once for a child that still runs; it stays in the
        // list.
        if (::waitpid(o.pid, &status, WNOHANG) == 0) return false;
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Set aside rather than run here: a callback may call Open, which changes the list that
        // erase_if is walking.
        if (!ok && o.onFailed) failed.push_back(std::move(o.onFailed));
        return true;
    });
    for (auto& fn : failed) {
        Log::Error("OpenURL: the opener could not open the link");
        NativeServices::Run(fn, "URL opener failure");
    }
}

bool UrlOpener::IsAllowed(std::string_view url) {
    const auto parts = Url::Parse(url);
    if (!parts) return false;
    const std::string& s = parts->scheme;
    return s == "http" || s == "https" || s == "market" || s == "itms-apps";
}

bool UrlOpener::Open(std::string_view url, std::function<void()> onFailed) {
    const std::string text(url);
    if (!IsAllowed(url)) {
        Log::Error("OpenURL: refused '" + text + "' (only http, https, market and itms-apps)");
        return false;
    }
    if (Application::isHeadless()) {
        if (!World::Current().app().canOpenUrls) {
            Log::Error("OpenURL: no browser to open " + text);
            return false;
        }
        World::Current().app().openedUrls.push_back(text);
        Log::Info("OpenURL: " + text);
        return true;
    }
    Poll();
    // The native services poll the opener each frame.
    NativeServices::current();
    // An argument list, never a shell: the URL reaches xdg-open as one argument.
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(text.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("OpenURL: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    Children().push_back({pid, std::move(onFailed)});
    return true;
}

// True means the link was handed over, or recorded when headless, not that it opened.
bool Application::OpenURL(std::string_view url) {
    return UrlOpener::Open(url);
}

}  // namespace engine
