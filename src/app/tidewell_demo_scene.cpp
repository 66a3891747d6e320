/*
 * Builds the screen from which the ad kit is driven by hand. BuildDemo installs the settings
 * sources, creates the TW_Demo component, and passes it through the builders, which make the
 * widgets and store pointers to them in its fields. No click handler is attached here: the
 * builders only hand the widgets over. Most widgets sit in a fixed-size design group, while the
 * background and the loader cover the whole canvas.
 */
#include "app/tidewell_demo_scene.h"

#include <glm/glm.hpp>
#include <string>

#include "app/layout.h"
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

// The design, in 1920x1080 units: a header, five columns side by side and the reward strip,
// in a group over the safe area that shrinks as a whole in a smaller or narrow window.
constexpr glm::vec2 kDesign{1880, 995};
constexpr float kHeaderHeight = 80;
// Leaves 10 between the header, which is 80 high, and the columns.
constexpr float kColumnsTop = 90;  // from the top of the design
// Five columns and four gaps take 5 * 350 + 4 * 20 = 1830, which fits the design's width of 1880.
// A wider column or a sixth one would not.
constexpr float kColumnWidth = 350;
constexpr float kColumnGap = 20;
constexpr float kRowHeight = 68;
constexpr float kRowGap = 12;
constexpr float kColumnPadding = 20;
constexpr int kButtonFont = 28;

using layout::Anchor;
using layout::Edge;
using parts::Make;

// Places by edge and inset where the shared parts::Panel takes an anchor and a position. Of that
// namespace only Make is brought in, so the two Panels and the two Labels do not clash.
GameObject* Panel(const std::string& name, Transform* parent, Edge edge, glm::vec2 inset,
                  glm::vec2 size, glm::vec4 color) {
    GameObject* go = Make(name, parent);
    Anchor(go, edge, inset, size);
    go->AddComponent<Image>([&](Image& i) { i.color = color; });
    return go;
}

// Returns the Text so that a caller can hand it to the demo when its words change later; for fixed
// words the result is dropped.
Text* Label(const std::string& name, Transform* parent, Edge edge, glm::vec2 inset, glm::vec2 size,
            const std::string& text, int fontSize, Text::Alignment align = Text::Alignment::Left) {
    GameObject* go = Make(name, parent);
    Anchor(go, edge, inset, size);
    return go->AddComponent<Text>([&](Text& t) {
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = align;
        t.raycastTarget = false;
    });
}

// The size passed to Label is zero because Stretch then fits the text to its owner, whatever the
// owner's size.
void Caption(GameObject* owner, const std::string& text) {
    Text* caption = Label("Text", &owner->transform(), Edge::Center, {0, 0}, {0, 0}, text,
                          kButtonFont, Text::Alignment::Center);
    RectTransform::Require(caption->gameObject()).Stretch();
}

// A column of rows: a title, then one widget per row from the top down.
class Column {
  public:
    // `rows` only sets the panel's height, and nothing compares it with the widgets added later.
    // It must equal the number of Add calls, or the panel ends too early or too late. Four rows
    // give 60 + 4 * 80 + 20 = 400.
    Column(Transform* columns, const std::string& title, int rows) {
        const float height = 60 + rows * (kRowHeight + kRowGap) + kColumnPadding;
        panel_ = Panel(title + " Column", columns, Edge::Top, {0, 0}, {kColumnWidth, height},
                       kColumnColor);
        // Made before any row, so it is the first child and the layout pass puts it on top.
        Label("Title", &panel_->transform(), Edge::Top, {0, 0}, {RowSize().x, 45}, title, 32,
              Text::Alignment::Center);
    }

    // The row's own Image is the button's face. The caption takes no touches, so the whole row can
    // be pressed.
    Button* AddButton(const std::string& name, const std::string& caption) {
        GameObject* go = Row(name);
        auto* button = go->AddComponent<Button>();
        Caption(go, caption);
        return button;
    }

