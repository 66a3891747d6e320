/*
 * Builds the menu screens that lead to a flight: main menu, level selection and player selection.
 * A builder lays out the widgets in code, creates the scene's KLW component, and ties the two
 * together both ways: buttons call the component's methods, and the component gets pointers to the
 * widgets it works with. The scene fields set here chain main menu, level selection, player
 * selection and gameplay, while survival mode goes straight from the menu to gameplay.
 * RegisterMenuScenes has to run before any of these scenes is loaded by name.
 */
#include "app/menu_scenes.h"

#include <array>
#include <string>
#include <vector>

#include "app/race_scene.h"
#include "app/scene_parts.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_level_selection.h"
#include "kilnworks/klw_loading_screen.h"
#include "kilnworks/klw_main_menu.h"
#include "kilnworks/klw_player_selection.h"
#include "kilnworks/klw_store_manager.h"
#include "race/course_data.h"

namespace app {
namespace {

using namespace parts;
using namespace engine;
using ZelvikGames::Kilnworks::KLW_FakeLoadingScreen;
using ZelvikGames::Kilnworks::KLW_GameSettings;
using ZelvikGames::Kilnworks::KLW_LevelSelection;
using ZelvikGames::Kilnworks::KLW_MainMenu;
using ZelvikGames::Kilnworks::KLW_PlayerSelection;
using ZelvikGames::Kilnworks::KLW_StoreManager;
namespace Records = ZelvikInteractive::Kilnworks::Controllers;
using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;
using ZelvikInteractive::Kilnworks::Generic::ItemPurchaseTypes;

// Colours are RGBA from 0 to 1. The backdrop is opaque, whereas kDim at alpha 0.6 leaves the menu
// visible behind a dialogue.
constexpr glm::vec4 kBackdrop{0.07f, 0.12f, 0.24f, 1.0f};
constexpr glm::vec4 kWindow{0.05f, 0.08f, 0.16f, 0.94f};
constexpr glm::vec4 kButton{0.15f, 0.4f, 0.85f, 0.95f};
constexpr glm::vec4 kAccent{0.95f, 0.55f, 0.12f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
// Used for both the grid and the descriptions. The grid's shape is written out separately as 6
// columns by 2 rows in BuildLevelSelectionScene, so a larger count needs that layout changed too.
constexpr int kLevelButtons = 12;

// --- widgets ----------------------------------------------------------------------------------

// A full-screen panel that takes every touch under it.
GameObject* Cover(const std::string& name, Transform* parent, glm::vec4 color) {
    // Stretch fills the parent, so the cover spans the screen when the parent is the canvas. The
    // image keeps its default raycastTarget, unlike Bar and the highlight edges, which switch it
    // off to let touches through.
    GameObject* go = Make(name, parent);
    RectTransform::Require(*go).Stretch();
    go->AddComponent<Image>([&](Image& i) { i.color = color; });
    return go;
}

// Builds a panel with a Button on it and a child named "Text" for the caption. The button comes
// back without a listener; callers add one through Bound or onClick.
Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, const std::string& caption, int fontSize = 40,
                   glm::vec4 color = kButton) {
    GameObject* go = Panel(name, parent, anchor, pos, size, color);
    auto* button = go->AddComponent<Button>();
    Text* text = Label("Text", &go->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, fontSize);
    // Replaces the fixed size given to Label, so the caption follows the button's rectangle if
    // that is resized later.
    RectTransform::Require(text->gameObject()).Stretch();
    return button;
}

// Connects a click to a method and returns the same button, so that creation and wiring fit in one
// expression. C is deduced from both the owner and the method pointer: a method inherited from a
// base class has the base's pointer type, the two disagree, and the call does not compile.
template <class C>
Button* Bound(Button* b, C* owner, void (C::*op)()) {
    b->onClick.AddListener(owner, op);
    return b;
}

// A horizontal bar: its back and a filled front, 0 to 1 from the left.
Image* Bar(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
           glm::vec2 size, glm::vec4 fill) {
    GameObject* back = Panel(name, parent, anchor, pos, size, {1, 1, 1, 0.15f});
    GameObject* front = Make("Fill", &back->transform());
    RectTransform::Require(*front).Stretch();
    // Returns the front image, since its fill is what shows the value; the back keeps its full
    // size and stays visible as the empty part of the bar.
    return front->AddComponent<Image>([&](Image& i) {
        i.color = fill;
        i.type = Image::Type::Filled;
        i.raycastTarget = false;
    });
}

// Returns the transform that a scene's widgets are parented to. Children added later lie in front
// of earlier ones, which is why the scenes add their backdrop first and their covers after the
// ordinary buttons.
Transform* BuildCanvas(const std::string& name) {
    GameObject* canvasGo = Make(name);
    canvasGo->AddComponent<Canvas>();
    RectTransform::Require(*canvasGo).Stretch();
    return &canvasGo->transform();
}

// For the main menu and level selection. Player selection does without it, because its pilot
// models bring their own cameras with the same tag.
void BuildMenuCamera() {
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
}

// The kit's persistent panels: the first copy of each stays for the run, later ones go.
void BuildPersistentPanels() {
    // BuildMainMenuScene is the one caller here, so coming back to the menu finds the instances
    // and adds nothing. A run started directly in level or player selection with --scene does not
    // get the panels from this function.
    if (!KLW_StoreManager::Instance()) Resources::Instantiate(KLW_StoreManager::kTemplate);
    if (!KLW_GameSettings::Instance()) Resources::Instantiate(KLW_GameSettings::kTemplate);
}

// --- main menu --------------------------------------------------------------------------------

void BuildTitle(Transform* ui, Records::MainMenu_UI& refs) {
    GameObject* title = Make("Title", ui);
    Rect(title, {0.5f, 1}, {0, -300}, {1300, 300});
    Label("Name", &title->transform(), {0.5f, 1}, {0, 0}, {1300, 190}, "SKYRUNNER", 150,
          Text::Alignment::Center, kGold);
    Label("Tagline", &title->transform(), {0.5f, 0}, {0, 20}, {1300, 70},
          "Jet-suit racing through the sky", 44);
    // Faded in by the menu once the panels slide.
    refs.Title = title->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.0f; });
}

