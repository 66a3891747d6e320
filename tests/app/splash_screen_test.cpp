/*
 * Loads the splash scene with no save file, a save written through the kit's own code or one
 * written by hand, and checks what the start-up leaves in memory, on disk and in the scene.
 * Preparation comes before Start, which loads the splash by name and runs two frames. The helper
 * that writes a save clears the singletons afterwards, so values seen after Start were read back
 * from the file. Tests that follow the splash further run frames until the menu is the active
 * scene.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_scenes.h"
#include "engine/engine.h"
#include "engine/io/files.h"
#include "engine/ui/ui.h"
#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_initializer.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "test_world.h"

using namespace ZelvikGames::Kilnworks;
using engine::Time;
using Settings::KLWSettings;

namespace {

// The game's scenes as main registers them, started at the splash.
class SplashScreenTest : public WorldTest {
  protected:
    SplashScreenTest() {
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
    }

    // A save file left by an earlier run holding these players (and 777 coins), scrambled with
    // the kit's key as that run would.
    void StoredPlayers(std::vector<PlayerData> players) {
        KLWSettings::OverrideSharedData();
        SaveData::Instance = std::make_unique<SaveData>();
        // A marker value: completing the players list has no reason to touch it, so finding 777
        // after the start shows the save was read and not replaced by a new one.
        SaveData::Instance->Coins = 777;
        SaveData::Instance->PlayersData = std::move(players);
        KLW_SaveSystem::SaveProgress();
        ASSERT_TRUE(KLW_SaveSystem::LastSaveSucceeded());
        // With the memory copy gone, the values checked after Start cannot be left over from this
        // helper.
        SaveData::Instance.reset();
        KLW_SaveSystem::ResetRunState();
        KLWSettings::ResetInstance();
    }

    void Start() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("SplashScreen"));
        RunFrames(2);  // the load, then the splash's first frame
    }

    // Comparing the returned vector covers the number of players, their order and their flags in
    // one check.
    static std::vector<bool> Unlocked() {
        std::vector<bool> out;
        for (const auto& p : SaveData::Instance->PlayersData) out.push_back(p.isUnlocked);
        return out;
    }
    // The save file as the next run reads it.
    static SaveData OnDisk() {
        // Decodes into a fresh object instead of SaveData::Instance, so the check sees what was
        // written and not what is in memory.
        SaveData d;
        EXPECT_TRUE(KLW_SaveSystem::DecodeSaveFile(
            engine::Files::ReadText(KLW_SaveSystem::GetSavePath()).value_or(""), d));
        return d;
    }
};

// One start-up: the flags in the save, the total the settings ask for and the flags expected
// afterwards. An empty `stored` list is a save file without players, which differs from having no
// file but must lead to the same result.
struct PlayersCase {
    std::optional<std::vector<bool>> stored;  // none: no save file yet
    int total;
    std::vector<bool> unlocked;
};

class PlayersListTest : public SplashScreenTest,
                        public ::testing::WithParamInterface<PlayersCase> {};

TEST_P(PlayersListTest, IsCompletedToTheKitsTotalAndSaved) {
    const PlayersCase& c = GetParam();
    if (c.stored) {
        std::vector<PlayerData> players;
        for (bool u : *c.stored) players.emplace_back(u);
        StoredPlayers(players);
    }
    // Set after StoredPlayers, which ends by resetting the settings instance and would take an
    // earlier total with it.
    KLWSettings::Instance().TotalPlayers = c.total;
    Start();
    ASSERT_NE(SaveData::Instance, nullptr);
    EXPECT_EQ(Unlocked(), c.unlocked);
    EXPECT_EQ(OnDisk().PlayersData.size(), c.unlocked.size());
    if (c.stored) EXPECT_EQ(SaveData::Instance->Coins, 777);
}

// The first player is unlocked only when the list starts out empty: {} with total 3 gives {true,
// false, false}, while {true, true} with total 4 just gains two locked entries. A list longer than
// the total is not cut, and a total of 0 or -2 adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, PlayersListTest,
    ::testing::Values(PlayersCase{std::nullopt, 3, {true, false, false}},
                      PlayersCase{std::vector<bool>{}, 3, {true, false, false}},
                      PlayersCase{std::vector<bool>{true, true}, 4, {true, true, false, false}},
                      PlayersCase{std::vector<bool>{false, true, false, true, false},
                                  3,
                                  {false, true, false, true, false}},
                      PlayersCase{std::vector<bool>{}, 0, {}},
                      PlayersCase{std::vector<bool>{false}, -2, {false}}));

TEST_F(SplashScreenTest, ANullPlayersListInAnOlderSaveReadsAsEmpty) {
    // Written as plain JSON, without the kit's scrambling, so the load has to accept that form
    // too.
    std::ofstream(dataDir / "SavedGame.json")
        << R"({"Coins": 4321, "PlayersData": null, "Level": 3})";
    Start();
    EXPECT_EQ(SaveData::Instance->Coins, 4321);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false}));
}

TEST_F(SplashScreenTest, MovesOnToTheMenuAfterThreeRealSecondsWhateverTheTimeScale) {
    Start();
    const double setUp = Time::realtimeSinceStartupAsDouble();
    // At this scale three seconds of game time would last 30000 real seconds, so a wait on scaled
    // time would miss the check below by far.
    Time::SetTimeScale(0.0001f);  // as the ad loader sets it during the start-up
    FadeSystem* fade = FadeSystem::Instance();
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(RunUntil([&] { return fade->_sceneName == "MainMenu"; }, 600));
    // The tolerance is 0.025 s, one and a half frames at 60 frames a second, because the splash
    // can react only at a frame.
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble() - setUp, 3.0, 1.5 / 60.0);
    EXPECT_EQ(GameManager::Instance().SessionStartScene, GameManager::Scenes::SplashScreen);
    ASSERT_TRUE(
        RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "MainMenu"; }, 600));
}

TEST_F(SplashScreenTest, TheFirstSceneBringsTheRunWideObjectsAndAppliesTheStoredValues) {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->MusicVolume = 0.3f;
    SaveData::Instance->GraphicsQuality = 0;
    SaveData::Instance->InvertAxis = true;
    KLWSettings::OverrideSharedData();
    KLW_SaveSystem::SaveProgress();
    SaveData::Instance.reset();
    KLW_SaveSystem::ResetRunState();
    Start();

    ASSERT_NE(KLW_SFXController::Instance(), nullptr);
    ASSERT_NE(KLW_GameSettings::Instance(), nullptr);
    ASSERT_NE(KLW_Initializer::Instance(), nullptr);
    float music = -1;
    ASSERT_TRUE(KLW_SFXController::Instance()->SoundMixer->GetFloat(KLW_SFXController::kMusicVolume,
                                                                    music));
    EXPECT_FLOAT_EQ(music, 0.3f);
    EXPECT_FLOAT_EQ(KLW_GameSettings::Instance()->MusicSlider->value(), 0.3f);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(KLW_GameSettings::Instance()->InvertAxisTick->activeSelf());
    EXPECT_FALSE(KLW_GameSettings::Instance()->SettingsPanel->activeSelf());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(KLW_SFXController::Instance()->SFXAudioSource->clip,
              KLW_SFXController::Instance()->SplashScreen);

    // The sample brand's logo is packaged.
    auto* logo = engine::GameObject::Find("BrandLogo")->GetComponent<engine::RawImage>();
    ASSERT_NE(logo->texture, nullptr);
    EXPECT_GT(logo->texture->width, 0);

    // They outlive the splash, the splash's own view does not.
    ASSERT_TRUE(
        RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "MainMenu"; }, 600));
    // Checked again after the scene change, since objects belonging to the splash scene, such as
    // the logo, go away with it.
    EXPECT_NE(KLW_SFXController::Instance(), nullptr);
    EXPECT_NE(KLW_GameSettings::Instance(), nullptr);
    EXPECT_NE(KLW_Initializer::Instance(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("BrandLogo"), nullptr);
}

TEST_F(SplashScreenTest, WithoutALogoForTheBrandTheSplashGoesOn) {
    auto& settings = KLWSettings::Instance();
    ASSERT_TRUE(settings.ProjectData_Google.has_value());
    // Changed before Start, because the logo is chosen while the splash starts.
    settings.ProjectData_Google->Brand = ZelvikGames::Shared::Brands::Graystitch;
    Start();
    auto* logo = engine::GameObject::Find("BrandLogo")->GetComponent<engine::RawImage>();
    EXPECT_EQ(logo->texture, nullptr);
    EXPECT_TRUE(
        RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "MainMenu"; }, 600));
}

}  // namespace
