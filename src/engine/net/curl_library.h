#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl entry points the engine uses. libcurl and the two dozen libraries under it are
// loaded by the first request or URL that needs them, so a run that makes none never maps them.
struct CurlApi {
    decltype(&curl_free) free;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_escape) easy_escape;
    decltype(&curl_easy_unescape) easy_unescape;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_timeout) multi_timeout;
    decltype(&curl_multi_wait) multi_wait;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
};

// libcurl, loaded and globally initialised by the first call (thread-safe); null when it cannot
// be loaded, with the reason in `error` when given.
const CurlApi* Curl(std::string* error = nullptr);

}  // namespace engine
