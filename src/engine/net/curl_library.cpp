/*
 * Loads libcurl at run time and fills a table of its functions. Curl runs Load once and hands out
 * the same table from then on; a failed load is remembered too, so later calls return null with
 * the same reason.
 */
#include "engine/net/curl_library.h"

#include <mutex>

#include "engine/core/dynamic_library.h"

namespace engine {
namespace {

// libcurl's ABI has kept this name since 7.16.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    CurlApi api{};
    bool ok = false;
    std::string error;
};

// Nothing checks the symbol against the type of `fn`: the name and the field passed together must
// belong to the same function, or calls go through a wrong signature.
template <typename Fn>
bool Bind(const DynamicLibrary& lib, const char* name, Fn& fn, std::string& error) {
    fn = reinterpret_cast<Fn>(lib.Symbol(name, error));
    return fn != nullptr;
}

Loaded Load() {
    Loaded l;
    // Static so that the library object outlives this call; the pointers in the table lead into
    // it.
    static DynamicLibrary lib;
    if (!lib.OpenLibrary(kLibrary, l.error)) return l;
    CurlApi& a = l.api;
    decltype(&curl_global_init) globalInit = nullptr;
    std::string& e = l.error;
    // The chain stops at the first symbol that is not found, and `ok` is true only when all were
    // bound. A function added to CurlApi needs its own Bind here, or its pointer stays null.
    l.ok = Bind(lib, "curl_global_init", globalInit, e) && Bind(lib, "curl_free", a.free, e) &&
           Bind(lib, "curl_easy_init", a.easy_init, e) &&
           Bind(lib, "curl_easy_setopt", a.easy_setopt, e) &&
           Bind(lib, "curl_easy_getinfo", a.easy_getinfo, e) &&
           Bind(lib, "curl_easy_cleanup", a.easy_cleanup, e) &&
           Bind(lib, "curl_easy_strerror", a.easy_strerror, e) &&
           Bind(lib, "curl_easy_escape", a.easy_escape, e) &&
           Bind(lib, "curl_easy_unescape", a.easy_unescape, e) &&
           Bind(lib, "curl_slist_append", a.slist_append, e) &&
           Bind(lib, "curl_slist_free_all", a.slist_free_all, e) &&
           Bind(lib, "curl_multi_init", a.multi_init, e) &&
           Bind(lib, "curl_multi_cleanup", a.multi_cleanup, e) &&
           Bind(lib, "curl_multi_add_handle", a.multi_add_handle, e) &&
           Bind(lib, "curl_multi_remove_handle", a.multi_remove_handle, e) &&
           Bind(lib, "curl_multi_timeout", a.multi_timeout, e) &&
           Bind(lib, "curl_multi_wait", a.multi_wait, e) &&
           Bind(lib, "curl_multi_perform", a.multi_perform, e) &&
           Bind(lib, "curl_multi_info_read", a.multi_info_read, e) &&
           Bind(lib, "curl_url", a.url, e) && Bind(lib, "curl_url_cleanup", a.url_cleanup, e) &&
           Bind(lib, "curl_url_set", a.url_set, e) && Bind(lib, "curl_url_get", a.url_get, e);
    // Global initialisation comes before any other libcurl use, and running under call_once keeps
    // two threads from doing it together.
    if (l.ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.ok = false;
        l.error = "libcurl did not initialise";
    }
    return l;
}

}  // namespace

const CurlApi* Curl(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && error) *error = "no HTTP client: " + loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace engine
