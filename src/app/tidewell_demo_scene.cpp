#include "app/tidewell_demo_scene.h"

#include <glm/glm.hpp>
#include <string>

#include "app/scene_parts.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/demo/tw_demo.h"

namespace app {

namespace {

using namespace engine;

constexpr glm::vec4 kBackground{0.07f, 0.09f, 0.13f, 1.0f};
constexpr glm::vec4 kColumnColor{0.12f, 0.15f, 0.21f, 1.0f};
constexpr glm::vec4 kButtonColor{0.15f, 0.4f, 0.85f, 1.0f};
constexpr glm::vec4 kLoaderColor{0.0f, 0.0f, 0.0f, 0.75f};

// Laid out on the 1920x1080 screen: five columns under a header.
constexpr float kColumnWidth = 350;
constexpr float kColumnGap = 20;
constexpr float kColumnsLeft = 60;
constexpr float kColumnsTop = 930;  // upper edge of the columns
constexpr float kRowHeight = 68;
constexpr float kRowGap = 12;
constexpr float kColumnPadding = 20;
constexpr int kButtonFont = 28;

using parts::Make;

// Panels and labels are placed by their lower-left corner in the parent's lower-left-based space.
constexpr glm::vec2 kLowerLeft{0, 0};

GameObject* Panel(const std::string& name, Transform* parent, glm::vec2 lowerLeft, glm::vec2 size,
                  glm::vec4 color) {
    return parts::Panel(name, parent, kLowerLeft, lowerLeft, size, color);
}

Text* Label(const std::string& name, Transform* parent, glm::vec2 lowerLeft, glm::vec2 size,
            const std::string& text, int fontSize, Text::Alignment align = Text::Alignment::Left) {
    return parts::Label(name, parent, kLowerLeft, lowerLeft, size, text, fontSize, align);
}

void Caption(GameObject* owner, glm::vec2 size, const std::string& text) {
    Text* caption = Label("Text", &owner->transform(), {0, 0}, size, text, kButtonFont,
                          Text::Alignment::Center);
    RectTransform::Require(caption->gameObject()).Stretch();
}

// A column of rows: a title, then one widget per row from the top down.
class Column {
  public:
    Column(Transform* ui, int index, const std::string& title, int rows) {
        const float height = 60 + rows * (kRowHeight + kRowGap) + kColumnPadding;
        const float left = kColumnsLeft + index * (kColumnWidth + kColumnGap);
        panel_ = Panel(title + " Column", ui, {left, kColumnsTop - height}, {kColumnWidth, height},
                       kColumnColor);
        height_ = height;
        Label("Title", &panel_->transform(), {kColumnPadding, height - 55},
              {kColumnWidth - 2 * kColumnPadding, 45}, title, 32, Text::Alignment::Center);
    }

    Button* AddButton(const std::string& name, const std::string& caption) {
        GameObject* go = Panel(name, &panel_->transform(), NextRow(), RowSize(), kButtonColor);
        auto* button = go->AddComponent<Button>();
        Caption(go, RowSize(), caption);
        return button;
    }

    Toggle* AddToggle(const std::string& name, const std::string& caption) {
        GameObject* go = Panel(name, &panel_->transform(), NextRow(), RowSize(), kButtonColor);
        GameObject* box =
            Panel("Background", &go->transform(), {14, 14}, {40, 40}, {0.9f, 0.9f, 0.95f, 1.0f});
        GameObject* check =
            Panel("Checkmark", &box->transform(), {8, 8}, {24, 24}, {0.1f, 0.6f, 0.2f, 1.0f});
        box->GetComponent<Image>()->raycastTarget = false;
        check->GetComponent<Image>()->raycastTarget = false;
        auto* toggle =
            go->AddComponent<Toggle>([&](Toggle& t) { t.graphic = check->GetComponent<Image>(); });
        Label("Label", &go->transform(), {66, 0}, {RowSize().x - 76, RowSize().y}, caption,
              kButtonFont);
        return toggle;
    }

