/*
 * Builds the log lines, store links and editor sync lookups that the kits share, from the static
 * settings in SharedUtils. Log and Notice both pass their message through EscapeForLog on its way
 * to the engine's log, but only Log lets errors through while EnableLogs is off. StoreLink chooses
 * its address by the current Platform, and OpenAppURL opens what it returns. IsSynced reads the
 * metadata file anew on each call through GetMeta and GetSavePath, so nothing is cached between
 * calls.
 */
#include "shared/shared_utils.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

namespace ZelvikGames::Shared {

namespace {

// Unreserved characters stay as they are, so links for ordinary ids are unchanged.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed; without the cast a byte from 0x80 up could turn negative and
        // index kHex out of range.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            // One escape per byte, high half first: a space (0x20) becomes %20, and a two-byte
            // UTF-8 character becomes two escapes.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// Changes A to Z only and ignores the locale; bytes of multi-byte UTF-8 characters pass through
// untouched.
std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The text must already be lower-case and the words written so. Words match anywhere, so "invalid"
// is also found inside "invalidated".
bool ContainsAny(const std::string& lower, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

std::string SharedUtils::EscapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            // Two digits always suffice for one byte: escape (0x1B) becomes \x1b.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C1 controls (U+0080..U+009F) in UTF-8; terminals act on some of them.
            const auto d = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[d >> 4];
            out += kHex[d & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void SharedUtils::Log(std::optional<std::string_view> message, MessageSource source,
                      MessageTypes type) {
    // Tested first, so a suppressed message costs no escaping or string building.
    if (type != MessageTypes::Error && !EnableLogs) return;
    engine::LogLevel level;
    switch (type) {
        case MessageTypes::Info:
            level = engine::LogLevel::Info;
            break;
        case MessageTypes::Error:
            level = engine::LogLevel::Error;
            break;
        case MessageTypes::Warning:
            level = engine::LogLevel::Warning;
            break;
        default:
            // A type outside the enumeration writes nothing, whereas an unknown source below still
            // writes its line, without a prefix.
            return;
    }
    std::string_view prefix;
    switch (source) {
        case MessageSource::KLW:
            prefix = "[KILNWORKS] ";
            break;
        case MessageSource::TW:
            prefix = "[TIDEWELL] ";
            break;
        case MessageSource::ZELVIKADS:
            prefix = "[ZELVIKADS] ";
            break;
    }
    std::string line(prefix);
    // An absent message still produces a line holding the prefix alone.
    if (message) line += EscapeForLog(*message);
    engine::Log::Write(level, line);
}

// Makes no exception for errors, unlike Log: with EnableLogs off, ShowError_TW and ShowError_KLW
// are silent too. Only the message is escaped; the prefix is written as given.
void SharedUtils::Notice(std::string_view prefix, std::string_view message) {
    if (!EnableLogs) return;
    engine::Log::Info(std::string(prefix) + EscapeForLog(message));
}

// The Warning and Error notices write at the information level too.
void SharedUtils::ShowMessage_TW(std::string_view message) {
    Notice("Coinbrook: ", message);
}
void SharedUtils::ShowWarning_TW(std::string_view message) {
    Notice("Coinbrook: ", message);
}
void SharedUtils::ShowError_TW(std::string_view message) {
    Notice("Coinbrook: ", message);
}
void SharedUtils::ShowMessage_KLW(std::string_view message) {
    Notice("Kilnworks: ", message);
}
void SharedUtils::ShowWarning_KLW(std::string_view message) {
    Notice("Kilnworks: ", message);
}
void SharedUtils::ShowError_KLW(std::string_view message) {
    Notice("Kilnworks: ", message);
}

// Case does not matter: "Purchase FAILED" counts as an error. An absent text does not.
bool SharedUtils::HasError_TW(std::optional<std::string_view> query) {
    if (!query) return false;
    return ContainsAny(ToLowerAscii(*query), {"failed", "sorry", "invalid", "mismatch"});
}

// With ignore set, only the word "failed" is disregarded: "Failed to load" then passes, but
// "Failed: invalid id" is still an error because of "invalid".
bool SharedUtils::HasError_KLW(std::optional<std::string_view> query, bool ignore) {
    if (!query) return false;
    const std::string lower = ToLowerAscii(*query);
    if (!ignore && lower.find("failed") != std::string::npos) return true;
    return ContainsAny(lower, {"sorry", "invalid", "mismatch"});
}

// Reads Platform and the host settings at the time of the call, so changes to them affect the next
// link. The id is encoded first, which keeps characters such as & or # from altering the query.
std::optional<std::string> SharedUtils::StoreLink(std::string_view appID) {
    const std::string id = PercentEncode(appID);
    switch (Platform) {
        case Platforms::Google:
            return "https://" + GoogleStoreHost + "/store/apps/details?id=" + id;
        case Platforms::Apple:
            return "itms-apps://" + AppleStoreHost + "/app/id" + id;
        case Platforms::Amazon:
            return "https://" + AmazonStoreHost + "/gp/mas/dl/android?p=" + id;
        default:
            return std::nullopt;
    }
}

// Where StoreLink gives nothing, the call ends without opening or reporting anything.
void SharedUtils::OpenAppURL(std::string_view appID) {
    if (auto link = StoreLink(appID)) engine::Application::OpenURL(*link);
}

// A root of "game/assets" or "game/assets/" leads to the same "game/ProjectSettings" folder; the
// second form needs one more step up, since its parent_path is still "game/assets".
std::string SharedUtils::GetSavePath() {
    const std::filesystem::path assets(engine::Resources::Root());
    std::filesystem::path parent = assets.parent_path();
    // "assets/" names the folder itself, not a file inside it.
    if (!assets.has_filename()) parent = parent.parent_path();
    return engine::Files::Join(parent.string() + "/ProjectSettings", "ProjectMeta.asset");
}

// A missing file, a failed read and text that does not parse all give nothing, so callers cannot
// tell them apart.
std::optional<ProjectMeta> SharedUtils::GetMeta() {
    const std::string path = GetSavePath();
    if (!engine::Files::Exists(path)) return std::nullopt;
    auto text = engine::Files::ReadText(path);
    if (!text) return std::nullopt;
    ProjectMeta meta;
    if (!engine::Json::Read(*text, meta)) return std::nullopt;
    return meta;
}

// Looks for a record with this type and platform, both compared in exact case. Without readable
// metadata the answer is false.
bool SharedUtils::IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial) {
    const auto meta = GetMeta();
    if (!meta) return false;
    const std::string name = ToString(syncType);
    // Generic because the two lists hold different record types. An absent list matches nothing,
    // and neither does a record whose Platform or SyncType is absent.
    const auto matches = [&](const auto& list) {
        if (!list) return false;
        return std::any_of(list->begin(), list->end(), [&](const auto& e) {
            return e.SyncType == name && e.Platform == platform;
        });
    };
    return isInterstitial ? matches(meta->AdCompleted) : matches(meta->CheckList);
}

// The text is filled in even when the id passes, so callers must go by the flag.
std::pair<bool, std::string> SharedUtils::IsBundleIdValid(std::optional<std::string_view> bundleId,
                                                          Brands brand) {
    if (!IsStringValid(bundleId)) return {false, "Bundle Identifier is empty !"};
    const std::string_view id = *bundleId;
    bool valid = false;
    // Graystitch has no word of its own: no bundle id passes for it.
    if (brand >= Brands::Emberline && brand <= Brands::Fennimore)
        valid = id.find(ToLowerAscii(ToString(brand))) != std::string_view::npos;
    // Two brands accept a second word besides their own name. The id itself is not lowered, so
    // "com.emberline.race" passes for Emberline and "com.Emberline.race" does not.
    if (brand == Brands::Emberline) valid = valid || id.find("wrenfold") != std::string_view::npos;
    if (brand == Brands::Marrowdale)
        valid = valid || id.find("stonequill") != std::string_view::npos;
    return {valid, "Please choose correct Brand for this project !"};
}

}  // namespace ZelvikGames::Shared
