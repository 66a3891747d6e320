#pragma once
// JSON records: a struct declares its fields once and gets an exact-case writer, an exact-case
// reader and a lenient backend reader from that one list.
//
//   struct Placement {
//       std::string id;
//       std::optional<int> priority;   // absent stays distinct from 0
//       AdKind kind = AdKind::Banner;  // enums travel as integers
//       std::vector<AdConfig> configs; // nested records and lists of them
//       SKY_JSON_FIELDS(Placement, id, priority, kind, configs)
//   };
//
// A key that is not a C++ name is declared by hand with the same result:
//   static constexpr auto Fields() { return std::tuple{engine::Field("ad-id", &Placement::id)}; }
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class R, class M>
struct JsonField {
    std::string_view key;
    M R::*member;
};

template <class R, class M>
constexpr JsonField<R, M> Field(std::string_view key, M R::*member) {
    return {key, member};
}

// A record is any type with a static Fields() returning a tuple of JsonField.
template <class T>
concept JsonRecordType = requires {
    T::Fields();
};

// Outcome of a read. Readers never throw; a failed exact read says why in `error`, the lenient
// reader lists what it skipped in `warnings` (and logs each one), the field-by-field reader lists
// the members it could not take in `warnings` and the absent ones in `missing`.
struct JsonResult {
    bool ok = true;
    std::string error;
    std::vector<std::string> warnings;
    std::vector<std::string> missing;
    explicit operator bool() const { return ok; }
};

enum class JsonStyle { Compact, Indented };

namespace json_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Where the reader is, kept as a stack of views so a path string is only built for a message.
class ReadContext {
  public:
    enum class Mode { Exact, Lenient, ByField };
    explicit ReadContext(bool lenient) : mode_(lenient ? Mode::Lenient : Mode::Exact) {}
    explicit ReadContext(Mode mode) : mode_(mode) {}
    bool lenient() const { return mode_ == Mode::Lenient; }
    bool byField() const { return mode_ == Mode::ByField; }
    void PushKey(std::string_view key) { path_.push_back({key, 0, false}); }
    void PushIndex(size_t index) { path_.push_back({{}, index, true}); }
    void Pop() { path_.pop_back(); }

    // Exact reader: the whole read fails with this message. Other readers: a warning.
    void Problem(std::string_view what);
    // The member at the current path is absent.
    void Missing() { missing.push_back(Path()); }
    std::string error;
    std::vector<std::string> warnings;
    std::vector<std::string> missing;

  private:
    struct Step {
        std::string_view key;
        size_t index;
        bool isIndex;
    };
    std::string Path() const;
    std::vector<Step> path_;
    Mode mode_;
};

const char* KindName(const nlohmann::json& j);
bool KeyEqualsIgnoreCase(std::string_view a, std::string_view b);
// The double whose shortest decimal form is the shortest form that reads back as `f`.
double FloatForWriting(float f);
void LogWarnings(const std::vector<std::string>& warnings);
bool ParseText(std::string_view text, nlohmann::json& out, std::string& error);

template <class T>
nlohmann::ordered_json WriteValue(const T& v);

template <JsonRecordType T>
nlohmann::ordered_json WriteRecord(const T& rec) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::apply(
        [&](const auto&... f) {
            (out.emplace(std::string(f.key), WriteValue(rec.*(f.member))), ...);
        },
        T::Fields());
    return out;
}

template <class T>
nlohmann::ordered_json WriteValue(const T& v) {
    using J = nlohmann::ordered_json;
    if constexpr (IsOptional<T>::value) {
        return v ? WriteValue(*v) : J(nullptr);
    } else if constexpr (IsVector<T>::value) {
        J arr = J::array();
        arr.get_ref<J::array_t&>().reserve(v.size());
        for (const auto& e : v) arr.push_back(WriteValue(e));
        return arr;
    } else if constexpr (JsonRecordType<T>) {
        return WriteRecord(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return J(v);
    } else if constexpr (std::is_enum_v<T>) {
        return J(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        // Non-finite numbers have no JSON form.
        return std::isfinite(v) ? J(FloatForWriting(v)) : J(nullptr);
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(v) ? J(static_cast<double>(v)) : J(nullptr);
    } else if constexpr (std::is_integral_v<T>) {
        return J(v);
    } else {
        static_assert(std::is_convertible_v<const T&, std::string_view>,
                      "unsupported JSON record member type");
        return J(std::string(std::string_view(v)));
    }
}

// Integer from a JSON number, range-checked before any conversion.
template <class I>
bool ReadInteger(const nlohmann::json& j, I& out, ReadContext& ctx) {
    using L = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (!std::in_range<I>(u)) return ctx.Problem(std::to_string(u) + " is out of range"), false;
        out = static_cast<I>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto s = j.get<int64_t>();
        if (!std::in_range<I>(s)) return ctx.Problem(std::to_string(s) + " is out of range"), false;
        out = static_cast<I>(s);
        return true;
    }
    if (j.is_number_float()) {
        // Accept integral values written as floats (1.0); the bounds are powers of two, exact in
        // a double, so the comparison itself cannot overflow.
        const double d = j.get<double>();
        const double lo = L::is_signed ? -std::ldexp(1.0, L::digits) : 0.0;
        const double hi = std::ldexp(1.0, L::digits);
        if (std::trunc(d) != d) return ctx.Problem("expected an integer, found a fraction"), false;
        if (d < lo || d >= hi) return ctx.Problem("number is out of range"), false;
        out = static_cast<I>(d);
        return true;
    }
    ctx.Problem(std::string("expected an integer, found ") + KindName(j));
    return false;
}

template <class F>
bool ReadFloat(const nlohmann::json& j, F& out, ReadContext& ctx) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A float takes what rounds to its finite range: below FLT_MAX plus half its last step.
        const double limit = std::is_same_v<F, float> ? 0x1.ffffffp127 : HUGE_VAL;
        if (!(std::fabs(d) < limit)) return ctx.Problem("number is out of range"), false;
        out = static_cast<F>(d);
        return true;
    }
    if (j.is_number_unsigned()) {
        out = static_cast<F>(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        out = static_cast<F>(j.get<int64_t>());
        return true;
    }
    ctx.Problem(std::string("expected a number, found ") + KindName(j));
    return false;
}