  private:
    glm::vec2 RowSize() const { return {kColumnWidth - 2 * kColumnPadding, kRowHeight}; }
    glm::vec2 NextRow() {
        const float top = height_ - 65 - row_ * (kRowHeight + kRowGap);
        ++row_;
        return {kColumnPadding, top - kRowHeight};
    }

    GameObject* panel_ = nullptr;
    float height_ = 0;
    int row_ = 0;
};

Transform* BuildCanvas() {
    GameObject* go = GameObject::Create("Demo UI");
    go->AddComponent<Canvas>();
    RectTransform::Require(*go).Stretch();
    GameObject* back = Make("Background", &go->transform());
    RectTransform::Require(*back).Stretch();
    back->AddComponent<Image>([](Image& i) {
        i.color = kBackground;
        i.raycastTarget = false;
    });
    return &go->transform();
}

// The texts stay clear of the top middle, where a banner shows.
void BuildHeader(Transform* ui, TW_Demo& demo) {
    Label("Title", ui, {60, 975}, {760, 70}, "Tidewell mediation demo", 52);
    demo.ProductVersion = Label("Product Version", ui, {1130, 1005}, {440, 40}, "", 28);
    demo.BundleId = Label("Bundle Id", ui, {1130, 965}, {440, 40}, "", 28);
    Label("Request Duration Caption", ui, {1570, 1005}, {330, 40}, "Start to app-open ad", 28);
    demo.RequestDuration = Label("Request Duration", ui, {1570, 965}, {330, 40}, "-", 28);
}

void BuildStartColumn(Transform* ui, TW_Demo& demo) {
    Column c(ui, 0, "Start-up", 4);
    demo.InitializeButton = c.AddButton("Initialize Button", "Initialize");
    demo.PrivacyButton = c.AddButton("Privacy Button", "Privacy settings");
    demo.ResetConsent = c.AddButton("Reset Consent", "Reset consent");
    demo.FailMediationToggle = c.AddToggle("Fail Mediation Toggle", "Fail mediation");
}

void BuildAdBreakColumn(Transform* ui, TW_Demo& demo) {
    Column c(ui, 1, "Ad break", 4);
    demo.StartAdBreak = c.AddButton("Start Ad Break", "Start");
    demo.PauseAdBreak = c.AddButton("Pause Ad Break", "Pause");
    demo.ResumeAdBreak = c.AddButton("Resume Ad Break", "Resume");
    demo.StopAdBreak = c.AddButton("Stop Ad Break", "Stop");
}

void BuildLevelPlayColumn(Transform* ui, TW_Demo& demo) {
    Column c(ui, 2, "LevelPlay", 9);
    demo.ShowBannerLevelPlayButton = c.AddButton("Show Banner LevelPlay", "Show banner");
    demo.HideBannerLevelPlayButton = c.AddButton("Hide Banner LevelPlay", "Hide banner");
    demo.DestroyBannerLevelPlayButton = c.AddButton("Destroy Banner LevelPlay", "Destroy banner");
    demo.ShowMrecLevelPlayButton = c.AddButton("Show Mrec LevelPlay", "Show MREC");
    demo.HideMrecLevelPlayButton = c.AddButton("Hide Mrec LevelPlay", "Hide MREC");
    demo.DestroyMrecLevelPlayButton = c.AddButton("Destroy Mrec LevelPlay", "Destroy MREC");
    demo.RequestInterstitialLevelPlayButton =
        c.AddButton("Request Interstitial LevelPlay", "Load interstitial");
    demo.ShowInterstitialLevelPlayButton =
        c.AddButton("Show Interstitial LevelPlay", "Show interstitial");
    demo.ShowRewardedLevelPlayButton = c.AddButton("Show Rewarded LevelPlay", "Show rewarded");
}

void BuildAdMobColumn(Transform* ui, TW_Demo& demo) {
    Column c(ui, 3, "AdMob", 9);
    demo.ShowMrecAdMobButton = c.AddButton("Show Mrec AdMob", "Show MREC");
    demo.HideMrecAdMobButton = c.AddButton("Hide Mrec AdMob", "Hide MREC");
    demo.DestroyMrecAdMobButton = c.AddButton("Destroy Mrec AdMob", "Destroy MREC");
    demo.ShowInterstitialAdMobButton = c.AddButton("Show Interstitial AdMob", "Show interstitial");
    demo.ShowRewardedAdMobButton = c.AddButton("Show Rewarded AdMob", "Show rewarded");
    demo.ShowRewardedInterstitialAdMobButton =
        c.AddButton("Show Rewarded Interstitial AdMob", "Rewarded interstitial");
    demo.ShowNativeAdMobButton = c.AddButton("Show Native AdMob", "Show native");
    demo.HideNativeAdMobButton = c.AddButton("Hide Native AdMob", "Hide native");
    demo.DestroyNativeAdMobButton = c.AddButton("Destroy Native AdMob", "Destroy native");
}

void BuildSpotlightColumn(Transform* ui, TW_Demo& demo) {
    Column c(ui, 4, "Spotlight", 2);
    demo.ShowSpotlightButton = c.AddButton("Show Spotlight", "Show spotlight");
    demo.HideSpotlightButton = c.AddButton("Hide Spotlight", "Hide spotlight");
}

// A strip under the columns, wide enough for the longest reward line and clear of a medium
// rectangle in the lower left. It takes no touches, so it never needs closing.
void BuildRewardPanel(Transform* ui, TW_Demo& demo) {
    constexpr float kLeft = 380, kWidth = 1920 - kLeft - 20, kHeight = 95;
    GameObject* panel =
        Panel("Reward Panel", ui, {kLeft, 20}, {kWidth, kHeight}, {0.85f, 0.62f, 0.1f, 1.0f});
    panel->GetComponent<Image>()->raycastTarget = false;
    Label("Title", &panel->transform(), {20, 0}, {180, kHeight}, "Reward", 34);
    demo.RewardAmount = Label("Reward Amount", &panel->transform(), {200, 0},
                              {kWidth - 220, kHeight}, "", 30, Text::Alignment::Center);
    demo.RewardPanel = panel;
}

// Over everything of the scene while the start is under way; it takes every touch.
void BuildLoader(Transform* ui, TW_Demo& demo) {
    GameObject* loader = Make("Loader", ui);
    RectTransform::Require(*loader).Stretch();
    loader->AddComponent<Image>([](Image& i) { i.color = kLoaderColor; });
    Text* text = Label("Text", &loader->transform(), {0, 0}, {0, 0}, "Starting the ad kit...", 48,
                       Text::Alignment::Center);
    RectTransform::Require(text->gameObject()).Stretch();
    demo.Loader = loader;
}

// The designer values match the packaged kit settings that the local backend checks.
void SetRequestValues(TW_Demo& demo) {
    demo.Signature = "skr-7f3a91c2-4be0-4d6e-9a15-2c8e6b0d4f71";
    demo.ProjectId = 4107;
    demo.Platform = ZelvikGames::Shared::Platforms::Google;
    demo.Version = "1.0.0";
}

// Without the game kit nobody hands the ad kit its advertisements switch and time scales.
void SetAdKitSources() {
    TWSettings::AdvertisementsEnabledSource = +[] { return true; };
    TWSettings::PauseTimeScaleSource = +[] { return 0.01f; };
    TWSettings::DefaultTimeScaleSource = +[] { return 1.0f; };
}

void BuildDemo() {
    SetAdKitSources();
    GameObject* go = GameObject::Create("TW_Demo");
    auto* demo = go->AddComponent<TW_Demo>();
    SetRequestValues(*demo);
    Transform* ui = BuildCanvas();
    BuildHeader(ui, *demo);
    BuildStartColumn(ui, *demo);
    BuildAdBreakColumn(ui, *demo);
    BuildLevelPlayColumn(ui, *demo);
    BuildAdMobColumn(ui, *demo);
    BuildSpotlightColumn(ui, *demo);
    BuildRewardPanel(ui, *demo);
    BuildLoader(ui, *demo);
}

}  // namespace

void RegisterTidewellDemoScene() {
    SceneManager::Register(kTidewellDemoScene, BuildDemo);
}

}  // namespace app
