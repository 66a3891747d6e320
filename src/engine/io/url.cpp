/*
 * Splits an absolute URL into scheme, host and decoded last path segment with a libcurl URL
 * handle. Parse checks that Curl() gives a library before anything else, and Part and both
 * deleters rely on that check.
 */
#include "engine/io/url.h"

#include <memory>

#include "engine/net/curl_library.h"

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { Curl()->url_cleanup(u); }
};
struct CurlFree {
    void operator()(char* p) const { Curl()->free(p); }
};
using CurlText = std::unique_ptr<char, CurlFree>;

std::optional<std::string> Part(CURLU* u, CURLUPart part) {
    char* raw = nullptr;
    // A part the URL lacks yields an error code, hence nullopt, which Parse turns into empty text.
    if (Curl()->url_get(u, part, &raw, 0) != CURLUE_OK || !raw) return std::nullopt;
    CurlText text(raw);
    return std::string(text.get());
}

}  // namespace

std::optional<UrlParts> Url::Parse(std::string_view url) {
    const CurlApi* curl = Curl();
    if (!curl) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> u(curl->url());
    if (!u) return std::nullopt;
    const std::string text(url);
    // c_str() would end at an embedded zero, and libcurl would judge only the text before it.
    if (text.find('\0') != std::string::npos) return std::nullopt;
    if (curl->url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    UrlParts out;
    out.scheme = Part(u.get(), CURLUPART_SCHEME).value_or("");
    out.host = Part(u.get(), CURLUPART_HOST).value_or("");
    // Split before decoding so an encoded "/" stays inside the segment.
    const std::string path = Part(u.get(), CURLUPART_PATH).value_or("");
    // The path "/x/b%2Fc" gives "b%2Fc" here and "b/c" after decoding; "/x/" gives an empty
    // segment.
    const std::string raw =
        path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (!raw.empty()) {
        int len = 0;
        char* decoded =
            curl->easy_unescape(nullptr, raw.c_str(), static_cast<int>(raw.size()), &len);
        if (!decoded) return std::nullopt;
        CurlText keep(decoded);
        // Copied by length, since a decoded "%00" may sit inside the text.
        out.lastSegment.assign(decoded, static_cast<size_t>(len));
    }
    return out;
}

}  // namespace engine
