/*
 * Drives the settings panel as a player would: pointer events land on named controls, frames run,
 * and the checks compare the sliders, mixer, quality level and time scale with the stored record.
 * The fixture constructor registers two scenes and fills SaveData::Instance; Enter then loads a
 * scene and initialises the panel, after which Press, Drag and ChooseQuality act on it. The panel,
 * the sound controller and the record are reached through static instances, so a test must enter a
 * scene before it uses a control. Volumes and quality take effect while the panel is open but
 * reach the record through Save, whereas the invert-axis option writes the record at once.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::GameObject;
using engine::LogLevel;
using engine::QualitySettings;
using engine::RectTransform;
using engine::Time;

namespace {

constexpr const char* kWithSound = "SettingsWithSound";
constexpr const char* kSilent = "SettingsWithoutSound";

// A scene with the settings panel from its template, with or without the kit's sound object, and
// a stored record whose values differ from every default.
class GameSettingsTest : public KitTest {
  protected:
    GameSettingsTest() {
        engine::SceneManager::Register(kWithSound, [] {
            BuildSoundController();
            engine::Resources::Instantiate(KLW_GameSettings::kTemplate);
        });
        engine::SceneManager::Register(
            kSilent, [] { engine::Resources::Instantiate(KLW_GameSettings::kTemplate); });
        // A new record replaces whatever an earlier test left in the static instance. It has to
        // exist before Stored() dereferences it just below.
        SaveData::Instance = std::make_unique<SaveData>();
        // The two volumes differ from each other as well as from the defaults, so a panel that
        // swapped music and effects would fail the load test.
        Stored().MusicVolume = 0.25f;
        Stored().SFXVolume = 0.75f;
        Stored().GraphicsQuality = 1;
    }

    static SaveData& Stored() { return *SaveData::Instance; }

    // Calls Initialize by hand, in place of the kit's start-up, which these scenes do not contain.
    // A test about an uninitialised panel must therefore use EnterScene directly.
    KLW_GameSettings& Enter(const char* scene = kWithSound) {
        EnterScene(scene);
        KLW_GameSettings* s = KLW_GameSettings::Instance();
        EXPECT_NE(s, nullptr);
        s->Initialize();
        RunFrames(1);
        return *s;
    }

    // The screen rectangle's centre of a named object: where a finger lands on it.
    static glm::vec2 Centre(const std::string& name) {
        // An unknown name fails the expectation and gives (-1, -1), so the test goes on to report
        // its other failures instead of dereferencing null.
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? RectTransform::Of(*go)->worldRect().center() : glm::vec2{-1, -1};
    }
    void Press(const std::string& name) {
        events().Click(Centre(name));
        RunFrames(1);
    }
    // Presses a slider at the fraction t of its width.
    void Drag(const std::string& slider, float t) {
        // The point is worked out from the slider's own rectangle: with x = 100, width = 200 and t
        // = 0.9 the press lands at x = 280, halfway up. Down and up share that point, so the new
        // value comes from where the press lands and not from a movement.
        const engine::Rect r = RectTransform::Of(*GameObject::Find(slider))->worldRect();
        const glm::vec2 p{r.x + t * r.width, r.y + r.height * 0.5f};
        events().PointerDown(1, p);
        events().PointerUp(1, p);
        RunFrames(1);
    }
    // Takes two clicks: the first opens the list and runs a frame, and only then are the items
    // read and one of them clicked. The size check leaves this helper alone on failure, so the
    // calling test carries on with the quality unchanged.
    void ChooseQuality(int index) {
        Press("GraphicsDropdown");
        auto items = KLW_GameSettings::Instance()->GraphicsDropdown->ListItems();
        ASSERT_GT(items.size(), static_cast<size_t>(index));
        events().Click(RectTransform::Of(*items[index])->worldRect().center());
        RunFrames(1);
    }
    static float Mixer(const char* name) {
        // Starts at -1, which no test expects as a volume, so a parameter that could not be read
        // does not pass for a real value.
        float v = -1;
        EXPECT_TRUE(KLW_SFXController::Instance()->SoundMixer->GetFloat(name, v));
        return v;
    }
    static bool PanelShown() { return KLW_GameSettings::Instance()->SettingsPanel->activeSelf(); }
    static bool TickShown() { return KLW_GameSettings::Instance()->InvertAxisTick->activeSelf(); }

    engine::EventSystem& events() { return engine::EventSystem::current(); }
};

TEST_F(GameSettingsTest, LoadsTheStoredValuesOntoTheControlsAndIntoTheMixer) {
    Stored().InvertAxis = true;
    KLW_GameSettings& s = Enter();
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(s.MusicSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(s.SFXSlider->value(), 0.75f);
    EXPECT_EQ(s.GraphicsDropdown->value(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FLOAT_EQ(Mixer(KLW_SFXController::kMusicVolume), 0.25f);
    EXPECT_FLOAT_EQ(Mixer(KLW_SFXController::kSFXVolume), 0.75f);
    EXPECT_TRUE(TickShown());
    // One entry per quality level, in level order.
    std::vector<std::string> entries;
    for (const auto& o : s.GraphicsDropdown->options) entries.push_back(o.text);
    EXPECT_EQ(entries, QualitySettings::names());
}

TEST_F(GameSettingsTest, AnOutOfRangeStoredQualityIsClampedWithAWarning) {
    // One value lies below the range and one above it. With three levels, last is 2, so a stored 7
    // must show as 2, and a stored -1 as 0.
    const int last = static_cast<int>(QualitySettings::names().size()) - 1;
    for (auto [stored, shown] : std::vector<std::pair<int, int>>{{-1, 0}, {last + 5, last}}) {
        SCOPED_TRACE(stored);
        Stored().GraphicsQuality = stored;
        log.Clear();
        // Enter is needed only while there is no panel. The second round calls Initialize on the
        // living panel, which shows that a repeated call reads the record again. The log was
        // cleared first, so the warning found belongs to this round's value.
        KLW_GameSettings* s = KLW_GameSettings::Instance();
        if (!s) s = &Enter();
        s->Initialize();
        EXPECT_EQ(s->GraphicsDropdown->value(), shown);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), shown);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "graphics quality " + std::to_string(stored)));
    }
}

TEST_F(GameSettingsTest, DiscardFromTheMenuPutsTheStoredVolumesBackAndCloses) {
    Enter();
    int closed = 0;
    KLW_GameSettings::OnGameSettingsClosed.Add([&] { ++closed; });
    // The argument false is the menu case and leaves time running at scale 1; true, used by the
    // tests that open from play, applies PauseTimeScale.
    KLW_GameSettings::Instance()->OpenSettings(false);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    Drag("MusicSlider", 0.9f);
    EXPECT_NEAR(Mixer(KLW_SFXController::kMusicVolume), 0.9f, 1e-3);  // the mixer moves at once
    EXPECT_FLOAT_EQ(Stored().MusicVolume, 0.25f);                     // the record does not
    // The quality level follows the choice at once, like the mixer, so Discard has to put back
    // level 1 from the record as well as the volume.
    ChooseQuality(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);

    Press("DiscardButton");
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Mixer(KLW_SFXController::kMusicVolume), 0.25f);
    EXPECT_FLOAT_EQ(KLW_GameSettings::Instance()->MusicSlider->value(), 0.25f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // Discard restores from the record in memory and must not write a save file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(KLW_SaveSystem::GetSavePath()));
}

TEST_F(GameSettingsTest, SaveFromPlayWritesTheRecordAndRestoresTheDefaultTimeScale) {
    Enter();
    // What a listener sees when the close callback runs: the time scale is back, the panel is
    // still up, and its sound comes after.
    struct Seen {
        float timeScale;
        bool panelShown;
    };
    // The values are copied inside the callback, because by the time Press returns the panel is
    // already hidden and the order could no longer be seen.
    std::vector<Seen> seen;
    KLW_GameSettings::OnGameSettingsClosed.Add([&] {
        seen.push_back({Time::timeScale(), PanelShown()});
    });
    KLW_GameSettings::Instance()->OpenSettings(true);
    // The drags and presses that follow have to work at this scale, so the panel may not depend on
    // scaled time to respond.
    EXPECT_FLOAT_EQ(Time::timeScale(), Settings().PauseTimeScale);

    Drag("MusicSlider", 0.5f);
    Drag("SFXSlider", 0.1f);
    ChooseQuality(0);
    Press("SaveButton");

    // Stops the test here if the callback never ran, since seen[0] would then be out of range. It
    // also rules out a second call.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].timeScale, 1.0f);
    EXPECT_TRUE(seen[0].panelShown);
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(Stored().MusicVolume, 0.5f, 1e-3);
    EXPECT_NEAR(Stored().SFXVolume, 0.1f, 1e-3);
    EXPECT_EQ(Stored().GraphicsQuality, 0);
    // The file holds what the record holds.
    SaveData onDisk;
    // A missing file reaches the decoder as empty text, so the failure shows up as a failed decode
    // and not as a read from an empty optional.
    ASSERT_TRUE(KLW_SaveSystem::DecodeSaveFile(
        engine::Files::ReadText(KLW_SaveSystem::GetSavePath()).value_or(""), onDisk));
    EXPECT_EQ(onDisk.GraphicsQuality, 0);
    EXPECT_NEAR(onDisk.SFXVolume, 0.1f, 1e-3);
    EXPECT_EQ(KLW_SFXController::Instance()->SFXAudioSource->clip,
              KLW_SFXController::Instance()->ButtonPress);
}

// A scene started without the kit's start-up never initialises the panel: opening it shows the
// stored values, and Save keeps them instead of writing the controls' blank ones.
TEST_F(GameSettingsTest, APanelNeverInitialisedTakesTheStoredValuesWhenOpened) {
    // Enter is avoided on purpose, since it would call Initialize and hide the case under test.
    EnterScene(kWithSound);
    RunFrames(1);
    KLW_GameSettings* s = KLW_GameSettings::Instance();
    ASSERT_NE(s, nullptr);
    s->OpenSettings(false);
    EXPECT_FLOAT_EQ(s->MusicSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(s->SFXSlider->value(), 0.75f);
    EXPECT_EQ(s->GraphicsDropdown->value(), 1);
    Press("SaveButton");
    EXPECT_FLOAT_EQ(Stored().MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(Stored().SFXVolume, 0.75f);
    EXPECT_EQ(Stored().GraphicsQuality, 1);
}

TEST_F(GameSettingsTest, CloseLeavesTheDefaultTimeScaleAndTheRecordAlone) {
    Enter();
    KLW_GameSettings::Instance()->OpenSettings(true);
    // The drag makes the control differ from the record, so the unchanged 0.25 at the end proves
    // that Close does not save.
    Drag("MusicSlider", 1.0f);
    Press("CloseButton");
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Stored().MusicVolume, 0.25f);
}

TEST_F(GameSettingsTest, TheInvertAxisOptionChangesTheRecordAtOnceAndDiscardKeepsIt) {
    Enter();
    KLW_GameSettings::Instance()->OpenSettings(false);
    // The option starts false and each press flips it: true, false, then true again before
    // Discard. Ending on true matters, because a Discard that reset the option would then be
    // noticed.
    Press("InvertAxisButton");
    EXPECT_TRUE(Stored().InvertAxis);
    EXPECT_TRUE(TickShown());
    Press("InvertAxisButton");
    EXPECT_FALSE(Stored().InvertAxis);
    EXPECT_FALSE(TickShown());

    Press("InvertAxisButton");
    Press("DiscardButton");
    EXPECT_TRUE(Stored().InvertAxis);
    EXPECT_TRUE(TickShown());
}

TEST_F(GameSettingsTest, WithoutASoundControllerEveryControlStillWorksQuietly) {
    Enter(kSilent);
    // Confirms the scene really lacks the controller; with one present, the rest of the test would
    // prove nothing.
    ASSERT_EQ(KLW_SFXController::Instance(), nullptr);
    KLW_GameSettings::Instance()->OpenSettings(false);
    Drag("MusicSlider", 0.6f);
    Drag("SFXSlider", 0.6f);
    Press("SaveButton");
    EXPECT_NEAR(Stored().MusicVolume, 0.6f, 1e-3);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, ""));
}

TEST_F(GameSettingsTest, TheFirstPanelOutlivesSceneChangesAndALaterCopyRemovesItself) {
    KLW_GameSettings& first = Enter();
    // This scene instantiates the template a second time. The frame after it gives the copy time
    // to go, and comparing addresses shows that the survivor is the first panel and not a
    // replacement.
    EnterScene(kSilent);
    RunFrames(1);
    EXPECT_EQ(KLW_GameSettings::Instance(), &first);
    EXPECT_EQ(CountObjects("GameSettings"), 1);
    // The open list of the dropdown sits in the panel's layer, above the panel.
    first.OpenSettings(false);
    Press("GraphicsDropdown");
    // The list must sort strictly between the two layers: at or below the panel's it could be
    // covered by the panel, and at or above the store's it could cover the store.
    EXPECT_GT(first.GraphicsDropdown->listSortingOrder, engine::canvas_layer::SettingsPanel);
    EXPECT_LT(first.GraphicsDropdown->listSortingOrder, engine::canvas_layer::Store);
}

}  // namespace
