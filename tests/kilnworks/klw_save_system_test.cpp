/*
 * Checks how the player's record is scrambled, saved, loaded, repaired and reset, using real files
 * in the test's own folder. Two helpers rebuild the file format apart from the save system, so a
 * change of format shows up as a byte difference. A typical test plants a file or makes a save,
 * loads it as a new run would, then compares the record, the bytes on disk and the log. The live
 * record, the project id and what the save system remembers about the current run are shared
 * static state, so the fixture sets the first two and a simulated new run clears the last. Other
 * tests block a write, a rename or a read, or kill a child process part way, to show which file
 * survives.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/fs.h>
#include <openssl/sha.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>

#include "engine/io/files.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "shared/shared_utils.h"
#include "test_world.h"

using namespace ZelvikGames::Kilnworks;
using engine::LogLevel;
using ZelvikGames::Shared::SharedUtils;

namespace {

// The key as the file format defines it, computed here without the save system's code.
int32_t ExpectedKey(int32_t projectId) {
    // The id -1 has a seed of its own; other ids are mixed by XOR, so 4107 (0x100B) gives 0x1051,
    // and the text that gets hashed is "4177". A negative seed is hashed with its minus sign.
    const int32_t seed = projectId == -1 ? 739150213 : (projectId ^ 0x5A);
    const std::string text = std::to_string(seed);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    int32_t v;
    std::memcpy(&v, digest, 4);  // little-endian machine
    // INT32_MIN has no positive counterpart in 32 bits and std::abs of it is undefined, so that
    // one value is passed through as it is.
    return v == INT32_MIN ? v : std::abs(v);
}

// File bytes for an ASCII JSON text: every unit XOR the key's low 16 bits, each unit written
// alone as UTF-8 (three bytes for a surrogate).
std::string ExpectedFile(std::string_view asciiJson, int32_t key) {
    // Worked example: with low key bits 0x1234, '{' (0x7B) becomes unit 0x124F, which is written
    // as E1 89 8F. The character goes through unsigned char so that no sign bits spread into the
    // unit.
    std::string out;
    const uint32_t k = static_cast<uint32_t>(key) & 0xFFFF;
    for (const char c : asciiJson) {
        const uint32_t u = static_cast<unsigned char>(c) ^ k;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Units never exceed 0xFFFF, so three bytes are the longest form. Surrogates come
            // through here too and are not joined into four-byte pairs, which is why the result
            // need not be valid UTF-8.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Reads in binary so that every byte counts. A file that cannot be opened gives an empty string,
// so a comparison with non-empty bytes also fails when the file is missing.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content directly, without the temp file and rename of engine::Files. That
// lets a test plant damaged or foreign bytes without setting off the rename hook.
void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The values lie within the valid ranges, so loading does not clamp them, and they differ from the
// defaults (Coins 4242 against 1000, Level 7 against 1). A test can therefore tell a real load
// from a fall back to a new record.
SaveData Progress() {
    SaveData d;
    d.MusicVolume = 0.25f;
    d.InvertAxis = true;
    d.Level = 7;
    d.Coins = 4242;
    d.Gems = 3;
    d.PlayersData = {PlayerData(true), PlayerData(false)};
    d.ZelvikAdsCounter = 2;
    return d;
}

// Gives each test a known project id, a default live record and the paths of both save files.
// Nothing is loaded or saved yet; each test arranges the folder first.
class SaveSystemTest : public WorldTest {
  protected:
    SaveSystemTest() {
        // The packaged kit settings, which give the project id the key is made from.
        Settings::KLWSettings::ResetInstance();
        Settings::KLWSettings::Instance();
        // Tests that build file bytes by hand call ExpectedKey(4107), so this id and theirs have
        // to change together.
        SharedUtils::ProjectID = 4107;
        SaveData::Instance = std::make_unique<SaveData>();
        savePath = dataDir / "SaveData.sav";
        legacyPath = dataDir / "SavedGame.json";
    }
    // What a fresh run reads back from the folder.
    SaveData LoadFresh() {
        // Forgets first what the save system keeps for a run, such as a save it could not read;
        // otherwise that would still hold here. The new record matters as well, because keys
        // absent from a file leave the record's values standing.
        KLW_SaveSystem::ResetRunState();
        SaveData::Instance = std::make_unique<SaveData>();
        KLW_SaveSystem::LoadProgress();
        return *SaveData::Instance;
    }

    // Keeps the log's order. Tests match the result with ElementsAre, so an additional message of
    // the same level fails them as surely as a missing one.
    std::vector<std::string> Messages(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : log.Lines())
            if (l.level == level) out.push_back(l.message);
        return out;
    }

    std::filesystem::path savePath, legacyPath;
};

}  // namespace

TEST_F(SaveSystemTest, ScrambleAndKeyMatchAnIndependentComputation) {
    // The ids cover the special seed (-1), a seed of zero (90 is 0x5A, so the XOR cancels it) and
    // negative seeds (INT32_MIN and -2), besides ordinary ones.
    for (const int32_t id : {-1, 0, 1, 4107, 90, INT32_MAX, INT32_MIN, -2}) {
        SCOPED_TRACE(id);
        SharedUtils::ProjectID = id;
        const SaveData d = Progress();
        const std::string json = engine::Json::Write(d);
        EXPECT_EQ(KLW_SaveSystem::EncodeSaveFile(d), ExpectedFile(json, ExpectedKey(id)));
        // Widening byte by byte is right only because this record's JSON is ASCII. Applying the
        // same XOR twice has to give the text back, which is why one function serves both
        // directions.
        const std::u16string units(json.begin(), json.end());
        EXPECT_EQ(KLW_SaveSystem::EncryptDecryptData(KLW_SaveSystem::EncryptDecryptData(units)),
                  units);
    }
}

// The save file's own writer and reader agree with the engine's JSON writer and reader.
TEST_F(SaveSystemTest, FileTextIsTheEngineWritersTextForUnusualValues) {
    const int32_t key = ExpectedKey(4107);
    // Each record starts from valid progress and strains one side of the writer: very small and
    // very large floats, the lowest integer, an empty list, escapes and text that is not ASCII.
    // Record 0 stays plain as the control.
    std::vector<SaveData> records(5, Progress());
    records[1].MusicVolume = 1e-7f;
    records[1].SFXVolume = 0.1f;
    records[1].Coins = INT32_MIN;
    records[1].PlayersData.clear();
    // The length 8 takes in the literal's closing NUL after seven visible or escaped characters,
    // so a NUL inside the text is covered too.
    records[2].hashOfSaveData = std::string("q\"\\\n\x01\x7f/", 8);
    records[3].SFXVolume = 3.4e38f;
    records[3].GraphicsQuality = -7;
    records[4].hashOfSaveData = "caf\xc3\xa9 \xf0\x9f\x9a\x80 \xff";  // invalid UTF-8 at the end
    for (const SaveData& r : records) {
        const std::string json = engine::Json::Write(r);
        SCOPED_TRACE(json);
        SaveData back;
        ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(KLW_SaveSystem::EncodeSaveFile(r), back));
        SaveData viaEngine;
        ASSERT_TRUE(engine::Json::Read(json, viaEngine));
        // DecodeSaveFile brings numbers into range itself, while the engine's reader is followed
        // by an explicit clamp here. Without it, record 1 (Coins at INT32_MIN) and record 3 (a
        // volume of 3.4e38) would differ for that reason alone.
        viaEngine.ClampToValidRanges();
        EXPECT_EQ(back, viaEngine);
        // ExpectedFile takes each char for one whole unit, which fails for multi-byte text.
        // Records whose JSON is not ASCII are therefore checked by the round trip only.
        const bool ascii = std::all_of(json.begin(), json.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            EXPECT_EQ(KLW_SaveSystem::EncodeSaveFile(r), ExpectedFile(json, key));
        }
    }
}

// One project id per class of key: which UTF-8 forms the scrambled units take, NUL units, the
// surrogate range and a first unit of U+FEFF (what a byte-order mark looks like).
TEST_F(SaveSystemTest, EveryKeyClassRoundTripsByteExact) {
    const std::string json = engine::Json::Write(Progress());
    struct KeyClass {
        const char* name;
        std::function<bool(uint32_t)> matches;
        // Empty until the search finds an id whose key falls in this class.
        std::optional<int32_t> id = std::nullopt;
    };
    // XOR with an ASCII character changes only the low seven bits, and the class limits are
    // multiples of 0x80, so every unit of a file stays in its key's class. In the first class a
    // character equal to the key becomes a NUL. The last class needs the single key 0xFE84, since
    // 0xFE84 ^ 0x7B is 0xFEFF.
    std::vector<KeyClass> classes = {
        {"one byte, with NUL units",
         [&](uint32_t k) {
             // Requires the key to occur as a character of the JSON; a key below 0x80 alone would
             // not guarantee a NUL unit.
             return k < 0x80 && json.find(static_cast<char>(k)) != std::string::npos;
         }},
        {"two bytes", [](uint32_t k) { return k >= 0x80 && k < 0x800; }},
        {"three bytes", [](uint32_t k) { return k >= 0x800 && k < 0xD800; }},
        {"high surrogates", [](uint32_t k) { return k >= 0xD800 && k < 0xDC00; }},
        {"low surrogates", [](uint32_t k) { return k >= 0xDC00 && k < 0xE000; }},
        {"above surrogates", [](uint32_t k) { return k >= 0xE000; }},
        {"first unit U+FEFF", [](uint32_t k) { return (k ^ '{') == 0xFEFF; }},
    };
    size_t found = 0;
    // Tries ids in turn, because the hash cannot be run backwards from a wanted key. One id may
    // serve several classes, and the search ends early once each class has one. If the limit is
    // reached first, the ASSERT on c.id below reports the class left without an id.
    for (int32_t id = 0; id < 4000000 && found < classes.size(); ++id) {
        const uint32_t k = static_cast<uint32_t>(ExpectedKey(id)) & 0xFFFF;
        for (auto& c : classes)
            if (!c.id && c.matches(k)) c.id = id, ++found;
    }
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.id);
        SharedUtils::ProjectID = *c.id;
        *SaveData::Instance = Progress();
        KLW_SaveSystem::SaveProgress();
        const std::string bytes = ReadBytes(savePath);
        EXPECT_EQ(bytes, ExpectedFile(json, ExpectedKey(*c.id)));
        EXPECT_EQ(LoadFresh(), Progress());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Game save file successfully loaded from: "));
        EXPECT_EQ(ReadBytes(savePath), bytes);  // reading wrote nothing
        log.Clear();
    }
    // The file on disk is still the one from the last pass of the loop, so the U+FEFF class has to
    // stay last in the list. EF BB BF is the UTF-8 form of that unit.
    EXPECT_EQ(ReadBytes(savePath).substr(0, 3), "\xEF\xBB\xBF");  // kept, not taken for a BOM
}

TEST_F(SaveSystemTest, FirstRunWritesTheDefaults) {
    KLW_SaveSystem::LoadProgress();
    ASSERT_TRUE(std::filesystem::exists(savePath));
    SaveData onDisk;
    // A value that is not the default, so the comparison below passes only if decoding really
    // wrote Coins and did not just leave a new record alone.
    onDisk.Coins = -1;
    ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(ReadBytes(savePath), onDisk));
    EXPECT_EQ(onDisk, SaveData());
    EXPECT_FLOAT_EQ(onDisk.MusicVolume, 1);
    EXPECT_EQ(onDisk.GraphicsQuality, 2);
    EXPECT_EQ(onDisk.Level, 1);
    EXPECT_EQ(onDisk.Coins, 1000);
    EXPECT_TRUE(onDisk.PlayersData.empty());
    EXPECT_THAT(Messages(LogLevel::Info),
                ::testing::ElementsAre("[KILNWORKS] Game save file successfully saved at: " +
                                       savePath.string()));
}

TEST_F(SaveSystemTest, ProgressSurvivesARunAndKeysAbsentFromTheFileKeepTheirValues) {
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    log.Clear();
    EXPECT_EQ(LoadFresh(), Progress());
    EXPECT_THAT(Messages(LogLevel::Info),
                ::testing::ElementsAre("[KILNWORKS] Game save file successfully loaded from: " +
                                       savePath.string()));

    // Older files: unknown keys ignored, missing keys keep the record's values.
    const int32_t key = ExpectedKey(4107);
    // Coins and Level come from the file, RetiredKey with its nested list has to be skipped whole,
    // and Gems, which the file lacks, keeps the 9 set before the load.
    WriteBytes(savePath, ExpectedFile(R"({"Coins":5,"RetiredKey":[1,{"a":2}],"Level":3})", key));
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Gems = 9;
    KLW_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 5);
    EXPECT_EQ(SaveData::Instance->Level, 3);
    EXPECT_EQ(SaveData::Instance->Gems, 9);
}

TEST_F(SaveSystemTest, LegacyFileWinsIsConvertedAndRemovedOnlyAfterTheWrite) {
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    WriteBytes(legacyPath, R"({"Coins":31,"Level":4,"PlayersData":[{"isUnlocked":true}],"Old":1})");
    bool legacyPresentAtRename = false;
    // The hook runs after the temp file is written and before it takes the save's name. Seeing the
    // legacy file at that moment proves that a crash there would still leave the old progress on
    // disk.
    engine::Files::SetBeforeRenameHook(
        [&](const std::string&) { legacyPresentAtRename = std::filesystem::exists(legacyPath); });
    log.Clear();
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Gems = 6;
    KLW_SaveSystem::LoadProgress();
    EXPECT_TRUE(legacyPresentAtRename);
    EXPECT_FALSE(std::filesystem::exists(legacyPath));
    EXPECT_EQ(SaveData::Instance->Coins, 31);
    EXPECT_EQ(SaveData::Instance->Gems, 6);  // absent from the legacy file
    // The save is reported before the conversion, so the second message can only follow a new file
    // that is in place.
    EXPECT_THAT(Messages(LogLevel::Info),
                ::testing::ElementsAre(
                    "[KILNWORKS] Game save file successfully saved at: " + savePath.string(),
                    "[KILNWORKS] Legacy save file loaded and converted to new format."));
    // The hook holds a reference to a local variable of this test, so it must not outlive it.
    engine::Files::SetBeforeRenameHook(nullptr);
    const SaveData again = LoadFresh();
    EXPECT_EQ(again.Coins, 31);
    EXPECT_EQ(again.Level, 4);
}

TEST_F(SaveSystemTest, InvalidLegacyFileIsSetAsideAndTheSaveFileStillCounts) {
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    // JSON cut off after a comma. Unlike a valid legacy file, it must neither win over the save
    // file nor be lost, so its bytes are looked up under the numbered name below.
    WriteBytes(legacyPath, "{\"Coins\": 12,");
    log.Clear();
    EXPECT_EQ(LoadFresh(), Progress());
    EXPECT_FALSE(std::filesystem::exists(legacyPath));
    EXPECT_EQ(ReadBytes(legacyPath.string() + ".corrupt-1"), "{\"Coins\": 12,");
    EXPECT_THAT(Messages(LogLevel::Error),
                ::testing::ElementsAre(::testing::AllOf(
                    ::testing::HasSubstr("Legacy save file is invalid (not valid JSON"),
                    ::testing::EndsWith("set aside as: " + legacyPath.string() + ".corrupt-1"))));
}

namespace {
// Marks a file immutable (not even root may remove or rename it) while it lives.
struct ImmutableFile {
    std::string path;
    // False when the file system or the process's rights do not allow the flag; tests then skip,
    // since the obstacle they need is not there.
    bool ok = false;
    explicit ImmutableFile(std::string p) : path(std::move(p)) { ok = Set(true); }
    ~ImmutableFile() {
        // The flag is lifted only if it was set here. As a local of the test body, the object goes
        // before the fixture is torn down, so the file can be deleted again by then.
        if (ok) Set(false);
    }
    // Reads the present flags and changes just the immutable bit, so other attributes of the file
    // survive. If reading them fails, the && below stops the write, and no made-up flags are
    // stored.
    bool Set(bool on) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
};
}  // namespace

TEST_F(SaveSystemTest, LegacyFileThatCannotBeRemovedIsReadOnlyOncePerRun) {
    WriteBytes(legacyPath, R"({"Coins":31})");
    ImmutableFile stuck(legacyPath.string());
    if (!stuck.ok) GTEST_SKIP() << "this file system cannot make a file immutable";
    KLW_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 31);
    EXPECT_TRUE(std::filesystem::exists(legacyPath));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Legacy save file could not be removed"));
    // Saves 131 coins in the new format. After the reset the result has to be the default 1000: 31
    // would mean that the legacy file was read again, 131 that the reset had no effect.
    SaveData::Instance->AddCoins(100);
    // The main menu's reset within the same run: the stuck legacy file must not come back.
    KLW_SaveSystem::DeleteProgress();
    SaveData::Instance = std::make_unique<SaveData>();
    KLW_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 1000);
}

TEST_F(SaveSystemTest, LegacyEntryThatIsNotAFileIsLeftAndTheSaveFileStillCounts) {
    // A folder in the legacy file's place is somebody's, not a damaged save.
    std::filesystem::create_directories(legacyPath / "inner");
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    log.Clear();
    EXPECT_EQ(LoadFresh(), Progress());
    EXPECT_TRUE(std::filesystem::is_directory(legacyPath / "inner"));
    EXPECT_THAT(Messages(LogLevel::Error),
                ::testing::ElementsAre(::testing::HasSubstr(
                    "Legacy save file could not be read at: " + legacyPath.string() +
                    " (it is not a regular file but a folder)")));
    // The folder in the way must not stop saving for the run, so an ordinary change has to reach
    // the disk.
    SaveData::Instance->AddCoins(1);
    EXPECT_TRUE(KLW_SaveSystem::LastSaveSucceeded());
}

// Each damage is renamed aside to a name of its own, so earlier copies survive later damage.
TEST_F(SaveSystemTest, DamagedFileIsSetAsideWithItsReasonAndReplacedByTheDefaults) {
    const int32_t key = ExpectedKey(4107);
    std::string flipped = KLW_SaveSystem::EncodeSaveFile(Progress());
    // Changes a single bit in the middle, the smallest edit a file can suffer.
    flipped[flipped.size() / 2] ^= 0x01;
    // A std::map runs in the order of its names, not in the order written here: "a list" becomes
    // copy 1 and "edited scrambled text" copy 2. The eight cases stay under the limit of ten kept
    // copies, so all of them can still be compared after the loop.
    const std::map<std::string, std::string> damages = {
        {"edited scrambled text", flipped},
        {"not UTF-8", "\xFF\xFE{}"},
        {"truncated", KLW_SaveSystem::EncodeSaveFile(Progress()).substr(0, 20)},
        {"empty", ""},
        {"a list", ExpectedFile("[1,2]", key)},
        // Valid JSON up to one member of the wrong kind: nothing of it may be taken.
        {"wrong kind", ExpectedFile(R"({"Coins":5,"Level":"seven"})", key)},
        {"lone surrogate after unscrambling", ExpectedFile("{}", key) + "\xED\xA0\x80"},
        {"other project's file", ExpectedFile(engine::Json::Write(Progress()), ExpectedKey(1))},
    };
    int copies = 0;
    std::map<std::string, std::string> kept;
    for (const auto& [name, bytes] : damages) {
        SCOPED_TRACE(name);
        WriteBytes(savePath, bytes);
        log.Clear();
        const SaveData loaded = LoadFresh();
        EXPECT_EQ(loaded, SaveData());
        const std::string aside = savePath.string() + ".corrupt-" + std::to_string(++copies);
        kept[aside] = bytes;
        EXPECT_THAT(Messages(LogLevel::Error),
                    ::testing::ElementsAre(
                        "[KILNWORKS] Game save file is invalid or has been modified !",
                        "[KILNWORKS] Deleting current save file and resetting !",
                        ::testing::AllOf(::testing::HasSubstr(savePath.string()),
                                         ::testing::HasSubstr(" was damaged ("),
                                         ::testing::EndsWith("set aside as: " + aside))));
        // The defaults must already be on disk after the load, not only in memory, or the next
        // start would find no save.
        SaveData onDisk;
        ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(ReadBytes(savePath), onDisk));
        EXPECT_EQ(onDisk, SaveData());
        EXPECT_TRUE(KLW_SaveSystem::LastSaveSucceeded());
    }
    for (const auto& [path, bytes] : kept) EXPECT_EQ(ReadBytes(path), bytes) << path;
    // The reason names what is wrong, not only that something is.
    WriteBytes(savePath, ExpectedFile(R"({"Coins":5,"Level":"seven"})", key));
    log.Clear();
    LoadFresh();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "field 'Level': expected an integer, found a text"));
}

TEST_F(SaveSystemTest, OnlyTheTenMostRecentDamagedCopiesAreKept) {
    // Something that is not a copy of ours at a copy's name is neither replaced nor removed.
    std::filesystem::create_directories(savePath.string() + ".corrupt-2");
    // Numbering goes on from the highest number in the folder, even though that entry is a
    // directory. Damage 0 therefore becomes copy 3 and damage 11 copy 14.
    for (int i = 0; i < 12; ++i) {
        WriteBytes(savePath, "damage " + std::to_string(i));
        LoadFresh();
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().starts_with("SaveData.sav.corrupt-"))
            names.push_back(e.path().filename().string());
    // Sorts by the number after the last dash; as text, copy 10 would come before copy 5.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(a.rfind('-') + 1)) < std::stoi(b.substr(b.rfind('-') + 1));
    });
    std::vector<std::string> expected = {"SaveData.sav.corrupt-2"};
    // Twelve damages took the numbers 3 to 14, and the ten newest are 5 to 14, so copies 3 and 4
    // (damages 0 and 1) are gone. The directory at 2 is not counted among the ten.
    for (int n = 5; n <= 14; ++n) expected.push_back("SaveData.sav.corrupt-" + std::to_string(n));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadBytes(dataDir / "SaveData.sav.corrupt-14"), "damage 11");
    EXPECT_EQ(ReadBytes(dataDir / "SaveData.sav.corrupt-5"), "damage 2");
}

TEST_F(SaveSystemTest, ValuesOutOfRangeAreClampedAndTheReadStillSucceeds) {
    WriteBytes(savePath,
               ExpectedFile(R"({"MusicVolume":3,"SFXVolume":-0.5,"GraphicsQuality":9,"Level":0,)"
                            R"("Coins":-20,"Gems":-1})",
                            ExpectedKey(4107)));
    const SaveData d = LoadFresh();
    EXPECT_FLOAT_EQ(d.MusicVolume, 1);
    EXPECT_FLOAT_EQ(d.SFXVolume, 0);
    EXPECT_EQ(d.GraphicsQuality, 2);  // the last of the three quality levels
    EXPECT_EQ(d.Level, 1);
    EXPECT_EQ(d.Coins, 0);
    EXPECT_EQ(d.Gems, 0);
    // A number out of range is not damage: no error is logged and the values that were fine are
    // not thrown away.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SaveSystemTest, CrashBetweenWriteAndRenameLeavesTheOldFile) {
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    // Kept from before the crash. The child changes Coins only in its own memory, so the parent's
    // record and this copy are unaffected by it.
    const std::string before = ReadBytes(savePath);
    // The child is forked with this fixture, so it writes into this test's folder.
    EXPECT_EXIT(
        {
            engine::Files::SetBeforeRenameHook([](const std::string&) { ::_exit(7); });
            SaveData::Instance->Coins = 1;
            KLW_SaveSystem::SaveProgress();
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadBytes(savePath), before);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename() != "SaveData.sav") left.push_back(e.path().filename().string());
    EXPECT_THAT(left, ::testing::ElementsAre(::testing::StartsWith("SaveData.sav.tmp-")))
        << "the child wrote its temp file here and died before the rename";
    EXPECT_EQ(LoadFresh(), Progress());
}

TEST_F(SaveSystemTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    const std::string before = ReadBytes(savePath);
    // Deletes the finished temp file just before the rename, which then has no source and fails,
    // while the old save is never touched.
    engine::Files::SetBeforeRenameHook([](const std::string& temp) { ::unlink(temp.c_str()); });
    log.Clear();
    SaveData::Instance->AddCoins(5);
    EXPECT_EQ(ReadBytes(savePath), before);
    EXPECT_FALSE(log.Contains("successfully saved"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[KILNWORKS] Game save file could not be written"));
    EXPECT_FALSE(KLW_SaveSystem::LastSaveSucceeded());
    engine::Files::SetBeforeRenameHook(nullptr);
    // A failed write does not block the run: with the hook gone, the next change is saved. This
    // differs from a save that could not be read, which stops saving until the next run.
    SaveData::Instance->AddCoins(5);
    EXPECT_TRUE(KLW_SaveSystem::LastSaveSucceeded());
}

TEST_F(SaveSystemTest, NothingIsWrittenBeforeTheRecordExists) {
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    const std::string before = ReadBytes(savePath);
    SaveData::Instance.reset();
    log.Clear();
    // A record of its own that is not the live one. Coin and gem operations work on the live
    // record, so with none they must log an error and leave this one at 1000.
    SaveData stray;
    KLW_SaveSystem::SaveProgress();
    KLW_SaveSystem::LoadProgress();
    stray.AddCoins(5);
    stray.RemoveGems(1);
    EXPECT_EQ(ReadBytes(savePath), before);
    // One error for each of the four calls: save, load, add and remove.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_EQ(stray.Coins, 1000);
}

TEST_F(SaveSystemTest, CoinAndGemOperationsSaveAndSaturate) {
    struct Step {
        const char* name;
        std::function<void()> op;
        int32_t coins, gems;
    };
    SaveData& d = *SaveData::Instance;
    SaveData other;  // operations act on the live record whatever they are called on
    // The steps build on each other. Removing 1001 from 1000 is refused, yet adding -1500 is
    // allowed and gives -500. From there, INT32_MAX added once gives 2147483147, and the second
    // time stops at the limit. On the way down, INT32_MAX plus INT32_MIN is -1, so it takes the
    // second addition to reach the lower limit, and the third stays there.
    const Step steps[] = {
        {"remove all", [&] { other.RemoveCoins(1000); }, 0, 0},
        {"remove more than held", [&] { d.RemoveCoins(1); }, 0, 0},
        {"add", [&] { d.AddCoins(1000); }, 1000, 0},
        {"refused remove", [&] { d.RemoveCoins(1001); }, 1000, 0},
        {"negative add deducts", [&] { d.AddCoins(-1500); }, -500, 0},
        {"gems", [&] { d.AddGems(4); }, -500, 4},
        {"refused gem remove", [&] { d.RemoveGems(5); }, -500, 4},
        {"saturate up", [&] { d.AddCoins(INT32_MAX), d.AddCoins(INT32_MAX); }, INT32_MAX, 4},
        {"saturate gems", [&] { d.AddGems(INT32_MAX); }, INT32_MAX, INT32_MAX},
        {"saturate down",
         [&] { d.AddCoins(INT32_MIN), d.AddCoins(INT32_MIN), d.AddCoins(INT32_MIN); }, INT32_MIN,
         INT32_MAX},
        {"negative remove adds", [&] { d.RemoveGems(-1); }, INT32_MIN, INT32_MAX},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        log.Clear();
        s.op();
        EXPECT_EQ(d.Coins, s.coins);
        EXPECT_EQ(d.Gems, s.gems);
        EXPECT_GE(log.Count(LogLevel::Info), 1);  // saved, also when refused
        SaveData onDisk;
        ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(ReadBytes(savePath), onDisk));
        // Only Gems are compared with the disk, because decoding clamps: the -500 coins of the
        // middle steps would come back as 0.
        EXPECT_EQ(onDisk.Gems, s.gems);
    }
}

TEST_F(SaveSystemTest, ResetDeletesAndWritesTheDefaults) {
    *SaveData::Instance = Progress();
    KLW_SaveSystem::SaveProgress();
    KLW_SaveSystem::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(savePath));
    KLW_SaveSystem::DeleteProgress();  // nothing there: nothing happens
    SaveData::Instance = std::make_unique<SaveData>();
    KLW_SaveSystem::LoadProgress();
    EXPECT_EQ(LoadFresh(), SaveData());
}

TEST(GetCoinsTest, DisplayTable) {
    // The suffix follows the amount before rounding, so 999999 is shown as 1000.00K and does not
    // move up to 1M. Amounts below a thousand, negative ones included, are printed in full.
    const std::pair<int32_t, const char*> table[] = {
        {0, "0"},
        {999, "999"},
        {-5, "-5"},
        {1000, "1K"},
        {1500, "1.5K"},
        {1234, "1.23K"},
        {1005, "1.01K"},
        {1235, "1.24K"},
        {999999, "1000.00K"},
        {1000000, "1M"},
        {2000000, "2M"},
        {1234000, "1M"},
        {1234500, "1.2M"},
        {1234567, "1.23M"},
        {999999999, "1000.00M"},
        {1000000000, "1B"},
        {1500000000, "2B"},
        {2500000, "3M"},
        {INT32_MAX, "2.15B"},
    };
    // Unlike the coin operations, the display text is made from the object it is called on, so it
    // has to work with no live record.
    SaveData::Instance.reset();
    for (const auto& [coins, text] : table) {
        SaveData d;
        d.Coins = coins;
        EXPECT_EQ(d.GetCoins(), text) << coins;
    }
}

namespace {
// Lowers the open-file limit so that the next open fails with "too many open files".
struct NoFreeDescriptors {
    rlimit saved{};
    explicit NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        // dup returns the lowest free descriptor number, and the limit is one above the highest
        // number allowed. With 0 to 4 in use it returns 5, and a limit of 5 leaves no number for a
        // new file. Descriptors already open go on working, and only the soft limit is lowered, so
        // the destructor can raise it again.
        const int lowest = ::dup(0);
        ::close(lowest);
        rlimit low = saved;
        low.rlim_cur = static_cast<rlim_t>(lowest);
        ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved); }
};
}  // namespace

// A save whose bytes could not be read may be perfectly good: it is neither deleted nor written
// over for the rest of the run, and a fresh run reads it.
TEST_F(SaveSystemTest, SaveThatCannotBeReadSurvivesTheRun) {
    struct Case {
        const char* name;
        std::function<std::string()> setUp;  // returns a reason to skip, or nothing
        const char* reason;
        std::function<void()> tearDown = [] {};
    };
    // Lives outside the table so that setUp can create the shortage and tearDown can end it.
    std::unique_ptr<NoFreeDescriptors> noFds;
    const Case cases[] = {
        {"no permission",
         [&]() -> std::string {
             if (::geteuid() == 0) return "root reads files whatever their permission";
             std::filesystem::permissions(savePath, std::filesystem::perms::none);
             return {};
         },
         "Permission denied",
         [&] { std::filesystem::permissions(savePath, std::filesystem::perms::owner_all); }},
        {"too many open files",
         [&]() -> std::string {
             noFds = std::make_unique<NoFreeDescriptors>();
             return {};
         },
         "Too many open files", [&] { noFds.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *SaveData::Instance = Progress();
        KLW_SaveSystem::SaveProgress();
        const std::string before = ReadBytes(savePath);
        // A case that gives a reason returns before it changes anything, so the continue has
        // nothing to undo.
        if (const std::string skip = c.setUp(); !skip.empty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << skip << "\n";
            continue;
        }
        log.Clear();
        // The steps of LoadFresh are written out because the obstacle has to be removed straight
        // after this one load.
        KLW_SaveSystem::ResetRunState();
        SaveData::Instance = std::make_unique<SaveData>();
        KLW_SaveSystem::LoadProgress();
        // From here on the file could be read and written again. What protects it during the next
        // three calls is therefore the save system's memory of the failed read, not the obstacle.
        c.tearDown();
        SaveData::Instance->AddCoins(5);
        KLW_SaveSystem::DeleteProgress();  // the main menu's reset within the same run
        KLW_SaveSystem::LoadProgress();
        EXPECT_FALSE(KLW_SaveSystem::LastSaveSucceeded());
        EXPECT_EQ(ReadBytes(savePath), before);
        // Exactly one error for the whole run: the later change, reset and load stay silent rather
        // than repeat it.
        EXPECT_THAT(
            Messages(LogLevel::Error),
            ::testing::ElementsAre(::testing::AllOf(
                ::testing::HasSubstr("Game save file could not be read at: " + savePath.string()),
                ::testing::HasSubstr(c.reason),
                ::testing::HasSubstr("nothing is saved until the next run"))));
        EXPECT_EQ(LoadFresh(), Progress());
    }
}

// A pipe, a socket or a folder at the save path: never read (a pipe would block for ever), never
// removed, never said to be a damaged save.
TEST_F(SaveSystemTest, EntryAtTheSavePathThatIsNotAFileIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* kind;
    };
    const Case cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(savePath.c_str(), 0600), 0); }, "a pipe (FIFO)"},
        {"empty folder", [&] { std::filesystem::create_directory(savePath); }, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous case's entry; on the first pass there is nothing to remove,
        // which is not an error.
        std::filesystem::remove(savePath);
        c.make();
        log.Clear();
        // Opening a pipe for reading waits until a writer appears, so the load runs on a thread of
        // its own with a time limit. The blocked open must be released before the test returns,
        // because the future from std::async waits for its thread when destroyed.
        auto load = std::async(std::launch::async, [&] { return LoadFresh(); });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked open go, then fail.
            const int fd = ::open(savePath.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            load.wait();
            FAIL() << "loading blocked on the " << c.name;
        }
        // get also marks the point where the other thread is done with the live record, so the
        // AddCoins below does not run alongside it.
        EXPECT_EQ(load.get(), SaveData());
        SaveData::Instance->AddCoins(5);
        EXPECT_TRUE(std::filesystem::exists(savePath));
        EXPECT_FALSE(std::filesystem::is_regular_file(savePath));
        EXPECT_FALSE(log.Contains("invalid or has been modified"));
        EXPECT_FALSE(log.Contains("Deleting"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("(it is not a regular file but ") +
                                                      c.kind + "); it is left as it is"));
    }
}

// A damaged file that cannot be renamed aside stays where it is and is not written over.
TEST_F(SaveSystemTest, DamagedFileThatCannotBeSetAsideIsNotWrittenOver) {
    WriteBytes(savePath, "damaged");
    ImmutableFile stuck(savePath.string());
    if (!stuck.ok) GTEST_SKIP() << "this file system cannot make a file immutable";
    const SaveData loaded = LoadFresh();
    // A change in the same run must not be saved either; the damaged bytes are the only copy and
    // have to stay.
    SaveData::Instance->AddCoins(5);
    EXPECT_EQ(loaded, SaveData());
    EXPECT_FALSE(KLW_SaveSystem::LastSaveSucceeded());
    EXPECT_EQ(ReadBytes(savePath), "damaged");
    // That message belongs to a successful reset, so it must not appear when the file stayed in
    // place.
    EXPECT_FALSE(log.Contains("Deleting"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be set aside"));
    EXPECT_FALSE(std::filesystem::exists(savePath.string() + ".corrupt-1"));
}

// A run killed between the temp write and the rename leaves its temp file; the next run's first
// write into the folder removes it, but not the temp file of a writer that still runs.
TEST_F(SaveSystemTest, TempFileOfAKilledRunIsRemovedByTheNextWrite) {
    const auto temps = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir))
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit in both cases, so it never runs the rest of the test or the
    // fixture's cleanup on the parent's folder. Status 7 means that the hook was reached, 0 that
    // the save finished without it.
    if (child == 0) {
        engine::Files::SetBeforeRenameHook([](const std::string&) { ::_exit(7); });
        KLW_SaveSystem::SaveProgress();
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so its process id no longer belongs to a process when the next
    // write judges the temp file it left.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 7);
    ASSERT_EQ(temps().size(), 1u);
    // One from an older build, and one of a process that is alive (pid 1 always is).
    WriteBytes(dataDir / "SaveData.sav.tmp-Ab12Cd", "old");
    // The number after "tmp-" is the writer's process id. The other planted name carries none, so
    // it counts as left over; together with the child's file that makes the two removals in the
    // log.
    WriteBytes(dataDir / "SaveData.sav.tmp-1-Zz99yy", "in flight");
    KLW_SaveSystem::SaveProgress();
    EXPECT_THAT(temps(), ::testing::ElementsAre("SaveData.sav.tmp-1-Zz99yy"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Files: removed 2 temp files left in"));
    EXPECT_TRUE(KLW_SaveSystem::LastSaveSucceeded());
}

// With both files present the legacy one wins; the newer save is first set aside as a numbered
// copy, and the log says where it went.
TEST_F(SaveSystemTest, ALegacyFileSetsTheNewerSaveAsideBeforeItIsConverted) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        *SaveData::Instance = Progress();
        // Gives 4243 and then 4244 coins, so the two copies set aside have different bytes and
        // cannot be mistaken for each other.
        SaveData::Instance->Coins = 4242 + run;
        KLW_SaveSystem::SaveProgress();
        const std::string newer = ReadBytes(savePath);
        WriteBytes(legacyPath, R"({"Coins":31,"Level":4})");
        log.Clear();
        const SaveData loaded = LoadFresh();
        EXPECT_EQ(loaded.Coins, 31);
        const std::string aside = savePath.string() + ".replaced-" + std::to_string(run);
        EXPECT_EQ(ReadBytes(aside), newer);
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "Legacy save file replaces the save file; the save file has "
                                 "been set aside as: " +
                                     aside));
        EXPECT_FALSE(std::filesystem::exists(legacyPath));
        // The second load finds no legacy file and reads the converted save, which shows that the
        // 31 coins reached the new format.
        EXPECT_EQ(LoadFresh().Coins, 31);
    }
    // Alone, the legacy file sets nothing aside.
    std::filesystem::remove(savePath);
    WriteBytes(legacyPath, R"({"Coins":8})");
    log.Clear();
    EXPECT_EQ(LoadFresh().Coins, 8);
    EXPECT_FALSE(log.Contains("set aside"));
    EXPECT_FALSE(std::filesystem::exists(savePath.string() + ".replaced-3"));
}

// Numbers brought into range on the way in are each named in a Warning, from either file.
TEST_F(SaveSystemTest, ClampedNumbersAreNamedInAWarning) {
    // Encoding does not clamp, so these values reach the file unchanged and are corrected only
    // when they are read.
    SaveData bad;
    bad.Coins = -5;
    bad.Level = -3;
    bad.SFXVolume = 2.5f;
    const struct {
        const char* name;
        std::function<void()> write;
        const char* file;
    } cases[] = {
        {"save file", [&] { WriteBytes(savePath, KLW_SaveSystem::EncodeSaveFile(bad)); },
         "Game save file at: "},
        {"legacy file",
         [&] {
             // Removes the save left by the first case. With both files present, the warning about
             // setting it aside would raise the count below from three to four.
             std::filesystem::remove(savePath);
             WriteBytes(legacyPath, R"({"Coins":-5,"Level":-3,"SFXVolume":2.5})");
         },
         "Legacy save file at: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        log.Clear();
        const SaveData loaded = LoadFresh();
        EXPECT_EQ(loaded.Coins, 0);
        EXPECT_EQ(loaded.Level, 1);
        EXPECT_EQ(loaded.SFXVolume, 1.0f);
        for (const char* line : {"Coins -5 is out of range; it is set to 0",
                                 "Level -3 is out of range; it is set to 1",
                                 "SFXVolume 2.5 is out of range; it is set to 1"})
            EXPECT_TRUE(log.Contains(LogLevel::Warning, line)) << line;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.file));
        EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    }
}

// "(the previous file is kept)" only when there was a previous file.
TEST_F(SaveSystemTest, AFailedWriteMentionsAPreviousFileOnlyWhenThereWasOne) {
    // A folder with content cannot be replaced by a rename, so the write fails without any earlier
    // save to speak of.
    std::filesystem::create_directories(savePath / "in-the-way");
    KLW_SaveSystem::SaveProgress();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Game save file could not be written at: "));
    EXPECT_FALSE(log.Contains("the previous file is kept"));
    std::filesystem::remove_all(savePath);

    KLW_SaveSystem::SaveProgress();
    ASSERT_TRUE(KLW_SaveSystem::LastSaveSucceeded());
    // An immutable target refuses to be renamed over, so this write fails as well, but now with a
    // real earlier file behind it.
    ImmutableFile stuck(savePath.string());
    if (!stuck.ok) GTEST_SKIP() << "this file system cannot make a file immutable";
    log.Clear();
    KLW_SaveSystem::SaveProgress();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(the previous file is kept)"));
}
