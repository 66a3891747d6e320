#include "kilnworks/klw_save_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/core/application.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/save_record_reader.h"
#include "kilnworks/save_record_writer.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using Shared::SharedUtils;
using MessageSource = SharedUtils::MessageSource;
using MessageTypes = SharedUtils::MessageTypes;

namespace {

// Key derivation constants. Changing either one makes every save file written so far
// unreadable (it would be reset to the defaults on the next run).
constexpr int32_t kProjectIdMask = 0x5A;
constexpr int32_t kNoProjectSeed = 739150213;

constexpr const char* kSaveFileName = "SaveData.sav";
constexpr const char* kLegacyFileName = "SavedGame.json";
// Damaged files are renamed to "<name>.corrupt-N"; the most recent ones are kept.
constexpr const char* kDamagedTag = ".corrupt";
constexpr int kDamagedCopies = 10;
// A save file that a legacy file's conversion replaces is renamed to "<name>.replaced-N" first.
constexpr const char* kReplacedTag = ".replaced";

void Info(const std::string& text) {
    SharedUtils::Log(text, MessageSource::KLW, MessageTypes::Info);
}
void Warning(const std::string& text) {
    SharedUtils::Log(text, MessageSource::KLW, MessageTypes::Warning);
}
void Error(const std::string& text) {
    SharedUtils::Log(text, MessageSource::KLW, MessageTypes::Error);
}

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Writes one code point as UTF-8 at `o` (room for four bytes); returns the end.
char* PutUtf8(uint32_t cp, char* o) {
    if (cp < 0x80) {
        *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *o++ = static_cast<char>(0xC0 | (cp >> 6));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (cp >> 12));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (cp >> 18));
        *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

std::u16string Scramble(std::u16string_view text, int32_t key) {
    std::u16string out;
    out.reserve(text.size());
    const auto k = static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFF);
    for (const char16_t u : text) out.push_back(static_cast<char16_t>(u ^ k));
    return out;
}

// Decodes UTF-8 units from `in` (lone surrogates in the three-byte form when `inGeneralized`),
// XORs each with `key` and encodes the result to `out` (pairs joined; lone surrogates refused
// unless `outGeneralized`). One pass, no intermediate text: this is the save file's hot path.
// Output of Transcode: not zero-filled, with room for the JSON reader's padding.
struct TextBuffer {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t capacity = 0;
    std::string_view view() const { return {data.get(), size}; }
};

