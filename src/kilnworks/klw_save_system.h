#pragma once
// The save file "SaveData.sav": the compact JSON of SaveData::Instance, each 16-bit text unit
// XOR-ed with a key derived from the project id, stored as UTF-8 (lone surrogates in the
// generalized three-byte form), read and written byte for byte. Also converts the legacy plain
// file "SavedGame.json" once.
//
// No progress is lost to a file it could not read: a damaged file is renamed aside (the ten most
// recent damaged copies are kept) before the defaults replace it, and when its bytes could not be
// read, it could not be renamed, or the save key is uncertain (the kit settings gave no project
// id), the file is left alone and nothing is written or deleted for the rest of the run.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/json_record.h"
#include "kilnworks/save_data.h"

namespace ZelvikGames::Kilnworks {

class KLW_SaveSystem {
  public:
    KLW_SaveSystem() = delete;

    // Writes SaveData::Instance atomically; the old file stays when the write fails.
    static void SaveProgress();
    // Whether the most recent save (SaveProgress, or the one LoadProgress makes) wrote the file;
    // false before any.
    static bool LastSaveSucceeded() { return lastSaveOk_; }
    // Legacy file, else save file, into SaveData::Instance; else writes the record in memory.
    static void LoadProgress();
    static void DeleteProgress();
    // Scrambles and unscrambles (the same call does both).
    static std::u16string EncryptDecryptData(std::u16string_view gameData);

    // The file's bytes for a record, and back. A decode reads into a copy of `data` (keys absent
    // from the file keep their values) and replaces `data` only when the whole text is a valid
    // record; values are then clamped to their ranges.
    static std::string EncodeSaveFile(const SaveData& data);
    static engine::JsonResult DecodeSaveFile(std::string_view bytes, SaveData& data);

    static std::string GetSavePath();
    static std::string GetLegacySavePath();

  private:
    static int32_t GetIntegerValue();
    static bool WriteSaveFile();
    static bool ConvertLegacyFile(const std::string& legacyPath, const std::string& text);
    static void SetLegacyFileAside(const std::string& legacyPath);
    static void LoadSaveFile();
    // From now on in this run the save file is neither written nor deleted; says why, at Error.
    static void HoldSaveFile(const std::string& why);

    // A legacy file that could not be removed is never read twice in one run, so it cannot
    // overwrite newer progress.
    static inline bool legacyBlocked_ = false;
    static inline bool saveHeld_ = false;
    static inline bool lastSaveOk_ = false;

  public:
    // Forgets run state (a fresh run, tests).
    static void ResetRunState() {
        legacyBlocked_ = false;
        saveHeld_ = false;
        lastSaveOk_ = false;
    }
};

}  // namespace ZelvikGames::Kilnworks