// A column of buttons; the panel's pivot sits on the side away from the screen, so that
// mirroring its position moves it out of view.
GameObject* ButtonColumn(const std::string& name, Transform* ui, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 pivot, int buttons) {
    // The height is 20 plus 100 per button, so 3 buttons give 320 and 4 give 420. The count has to
    // match the rows the caller adds with ColumnButton, as nothing here checks it.
    GameObject* panel = Make(name, ui);
    Rect(panel, anchor, pos, {340, 20.0f + 100.0f * buttons}, pivot);
    return panel;
}

// Rows count from 0 at the top, and the place depends on the row alone: row 2 sits at -10 - 200 =
// -210. With buttons 84 high, 16 units remain between neighbours. Hiding a button does not move
// the others up.
Button* ColumnButton(GameObject* column, int row, const std::string& name,
                     const std::string& caption) {
    return MakeButton(name, &column->transform(), {0.5f, 1}, {0, -10.0f - 100.0f * row}, {320, 84},
                      caption, 38);
}

// Fills three panels and records in refs the panels themselves and the buttons the menu needs to
// reach later. Buttons such as Settings, Privacy and Share are just wired to their method and not
// recorded.
void BuildMenuPanels(Transform* ui, KLW_MainMenu* menu, Records::MainMenu_UI& refs) {
    // Anchored to the left edge with its pivot on its own right side, the 340-wide panel covers x
    // from 40 to 380. Mirrored to -380 it covers -720 to -380, wholly off the screen. Changing the
    // width, position or pivot alone can break this.
    GameObject* left = ButtonColumn("Upper Left Panel", ui, {0, 1}, {380, -40}, {1, 1}, 3);
    Bound(ColumnButton(left, 0, "Settings Button", "Settings"), menu,
          &KLW_MainMenu::OpenSettingsScreen);
    Bound(ColumnButton(left, 1, "Privacy Button", "Privacy"), menu, &KLW_MainMenu::PrivacyDialogue);
    // Last, so that the gap it leaves when hidden is at the end of the column.
    Button* store =
        Bound(ColumnButton(left, 2, "Store Button", "Store"), menu, &KLW_MainMenu::OpenGameStore);
    refs.GameStore = &store->gameObject();
    refs.UpperLeftPanel = RectTransform::Of(*left);

    // The same arrangement reflected: measured from the right edge the panel covers -380 to -40,
    // and with its position mirrored to 380 it lies entirely past that edge.
    GameObject* right = ButtonColumn("Upper Right Panel", ui, {1, 1}, {-380, -40}, {0, 1}, 4);
    Button* rate =
        Bound(ColumnButton(right, 0, "Rate Button", "Rate Us"), menu, &KLW_MainMenu::RateGame);
    Button* more = Bound(ColumnButton(right, 1, "More Games Button", "More Games"), menu,
                         &KLW_MainMenu::OpenMoreGames);
    Bound(ColumnButton(right, 2, "Share Button", "Share"), menu, &KLW_MainMenu::ShareGame);
    Button* reset =
        Bound(ColumnButton(right, 3, "Reset Button", "Reset"), menu, &KLW_MainMenu::ResetGame);
    refs.RateUs = &rate->gameObject();
    refs.MoreGames = &more->gameObject();
    refs.Reset = &reset->gameObject();
    refs.UpperRightPanel = RectTransform::Of(*right);

    // Here the mirroring is vertical. The pivot is on the top side, so at y 250 the panel covers
    // 50 to 250 above the bottom edge, and at -250 it covers -450 to -250 below it.
    GameObject* bottom = Make("Bottom Panel", ui);
    Rect(bottom, {0.5f, 0}, {0, 250}, {1300, 200}, {0.5f, 1});
    Transform* b = &bottom->transform();
    // PLAY opens the mode choice and does not start a scene itself. It spans -240 to 240, and the
    // 340-wide buttons centred at -440 and 440 leave a gap of 30 on either side.
    Bound(MakeButton(kPlayButton, b, {0.5f, 0.5f}, {0, 0}, {480, 160}, "PLAY", 72, kAccent), menu,
          &KLW_MainMenu::OpenModePanel);
    Button* survival =
        Bound(MakeButton("Survival Button", b, {0.5f, 0.5f}, {-440, 0}, {340, 120}, "Survival", 44),
              menu, &KLW_MainMenu::PlaySurvivalMode);
    Bound(MakeButton("Exit Button", b, {0.5f, 0.5f}, {440, 0}, {340, 120}, "Exit", 44), menu,
          &KLW_MainMenu::OpenExitScreen);
    refs.SurvivalButton = &survival->gameObject();
    refs.BottomPanel = RectTransform::Of(*bottom);
}