template <bool inGeneralized, bool outGeneralized>
bool Transcode(std::string_view in, char16_t key, TextBuffer& out) {
    // Every input byte gives at most three output bytes.
    out.capacity = in.size() * 3 + simdjson::SIMDJSON_PADDING;
    out.data = std::make_unique_for_overwrite<char[]>(out.capacity);
    char* const begin = out.data.get();
    char* o = begin;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    char16_t pendingHigh = 0;  // a high surrogate waiting for its partner
    const auto emit = [&](char16_t u) {
        if (pendingHigh) {
            if (IsLow(u)) {
                o = PutUtf8(
                    0x10000 + ((uint32_t{pendingHigh} - 0xD800) << 10) + (uint32_t{u} - 0xDC00), o);
                pendingHigh = 0;
                return true;
            }
            if (!outGeneralized) return false;
            o = PutUtf8(pendingHigh, o);
            pendingHigh = 0;
        }
        if (IsHigh(u)) {
            pendingHigh = u;
            return true;
        }
        if (IsLow(u) && !outGeneralized) return false;
        o = PutUtf8(u, o);
        return true;
    };
    // Fast lanes for the usual case, units that come out as ASCII: with the key fixed, such a
    // unit's two or three input bytes differ from the key's own only in the low seven bits.
    const uint32_t k = key;
    const bool lane3 = k >= 0x800 && (inGeneralized || k < 0xD800 || k > 0xDFFF);
    const bool lane2 = k >= 0x80 && k < 0x800;
    const auto lead3 = static_cast<unsigned char>(0xE0 | (k >> 12));
    const auto mid3 = static_cast<unsigned char>((0x80 | ((k >> 6) & 0x3F)) & 0xFE);
    const auto lead2 = static_cast<unsigned char>((0xC0 | (k >> 6)) & 0xFE);
    const uint32_t low7 = k & 0x7F;
    bool ok = true;
    while (p < end && ok) {
        if (lane3 && !pendingHigh) {
            while (end - p >= 3 && p[0] == lead3 && (p[1] & 0xFE) == mid3 &&
                   (p[2] & 0xC0) == 0x80) {
                *o++ = static_cast<char>((((p[1] & 1u) << 6) | (p[2] & 0x3Fu)) ^ low7);
                p += 3;
            }
            if (p == end) break;
        } else if (lane2 && !pendingHigh) {
            while (end - p >= 2 && (p[0] & 0xFE) == lead2 && (p[1] & 0xC0) == 0x80) {
                *o++ = static_cast<char>((((p[0] & 1u) << 6) | (p[1] & 0x3Fu)) ^ low7);
                p += 2;
            }
            if (p == end) break;
        }
        const unsigned char c = *p;
        uint32_t cp;
        if (c < 0x80 && !pendingHigh && !(k >= 0xD800 && k <= 0xDFFF)) {
            // ASCII in, outside the surrogate keys: the unit is never a surrogate.
            o = PutUtf8(c ^ k, o);
            ++p;
            continue;
        } else if (c < 0x80) {
            cp = c;
            ++p;
        } else if ((c & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 &&
                   (p[2] & 0xC0) == 0x80) {
            cp = (uint32_t{c & 0x0Fu} << 12) | (uint32_t{p[1] & 0x3Fu} << 6) | (p[2] & 0x3Fu);
            if (cp < 0x800 || (!inGeneralized && cp >= 0xD800 && cp <= 0xDFFF)) return false;
            p += 3;
        } else if ((c & 0xE0) == 0xC0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            cp = (uint32_t{c & 0x1Fu} << 6) | (p[1] & 0x3Fu);
            if (cp < 0x80) return false;
            p += 2;
        } else if ((c & 0xF8) == 0xF0 && end - p >= 4 && (p[1] & 0xC0) == 0x80 &&
                   (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
            cp = (uint32_t{c & 0x07u} << 18) | (uint32_t{p[1] & 0x3Fu} << 12) |
                 (uint32_t{p[2] & 0x3Fu} << 6) | (p[3] & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF) return false;
            p += 4;
            cp -= 0x10000;
            ok = emit(static_cast<char16_t>((0xD800 + (cp >> 10)) ^ key)) &&
                 emit(static_cast<char16_t>((0xDC00 + (cp & 0x3FF)) ^ key));
            continue;
        } else {
            return false;
        }
        const auto u = static_cast<char16_t>(cp ^ key);
        if (u < 0x80 && !pendingHigh)
            *o++ = static_cast<char>(u);
        else
            ok = emit(u);
    }
    if (!ok) return false;
    if (pendingHigh) {
        if (!outGeneralized) return false;
        o = PutUtf8(pendingHigh, o);
    }
    out.size = static_cast<size_t>(o - begin);
    return true;
}

char16_t KeyUnit(int32_t key) {
    return static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFF);
}

// The engine's exact-case reader, except that a null players list reads as an empty one (older
// saves wrote null for a list never filled) instead of failing the whole record.
engine::JsonResult ReadSaveText(std::string_view text, SaveData& data) {
    engine::JsonResult r = engine::Json::Read(text, data);
    if (r) return r;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto players = j.is_object() ? j.find("PlayersData") : j.end();
    if (!j.is_object() || players == j.end() || !players->is_null()) return r;
    *players = nlohmann::json::array();
    return engine::Json::ReadTree(j, data);
}

}  // namespace

std::string KLW_SaveSystem::GetSavePath() {
    return engine::Files::PersistentPath(kSaveFileName);
}

std::string KLW_SaveSystem::GetLegacySavePath() {
    return engine::Files::PersistentPath(kLegacyFileName);
}

