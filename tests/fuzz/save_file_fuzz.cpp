// libFuzzer target for the save-file reader (unscramble + record read). Input: four bytes of
// project id (so every class of key is reached), then the file's bytes. Beyond not crashing:
// - a file that reads writes back to bytes that read to the same record, and writing is stable;
// - the file writer's text is the engine writer's text;
// - the same bytes taken as plain JSON: the fast record reader never accepts what the engine's
//   reader refuses, nor reads it differently.
#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/save_record_reader.h"
#include "kilnworks/save_record_writer.h"
#include "shared/shared_utils.h"

using namespace ZelvikGames::Kilnworks;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetStderr(false), true);
    (void)quiet;
    if (size < 4) return 0;
    int32_t id;
    std::memcpy(&id, data, 4);
    ZelvikGames::Shared::SharedUtils::ProjectID = id;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);

    SaveData rec;
    if (KLW_SaveSystem::DecodeSaveFile(bytes, rec)) {
        const std::string again = KLW_SaveSystem::EncodeSaveFile(rec);
        SaveData back;
        if (!KLW_SaveSystem::DecodeSaveFile(again, back) || !(back == rec)) std::abort();
        if (KLW_SaveSystem::EncodeSaveFile(back) != again) std::abort();
        std::string fast;
        save_detail::WriteRecordFast(rec, fast);
        if (fast != engine::Json::Write(rec)) std::abort();
    }

    std::string json(bytes);
    json.reserve(json.size() + simdjson::SIMDJSON_PADDING);
    SaveData viaFast;
    if (save_detail::TryReadFast(json.data(), json.size(), json.capacity(), viaFast)) {
        SaveData viaEngine;
        if (!engine::Json::Read(json, viaEngine) || !(viaEngine == viaFast)) std::abort();
    }
    return 0;
}