// The cover and not the window goes into refs.ExitScreen, so showing or hiding it takes the dimmed
// background and its touch blocking along with the dialogue.
void BuildExitScreen(Transform* ui, KLW_MainMenu* menu, Records::MainMenu_UI& refs) {
    GameObject* cover = Cover("Exit Screen", ui, kDim);
    GameObject* window =
        Panel("Window", &cover->transform(), {0.5f, 0.5f}, {0, 0}, {900, 420}, kWindow);
    Transform* w = &window->transform();
    Label("Question", w, {0.5f, 1}, {0, -50}, {820, 150}, "Leave the sky for now?", 60);
    Bound(MakeButton("Quit Button", w, {0.5f, 0}, {-200, 50}, {340, 110}, "Quit", 48), menu,
          &KLW_MainMenu::ExitGame);
    Bound(MakeButton("Stay Button", w, {0.5f, 0}, {200, 50}, {340, 110}, "Stay", 48, kAccent), menu,
          &KLW_MainMenu::CloseExitScreen);
    refs.ExitScreen = cover;
}

// Builds the choice between race and free flight and returns it hidden; the caller stores it in
// the menu's ModeSelection. Both mode buttons call the menu, while Back merely hides the panel.
GameObject* BuildModePanel(Transform* ui, KLW_MainMenu* menu) {
    GameObject* cover = Cover("Mode Selection", ui, kDim);
    GameObject* window =
        Panel("Window", &cover->transform(), {0.5f, 0.5f}, {0, 0}, {1200, 620}, kWindow);
    Transform* w = &window->transform();
    Label("Title", w, {0.5f, 1}, {0, -30}, {1000, 100}, "Choose your flight", 72);
    Bound(MakeButton(kRaceModeButton, w, {0.5f, 0.5f}, {-280, 10}, {480, 220}, "Race", 72, kAccent),
          menu, &KLW_MainMenu::RaceMode);
    Label("Race Hint", w, {0.5f, 0.5f}, {-280, -145}, {500, 60}, "Rivals, countdown, podium", 32);
    Bound(MakeButton(kFreeModeButton, w, {0.5f, 0.5f}, {280, 10}, {480, 220}, "Free Flight", 64),
          menu, &KLW_MainMenu::FreeMode);
    Label("Free Hint", w, {0.5f, 0.5f}, {280, -145}, {500, 60}, "The rings alone, no rivals", 32);
    // The name kBackButton is also used in level and player selection, so it identifies a button
    // within one scene, not across all of them.
    Button* back = MakeButton(kBackButton, w, {0.5f, 0}, {0, 25}, {300, 90}, "Back", 40);
    // The lambda keeps a Handle instead of the raw pointer, so it can test that the panel still
    // exists before touching it.
    Handle<GameObject> panel(cover);
    back->onClick.AddListener(
        [panel] {
            if (panel) panel->SetActive(false);
        },
        cover);
    // Hidden after its children are built, so the menu opens without it.
    cover->SetActive(false);
    return cover;
}