template <class T>
bool ReadValue(const nlohmann::json& j, T& v, ReadContext& ctx);

template <JsonRecordType T>
bool ReadRecord(const nlohmann::json& j, T& rec, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Problem(std::string("expected an object, found ") + KindName(j));
        return false;
    }
    const auto& obj = j.get_ref<const nlohmann::json::object_t&>();
    bool ok = true;
    if (ctx.byField()) {
        // Each member on its own: one that is absent or cannot be read keeps its value.
        std::apply(
            [&](const auto&... f) {
                (([&] {
                     ctx.PushKey(f.key);
                     auto it = obj.find(f.key);
                     if (it == obj.end()) {
                         ctx.Missing();
                     } else {
                         auto value = rec.*(f.member);
                         if (ReadValue(it->second, value, ctx)) rec.*(f.member) = std::move(value);
                     }
                     ctx.Pop();
                 }()),
                 ...);
            },
            T::Fields());
        return true;
    }
    if (!ctx.lenient()) {
        std::apply(
            [&](const auto&... f) {
                (([&] {
                     if (!ok) return;
                     auto it = obj.find(f.key);
                     if (it == obj.end()) return;
                     ctx.PushKey(f.key);
                     ok = ReadValue(it->second, rec.*(f.member), ctx);
                     ctx.Pop();
                 }()),
                 ...);
            },
            T::Fields());
        return ok;
    }
    // Lenient: walk the text's keys once and match each to a field regardless of case; null
    // means absent, and a bad member only costs a warning.
    for (const auto& item : obj) {
        const nlohmann::json& value = item.second;
        if (value.is_null()) continue;
        std::apply(
            [&](const auto&... f) {
                (void)((KeyEqualsIgnoreCase(item.first, f.key) &&
                        (ctx.PushKey(f.key), ReadValue(value, rec.*(f.member), ctx), ctx.Pop(),
                         true)) ||
                       ...);
            },
            T::Fields());
    }
    return true;
}

template <class T>
bool ReadValue(const nlohmann::json& j, T& v, ReadContext& ctx) {
    if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (v) return ReadValue(j, *v, ctx);
        typename T::value_type fresh{};
        if (!ReadValue(j, fresh, ctx)) return false;
        v = std::move(fresh);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            ctx.Problem(std::string("expected a list, found ") + KindName(j));
            return false;
        }
        const auto& arr = j.get_ref<const nlohmann::json::array_t&>();
        T list;
        list.reserve(arr.size());
        for (size_t i = 0; i < arr.size(); ++i) {
            typename T::value_type e{};
            ctx.PushIndex(i);
            // Lenient: an element of the wrong kind (or a null where the element cannot be
            // absent) is left out, the rest of the list is kept.
            constexpr bool nullable = IsOptional<typename T::value_type>::value;
            const bool ok =
                !(!nullable && ctx.lenient() && arr[i].is_null()) && ReadValue(arr[i], e, ctx);
            ctx.Pop();
            if (ok)
                list.push_back(std::move(e));
            else if (!ctx.lenient() && !ctx.byField())
                return false;
        }
        v = std::move(list);
        return true;
    } else if constexpr (JsonRecordType<T>) {
        return ReadRecord(j, v, ctx);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            ctx.Problem(std::string("expected true or false, found ") + KindName(j));
            return false;
        }
        v = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(j, raw, ctx)) return false;
        v = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        return ReadFloat(j, v, ctx);
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, v, ctx);
    } else {
        static_assert(std::is_assignable_v<T&, const std::string&>,
                      "unsupported JSON record member type");
        if (!j.is_string()) {
            ctx.Problem(std::string("expected a text, found ") + KindName(j));
            return false;
        }
        v = j.get_ref<const std::string&>();
        return true;
    }
}

}  // namespace json_detail