int32_t KLW_SaveSystem::GetIntegerValue() {
    const int32_t id = SharedUtils::ProjectID;
    const int32_t seed = id == -1 ? kNoProjectSeed : (id ^ kProjectIdMask);
    const engine::Crypto::Digest digest = engine::Crypto::Sha256(std::to_string(seed));
    const uint32_t le = uint32_t{digest[0]} | (uint32_t{digest[1]} << 8) |
                        (uint32_t{digest[2]} << 16) | (uint32_t{digest[3]} << 24);
    const auto value = static_cast<int32_t>(le);
    return value == std::numeric_limits<int32_t>::min() ? value : std::abs(value);
}

std::u16string KLW_SaveSystem::EncryptDecryptData(std::u16string_view gameData) {
    return Scramble(gameData, GetIntegerValue());
}

std::string KLW_SaveSystem::EncodeSaveFile(const SaveData& data) {
    TextBuffer bytes;
    // The writer's output is valid UTF-8 (it replaces bad sequences), so this cannot fail.
    std::string json;
    json.reserve(64 + data.PlayersData.size() * 24);
    save_detail::WriteRecordFast(data, json);
    Transcode<false, true>(json, KeyUnit(GetIntegerValue()), bytes);
    return std::string(bytes.view());
}

engine::JsonResult KLW_SaveSystem::DecodeSaveFile(std::string_view bytes, SaveData& data) {
    engine::JsonResult r;
    TextBuffer json;
    if (!Transcode<true, false>(bytes, KeyUnit(GetIntegerValue()), json)) {
        r.ok = false;
        r.error = "does not unscramble to UTF-8 text";
        return r;
    }
    SaveData copy = data;
    if (!save_detail::TryReadFast(json.data.get(), json.size, json.capacity, copy)) {
        copy = data;
        r = ReadSaveText(json.view(), copy);
        if (!r) return r;
    }
    for (std::string& line : copy.ClampToValidRanges()) r.warnings.push_back(std::move(line));
    data = std::move(copy);
    return r;
}

bool KLW_SaveSystem::WriteSaveFile() {
    lastSaveOk_ = false;
    if (!SaveData::Instance) {
        Error("Cannot save progress: there is no save record yet; the save file is left as it is.");
        return false;
    }
    if (saveHeld_) return false;  // said once, when the file was held
    const std::string path = GetSavePath();
    const std::string folder = engine::Application::persistentDataPath();
    if (!folder.empty() && !engine::Files::Exists(folder)) engine::Files::CreateFolder(folder);
    std::error_code ec;
    const bool existed = std::filesystem::is_regular_file(path, ec);
    if (!engine::Files::WriteText(path, EncodeSaveFile(*SaveData::Instance))) {
        Error("Game save file could not be written at: " + path +
              (existed ? " (the previous file is kept)" : ""));
        return false;
    }
    Info("Game save file successfully saved at: " + path);
    lastSaveOk_ = true;
    return true;
}

void KLW_SaveSystem::SaveProgress() {
    WriteSaveFile();
}