// Returns the loader component, which sits on the cover itself: activating the cover shows the
// background, the text and the bar together.
KLW_FakeLoadingScreen* BuildFakeLoading(Transform* ui) {
    GameObject* cover = Cover("Fake Loading Screen", ui, {0.03f, 0.05f, 0.1f, 1.0f});
    Transform* c = &cover->transform();
    Label("Text", c, {0.5f, 0.5f}, {0, 80}, {1000, 100}, "Suiting up...", 64);
    GameObject* bar = Make("Loading Bar", c);
    Rect(bar, {0.5f, 0.5f}, {0, -40}, {900, 40});
    Image* fill = Bar("Bar", &bar->transform(), {0.5f, 0.5f}, {0, 0}, {900, 40}, kAccent);
    // The cover is made inactive before the component is added, so the loader is not on screen
    // while the menu is being set up.
    cover->SetActive(false);
    return cover->AddComponent<KLW_FakeLoadingScreen>([&](KLW_FakeLoadingScreen& f) {
        f.loadingType = KLW_FakeLoadingScreen::LoadingType::Bar;
        f.loadingBar = bar;
        // loadingBar is the holder object and loadingBarFill the coloured front inside it. Both
        // are needed, one to show the bar and one to fill it.
        f.loadingBarFill = fill;
    });
}

// --- level selection --------------------------------------------------------------------------

// What each level's description says; the course is the same, the rivals and the stakes grow.
std::vector<std::string> LevelDescriptions() {
    // The list starts at index 0 but the text counts from 1, so entry 0 reads "Level 1" and entry
    // 11 "Level 12".
    std::vector<std::string> info;
    for (int k = 1; k <= kLevelButtons; ++k)
        info.push_back("Level " + std::to_string(k) +
                       ": Skyline Canyon against the clock. Finish in the top 3!");
    return info;
}