    Toggle* AddToggle(const std::string& name, const std::string& caption) {
        GameObject* go = Row(name);
        GameObject* box = Panel("Background", &go->transform(), Edge::Left, {14, 0}, {40, 40},
                                {0.9f, 0.9f, 0.95f, 1.0f});
        GameObject* check = Panel("Checkmark", &box->transform(), Edge::Center, {0, 0}, {24, 24},
                                  {0.1f, 0.6f, 0.2f, 1.0f});
        // The box and the mark let touches through to the row, which carries the Toggle, so a
        // press on them counts like one on the label.
        box->GetComponent<Image>()->raycastTarget = false;
        check->GetComponent<Image>()->raycastTarget = false;
        auto* toggle =
            go->AddComponent<Toggle>([&](Toggle& t) { t.graphic = check->GetComponent<Image>(); });
        // The box ends at 14 + 40 = 54, so the text starts 12 after it. Its width of 310 - 76 =
        // 234 ends it at 300, 10 short of the row's right edge.
        Label("Label", &go->transform(), Edge::Left, {66, 0}, {RowSize().x - 76, RowSize().y},
              caption, kButtonFont);
        return toggle;
    }

  private:
    // Works out at 310 by 68: the column's width less the padding on both sides.
    static glm::vec2 RowSize() { return {kColumnWidth - 2 * kColumnPadding, kRowHeight}; }
    // Rows are all made at the same spot, and layout::Column in BuildColumns moves them apart.
    // Their order from the top is the order of the Add calls.
    GameObject* Row(const std::string& name) {
        return Panel(name, &panel_->transform(), Edge::Top, {0, 0}, RowSize(), kButtonColor);
    }

    // The panel belongs to the scene, so it stays when the Column object, a local of each builder,
    // goes out of scope.
    GameObject* panel_ = nullptr;
};

// The background is a child of the canvas rather than of the safe area, so its colour reaches the
// window's edges. It is made first, so that what is added later lies over it.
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

Transform* BuildDesign(Transform* canvas) {
    Transform* safe = layout::BuildSafeArea(canvas);
    return &layout::Group("Design", safe, Edge::Center, {0, 0}, kDesign)->transform();
}

// The title on the left, the kit's identity and the start-up time on the right.
void BuildHeader(Transform* design, TW_Demo& demo) {
    GameObject* header = Make("Header", design);
    Anchor(header, Edge::Top, {0, 0}, {kDesign.x, kHeaderHeight});
    Transform* h = &header->transform();
    // Two lines of 40 fill the header's height of 80. The id texts are inset by the 330 of the
    // time texts and so end where those begin. Both blocks reach 770 in from the right, clear of
    // the title, which ends 800 from the left of 1880.
    constexpr glm::vec2 kId{440, 40}, kTime{330, 40};
    Label("Title", h, Edge::Left, {40, 0}, {760, 70}, "Tidewell mediation demo", 52);
    Label("Request Duration Caption", h, Edge::TopRight, {0, 0}, kTime, "Start to app-open ad", 28);
    // clang-format off
    demo.ProductVersion  = Label("Product Version",  h, Edge::TopRight,    {330, 0}, kId,   "", 28);
    // The product version, bundle id and duration go to the demo because their text is filled in
    // later, whereas the title and the caption are fixed.
    demo.BundleId        = Label("Bundle Id",        h, Edge::BottomRight, {330, 0}, kId,   "", 28);
    demo.RequestDuration = Label("Request Duration", h, Edge::BottomRight, {0, 0},   kTime, "-", 28);
    // clang-format on
}

void BuildStartColumn(Transform* columns, TW_Demo& demo) {
    // Four rows: three buttons and the toggle.
    Column c(columns, "Start-up", 4);
    demo.InitializeButton = c.AddButton("Initialize Button", "Initialize");
    demo.PrivacyButton = c.AddButton("Privacy Button", "Privacy settings");
    demo.ResetConsent = c.AddButton("Reset Consent", "Reset consent");
    demo.FailMediationToggle = c.AddToggle("Fail Mediation Toggle", "Fail mediation");
}

void BuildAdBreakColumn(Transform* columns, TW_Demo& demo) {
    Column c(columns, "Ad break", 4);
    demo.StartAdBreak = c.AddButton("Start Ad Break", "Start");
    demo.PauseAdBreak = c.AddButton("Pause Ad Break", "Pause");
    demo.ResumeAdBreak = c.AddButton("Resume Ad Break", "Resume");
    demo.StopAdBreak = c.AddButton("Stop Ad Break", "Stop");
}

