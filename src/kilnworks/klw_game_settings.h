#pragma once
// The game kit's settings panel: music and effects volumes, graphics quality and the flight
// controls' invert-axis option, over the progress record. One persistent instance for the run,
// made in the first scene; a later copy destroys its own object. The sliders move the mixer at
// once; the record takes the volumes and the quality only on Save.
#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace ZelvikGames::Kilnworks {

class KLW_GameSettings : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Prefabs/GameSettings";

    // The live panel, or null.
    static KLW_GameSettings* Instance() { return instance_.Get(); }

    engine::Handle<engine::GameObject> SettingsPanel;  // hidden on creation
    engine::Handle<engine::Slider> MusicSlider;
    engine::Handle<engine::Slider> SFXSlider;
    engine::Handle<engine::Dropdown> GraphicsDropdown;  // one entry per quality level, in order
    engine::Handle<engine::GameObject> InvertAxisTick;
    // Raised on every close (Save, Discard or Close). Listeners remove their own handlers.
    static inline engine::Event<> OnGameSettingsClosed;

    void Awake() override;
    void OnDestroy() override;

    // The stored values onto the controls, into the mixer and the quality level.
    void Initialize();
    void SetMusicVolume();
    void SetSFXVolume();
    void SetGraphicsQuality();
    // Flips the record's option at once; the next save of the record writes it.
    void SetInvertAxis();
    // StopTime: the pause time scale while the panel is open. A panel that was never given the
    // stored values (a scene started without the kit's start-up) takes them first, so that its
    // Save cannot write the controls' blank values over the record.
    void OpenSettings(bool StopTime);
    // Always leaves the default time scale.
    void CloseSettings();
    void SaveSettings();
    void DiscardSettings();

  private:
    bool holdsTime_ = false;  // opened with StopTime and not closed since
    bool loaded_ = false;     // the controls show the stored record
    void LoadStoredValues();
    void ButtonPressed();

    static inline engine::Handle<KLW_GameSettings> instance_;
};

// "Prefabs/GameSettings": a canvas at the settings panel's layer with the hidden panel: two
// volume sliders, the quality dropdown, the invert-axis button with its tick, Save, Discard and
// Close.
engine::GameObject* BuildGameSettings();

}  // namespace ZelvikGames::Kilnworks