// Four edges drawn over the button it frames, never in the way of a touch. It stretches over
// the selected button, reaching past each edge by the selection's offset.
GameObject* BuildHighlightFrame(Transform* ui) {
    GameObject* frame = Make("Highlight", ui);
    RectTransform::Require(*frame).Stretch();
    constexpr float kEdge = 10.0f;
    // The anchors stretch an edge along one side, and the size adds thickness across it. Top runs
    // from (0,1) to (1,1), so its width follows the frame, and its height is 0 + 10. With the
    // pivot centred, 5 of those 10 units lie inside the frame and 5 outside.
    const struct {
        const char* name;
        glm::vec2 anchorMin, anchorMax, size;
    } edges[] = {{"Top", {0, 1}, {1, 1}, {0, kEdge}},
                 {"Bottom", {0, 0}, {1, 0}, {0, kEdge}},
                 {"Left", {0, 0}, {0, 1}, {kEdge, 0}},
                 {"Right", {1, 0}, {1, 1}, {kEdge, 0}}};
    for (const auto& e : edges) {
        GameObject* edge = Make(e.name, &frame->transform());
        auto& rt = RectTransform::Require(*edge);
        rt.anchorMin = e.anchorMin;
        rt.anchorMax = e.anchorMax;
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {0, 0};
        rt.sizeDelta = e.size;
        edge->AddComponent<Image>([](Image& i) {
            i.color = kGold;
            // The frame lies over the selected button, so an edge that caught touches would keep
            // some of them from reaching it.
            i.raycastTarget = false;
        });
    }
    return frame;
}

// --- player selection -------------------------------------------------------------------------

struct Pilot {
    const char* name;
    const char* info;  // shown while locked
    // In the order of kAttributeNames: Ember's {60, 55, 75} means Speed 60, Boost 55, Handling 75.
    std::array<int, 3> attributes;
    ItemPurchaseTypes unlock;
    // Non-zero for the VirtualItem pilot alone; the others leave it at 0.
    int price;
    // Non-zero for the LevelBased pilot alone; the others leave it at 0.
    int level;
};

// The order here is the order of the Players list and of the jetpack colours. Ember comes first
// with no unlock condition, so the list starts with a pilot that can be flown at once.
const std::array<Pilot, 3>& Pilots() {
    static const std::array<Pilot, 3> pilots{{
        {"Ember", "", {60, 55, 75}, ItemPurchaseTypes::None, 0, 0},
        {"Cobalt",
         "Cobalt opens at level 5.",
         {75, 70, 60},
         ItemPurchaseTypes::LevelBased,
         0,
         kLevelPilotLevel},
        {"Aurum",
         "Aurum's gold suit is for sale.",
         {90, 85, 80},
         ItemPurchaseTypes::VirtualItem,
         kBoughtPilotPrice,
         0},
    }};
    return pilots;
}

// The bars are created in this order. A fourth attribute needs this array and the size of
// Pilot::attributes changed together.
constexpr std::array<const char*, 3> kAttributeNames{"Speed", "Boost", "Handling"};

MeshRenderer* Mesh(GameObject* go, MeshShape shape, glm::vec4 color) {
    return go->AddComponent<MeshRenderer>([&](MeshRenderer& m) {
        m.shape = shape;
        m.color = color;
    });
}

// A pilot standing on a pad with the camera on it; the pilots stand far apart so that each
// camera shows only its own.
GameObject* BuildPilotModel(const Pilot& pilot, int index, glm::vec4 packColor) {
    GameObject* root = Make(std::string(pilot.name) + " Pilot");
    // Gives x of 0, 100 and 200 for the three pilots.
    root->transform().SetPosition({index * 100.0f, 0, 0});
    Transform* r = &root->transform();
    GameObject* pad = Make("Pad", r);
    pad->transform().SetLocalPosition({0, -1.25f, 0});
    pad->transform().SetLocalScale({3.0f, 0.15f, 3.0f});
    Mesh(pad, MeshShape::Cylinder, {0.25f, 0.3f, 0.4f, 1.0f});
    GameObject* body = Make("Body", r);
    body->transform().SetLocalScale({0.7f, 0.9f, 0.6f});
    Mesh(body, MeshShape::Capsule, {0.92f, 0.92f, 0.95f, 1.0f});
    GameObject* helmet = Make("Helmet", r);
    helmet->transform().SetLocalPosition({0, 1.1f, 0});
    helmet->transform().SetLocalScale(glm::vec3(0.55f));
    Mesh(helmet, MeshShape::Sphere, {0.1f, 0.12f, 0.18f, 1.0f});
    GameObject* pack = Make("Jetpack", r);
    pack->transform().SetLocalPosition({0, 0.35f, -0.45f});
    pack->transform().SetLocalScale({0.8f, 0.9f, 0.35f});
    Mesh(pack, MeshShape::Cube, packColor);
    // A child of the pilot's root, so the camera moves with the model and is switched off along
    // with it.
    GameObject* cam = Make("Pilot Camera", r);
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({-2.8f, 1.0f, 6.2f});
    // Aims the camera back at the pilot. From (-2.8, 6.2) in x and z the direction to the root is
    // (2.8, -6.2), a yaw of about 156 degrees. Over that distance of 6.8 a pitch of 8 degrees
    // drops about 0.96, so from height 1.0 the view centre passes close to the root. Move the
    // camera and both angles need working out again.
    cam->transform().SetLocalEulerAngles({8, 155, 0});
    cam->AddComponent<Camera>([](Camera& c) { c.fieldOfView = 45.0f; });
    return root;
}

