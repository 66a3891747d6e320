#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "kilnworks/game_manager.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/save_data.h"
#include "test_world.h"

using namespace ZelvikGames::Kilnworks;
using engine::LogLevel;
using Settings::KLWSettings;

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How the kit settings asset is damaged: its new text, or none to remove it.
struct Damage {
    const char* name;
    std::function<std::optional<std::string>(const std::string& packaged)> text;
    bool keyKnown;  // the project id survives, so the save still reads
};

nlohmann::ordered_json Edited(const std::string& packaged,
                              const std::function<void(nlohmann::ordered_json&)>& edit) {
    auto j = nlohmann::ordered_json::parse(packaged);
    edit(j);
    return j;
}

const Damage kDamages[] = {
    {"missing", [](const std::string&) { return std::nullopt; }, false},
    {"empty", [](const std::string&) { return std::string(); }, false},
    {"truncated", [](const std::string& p) { return p.substr(0, p.size() / 2); }, false},
    {"project id as text",
     [](const std::string& p) {
         return Edited(p, [](auto& j) { j["ProjectID"] = "4107"; }).dump();
     },
     false},
    {"project id missing",
     [](const std::string& p) { return Edited(p, [](auto& j) { j.erase("ProjectID"); }).dump(); },
     false},
    {"another field mistyped",
     [](const std::string& p) {
         return Edited(p, [](auto& j) { j["FadeDuration"] = "half a second"; }).dump();
     },
     true},
};

class DamagedSettingsTest : public WorldTest, public ::testing::WithParamInterface<Damage> {
  protected:
    DamagedSettingsTest() : packagedRoot(engine::Resources::Root()) {}
    ~DamagedSettingsTest() override { engine::Resources::SetRoot(packagedRoot); }

    // One run of the game's start-up in a world of its own: kit settings, shell, save file.
    void Run(const std::function<void()>& play) {
        engine::World run(std::make_unique<engine::VirtualClock>());
        run.app().persistentDataPath = dataDir.string();
        RegisterKitTemplates();
        GameManager::Instance().InitializeGame();
        play();
    }

    // A copy of the packaged assets whose kit settings asset is damaged.
    void UseDamagedAssets(const Damage& d) {
        const auto root = dataDir / "assets";
        std::filesystem::copy(packagedRoot, root, std::filesystem::copy_options::recursive);
        const auto asset = root / (std::string(KLWSettings::kAssetPath) + ".json");
        const auto text = d.text(ReadBytes(asset));
        if (text)
            std::ofstream(asset, std::ios::binary | std::ios::trunc) << *text;
        else
            std::filesystem::remove(asset);
        engine::Resources::SetRoot(root.string());
    }

    std::string packagedRoot;
};

}  // namespace

// A damaged settings asset must not cost the player a valid save: with the project id gone the
// save key is unknown, so the file is neither reset nor overwritten, and it reads again once the
// asset is repaired.
TEST_P(DamagedSettingsTest, ValidSaveKeepsItsProgress) {
    const Damage& d = GetParam();
    const auto savePath = dataDir / "SaveData.sav";
    Run([] { SaveData::Instance->AddCoins(3242); });
    const std::string progress = ReadBytes(savePath);

    UseDamagedAssets(d);
    log.Clear();
    Run([&] {
        EXPECT_EQ(SaveData::Instance->Coins, d.keyKnown ? 4242 : 1000);
        SaveData::Instance->AddCoins(10);
        EXPECT_EQ(KLW_SaveSystem::LastSaveSucceeded(), d.keyKnown);
    });
    if (d.keyKnown) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, "field 'FadeDuration'"));
        EXPECT_FALSE(log.Contains("Game save file is invalid"));
    } else {
        EXPECT_EQ(ReadBytes(savePath), progress);
        EXPECT_FALSE(std::filesystem::exists(dataDir / "SaveData.sav.corrupt-1"));
        // Said once, at Error, with the reason.
        int held = 0;
        for (const auto& l : log.Lines())
            held += l.level == LogLevel::Error &&
                    l.message.find("nothing is saved until the next run") != std::string::npos;
        EXPECT_EQ(held, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the kit settings asset"));
    }

    engine::Resources::SetRoot(packagedRoot);
    Run([&] { EXPECT_EQ(SaveData::Instance->Coins, d.keyKnown ? 4252 : 4242); });
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSettingsTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

// The legacy file is plain text, but converting it would write the new file with an uncertain
// key: it is read into memory and kept for a run with repaired settings.
TEST_F(DamagedSettingsTest, LegacyFileIsNotConvertedWithAnUncertainKey) {
    std::ofstream(dataDir / "SavedGame.json") << R"({"Coins":31,"Level":4})";
    UseDamagedAssets(kDamages[0]);
    Run([&] {
        EXPECT_EQ(SaveData::Instance->Coins, 31);
        SaveData::Instance->AddCoins(1);
    });
    EXPECT_TRUE(std::filesystem::exists(dataDir / "SavedGame.json"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "SaveData.sav"));
    engine::Resources::SetRoot(packagedRoot);
    Run([&] { EXPECT_EQ(SaveData::Instance->Coins, 31); });
    EXPECT_FALSE(std::filesystem::exists(dataDir / "SavedGame.json"));
}
