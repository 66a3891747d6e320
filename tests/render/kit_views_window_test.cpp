#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/game_tutorial.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_store_manager.h"
#include "kilnworks/notification_toast.h"
#include "kilnworks/save_data.h"
#include "window_fixture.h"

using namespace engine;
using namespace ZelvikGames::Kilnworks;

namespace {

struct Pixel {
    int r, g, b;
};

// The game kit's toast, tutorial and store drawn in a 1280x720 window over a grey screen.
class KitViewsWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        OpenWindow("kit views");
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterKitTemplates();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        RectTransform::Require(*canvas_).Stretch();
        auto* screen = Child(canvas_, "Screen", {0, 0}, {0, 0});
        RectTransform::Of(*screen)->Stretch();
        screen->AddComponent<Image>([](Image& i) { i.color = {0.5f, 0.5f, 0.5f, 1}; });
    }

    static GameObject* Child(GameObject* parent, const std::string& name, glm::vec2 pos,
                             glm::vec2 size) {
        auto* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        RectTransform& rt = RectTransform::Require(*go);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return go;
    }

    // The pixel at a point of the 1920x1080 interface.
    Pixel At(glm::vec2 u) const {
        const int x = static_cast<int>(u.x * static_cast<float>(w_) / 1920.0f);
        const int y = h_ - 1 - static_cast<int>(u.y * static_cast<float>(h_) / 1080.0f);
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    void Mouse(glm::vec2 u) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(u.x * static_cast<float>(w_) / 1920.0f);
            e.button.y = h_ - static_cast<int>(u.y * static_cast<float>(h_) / 1080.0f);
            SDL_PushEvent(&e);
        }
        Frame();
    }

    GameObject* canvas_ = nullptr;
};

bool Grey(Pixel p) {
    return std::abs(p.r - 128) < 6 && std::abs(p.g - 128) < 6 && std::abs(p.b - 128) < 6;
}

}  // namespace

// A toast fades in above the bottom centre and is gone from the picture once its time is up,
// also while the game is paused.
TEST_F(KitViewsWindowTest, ToastComesInAtTheBottomAndLeavesThePictureOnRealTime) {
    Time::SetTimeScale(0.01f);
    NotificationSystem::ShowToast("Saved", NotificationType::Error);
    RunFor(0.3);
    Frame();
    const glm::vec2 toast{960, 100};
    const Pixel shown = At(toast + glm::vec2(-400, 0));
    EXPECT_GT(shown.r, 170) << "the error colour";
    EXPECT_LT(shown.g, 90);
    EXPECT_TRUE(Grey(At({960, 540}))) << "nothing else covered";
    RunFor(2.2);
    Frame();
    EXPECT_TRUE(Grey(At(toast + glm::vec2(-400, 0)))) << "the hide took it out of the picture";
}

// A tutorial step dims the screen, shows its instruction and keeps its target bright above the
// dim; the instruction's button, pressed with the mouse, ends the step and puts the target back.
TEST_F(KitViewsWindowTest, TutorialStepDimsTheScreenAndLiftsItsTarget) {
    GameObject* target = Child(canvas_, "Boost", {-600, -300}, {300, 160});
    target->AddComponent<Image>([](Image& i) { i.color = {0.1f, 0.8f, 0.2f, 1}; });
    GameObject* panel = Child(canvas_, "TutorialPanel", {0, 0}, {0, 0});
    RectTransform::Of(*panel)->Stretch();
    panel->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.7f}; });
    GameObject* instruction = Child(panel, "Instruction", {200, 100}, {900, 300});
    instruction->AddComponent<Image>([](Image& i) { i.color = {1, 1, 1, 1}; });
    GameObject* ok = Child(instruction, "OK", {0, -80}, {300, 100});
    ok->AddComponent<Image>([](Image& i) { i.color = {0.2f, 0.4f, 0.9f, 1}; });
    ok->AddComponent<Button>();
    // A second step, so that the first one's end is not the tutorial's end.
    GameObject* next = Child(panel, "Next", {0, 300}, {600, 200});
    Child(next, "OK", {0, 0}, {200, 80})->AddComponent<Button>();
    GameObject* go = GameObject::Create("Tutorial");
    go->AddComponent<GameTutorial>([&](GameTutorial& t) {
        t.TutorialPanel = panel;
        t.Instructions.push_back({1, instruction, &target->transform(), nullptr});
        t.Instructions.push_back({2, next, &target->transform(), nullptr});
    });
    Frame();
    EXPECT_TRUE(Grey(At({200, 900}))) << "no overlay before the delay";
    RunFor(1.1);
    Frame();
    EXPECT_LT(At({200, 900}).r, 60) << "the screen is dimmed";
    EXPECT_GT(At({360, 240}).g, 180) << "the target is drawn above the dim";
    EXPECT_GT(At({1160, 720}).r, 240) << "the instruction";
    Mouse({1160, 560});
    EXPECT_TRUE(Grey(At({200, 900}))) << "the step ended";
    EXPECT_GT(At({360, 240}).g, 180) << "the target is back in its place";
}