// Takes the jetpack colours from the default course and tops them up with grey until there is one
// per pilot. If the course does not load, all three are grey; if it lists one colour, the last two
// are. BuildPilots relies on this minimum length when it indexes by pilot.
std::vector<glm::vec4> PackColors() {
    std::vector<glm::vec4> colors;
    if (auto course = LoadCourse(kDefaultCourse))
        for (const auto& c : course->jetpackColors) colors.push_back(CourseColor(c));
    while (colors.size() < Pilots().size()) colors.push_back({0.8f, 0.8f, 0.8f, 1.0f});
    return colors;
}

// Turns the Pilots table into the component's records, appending one per pilot with its model,
// text, attributes and unlock terms. It appends without clearing, so it is meant to run once for a
// newly made component.
void BuildPilots(KLW_PlayerSelection* selection) {
    // The name widgets the records carry; the screen shows one name in its own text.
    GameObject* names = Make("Pilot Names");
    const std::vector<glm::vec4> colors = PackColors();
    for (size_t i = 0; i < Pilots().size(); ++i) {
        const Pilot& p = Pilots()[i];
        Records::PlayerAttributes a;
        Text* name = Make(p.name, &names->transform())->AddComponent<Text>();
        name->text = p.name;
        a.PlayerName = name;
        a.PlayerObject = BuildPilotModel(p, static_cast<int>(i), colors[i]);
        a.PlayerInfo = p.info;
        a.Attributes.assign(p.attributes.begin(), p.attributes.end());
        a.PurchaseType = p.unlock;
        a.VirtualItemPrice = p.price;
        a.LevelRequired = p.level;
        selection->Players.push_back(a);
    }
    // Hides the name texts all at once through their parent. The objects still exist, so the
    // PlayerName pointers in the records stay usable.
    names->SetActive(false);
}

