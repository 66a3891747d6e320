#pragma once
// Reads and writes a JSON array through the wrapper record {"Data": [...]} (exact-case key).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/json_record.h"
#include "shared/shared_utils.h"

class JsonHelper {
  public:
    JsonHelper() = delete;

    // No array when the text is not JSON, not an object of that shape, or has no "Data"; a text
    // that cannot be read logs a warning. Never throws.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        const engine::JsonResult r = engine::Json::Read(json, wrapper);
        if (!r) {
            engine::Log::Warning("JsonHelper: cannot read the array: " +
                                 ZelvikGames::Shared::SharedUtils::EscapeForLog(r.error));
            return std::nullopt;
        }
        return std::move(wrapper.Data);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array) {
        return ToJson(array, false);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
        Wrapper<T> wrapper;
        wrapper.Data = array;
        return engine::Json::Write(
            wrapper, prettyPrint ? engine::JsonStyle::Indented : engine::JsonStyle::Compact);
    }

  private:
    template <class T>
    struct Wrapper {
        std::optional<std::vector<T>> Data;
        SKY_JSON_FIELDS(Wrapper, Data)
    };
};