// The store drawn over the screen with its cards; a mouse click on a card brings the native
// prompt, whose drawn "Purchase" button buys the item.
TEST_F(KitViewsWindowTest, StoreCardsTakeTheMouseAndThePromptBuys) {
    GameManager::Instance().InitializeGame();
    SaveData::Instance->Coins = 250;
    SaveData::Instance->Gems = 0;
    Resources::Instantiate(KLW_StoreManager::kTemplate);
    RunFor(1.0);  // the start-up fade-in
    KLW_StoreManager& store = *KLW_StoreManager::Instance();
    store.OpenStore(false);
    Frame();
    EXPECT_LT(At({20, 20}).r, 90) << "the screen behind is dimmed";
    const Rect card = RectTransform::Of(store.VirtualButtons[0]->gameObject())->worldRect();
    const Pixel icon = At(card.center() + glm::vec2(0, 10));
    EXPECT_GT(icon.b, 150) << "the gem icon";
    EXPECT_EQ(store.Coins->text, "250");
    Mouse(card.center());
    Frame();
    GameObject* purchase = GameObject::Find("Button Purchase");
    ASSERT_NE(purchase, nullptr) << "the prompt is drawn";
    Mouse(RectTransform::Of(*purchase)->worldRect().center());
    Frame();
    EXPECT_EQ(SaveData::Instance->Gems, 10);
    EXPECT_EQ(store.Coins->text, "150");
    ASSERT_NE(GameObject::Find("Button Ok"), nullptr) << "the result";
}

// The settings panel's graphics list, opened with the mouse: every entry is drawn with light text
// on a dark row, and the quality in use is marked in a colour of its own.
TEST_F(KitViewsWindowTest, TheGraphicsListIsReadableAndMarksTheCurrentEntry) {
    GameManager::Instance().InitializeGame();
    Resources::Instantiate(KLW_GameSettings::kTemplate);
    RunFor(1.0);  // the start-up fade-in
    KLW_GameSettings* settings = KLW_GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->OpenSettings(false);
    Frame();
    Dropdown* list = settings->GraphicsDropdown.Get();
    ASSERT_NE(list, nullptr);
    Mouse(RectTransform::Of(list->gameObject())->worldRect().center());
    Frame();
    ASSERT_TRUE(list->IsExpanded());
    const std::vector<GameObject*> items = list->ListItems();
    ASSERT_EQ(items.size(), list->options.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(list->options[i].text);
        const Rect r = RectTransform::Of(*items[i])->worldRect();
        // Near the right edge, clear of the text: the row's own colour.
        const Pixel row = At({r.x + r.width - 6, r.y + r.height / 2});
        EXPECT_LT(row.r + row.g + row.b, 3 * 140) << "a dark row";
        // Across the row, some pixels are the text's: light ones.
        int light = 0;
        for (float x = r.x; x < r.x + r.width; x += 2)
            for (float y = r.y + 4; y < r.y + r.height - 4; y += 3) {
                const Pixel p = At({x, y});
                light += p.r > 200 && p.g > 200 && p.b > 200;
            }
        EXPECT_GT(light, 10) << "the entry's text is drawn";
        const bool chosen = static_cast<int>(i) == list->value();
        EXPECT_EQ(row.b > row.r + 60, chosen) << "only the current entry is marked";
    }
}