// Writes straight into the component through a reference to its SelectionUI, so there is no copy
// to hand back at the end as in the main menu. Texts that depend on the chosen pilot start empty.
void BuildSelectionUi(Transform* ui, KLW_PlayerSelection* s) {
    Records::Selection_UI& refs = s->SelectionUI;
    Label("Title", ui, {0.5f, 1}, {0, -30}, {1200, 100}, "Choose your pilot", 72);
    refs.PlayerName = Label("Pilot Name", ui, {0.5f, 1}, {0, -140}, {800, 110}, "", 96,
                            Text::Alignment::Center, kGold);

    GameObject* coins = Panel("Coins", ui, {1, 1}, {-40, -40}, {320, 90}, kWindow);
    Label("Coin Label", &coins->transform(), {0, 0.5f}, {20, 0}, {120, 80}, "Coins", 34,
          Text::Alignment::Left, kGold);
    refs.CoinsAmount = Label("Coins Amount", &coins->transform(), {1, 0.5f}, {-20, 0}, {170, 80},
                             "0", 44, Text::Alignment::Right);

    GameObject* stats = Panel("Attributes", ui, {0, 0.5f}, {60, 0}, {480, 360}, kWindow);
    for (size_t i = 0; i < kAttributeNames.size(); ++i) {
        // Rows are 105 apart, with the bar 52 below its label. For i = 1 the label is at -145 and
        // the bar at -197.
        const float y = -40.0f - 105.0f * static_cast<float>(i);
        Label(std::string(kAttributeNames[i]) + " Label", &stats->transform(), {0, 1}, {30, y},
              {420, 50}, kAttributeNames[i], 36, Text::Alignment::Left);
        refs.AtrributeFillBars.push_back(Bar(std::string(kAttributeNames[i]) + " Bar",
                                             &stats->transform(), {0, 1}, {30, y - 52}, {420, 32},
                                             kAccent));
    }

    // Centred at y 60 and 200 high, this panel covers -40 to 160. The purchase button below covers
    // -180 to -60, so both can be shown at the same time without overlapping.
    GameObject* info = Panel("Pilot Info", ui, {1, 0.5f}, {-60, 60}, {560, 200}, kWindow);
    refs.PlayerInfoText =
        Label("Info Text", &info->transform(), {0.5f, 0.5f}, {0, 0}, {520, 180}, "", 36);
    refs.PlayerInfoObject = info;
    // The caption is left empty because two labels share the button: a fixed "Buy for" on the left
    // and the price on the right, which can change without touching the wording.
    Button* buy = MakeButton(kPurchaseButton, ui, {1, 0.5f}, {-60, -120}, {560, 120}, "", 44,
                             {0.2f, 0.65f, 0.3f, 0.95f});
    Label("Buy Label", &buy->transform(), {0, 0.5f}, {30, 0}, {220, 100}, "Buy for", 44,
          Text::Alignment::Left);
    refs.PurchaseAmount_Virtual = Label("Price", &buy->transform(), {1, 0.5f}, {-30, 0}, {260, 100},
                                        "", 52, Text::Alignment::Right, kGold);
    refs.PurchaseButton_Virtual = buy;

    refs.PreviousPlayer =
        Bound(MakeButton(kPreviousPilotButton, ui, {0.5f, 0.5f}, {-260, 0}, {130, 170}, "<", 90), s,
              &KLW_PlayerSelection::SelectPrevious);
    refs.NextPlayer =
        Bound(MakeButton(kNextPilotButton, ui, {0.5f, 0.5f}, {260, 0}, {130, 170}, ">", 90), s,
              &KLW_PlayerSelection::SelectNext);
    refs.PlayLevel =
        Bound(MakeButton(kPlayLevelButton, ui, {0.5f, 0}, {0, 50}, {480, 140}, "FLY", 72, kAccent),
              s, &KLW_PlayerSelection::NextButton);
    Bound(MakeButton(kBackButton, ui, {0, 0}, {40, 50}, {300, 110}, "Back", 44), s,
          &KLW_PlayerSelection::BackButton);
}

}  // namespace

// The component is created early because the buttons need it as their target, and its widget
// references are filled in afterwards. The covers are built after the panels so that they lie in
// front of them.
void BuildMainMenuScene() {
    BuildMenuCamera();
    Transform* ui = BuildCanvas("Menu UI");
    Cover("Backdrop", ui, kBackdrop);
    // Inside a scene builder the set-up waits until the builder returns, with the fields set.
    KLW_MainMenu* menu = Make("Main Menu")->AddComponent<KLW_MainMenu>();
    menu->NextScene = Scenes::LevelSelection;
    menu->EnableLoadingScreen = false;
    menu->EnableSurvivalMode = true;
    menu->SurvivalModeScene = Scenes::GamePlay;
    menu->CurrentScene = Scenes::MainMenu;
    // Collected in a local record by the next builders and copied into the menu in one assignment.
    // A reference set in it after that assignment would not reach the menu.
    Records::MainMenu_UI refs;
    BuildTitle(ui, refs);
    BuildMenuPanels(ui, menu, refs);
    BuildExitScreen(ui, menu, refs);
    GameObject* modes = BuildModePanel(ui, menu);
    KLW_FakeLoadingScreen* fake = BuildFakeLoading(ui);
    menu->MainMenuUI = refs;
    menu->ModeSelection = modes;
    menu->KLW_FakeLoadingScreen = fake;
    BuildPersistentPanels();
}

