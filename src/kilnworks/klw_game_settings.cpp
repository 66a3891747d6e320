/*
 * Keeps one settings panel alive across scenes and moves values between its controls, the progress
 * record, the mixer and the quality level. Loading goes from the record to the controls and on to
 * the sound controller and quality level; while the panel is open, control changes reach the mixer
 * or quality level at once, and Save copies the controls back into the record. Opening may hold
 * the time scale, and every way of closing ends in CloseSettings, which releases it. The second
 * half builds the template in code and connects its controls to these methods.
 */
#include "kilnworks/klw_game_settings.h"

#include <string>

#include "engine/ui/canvas_layers.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/kit_view_parts.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;

// The first instance wins. A later copy returns before touching the shared handle or its own
// panel, so the live instance and its control values survive a scene that brings another copy.
void KLW_GameSettings::Awake() {
    if (instance_) {
        Destroy(&gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(&gameObject());
    if (GameObject* panel = SettingsPanel.Get()) panel->SetActive(false);
}

void KLW_GameSettings::Initialize() {
    LoadStoredValues();
}

// Does the work of Initialize, and serves Discard and a first opening as well. Without a record it
// changes nothing and leaves loaded_ as it was, so a panel not yet loaded tries again at its next
// opening.
void KLW_GameSettings::LoadStoredValues() {
    const SaveData* data = SaveData::Instance.get();
    if (!data) {
        Log::Warning(
            "KLW_GameSettings: no progress record is loaded; the controls keep their values");
        return;
    }
    loaded_ = true;
    if (Slider* s = MusicSlider.Get()) s->SetValue(data->MusicVolume);
    if (Slider* s = SFXSlider.Get()) s->SetValue(data->SFXVolume);
    if (Dropdown* d = GraphicsDropdown.Get()) {
        // With three options last is 2: a stored 7 becomes 2 and a stored -1 becomes 0. An empty
        // dropdown gives last = -1, so every stored value counts as outside and 0 is used. The
        // record itself keeps its number until Save.
        const int last = static_cast<int>(d->options.size()) - 1;
        int quality = data->GraphicsQuality;
        if (quality < 0 || quality > last) {
            const int clamped = quality < 0 || last < 0 ? 0 : last;
            Log::Warning("KLW_GameSettings: stored graphics quality " + std::to_string(quality) +
                         " is outside the dropdown's 0.." + std::to_string(last) + "; using " +
                         std::to_string(clamped));
            quality = clamped;
        }
        d->SetValue(quality);
    }
    // The tick shows the stored option, whatever the scene set it to.
    if (GameObject* tick = InvertAxisTick.Get()) tick->SetActive(data->InvertAxis);
    if (GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->LoadDefaultVolumes();
    // Reads the dropdown rather than the record, so a clamped value is what gets applied.
    SetGraphicsQuality();
}

// Touches the mixer but not the record, which is what lets Discard bring the stored volume back.
void KLW_GameSettings::SetMusicVolume() {
    const Slider* s = MusicSlider.Get();
    if (s && GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->SetMusicVolume(s->value());
}

void KLW_GameSettings::SetSFXVolume() {
    const Slider* s = SFXSlider.Get();
    if (s && GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->SetSFXVolume(s->value());
}

void KLW_GameSettings::SetGraphicsQuality() {
    if (const Dropdown* d = GraphicsDropdown.Get()) QualitySettings::SetQualityLevel(d->value());
}

// Unlike the sliders, this edits the record in memory, so Discard, which reloads from that record,
// shows the flipped option. Without a record neither the option nor the tick changes.
void KLW_GameSettings::SetInvertAxis() {
    SaveData* data = SaveData::Instance.get();
    if (!data) return;
    data->InvertAxis = !data->InvertAxis;
    if (GameObject* tick = InvertAxisTick.Get()) tick->SetActive(data->InvertAxis);
}

// A duplicate destroyed in Awake has holdsTime_ false, so its end does not release the hold of the
// live panel. The World check covers destruction when no world is current.
void KLW_GameSettings::OnDestroy() {
    if (holdsTime_ && World::HasCurrent()) Time::ReleaseHold(TimeHold::SettingsPanel);
}

void KLW_GameSettings::OpenSettings(bool StopTime) {
    if (!loaded_) LoadStoredValues();
    if (GameObject* panel = SettingsPanel.Get()) panel->SetActive(true);
    ButtonPressed();
    // Without StopTime the time scale is left alone here, although CloseSettings still resets it.
    // The hold is registered under the panel's own key, with the same scale, so that it can be
    // released by that key.
    if (StopTime) {
        Time::SetTimeScale(KLWSettings::GetPauseTimeScale());
        Time::SetHold(TimeHold::SettingsPanel, KLWSettings::GetPauseTimeScale());
        holdsTime_ = true;
    }
}

// Time is restored before the event, so a listener that sets another time scale is not overwritten
// afterwards. Listeners run while the panel object is still active, because it is hidden last.
// Releasing the hold does not depend on holdsTime_.
void KLW_GameSettings::CloseSettings() {
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    Time::ReleaseHold(TimeHold::SettingsPanel);
    holdsTime_ = false;
    OnGameSettingsClosed.Invoke();
    ButtonPressed();
    if (GameObject* panel = SettingsPanel.Get()) panel->SetActive(false);
}

// A missing control leaves its field in the record as it was. Invert axis needs no copy because
// its button has already changed the record, and SaveProgress comes after the copies so that it
// sees them. With no record this just closes.
void KLW_GameSettings::SaveSettings() {
    if (SaveData* data = SaveData::Instance.get()) {
        if (const Slider* s = MusicSlider.Get()) data->MusicVolume = s->value();
        if (const Slider* s = SFXSlider.Get()) data->SFXVolume = s->value();
        if (const Dropdown* d = GraphicsDropdown.Get()) data->GraphicsQuality = d->value();
        KLW_SaveSystem::SaveProgress();
    }
    CloseSettings();
}

// The reload must come before closing: it puts the controls, volumes and quality back to the
// record's values, undoing changes not saved.
void KLW_GameSettings::DiscardSettings() {
    LoadStoredValues();
    CloseSettings();
}

void KLW_GameSettings::ButtonPressed() {
    if (GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->PlaySingleSFX(KLW_SFXController::SoundType::ButtonPressed);
}

// ---- the template ----

namespace {

using view_parts::Child;

constexpr glm::vec4 kWindowColor{0.10f, 0.13f, 0.20f, 0.97f};
constexpr glm::vec4 kTrackColor{0.25f, 0.29f, 0.38f, 1.0f};
constexpr glm::vec4 kAccentColor{0.20f, 0.66f, 0.95f, 1.0f};
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};

Text* Label(GameObject* parent, const std::string& text, int size, glm::vec2 pos, glm::vec2 extent,
            Text::Alignment alignment = Text::Alignment::Center) {
    GameObject* go = GameObject::Create("Label");
    Child(go, parent, pos, extent);
    return go->AddComponent<Text>([&](Text& t) {
        t.text = text;
        t.fontSize = size;
        t.alignment = alignment;
        t.color = kTextColor;
        // Text ignores the pointer, so a label lying over a button or dropdown does not take its
        // touches.
        t.raycastTarget = false;
    });
}

Image* Plain(GameObject* go, glm::vec4 color, bool takesPointer) {
    return go->AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.raycastTarget = takesPointer;
    });
}

// A row's caption on the left of the window.
void RowCaption(GameObject* window, const std::string& text, float y) {
    Label(window, text, 40, {-250.0f, y}, {360.0f, 60.0f}, Text::Alignment::Left);
}

// The track image alone takes the pointer, since it sits on the object that has the Slider; fill
// and handle are display parts.
Slider* VolumeSlider(GameObject* window, const std::string& name, float y) {
    GameObject* go = GameObject::Create(name);
    Child(go, window, {150.0f, y}, {520.0f, 36.0f});
    Plain(go, kTrackColor, true);
    GameObject* fill = GameObject::Create("Fill");
    RectTransform& fr = Child(fill, go, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Zero size with anchors from corner to corner makes the fill cover the whole track.
    fr.anchorMin = {0.0f, 0.0f};
    fr.anchorMax = {1.0f, 1.0f};
    Plain(fill, kAccentColor, false);
    GameObject* handle = GameObject::Create("Handle");
    RectTransform& hr = Child(handle, go, {0.0f, 0.0f}, {28.0f, 60.0f});
    hr.anchorMin = hr.anchorMax = {1.0f, 0.5f};
    Plain(handle, kTextColor, false);
    // The slider keeps the addresses of the objects' own transforms. fr and hr must stay
    // references, as a local copy would leave it with dangling pointers.
    return go->AddComponent<Slider>([&](Slider& s) {
        s.fillRect = &fr;
        s.handleRect = &hr;
    });
}

// Options are added in the order of QualitySettings::names(), because SetGraphicsQuality passes
// the chosen index on as the quality level.
Dropdown* QualityDropdown(GameObject* window, float y) {
    GameObject* go = GameObject::Create("GraphicsDropdown");
    Child(go, window, {150.0f, y}, {520.0f, 70.0f});
    Plain(go, kTrackColor, true);
    Text* caption = Label(go, "", 36, {0.0f, 0.0f}, {500.0f, 70.0f});
    return go->AddComponent<Dropdown>([&](Dropdown& d) {
        d.captionText = caption;
        d.AddOptions(QualitySettings::names());
        // The open list stays inside the panel's layer, above the panel.
        d.listSortingOrder = canvas_layer::SettingsPanel + 2;
    });
}

Button* PanelButton(GameObject* window, const std::string& name, const std::string& text,
                    glm::vec2 pos) {
    GameObject* go = GameObject::Create(name);
    Child(go, window, pos, {260.0f, 90.0f});
    Plain(go, kAccentColor, true);
    Label(go, text, 40, {0.0f, 0.0f}, {260.0f, 90.0f});
    return go->AddComponent<Button>();
}

}  // namespace

// The component sits on the root and the visible panel is a child, so hiding the panel does not
// deactivate the object that must open it again.
GameObject* BuildGameSettings() {
    GameObject* root = GameObject::Create("GameSettings");
    root->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = canvas_layer::SettingsPanel; });
    RectTransform::Require(*root).Stretch();

    // The panel dims and takes every touch behind its window.
    GameObject* panel = GameObject::Create("SettingsPanel");
    panel->transform().SetParent(&root->transform(), false);
    RectTransform::Require(*panel).Stretch();
    Plain(panel, {0.0f, 0.0f, 0.0f, 0.6f}, true);

    GameObject* window = GameObject::Create("Window");
    Child(window, panel, {0.0f, 0.0f}, {1040.0f, 780.0f});
    Plain(window, kWindowColor, true);
    Label(window, "Settings", 56, {0.0f, 310.0f}, {800.0f, 90.0f});

    RowCaption(window, "Music", 190.0f);
    Slider* music = VolumeSlider(window, "MusicSlider", 190.0f);
    RowCaption(window, "Effects", 90.0f);
    Slider* sfx = VolumeSlider(window, "SFXSlider", 90.0f);
    RowCaption(window, "Graphics", -10.0f);
    Dropdown* quality = QualityDropdown(window, -10.0f);

    RowCaption(window, "Invert axis", -120.0f);
    GameObject* invert = GameObject::Create("InvertAxisButton");
    Child(invert, window, {-70.0f, -120.0f}, {80.0f, 80.0f});
    Plain(invert, kTrackColor, true);
    Button* invertButton = invert->AddComponent<Button>();
    GameObject* tick = GameObject::Create("InvertAxisTick");
    Child(tick, invert, {0.0f, 0.0f}, {50.0f, 50.0f});
    Plain(tick, kAccentColor, false);

    Button* save = PanelButton(window, "SaveButton", "Save", {-310.0f, -290.0f});
    Button* discard = PanelButton(window, "DiscardButton", "Discard", {0.0f, -290.0f});
    Button* close = PanelButton(window, "CloseButton", "Close", {310.0f, -290.0f});

    // Added once the controls exist, as its handles refer to them. Awake can hide the panel only
    // through SettingsPanel.
    KLW_GameSettings* settings = root->AddComponent<KLW_GameSettings>([&](KLW_GameSettings& s) {
        s.SettingsPanel = panel;
        s.MusicSlider = music;
        s.SFXSlider = sfx;
        s.GraphicsDropdown = quality;
        s.InvertAxisTick = tick;
    });
    // The listeners ignore the value they are given; the methods read the control again, so the
    // same methods also work when called directly.
    music->onValueChanged.AddListener([settings](float) { settings->SetMusicVolume(); }, settings);
    sfx->onValueChanged.AddListener([settings](float) { settings->SetSFXVolume(); }, settings);
    quality->onValueChanged.AddListener([settings](int) { settings->SetGraphicsQuality(); },
                                        settings);
    invertButton->onClick.AddListener(settings, &KLW_GameSettings::SetInvertAxis);
    save->onClick.AddListener(settings, &KLW_GameSettings::SaveSettings);
    discard->onClick.AddListener(settings, &KLW_GameSettings::DiscardSettings);
    // Close neither writes the record nor reloads it: moved sliders stay where they are, while the
    // record keeps its earlier volumes and quality.
    close->onClick.AddListener(settings, &KLW_GameSettings::CloseSettings);
    // The tick's first state is the default option; loading the stored values sets it.
    tick->SetActive(false);
    return root;
}

}  // namespace ZelvikGames::Kilnworks
