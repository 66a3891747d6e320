#pragma once
// Fast path of the exact-case record reader for the save file, on simdjson's DOM. It accepts a
// text only when the engine's reader (engine::Json::Read) would accept it with the same result;
// whenever it is unsure (any parse error, any member of the wrong kind) it answers false and the
// caller asks the engine's reader, which then has the last word and the error message.
#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/io/json_record.h"

namespace ZelvikGames::Kilnworks::save_detail {

using simdjson::dom::element;
using simdjson::dom::element_type;

template <class T>
bool ReadFast(element e, T& v);

template <class I>
bool ReadIntegerFast(element e, I& out) {
    switch (e.type()) {
        case element_type::INT64: {
            int64_t s = 0;
            if (e.get_int64().get(s) != simdjson::SUCCESS) return false;
            if (!std::in_range<I>(s)) return false;
            out = static_cast<I>(s);
            return true;
        }
        case element_type::UINT64: {
            uint64_t u = 0;
            if (e.get_uint64().get(u) != simdjson::SUCCESS) return false;
            if (!std::in_range<I>(u)) return false;
            out = static_cast<I>(u);
            return true;
        }
        default:
            return false;  // integral floats (1.0) are left to the engine's reader
    }
}

template <class F>
bool ReadFloatFast(element e, F& out) {
    switch (e.type()) {
        case element_type::DOUBLE: {
            double d = 0;
            if (e.get_double().get(d) != simdjson::SUCCESS) return false;
            const double limit = std::is_same_v<F, float> ? 0x1.ffffffp127 : HUGE_VAL;
            if (!(std::fabs(d) < limit)) return false;
            out = static_cast<F>(d);
            return true;
        }
        case element_type::INT64: {
            int64_t s = 0;
            if (e.get_int64().get(s) != simdjson::SUCCESS) return false;
            out = static_cast<F>(s);
            return true;
        }
        case element_type::UINT64: {
            uint64_t u = 0;
            if (e.get_uint64().get(u) != simdjson::SUCCESS) return false;
            out = static_cast<F>(u);
            return true;
        }
        default:
            return false;
    }
}

template <engine::JsonRecordType T>
bool ReadRecordFast(element e, T& rec) {
    simdjson::dom::object obj;
    if (e.get_object().get(obj) != simdjson::SUCCESS) return false;
    constexpr size_t N = std::tuple_size_v<decltype(T::Fields())>;
    // A key given twice counts with its last value, as in the engine's reader.
    std::array<element, N> found{};
    std::array<bool, N> seen{};
    constexpr auto fields = T::Fields();
    for (const simdjson::dom::key_value_pair kv : obj) {
        const std::string_view key = kv.key;
        const element value = kv.value;
        [&]<size_t... I>(std::index_sequence<I...>) {
            (void)((key == std::get<I>(fields).key && (found[I] = value, seen[I] = true)) || ...);
        }
        (std::make_index_sequence<N>{});
    }
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return ((!seen[I] || ReadFast(found[I], rec.*(std::get<I>(fields).member))) && ...);
    }
    (std::make_index_sequence<N>{});
}

template <class T>
bool ReadFast(element e, T& v) {
    using namespace engine::json_detail;
    if constexpr (IsOptional<T>::value) {
        if (e.is_null()) {
            v.reset();
            return true;
        }
        if (v) return ReadFast(e, *v);
        typename T::value_type fresh{};
        if (!ReadFast(e, fresh)) return false;
        v = std::move(fresh);
        return true;
    } else if constexpr (IsVector<T>::value) {
        simdjson::dom::array arr;
        if (e.get_array().get(arr) != simdjson::SUCCESS) return false;
        T list;
        list.reserve(arr.size());
        for (element item : arr) {
            typename T::value_type x{};
            if (!ReadFast(item, x)) return false;
            list.push_back(std::move(x));
        }
        v = std::move(list);
        return true;
    } else if constexpr (engine::JsonRecordType<T>) {
        return ReadRecordFast(e, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return e.get_bool().get(v) == simdjson::SUCCESS;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadIntegerFast(e, raw)) return false;
        v = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        return ReadFloatFast(e, v);
    } else if constexpr (std::is_integral_v<T>) {
        return ReadIntegerFast(e, v);
    } else {
        std::string_view text;
        if (e.get_string().get(text) != simdjson::SUCCESS) return false;
        v = std::string(text);
        return true;
    }
}

// `capacity` bytes are readable at `json` (at least `size` + SIMDJSON_PADDING). On failure `rec`
// may be partly filled: pass a copy.
template <engine::JsonRecordType T>
bool TryReadFast(const char* json, size_t size, size_t capacity, T& rec) {
    static simdjson::dom::parser parser;
    element root;
    if (capacity < size + simdjson::SIMDJSON_PADDING) return false;
    if (parser.parse(json, size, false).get(root) != simdjson::SUCCESS) return false;
    return ReadRecordFast(root, rec);
}

}  // namespace ZelvikGames::Kilnworks::save_detail