// Builds all the widgets first and then the component, since its fields are set in the
// AddComponent callback and point to those widgets. Next and Back come last because they need the
// finished component as their target.
void BuildLevelSelectionScene() {
    BuildMenuCamera();
    Transform* ui = BuildCanvas("Level Selection UI");
    Cover("Backdrop", ui, kBackdrop);
    Label("Title", ui, {0.5f, 1}, {0, -40}, {1200, 110}, "Choose a level", 80);
    GameObject* levels = Make("Levels Panel", ui);
    Rect(levels, {0.5f, 0.5f}, {0, 110}, {6 * 230.0f, 2 * 230.0f});
    for (int k = 0; k < kLevelButtons; ++k) {
        // Fills the grid left to right, then down, so child order matches level order and the
        // entries of LevelInfo. For k = 7, column 1 and row 1 give a cell centre of (345, -345)
        // and a corner of (245, -245). A 200-unit button in a 230-unit cell leaves 15 on each
        // side.
        const int column = k % 6, row = k / 6;
        const float x = 115.0f + 230.0f * static_cast<float>(column);
        const float y = -115.0f - 230.0f * static_cast<float>(row);
        MakeButton("Level", &levels->transform(), {0, 1}, {x - 100, y + 100}, {200, 200}, "", 84);
    }
    // Parented to the canvas and not to Levels Panel, so that panel's children are just the level
    // buttons.
    GameObject* highlight = BuildHighlightFrame(ui);
    GameObject* info = Panel("Info Panel", ui, {0.5f, 0}, {0, 200}, {1380, 130}, kWindow);
    Text* infoText =
        Label("Info Text", &info->transform(), {0.5f, 0.5f}, {0, 0}, {1340, 120}, "", 38);
    GameObject* controller = Make("Level Selection");
    auto* selection = controller->AddComponent<KLW_LevelSelection>([&](KLW_LevelSelection& s) {
        s.PreviousScene = Scenes::MainMenu;
        s.NextScene = Scenes::PlayerSelection;
        s.EnableLoadingScreen = false;
        s.HighlightOffset = 12.0f;
        s.EnableDynamicLabels = true;
        s.EnableLevelInfo = true;
        s.LevelInfo = LevelDescriptions();
        s.LevelsPanel = levels;
        s.HighlightState = highlight;
        s.InfoPanel = info;
        s.InfoText = infoText;
    });
    Bound(MakeButton(kNextButton, ui, {1, 0}, {-40, 50}, {360, 120}, "Next", 56, kAccent),
          selection, &KLW_LevelSelection::NextButton);
    Bound(MakeButton(kBackButton, ui, {0, 0}, {40, 50}, {300, 110}, "Back", 44), selection,
          &KLW_LevelSelection::BackButton);
}

// Has no backdrop cover, because an opaque one would hide the pilot models that the cameras show
// behind the widgets.
void BuildPlayerSelectionScene() {
    Transform* ui = BuildCanvas("Player Selection UI");
    // Inside a scene builder the set-up waits until the builder returns, with the fields set.
    auto* selection = Make("Player Selection")->AddComponent<KLW_PlayerSelection>();
    selection->PreviousScene = Scenes::LevelSelection;
    selection->NextScene = Scenes::GamePlay;
    // This is the step into gameplay, and the one scene of the three that turns the loading screen
    // on.
    selection->EnableLoadingScreen = true;
    BuildSelectionUi(ui, selection);
    BuildPilots(selection);
}

// Ties scene names to builder functions; no scene is built at this point. The names come from the
// same enum and ToString that the --scene check in main.cpp uses, so the two lists agree on
// spelling.
void RegisterMenuScenes() {
    SceneManager::Register(ToString(Scenes::MainMenu), BuildMainMenuScene);
    SceneManager::Register(ToString(Scenes::LevelSelection), BuildLevelSelectionScene);
    SceneManager::Register(ToString(Scenes::PlayerSelection), BuildPlayerSelectionScene);
}

}  // namespace app
