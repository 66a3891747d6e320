#pragma once
// Fast path of the compact record writer for the save file: the same text as
// engine::Json::Write(rec) (checked in the tests), without building a JSON tree. Numbers other
// than integers and all texts are still formatted by the engine's writer, one value at a time.
#include <charconv>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/io/json_record.h"

namespace ZelvikGames::Kilnworks::save_detail {

template <class T>
void WriteFast(const T& v, std::string& out);

template <engine::JsonRecordType T>
void WriteRecordFast(const T& rec, std::string& out) {
    out += '{';
    bool first = true;
    std::apply(
        [&](const auto&... f) {
            ((out += first ? "\"" : ",\"", first = false, out += f.key,
              out += "\":", WriteFast(rec.*(f.member), out)),
             ...);
        },
        T::Fields());
    out += '}';
}

template <class T>
void WriteFast(const T& v, std::string& out) {
    using namespace engine::json_detail;
    if constexpr (IsOptional<T>::value) {
        if (v)
            WriteFast(*v, out);
        else
            out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            WriteFast(v[i], out);
        }
        out += ']';
    } else if constexpr (engine::JsonRecordType<T>) {
        WriteRecordFast(v, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, [&] {
            if constexpr (std::is_enum_v<T>)
                return static_cast<std::underlying_type_t<T>>(v);
            else
                return v;
        }());
        out.append(buf, r.ptr);
    } else {
        out += WriteValue(v).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

}  // namespace ZelvikGames::Kilnworks::save_detail