// Entry points for records.
class Json {
  public:
    // Exact-case text, every member in declaration order, absent ones as null. Invalid UTF-8 in
    // texts is replaced (U+FFFD) rather than failing the write.
    template <JsonRecordType T>
    static std::string Write(const T& rec, JsonStyle style = JsonStyle::Compact) {
        return Dump(json_detail::WriteRecord(rec), style);
    }
    // The same as a tree, keys in declaration order.
    template <JsonRecordType T>
    static nlohmann::ordered_json ToJson(const T& rec) {
        return json_detail::WriteRecord(rec);
    }

    // Exact-case reader into an existing record: unknown keys are ignored, absent fields keep
    // their values; a wrong kind or an out-of-range number anywhere fails the whole read and
    // leaves `rec` unchanged.
    template <JsonRecordType T>
    static JsonResult Read(std::string_view text, T& rec) {
        nlohmann::json j;
        JsonResult r;
        if (!json_detail::ParseText(text, j, r.error)) {
            r.ok = false;
            return r;
        }
        return ReadTree(j, rec);
    }
    template <JsonRecordType T>
    static JsonResult ReadTree(const nlohmann::json& j, T& rec) {
        json_detail::ReadContext ctx(false);
        T copy = rec;
        JsonResult r;
        if (!json_detail::ReadRecord(j, copy, ctx)) {
            r.ok = false;
            r.error = std::move(ctx.error);
            return r;
        }
        rec = std::move(copy);
        return r;
    }

    // Field-by-field reader for settings assets: exact-case keys; a member that is absent is
    // listed in `missing`, one of the wrong kind or out of range in `warnings` (in a list, such an
    // element is left out), and either keeps its value while the rest is read. Fails only for
    // text that is not a JSON object. Logs nothing.
    template <JsonRecordType T>
    static JsonResult ReadFieldsTree(const nlohmann::json& j, T& rec) {
        JsonResult r;
        if (!j.is_object()) {
            r.ok = false;
            r.error = std::string("expected an object, found ") + json_detail::KindName(j);
            return r;
        }
        json_detail::ReadContext ctx(json_detail::ReadContext::Mode::ByField);
        json_detail::ReadRecord(j, rec, ctx);
        r.warnings = std::move(ctx.warnings);
        r.missing = std::move(ctx.missing);
        return r;
    }

    // Lenient reader for backend records: keys match regardless of case, unknown keys are
    // ignored, absent and null members are left as they are, a member of the wrong kind or out
    // of range keeps its value with a warning; in a list, such an element is left out with a
    // warning and the rest kept. Fails only for text that is not a JSON object.
    template <JsonRecordType T>
    static JsonResult ReadBackend(std::string_view text, T& rec) {
        nlohmann::json j;
        JsonResult r;
        if (!json_detail::ParseText(text, j, r.error)) {
            r.ok = false;
            return r;
        }
        return ReadBackendTree(j, rec);
    }
    template <JsonRecordType T>
    static JsonResult ReadBackendTree(const nlohmann::json& j, T& rec) {
        JsonResult r;
        if (!j.is_object()) {
            r.ok = false;
            r.error = std::string("expected an object, found ") + json_detail::KindName(j);
            return r;
        }
        json_detail::ReadContext ctx(true);
        json_detail::ReadRecord(j, rec, ctx);
        r.warnings = std::move(ctx.warnings);
        json_detail::LogWarnings(r.warnings);
        return r;
    }

  private:
    static std::string Dump(const nlohmann::ordered_json& j, JsonStyle style);
};

}  // namespace engine

// SKY_JSON_FIELDS(Type, a, b, c) declares Fields() with keys spelled like the members.
#define SKY_JSON_PARENS ()
// Four levels of four rescans: up to 256 fields.
#define SKY_JSON_EXPAND(...) \
    SKY_JSON_EXPAND3(SKY_JSON_EXPAND3(SKY_JSON_EXPAND3(SKY_JSON_EXPAND3(__VA_ARGS__))))
#define SKY_JSON_EXPAND3(...) \
    SKY_JSON_EXPAND2(SKY_JSON_EXPAND2(SKY_JSON_EXPAND2(SKY_JSON_EXPAND2(__VA_ARGS__))))
#define SKY_JSON_EXPAND2(...) \
    SKY_JSON_EXPAND1(SKY_JSON_EXPAND1(SKY_JSON_EXPAND1(SKY_JSON_EXPAND1(__VA_ARGS__))))
#define SKY_JSON_EXPAND1(...) __VA_ARGS__
#define SKY_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(SKY_JSON_EXPAND(SKY_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define SKY_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(SKY_JSON_FOR_EACH_AGAIN SKY_JSON_PARENS(macro, __VA_ARGS__))
#define SKY_JSON_FOR_EACH_AGAIN() SKY_JSON_FOR_EACH_STEP
#define SKY_JSON_FIELD_ENTRY(member) ::engine::Field(#member, &SkyJsonSelf::member),
#define SKY_JSON_FIELDS(Type, ...)                                               \
    static constexpr auto Fields() {                                             \
        using SkyJsonSelf = Type;                                                \
        return std::tuple{SKY_JSON_FOR_EACH(SKY_JSON_FIELD_ENTRY, __VA_ARGS__)}; \
    }
