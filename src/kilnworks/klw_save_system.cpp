#include "kilnworks/klw_save_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/core/application.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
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

void Info(const std::string& text) {
    SharedUtils::Log(text, MessageSource::KLW, MessageTypes::Info);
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

// UTF-8 to 16-bit units. `generalized` also takes lone surrogates in their three-byte form.
bool DecodeUtf8(std::string_view in, std::u16string& out, bool generalized) {
    out.clear();
    out.reserve(in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            out.push_back(c);
            ++p;
            continue;
        }
        int len;
        uint32_t cp;
        uint32_t min;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (end - p < len) return false;
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF && !generalized) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        p += len;
    }
    return true;
}

void PutUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// 16-bit units to UTF-8: pairs become one four-byte character; a lone surrogate is written in
// the three-byte form when `generalized`, else the text is refused.
bool EncodeUtf8(std::u16string_view in, std::string& out, bool generalized) {
    out.clear();
    out.reserve(in.size() + in.size() / 2);
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t u = in[i];
        if (IsHigh(u) && i + 1 < in.size() && IsLow(in[i + 1])) {
            PutUtf8(0x10000 + ((uint32_t{u} - 0xD800) << 10) + (uint32_t{in[i + 1]} - 0xDC00), out);
            ++i;
        } else if ((IsHigh(u) || IsLow(u)) && !generalized) {
            return false;
        } else {
            PutUtf8(u, out);
        }
    }
    return true;
}

std::u16string Scramble(std::u16string_view text, int32_t key) {
    std::u16string out;
    out.reserve(text.size());
    const auto k = static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFF);
    for (const char16_t u : text) out.push_back(static_cast<char16_t>(u ^ k));
    return out;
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
    std::u16string units;
    // The writer's output is valid UTF-8 (it replaces bad sequences), so this cannot fail.
    DecodeUtf8(engine::Json::Write(data), units, false);
    std::string bytes;
    EncodeUtf8(EncryptDecryptData(units), bytes, true);
    return bytes;
}

engine::JsonResult KLW_SaveSystem::DecodeSaveFile(std::string_view bytes, SaveData& data) {
    engine::JsonResult r;
    std::u16string units;
    std::string json;
    if (!DecodeUtf8(bytes, units, true)) {
        r.ok = false;
        r.error = "not a text file";
        return r;
    }
    if (!EncodeUtf8(EncryptDecryptData(units), json, false)) {
        r.ok = false;
        r.error = "does not unscramble to text";
        return r;
    }
    SaveData copy = data;
    r = engine::Json::Read(json, copy);
    if (!r) return r;
    copy.ClampToValidRanges();
    data = std::move(copy);
    return r;
}

bool KLW_SaveSystem::WriteSaveFile() {
    if (!SaveData::Instance) {
        Error("Cannot save progress: there is no save record yet; the save file is left as it is.");
        return false;
    }
    const std::string path = GetSavePath();
    const std::string folder = engine::Application::persistentDataPath();
    if (!folder.empty() && !engine::Files::Exists(folder)) engine::Files::CreateFolder(folder);
    if (!engine::Files::WriteText(path, EncodeSaveFile(*SaveData::Instance))) {
        Error("Game save file could not be written at: " + path + " (the previous file is kept)");
        return false;
    }
    Info("Game save file successfully saved at: " + path);
    return true;
}

void KLW_SaveSystem::SaveProgress() {
    WriteSaveFile();
}

void KLW_SaveSystem::DeleteProgress() {
    const std::string path = GetSavePath();
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

void KLW_SaveSystem::KeepCorruptCopy(const std::string& path, const std::string& bytes) {
    // Only the last damaged file is kept.
    engine::Files::WriteText(path + ".corrupt", bytes);
}

void KLW_SaveSystem::SetLegacyFileAside(const std::string& legacyPath, const char* suffix) {
    if (engine::Files::Delete(legacyPath)) return;
    std::error_code ec;
    std::filesystem::rename(legacyPath, legacyPath + suffix, ec);
    if (!ec) return;
    legacyBlocked_ = true;
    Error("Legacy save file could not be removed; it is ignored for the rest of this run: " +
          legacyPath);
}

// True when the legacy file was read and taken over (converted or kept for the next run).
bool KLW_SaveSystem::ConvertLegacyFile(const std::string& legacyPath) {
    const auto text = engine::Files::ReadText(legacyPath);
    SaveData copy = *SaveData::Instance;
    if (!text || !engine::Json::Read(*text, copy)) {
        // Kept aside like a damaged save file; a save file beside it is then read as usual.
        if (text) KeepCorruptCopy(legacyPath, *text);
        Error("Legacy save file is invalid and has been set aside as: " + legacyPath + ".corrupt");
        SetLegacyFileAside(legacyPath, ".corrupt");
        return false;
    }
    copy.ClampToValidRanges();
    *SaveData::Instance = std::move(copy);
    if (!WriteSaveFile()) {
        // Not converted: the legacy file stays for the next run, but is not read again in this
        // one.
        legacyBlocked_ = true;
        return true;
    }
    SetLegacyFileAside(legacyPath, ".converted");
    Info("Legacy save file loaded and converted to new format.");
    return true;
}

void KLW_SaveSystem::LoadProgress() {
    if (!SaveData::Instance) {
        Error("Cannot load progress: there is no save record yet; nothing is read or written.");
        return;
    }
    const std::string legacyPath = GetLegacySavePath();
    if (!legacyBlocked_ && engine::Files::Exists(legacyPath) && ConvertLegacyFile(legacyPath))
        return;

    const std::string path = GetSavePath();
    if (engine::Files::Exists(path)) {
        const auto bytes = engine::Files::ReadText(path);
        if (bytes && DecodeSaveFile(*bytes, *SaveData::Instance)) {
            Info("Game save file successfully loaded from: " + path);
            return;
        }
        if (bytes) KeepCorruptCopy(path, *bytes);
        Error("Game save file is invalid or has been modified !");
        engine::Files::Delete(path);
        Error("Deleting current save file and resetting !");
    }
    WriteSaveFile();
}

}  // namespace ZelvikGames::Kilnworks
