/*
 * Does the non-template work for the JSON record templates: error messages, key matching, float
 * conversion, parsing and the final dump. While reading, the templates push and pop steps on a
 * ReadContext, and a problem turns that stack into a path inside its message. ParseText catches
 * parse exceptions and hands them back as an error string.
 */
#include "engine/io/json_record.h"

#include <charconv>

#include "engine/core/log.h"

namespace engine {
namespace json_detail {

// Exact mode keeps just the first problem, since the read stops there; the other modes collect
// each problem and carry on.
void ReadContext::Problem(std::string_view what) {
    std::string line = "field '" + Path() + "': " + std::string(what);
    if (mode_ != Mode::Exact)
        warnings.push_back(std::move(line));
    else if (error.empty())
        error = std::move(line);
}

// A key gets a dot before it unless it comes first, an index never does: key configs, index 2, key
// id gives configs[2].id. At the root the path is empty.
std::string ReadContext::Path() const {
    std::string p;
    for (const Step& s : path_) {
        if (s.isIndex) {
            p += '[';
            p += std::to_string(s.index);
            p += ']';
        } else {
            if (!p.empty()) p += '.';
            p += s.key;
        }
    }
    return p;
}

const char* KindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::boolean:
            return "a truth value";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            return "nothing";
    }
    return "nothing";
}

// Bytes outside A-Z must match exactly: AdId equals adid, but ad_id does not.
bool KeyEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        // ASCII folding only: keys are identifiers.
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Widening 0.1f directly would print 0.10000000149011612. Going through the text 0.1 gives the
// double 0.1, which prints as 0.1. WriteValue filters out infinities and NaN first.
double FloatForWriting(float f) {
    // The shortest decimal that reads back as this float; the nearest double to that decimal
    // prints as the same digits, since nlohmann writes doubles in their shortest form.
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, written.ptr, d);
    return d;
}

void LogWarnings(const std::vector<std::string>& warnings) {
    for (const auto& w : warnings) Log::Warning("JSON: " + w);
}

// Assigns out only when the whole text parses; on failure it keeps its old value.
bool ParseText(std::string_view text, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        // nlohmann's messages carry position and the text read; drop the "[json.exception...]"
        // prefix.
        std::string_view what = e.what();
        if (auto close = what.find("] "); close != std::string_view::npos)
            what.remove_prefix(close + 2);
        error = "not valid JSON: " + std::string(what);
        return false;
    } catch (const std::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
}

}  // namespace json_detail

// An indent of -1 puts everything on one line, and the false keeps non-ASCII characters as UTF-8
// instead of escapes.
std::string Json::Dump(const nlohmann::ordered_json& j, JsonStyle style) {
    return j.dump(style == JsonStyle::Indented ? 2 : -1, ' ', false,
                  nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