void BuildLevelPlayColumn(Transform* columns, TW_Demo& demo) {
    // Nine rows make the tallest column: 60 + 9 * 80 + 20 = 800. Starting at 90 it ends at 890,
    // and the reward strip begins at 995 - 95 = 900, so a tenth row would run into the strip.
    Column c(columns, "LevelPlay", 9);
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

// Has as many rows as the LevelPlay column and so the same height. There is no load button here:
// the interstitial has only its show button.
void BuildAdMobColumn(Transform* columns, TW_Demo& demo) {
    Column c(columns, "AdMob", 9);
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

void BuildSpotlightColumn(Transform* columns, TW_Demo& demo) {
    Column c(columns, "Spotlight", 2);
    demo.ShowSpotlightButton = c.AddButton("Show Spotlight", "Show spotlight");
    demo.HideSpotlightButton = c.AddButton("Hide Spotlight", "Hide spotlight");
}

// The five columns side by side under the header, along their tops.
void BuildColumns(Transform* design, TW_Demo& demo) {
    GameObject* columns = Make("Columns", design);
    Anchor(columns, Edge::Top, {0, kColumnsTop}, {kDesign.x, kDesign.y - kColumnsTop});
    Transform* c = &columns->transform();
    // The calls run from the leftmost column to the rightmost. All of them must come before the
    // layout passes below, which arrange only the children that exist by then.
    BuildStartColumn(c, demo);
    BuildAdBreakColumn(c, demo);
    BuildLevelPlayColumn(c, demo);
    BuildAdMobColumn(c, demo);
    BuildSpotlightColumn(c, demo);
    // In each, the title 8 from the top and the first row 65 from it.
    for (Transform* column : c->children()) layout::Column(column, kRowGap, 8);
    // Spaces the finished columns across; the loop before it has already stacked the rows inside
    // each one.
    layout::Row(c, kColumnGap, 1.0f);
}

// A strip under the columns, wide enough for the longest reward line and clear of a medium
// rectangle in the lower left. It takes no touches, so it never needs closing.
void BuildRewardPanel(Transform* design, TW_Demo& demo) {
    // The strip is 1880 - 360 = 1520 wide and flush right, which leaves 360 free on the left. The
    // title ends at 200, where the amount starts, and the amount's 1300 ends 20 short of the right
    // edge.
    constexpr float kWidth = kDesign.x - 360, kHeight = 95;
    GameObject* panel = Panel("Reward Panel", design, Edge::BottomRight, {0, 0}, {kWidth, kHeight},
                              {0.85f, 0.62f, 0.1f, 1.0f});
    panel->GetComponent<Image>()->raycastTarget = false;
    Label("Title", &panel->transform(), Edge::Left, {20, 0}, {180, kHeight}, "Reward", 34);
    demo.RewardAmount = Label("Reward Amount", &panel->transform(), Edge::Left, {200, 0},
                              {kWidth - 220, kHeight}, "", 30, Text::Alignment::Center);
    // The demo gets the whole strip as well as the amount's text, so it can switch the strip as
    // one object. Nothing here hides it.
    demo.RewardPanel = panel;
}

// Over everything of the scene while the start is under way; it takes every touch.
void BuildLoader(Transform* ui, TW_Demo& demo) {
    // Hangs on the canvas and not on the design group, so it also covers the margins outside the
    // safe area. Its Image keeps raycastTarget at the default, which is what stops the touches. It
    // is left active, and the demo holds the pointer needed to hide it.
    GameObject* loader = Make("Loader", ui);
    RectTransform::Require(*loader).Stretch();
    loader->AddComponent<Image>([](Image& i) { i.color = kLoaderColor; });
    Text* text = Label("Text", &loader->transform(), Edge::Center, {0, 0}, {0, 0},
                       "Starting the ad kit...", 48, Text::Alignment::Center);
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
    // The plus sign turns each lambda into a plain function pointer, which works only while the
    // lambda captures nothing.
    TWSettings::AdvertisementsEnabledSource = +[] { return true; };
    // Close to zero but not zero: at 0.01, ten real seconds still move scaled time on by 0.1.
    TWSettings::PauseTimeScaleSource = +[] { return 0.01f; };
    TWSettings::DefaultTimeScaleSource = +[] { return 1.0f; };
}

void BuildDemo() {
    // Comes before the component is created, so the kit already has its sources when TW_Demo first
    // runs.
    SetAdKitSources();
    GameObject* go = GameObject::Create("TW_Demo");
    auto* demo = go->AddComponent<TW_Demo>();
    SetRequestValues(*demo);
    Transform* ui = BuildCanvas();
    Transform* design = BuildDesign(ui);
    BuildHeader(design, *demo);
    BuildColumns(design, *demo);
    BuildRewardPanel(design, *demo);
    // Built last and directly under the canvas, so it lies over the design group made before it.
    BuildLoader(ui, *demo);
}

}  // namespace

void RegisterTidewellDemoScene() {
    SceneManager::Register(kTidewellDemoScene, BuildDemo);
}

}  // namespace app
