#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct UrlParts {
    std::string scheme;       // lower case
    std::string host;         // empty when the URL has none
    std::string lastSegment;  // last path segment, percent-decoded; empty for "/" or no path
};

// URL parsing through libcurl's URL API; query and fragment are dropped.
class Url {
  public:
    // Nothing for a text that is not an absolute URL. Schemes libcurl does not speak (market,
    // itms-apps) parse too.
    static std::optional<UrlParts> Parse(std::string_view url);
};

}  // namespace engine
