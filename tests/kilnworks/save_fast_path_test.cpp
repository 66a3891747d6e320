// The save file's fast path (the one-pass transcoder, the simdjson record reader and the
// hand-written writer) against the plain path: each step done the obvious way and the engine's
// JSON reader and writer. Run over the fuzzers' seed files and a few hundred generated records.
#include <simdjson.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kilnworks/klw_save_system.h"
#include "kilnworks/save_record_reader.h"
#include "kilnworks/save_record_writer.h"
#include "shared/shared_utils.h"
#include "test_world.h"

using namespace ZelvikGames::Kilnworks;
using ZelvikGames::Shared::SharedUtils;

namespace {

// Both ends count, so high halves (0xD800 to 0xDBFF) and low halves (0xDC00 to 0xDFFF) alike give
// true.
bool IsSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// UTF-8 to 16-bit units; `generalized` also takes lone surrogates in the three-byte form.
std::optional<std::u16string> ToUnits(std::string_view bytes, bool generalized) {
    // A strict decoder: it returns units only when the whole input is well formed, and one bad
    // sequence gives nullopt with nothing partial. Empty input gives an empty string, not nullopt.
    std::u16string out;
    for (size_t i = 0; i < bytes.size();) {
        const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        // The length is checked before any byte is read, since `at` does no bounds check of its
        // own. A sequence cut off by the end of the input therefore fails here and ends in the
        // final refusal.
        const auto tail = [&](size_t n) {
            if (i + n > bytes.size()) return false;
            for (size_t k = 1; k < n; ++k)
                if ((at(k) & 0xC0) != 0x80) return false;
            return true;
        };
        uint32_t cp;
        size_t n;
        if (at(0) < 0x80) {
            cp = at(0), n = 1;
        } else if ((at(0) & 0xE0) == 0xC0 && tail(2)) {
            // For example C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
            cp = (at(0) & 0x1Fu) << 6 | (at(1) & 0x3Fu), n = 2;
            // An overlong form: C0 80 would decode to 0, which fits in one byte. The minimums in
            // the longer branches refuse the same thing for three and four bytes.
            if (cp < 0x80) return std::nullopt;
        } else if ((at(0) & 0xF0) == 0xE0 && tail(3)) {
            cp = (at(0) & 0x0Fu) << 12 | (at(1) & 0x3Fu) << 6 | (at(2) & 0x3Fu), n = 3;
            // ED A0 80 decodes to 0xD800, so it passes only when `generalized`. Two such forms in
            // a row are taken one at a time and give the same units as the joined four-byte form.
            if (cp < 0x800 || (IsSurrogate(cp) && !generalized)) return std::nullopt;
        } else if ((at(0) & 0xF8) == 0xF0 && tail(4)) {
            cp = (at(0) & 0x07u) << 18 | (at(1) & 0x3Fu) << 12 | (at(2) & 0x3Fu) << 6 |
                 (at(3) & 0x3Fu),
            n = 4;
            // The lead byte alone does not bound the value: F4 90 80 80 decodes to 0x110000, which
            // no surrogate pair can express.
            if (cp < 0x10000 || cp > 0x10FFFF) return std::nullopt;
        } else {
            // Reached by a continuation byte with no lead, a lead of 0xF8 or above, and any lead
            // whose tail is short or malformed.
            return std::nullopt;
        }
        i += n;
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F680 shows the split: less 0x10000 it is 0xF680, the top ten bits are 0x3D and
            // the low ten 0x280, giving D83D DE80.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// 16-bit units to UTF-8, pairs joined; lone surrogates in the three-byte form when
// `generalized`, refused otherwise.
std::optional<std::string> ToUtf8(std::u16string_view units, bool generalized) {
    std::string out;
    // Picks the shortest form by value and does not check for surrogates; the loop below decides
    // whether one may get this far.
    const auto put = [&](uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t u = units[i];
        // The bound on i + 1 comes before the read of the next unit, so a high half at the very
        // end counts as lone.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // The reverse of the split in ToUnits: D83D DE80 gives 0x10000 + 0xF400 + 0x280 =
            // 0x1F680. Pairs are joined in both modes, so `generalized` matters only for halves
            // without a partner.
            put(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (IsSurrogate(u) && !generalized) {
            return std::nullopt;
        } else {
            put(u);
        }
    }
    return out;
}

// The file's bytes for a JSON text, the plain way.
std::string PlainScramble(std::string_view json) {
    // The JSON itself must be strict UTF-8. If it is not, the expectation records the failure and
    // an empty text is scrambled instead, so the caller carries on without reading an empty
    // optional.
    const auto units = ToUnits(json, false);
    EXPECT_TRUE(units) << "not UTF-8: " << json;
    // Scrambling can turn plain characters into lone surrogates, so the output needs the
    // generalized form. In that mode ToUtf8 has no refusing branch, which is why the result is
    // dereferenced unchecked.
    return *ToUtf8(KLW_SaveSystem::EncryptDecryptData(units.value_or(u"")), true);
}

// A file's record, the plain way: unscramble, then the engine's reader into a copy of `start`; a
// null players list reads as an empty one.
std::optional<SaveData> PlainDecode(std::string_view bytes, const SaveData& start) {
    // The two conversions differ on purpose: the scrambled bytes may hold lone surrogates, but the
    // text that comes out of the unscrambling must be strict UTF-8 or the file is refused.
    const auto units = ToUnits(bytes, true);
    if (!units) return std::nullopt;
    const auto json = ToUtf8(KLW_SaveSystem::EncryptDecryptData(*units), false);
    if (!json) return std::nullopt;
    SaveData rec = start;
    if (!engine::Json::Read(*json, rec)) {
        // Exceptions are off, so text that does not parse gives a discarded value, and is_object()
        // is false for it.
        nlohmann::json j = nlohmann::json::parse(*json, nullptr, false);
        // The order matters: operator[] on a non-const object inserts a null for an absent key, so
        // without the contains() test a text with no players list would look like one with a null
        // list.
        if (!j.is_object() || !j.contains("PlayersData") || !j["PlayersData"].is_null())
            return std::nullopt;
        j["PlayersData"] = nlohmann::json::array();
        if (!engine::Json::ReadTree(j, rec)) return std::nullopt;
    }
    // Clamping applies to both ways of reading, so a value out of range is not a refusal: the
    // record is accepted with the value brought into range.
    rec.ClampToValidRanges();
    return rec;
}

// Whether the fast reader took the text.
bool FastReaderAgrees(const std::string& json, const SaveData& start) {
    // simdjson may read up to SIMDJSON_PADDING bytes past the end of its input, so the copy
    // reserves that room and the reader is told the capacity as well as the size.
    std::string padded = json;
    padded.reserve(json.size() + simdjson::SIMDJSON_PADDING);
    SaveData viaFast = start;
    // A refusal is not a failure here, as it says nothing about the engine's reader. The check
    // runs one way: whatever the fast reader accepts, the engine's must accept with an equal
    // record. Callers that need acceptance test the returned value.
    if (!save_detail::TryReadFast(padded.data(), padded.size(), padded.capacity(), viaFast))
        return false;
    SaveData viaEngine = start;
    EXPECT_TRUE(engine::Json::Read(json, viaEngine)) << "only the fast reader takes " << json;
    EXPECT_EQ(viaFast, viaEngine) << "the readers differ on " << json;
    return true;
}

// The save system decodes `bytes` as the plain path does: both refuse, or both give one record.
void ExpectDecodeAgrees(std::string_view bytes, const SaveData& start) {
    SaveData viaFile = start;
    const bool ok = static_cast<bool>(KLW_SaveSystem::DecodeSaveFile(bytes, viaFile));
    const std::optional<SaveData> plain = PlainDecode(bytes, start);
    // Also guards the dereference of `plain` below. An ASSERT leaves only this helper, not the
    // test that called it, so a caller that wants to stop has to ask HasFatalFailure().
    ASSERT_EQ(ok, plain.has_value());
    if (ok) {
        EXPECT_EQ(viaFile, *plain);
    } else {
        EXPECT_EQ(viaFile, start) << "a refused file changed the record";
    }
}

// The save system writes `rec` as the plain path does.
void ExpectEncodeAgrees(const SaveData& rec) {
    // The text is compared before the file, so a failure shows its stage: if the texts match and
    // the files do not, the difference lies in the scrambling and not in the record writer.
    const std::string json = engine::Json::Write(rec);
    std::string fast;
    save_detail::WriteRecordFast(rec, fast);
    EXPECT_EQ(fast, json);
    EXPECT_EQ(KLW_SaveSystem::EncodeSaveFile(rec), PlainScramble(json));
}

// `cp` in `extra` more bytes than it needs (an overlong form), at most four in all.
std::string Overlong(uint32_t cp, int extra) {
    // Overlong(0x41, 1) needs one byte and gets two: the last is 0x80 | 0x01 = 0x81, leaving cp =
    // 1, and the lead is 0xC0 | 1, so C1 81.
    const int need = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    const int n = need + extra;
    std::string out(static_cast<size_t>(n), '\0');
    for (int i = n - 1; i > 0; --i, cp >>= 6)
        out[static_cast<size_t>(i)] = static_cast<char>(0x80 | (cp & 0x3F));
    // 0xFF00 >> n leaves n one bits at the top of the low byte: n = 2 gives 0xC0, n = 4 gives
    // 0xF0. This is a lead byte only from n = 2 up, so a one-byte `cp` needs `extra` of at least
    // 1.
    out[0] = static_cast<char>(((0xFF00 >> n) & 0xFF) | cp);
    return out;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, with no error reported.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Draws records and JSON texts near the edges the two readers could disagree on.
class Generator {
  public:
    // One seed fixes the whole run. The engine's sequence is set by the C++ standard but the
    // distributions' results are not, so another standard library may draw other records from the
    // same seed.
    explicit Generator(uint32_t seed) : rng_(seed) {}

    // `v` must not be empty, as size() - 1 would wrap. The result refers into `v`; when a braced
    // list is passed, that vector dies at the end of the full expression, so callers copy the
    // value at once.
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // Gives 0 to n - 1. n must be at least 1: zero would wrap to the largest size_t, and the
    // result would be useless as an index.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    // Half the draws come from the edges, which a uniform draw over 32 bits would almost never
    // hit; the rest cover the whole range.
    int32_t Int() {
        if (Chance(0.5))
            return Pick<int32_t>({INT32_MIN, INT32_MIN + 1, -1, 0, 1, 2, 3, 999, 1000, INT32_MAX});
        return static_cast<int32_t>(rng_());
    }
    // Finite only: a NaN is never equal to itself, so no record holding one compares equal.
    float Float() {
        // The list holds values whose text is easy to get wrong: the smallest subnormal, the
        // largest finite float, 16777217, which a float rounds to 16777216, and negative zero,
        // which equals zero and so differs only in the written text.
        if (Chance(0.5))
            return Pick<float>({0.0f, -0.0f, 1.0f, 0.5f, 0.1f, 0.7f, 1e-7f, 1e-45f, -1.0f, 2.0f,
                                3.4028235e38f, 16777217.0f});
        return std::uniform_real_distribution<float>(-2.0f, 2.0f)(rng_);
    }
    std::string Text() {
        // Some pieces are not strict UTF-8: 0xFF, a lone 0xC3 and the three-byte surrogate. No
        // piece starts with a continuation byte, so a neighbour never completes the lone lead. The
        // writers still have to produce strict UTF-8 from them, because PlainScramble expects it.
        // The zero byte needs the counted constructor, as a literal would end there and give an
        // empty string.
        static const std::vector<std::string> pieces = {"a",
                                                        "Z",
                                                        "0",
                                                        " ",
                                                        "\"",
                                                        "\\",
                                                        "/",
                                                        "\n",
                                                        "\t",
                                                        std::string(1, '\0'),
                                                        "\x01",
                                                        "\x7f",
                                                        "\xc3\xa9",
                                                        "\xe2\x82\xac",
                                                        "\xf0\x9f\x9a\x80",
                                                        "\xef\xbb\xbf",
                                                        "\xff",
                                                        "\xc3",
                                                        "\xed\xa0\x80",
                                                        "\xef\xbf\xbf",
                                                        "hash"};
        std::string s;
        for (size_t n = Below(12); n > 0; --n) s += Pick(pieces);
        return s;
    }
    // The order of the draws is part of the outcome: adding or moving one changes every later
    // record of the same seed. The players list gets 0 to 5 entries, and in four records of ten
    // the hash keeps its default.
    SaveData Record() {
        SaveData d;
        d.MusicVolume = Float();
        d.SFXVolume = Float();
        d.GraphicsQuality = Int();
        d.InvertAxis = Chance(0.5);
        d.Level = Int();
        d.Coins = Int();
        d.Gems = Int();
        for (size_t n = Below(6); n > 0; --n) d.PlayersData.emplace_back(Chance(0.5));
        d.ZelvikAdsCounter = Int();
        d.ZelvikAdsConditionalCounter = Int();
        if (Chance(0.6)) d.hashOfSaveData = Text();
        return d;
    }
    int32_t ProjectId() {
        // 29 gives a key in the surrogate range; 4107 the project's own.
        return Chance(0.5) ? Pick<int32_t>({-1, 0, 29, 4107, INT32_MAX, INT32_MIN}) : Int();
    }

    // The writer's text of a record, changed the way a hand-edited or damaged file would be:
    // members dropped, repeated, renamed or given values of other kinds and ranges, spaces
    // between tokens, cut short or followed by more.
    std::string Variant(const SaveData& rec) {
        // Raw JSON text and not parsed values, since a library would rewrite spellings such as
        // 1E+2. Many sit at a limit or one step past it: 2147483647 and 2147483648 for int32,
        // 4294967296, which would truncate to 0 in 32 bits, and 3.5e38, which is finite as a
        // double but too large for a float.
        static const std::vector<std::string> values = {"0",
                                                        "-0",
                                                        "1.0",
                                                        "1e2",
                                                        "1E+2",
                                                        "-1",
                                                        "0.5e1",
                                                        "2147483647",
                                                        "2147483648",
                                                        "-2147483648",
                                                        "-2147483649",
                                                        "4294967296",
                                                        "9223372036854775807",
                                                        "18446744073709551616",
                                                        "1.5",
                                                        "-1.5",
                                                        "0.1",
                                                        "3.4028235e38",
                                                        "3.5e38",
                                                        "1e39",
                                                        "1e-46",
                                                        "1e400",
                                                        "true",
                                                        "false",
                                                        "null",
                                                        "\"7\"",
                                                        "\"\\u00e9\\ud83d\\ude80\"",
                                                        "\"\\ud800\"",
                                                        "[]",
                                                        "[true]",
                                                        "[{\"isUnlocked\":true}]",
                                                        "[{\"isUnlocked\":1}]",
                                                        "[{\"IsUnlocked\":true,\"extra\":2}]",
                                                        "[null]",
                                                        "{}",
                                                        "{\"a\":1}"};
        // The ordered type keeps the writer's member order; plain nlohmann::json would sort the
        // keys, and the texts would no longer resemble a written file.
        const nlohmann::ordered_json tree = nlohmann::ordered_json::parse(engine::Json::Write(rec));
        // A list of pairs, because a JSON object could not hold the same key twice, which case 2
        // produces.
        std::vector<std::pair<std::string, std::string>> members;
        for (const auto& [key, value] : tree.items()) members.emplace_back(key, value.dump());
        for (size_t edits = 1 + Below(3); edits > 0; --edits) {
            // Erasing or adding members can leave `m` dangling, so each case that changes the list
            // breaks right after. Case 2 builds its new pair from `m.first` before the list grows.
            auto& m = members[Below(members.size())];
            switch (Below(6)) {
                case 0:
                    m.second = Pick(values);
                    break;
                case 1:
                    members.erase(members.begin() + static_cast<long>(Below(members.size())));
                    // The list must keep one member, since the next edit draws an index below its
                    // size.
                    if (members.empty()) members.emplace_back("Coins", "5");
                    break;
                case 2:
                    members.push_back({m.first, Pick(values)});
                    break;
                case 3:
                    // Flips the case of an ASCII letter, so Coins becomes coins; a second hit on
                    // the same member turns it back.
                    m.first[0] = static_cast<char>(m.first[0] ^ 0x20);
                    break;
                case 4:
                    members.emplace_back("Unknown", Pick(values));
                    break;
                // The same edit as case 0, so two edits in six replace a value.
                default:
                    m.second = Pick(values);
                    break;
            }
        }
        // Chosen once per text: either all the gaps between tokens are filled or none are.
        const std::string gap = Chance(0.3) ? " \n\t" : "";
        std::string text = "{" + gap;
        for (size_t i = 0; i < members.size(); ++i) {
            if (i) text += "," + gap;
            text += nlohmann::json(members[i].first).dump() + gap + ":" + gap + members[i].second;
        }
        text += gap + "}";
        switch (Below(8)) {
            case 0:
                // The new length is 0 to size - 1, so at least the closing brace goes. The cut can
                // fall inside a multi-byte character, leaving text that is not UTF-8.
                text.resize(Below(text.size()));
                break;
            case 1:
                // The space and the newline leave the JSON valid; the other endings make it
                // invalid. A reader that stops at the closing brace would show up here.
                text += Pick<std::string>({" ", "}", ",", "{}", "\n", "x"});
                break;
            default:
                break;
        }
        return text;
    }

  private:
    std::mt19937 rng_;
};

class SaveFastPathTest : public WorldTest {
  protected:
    // Not the defaults, so that a reader dropping members absent from the text shows.
    static SaveData Start() {
        SaveData d;
        d.MusicVolume = 0.25f;
        d.Level = 9;
        d.Coins = 77;
        d.PlayersData = {PlayerData(true)};
        d.hashOfSaveData = "start";
        return d;
    }
};

}  // namespace

// Every file under the fuzzers' seed folders: the save seeds are four bytes of project id and
// then a file; every seed is also read as a JSON text as it stands.
TEST_F(SaveFastPathTest, SeedFilesReadAlikeOnBothPaths) {
    int saveSeeds = 0;
    // Only the second path ends with "/seeds": in "/save_seeds" the character before "seeds" is an
    // underscore. The test below relies on this to tell the folders apart.
    for (const char* folder : {SKY_FUZZ_DIR "/save_seeds", SKY_FUZZ_DIR "/seeds"}) {
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            const std::string bytes = ReadBytes(entry.path());
            // The result is dropped on purpose: a seed need not be acceptable, but if the fast
            // reader takes it, the engine's must agree.
            FastReaderAgrees(bytes, Start());
            if (std::string_view(folder).ends_with("/seeds") || bytes.size() < 4) continue;
            ++saveSeeds;
            int32_t id;
            // Copied rather than cast, as the bytes need not be aligned for an int32_t. The id is
            // read in the byte order of the machine running the test.
            std::memcpy(&id, bytes.data(), 4);
            SharedUtils::ProjectID = id;
            const std::string_view file = std::string_view(bytes).substr(4);
            FastReaderAgrees(std::string(file), Start());
            ExpectDecodeAgrees(file, Start());
            SaveData rec = Start();
            // Only a seed that decodes gives a record to write back, so the encode check skips
            // refused files.
            if (KLW_SaveSystem::DecodeSaveFile(file, rec)) ExpectEncodeAgrees(rec);
        }
    }
    // Without this an empty seed folder would pass with nothing tested.
    EXPECT_GT(saveSeeds, 0);
}

// Files whose one unit is written in a form UTF-8 forbids: had the unit been taken, the text
// would still be a valid record, so only a refusal on both paths passes. For each class of key,
// since the transcoder's shortcuts depend on it.
TEST_F(SaveFastPathTest, ForbiddenFormsOfOneUnitAreRefusedOnBothPaths) {
    // A range of keys, both ends included, and the first project id found whose key falls in it.
    // The ranges in the list below cover 0 to 0xFFFF without gap or overlap.
    struct KeyClass {
        const char* name;
        uint32_t low, high;
        std::optional<int32_t> id = std::nullopt;
    };
    std::vector<KeyClass> classes = {{"one byte", 0, 0x7F},
                                     {"two bytes", 0x80, 0x7FF},
                                     {"three bytes", 0x800, 0xD7FF},
                                     {"surrogates", 0xD800, 0xDFFF},
                                     {"above surrogates", 0xE000, 0xFFFF}};
    for (int32_t id = 0; id < 1000000; ++id) {
        SharedUtils::ProjectID = id;
        // Scrambling a single zero unit shows the key for this id, so the test need not repeat how
        // a key is derived.
        const uint32_t key = KLW_SaveSystem::EncryptDecryptData(std::u16string(1, u'\0'))[0];
        bool all = true;
        for (auto& c : classes) {
            if (!c.id && key >= c.low && key <= c.high) c.id = id;
            all = all && c.id;
        }
        if (all) break;
    }
    SaveData rec = Start();
    rec.hashOfSaveData = "abcdefgh";
    const std::string json = engine::Json::Write(rec);
    // Points at the "e" of the hash. The text is all ASCII, so this byte offset is also the index
    // of the unit after scrambling. Any other character in that place would leave the JSON valid.
    const size_t at = json.find("abcdefgh") + 4;
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        // Fails if the search ran through its ids without meeting a key of this class.
        ASSERT_TRUE(c.id);
        SharedUtils::ProjectID = *c.id;
        const std::u16string units = KLW_SaveSystem::EncryptDecryptData(*ToUnits(json, false));
        const std::string before = *ToUtf8(units.substr(0, at), true);
        const std::string after = *ToUtf8(units.substr(at + 1), true);
        const uint32_t u = units[at];
        const std::string plain = *ToUtf8(units.substr(at, 1), true);
        ExpectDecodeAgrees(before + plain + after, Start());  // the well-formed file reads
        SaveData ok = Start();
        // The control: if the unaltered file did not read, the refusals below would prove nothing
        // about the altered unit.
        ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(before + plain + after, ok));

        struct Form {
            const char* name;
            std::string bytes;
        };
        std::vector<Form> forms = {
            {"one byte longer", Overlong(u, 1)},
            {"continuation byte alone", "\x80"},
            {"five-byte lead", "\xF8\x88\x80\x80\x80"},
            {"above U+10FFFF", "\xF4\x90\x80\x80"},
            {"lead 0xFF", "\xFF"},
        };
        // Overlong allows four bytes in all, and a unit from 0x800 up already needs three.
        if (u < 0x800) forms.push_back({"two bytes longer", Overlong(u, 2)});
        // A one-byte unit has no tail to lose; its first byte alone would be the well-formed file.
        if (plain.size() > 1) forms.push_back({"lead byte alone", plain.substr(0, 1)});
        for (const Form& f : forms) {
            SCOPED_TRACE(f.name);
            SaveData viaFile = Start();
            // Agreement is not enough here, as it would also hold if both paths took the forbidden
            // form.
            EXPECT_FALSE(KLW_SaveSystem::DecodeSaveFile(before + f.bytes + after, viaFile));
            ExpectDecodeAgrees(before + f.bytes + after, Start());
        }
    }
}

TEST_F(SaveFastPathTest, GeneratedRecordsAndTextsReadAndWriteAlikeOnBothPaths) {
    Generator gen(20270101);
    int fastVariants = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        SharedUtils::ProjectID = gen.ProjectId();
        const SaveData rec = gen.Record();
        ExpectEncodeAgrees(rec);

        // The writer's own text is the case the fast reader exists for: it must take it.
        const std::string json = engine::Json::Write(rec);
        EXPECT_TRUE(FastReaderAgrees(json, Start())) << json;
        const std::string file = KLW_SaveSystem::EncodeSaveFile(rec);
        ExpectDecodeAgrees(file, Start());

        for (int v = 0; v < 3; ++v) {
            const std::string text = gen.Variant(rec);
            SCOPED_TRACE(text);
            // Counts the texts taken, as true adds 1. With 400 records and three variants each
            // there are 1200 texts, so the closing check asks for more than one in twelve.
            fastVariants += FastReaderAgrees(text, Start());
            // PlainScramble needs UTF-8, so a text cut inside a character goes only to the fast
            // reader.
            if (ToUnits(text, false)) ExpectDecodeAgrees(PlainScramble(text), Start());
        }

        // Damaged bytes: one flipped, or the file cut short.
        std::string damaged = file;
        // Both kinds of damage draw an index below the size, which needs at least one byte.
        if (!damaged.empty()) {
            if (gen.Chance(0.5))
                damaged[gen.Below(damaged.size())] ^= static_cast<char>(1 << gen.Below(8));
            else
                damaged.resize(gen.Below(damaged.size()));
        }
        ExpectDecodeAgrees(damaged, Start());
        // An ASSERT inside the helpers returns only from the helper, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
    // The changed texts reach the fast reader's accepting branches, not only its refusals.
    EXPECT_GT(fastVariants, 100);
}