void KLW_SaveSystem::DeleteProgress() {
    if (saveHeld_) return;
    const std::string path = GetSavePath();
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

void KLW_SaveSystem::HoldSaveFile(const std::string& why) {
    if (saveHeld_) {
        Error(why + ".");
        return;
    }
    saveHeld_ = true;
    Error(why + "; progress is kept in memory only and nothing is saved until the next run.");
}

void KLW_SaveSystem::SetLegacyFileAside(const std::string& legacyPath) {
    if (engine::Files::Delete(legacyPath)) return;
    legacyBlocked_ = true;
    Error("Legacy save file could not be removed; it is ignored for the rest of this run: " +
          legacyPath);
}

// True when the legacy file was read and taken over (converted or kept for the next run).
bool KLW_SaveSystem::ConvertLegacyFile(const std::string& legacyPath, const std::string& text) {
    SaveData copy = *SaveData::Instance;
    if (const engine::JsonResult r = ReadSaveText(text, copy); !r) {
        // Set aside like a damaged save file; a save file beside it is then read as usual.
        std::string error;
        if (const auto aside =
                engine::Files::MoveAside(legacyPath, kDamagedTag, kDamagedCopies, error)) {
            Error("Legacy save file is invalid (" + r.error +
                  ") and has been set aside as: " + *aside);
        } else {
            legacyBlocked_ = true;
            Error("Legacy save file is invalid (" + r.error + ") and could not be set aside (" +
                  error +
                  "); it is left as it is and ignored for the rest of this run: " + legacyPath);
        }
        return false;
    }
    // The legacy file wins, but a newer save beside it is kept as a numbered copy, not written
    // over.
    const std::string savePath = GetSavePath();
    if (!saveHeld_ && engine::Files::Exists(savePath)) {
        std::string error;
        const auto aside = engine::Files::MoveAside(savePath, kReplacedTag, kDamagedCopies, error);
        if (!aside) {
            legacyBlocked_ = true;
            Error("Legacy save file is not converted: the save file beside it at: " + savePath +
                  " could not be set aside (" + error +
                  "); both are left as they are and the save file is read");
            return false;
        }
        Warning("Legacy save file replaces the save file; the save file has been set aside as: " +
                *aside);
    }
    for (const std::string& line : copy.ClampToValidRanges())
        Warning("Legacy save file at: " + legacyPath + ": " + line);
    *SaveData::Instance = std::move(copy);
    if (!WriteSaveFile()) {
        // Not converted: the legacy file stays for the next run, but is not read again in this
        // one.
        legacyBlocked_ = true;
        return true;
    }
    SetLegacyFileAside(legacyPath);
    Info("Legacy save file loaded and converted to new format.");
    return true;
}

void KLW_SaveSystem::LoadSaveFile() {
    const std::string path = GetSavePath();
    const engine::ReadResult file = engine::Files::Read(path);
    if (file.status == engine::ReadStatus::Missing) {
        WriteSaveFile();
        return;
    }
    if (!file) {
        // Bytes that could not be read may be perfectly good progress.
        HoldSaveFile("Game save file could not be read at: " + path + " (" + file.error +
                     "); it is left as it is");
        return;
    }
    const engine::JsonResult decoded = DecodeSaveFile(file.text, *SaveData::Instance);
    if (decoded) {
        for (const std::string& w : decoded.warnings)
            Warning("Game save file at: " + path + ": " + w);
        Info("Game save file successfully loaded from: " + path);
        return;
    }
    // Held (the key is uncertain, or an earlier load of this run could not read the file): what
    // looks damaged is left for a run that can tell.
    if (saveHeld_) return;
    Error("Game save file is invalid or has been modified !");
    std::string error;
    const auto aside = engine::Files::MoveAside(path, kDamagedTag, kDamagedCopies, error);
    if (!aside) {
        HoldSaveFile("Game save file at: " + path + " is damaged (" + decoded.error +
                     ") and could not be set aside (" + error + "); it is left as it is");
        return;
    }
    Error("Deleting current save file and resetting !");
    Error("Game save file at: " + path + " was damaged (" + decoded.error +
          "); it has been set aside as: " + *aside);
    WriteSaveFile();
}

void KLW_SaveSystem::LoadProgress() {
    if (!SaveData::Instance) {
        Error("Cannot load progress: there is no save record yet; nothing is read or written.");
        return;
    }
    // Without the project id the key is a guess: a file written with it would not read once the
    // settings are repaired, and a good file would look damaged.
    if (!saveHeld_ && !Settings::KLWSettings::HasProjectID())
        HoldSaveFile("The save key is uncertain because " +
                     Settings::KLWSettings::ProjectIDProblem() +
                     ", so the save file at: " + GetSavePath() + " is left as it is");
    const std::string legacyPath = GetLegacySavePath();
    if (!legacyBlocked_) {
        const engine::ReadResult legacy = engine::Files::Read(legacyPath);
        if (legacy && ConvertLegacyFile(legacyPath, legacy.text)) return;
        if (legacy.status == engine::ReadStatus::Unreadable ||
            legacy.status == engine::ReadStatus::NotRegular) {
            legacyBlocked_ = true;
            Error("Legacy save file could not be read at: " + legacyPath + " (" + legacy.error +
                  "); it is left as it is and ignored for the rest of this run");
        }
    }
    LoadSaveFile();
}

}  // namespace ZelvikGames::Kilnworks
