/*
 * Drives widgets through setters, pointer and keyboard input, and checks their values, the events
 * they raise and the child graphics they control. Listeners write to local vectors or counters, so
 * the checks cover how often an event fired as well as what it carried. Setters report at once,
 * whereas input sent through events() shows after RunFrames.
 */
#include "ui_fixture.h"

using namespace engine;

TEST_F(UiTest, ValueChangeEventsFireOncePerRealChange) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* slider = MakeWidget<Slider>(canvas, "Slider", {0, 0, 100, 20});
    auto* toggle = MakeWidget<Toggle>(canvas, "Toggle", {0, 100, 20, 20});
    auto* dropdown = MakeWidget<Dropdown>(canvas, "Dropdown", {0, 200, 100, 20});
    auto* field = MakeWidget<InputField>(canvas, "Field", {0, 300, 100, 20});
    // Three options make 2 the last index, the limit for SetValue(9) below.
    dropdown->AddOptions({"Low", "Medium", "High"});

    // One log shared by the four widgets, so the order of events across them is checked too.
    std::vector<std::string> seen;
    slider->onValueChanged.AddListener(
        [&](float v) { seen.push_back("slider " + std::to_string(v)); });
    toggle->onValueChanged.AddListener(
        [&](bool v) { seen.push_back(v ? "toggle on" : "toggle off"); });
    dropdown->onValueChanged.AddListener(
        [&](int v) { seen.push_back("dropdown " + std::to_string(v)); });
    field->onValueChanged.AddListener([&](std::string v) { seen.push_back("field " + v); });

    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(7.0f);  // clamped to 1
    slider->SetValue(1.0f);  // already 1
    // Stores the value silently, so the new maximum below has 0.25 to cut down.
    slider->SetValueWithoutNotify(0.25f);
    slider->SetMaxValue(0.2f);  // re-clamps 0.25 to 0.2: a real change
    // Already off, so no event; the same holds for 0 on the dropdown and "" on the field.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    dropdown->SetValue(0);
    dropdown->SetValue(9);  // clamped to 2
    dropdown->SetValue(2);
    dropdown->SetValueWithoutNotify(1);
    field->SetText("");
    field->SetText("abc");
    field->SetText("abc");
    field->SetTextWithoutNotify("x");

    // std::to_string writes six decimals, hence "slider 0.500000". The silent setters leave no
    // entry, though the final values show that they took effect.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"slider 0.500000", "slider 1.000000", "slider 0.200000",
                                        "toggle on", "dropdown 2", "field abc"}));
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(field->text(), "x");
}

TEST_F(UiTest, ListenersAddRemoveAndDieWithTheirOwner) {
    struct Counter : Component {
        int n = 0;
        void Hit() { ++n; }
    };
    GameObject* canvas = MakeCanvas("Canvas");
    auto* button = MakeWidget<Button>(canvas, "Button", {0, 0, 100, 100});
    auto* a = GameObject::Create("A")->AddComponent<Counter>();
    auto* b = GameObject::Create("B")->AddComponent<Counter>();
    // Registering the same method twice makes two entries, so one click adds 2 to a->n.
    button->onClick.AddListener(a, &Counter::Hit);
    button->onClick.AddListener(a, &Counter::Hit);
    button->onClick.AddListener(b, &Counter::Hit);
    int closure = 0;
    // Lambdas cannot be compared, so the token is what identifies this one for removal; a member
    // listener is found by its object and method.
    Subscription token = button->onClick.AddListener([&] { ++closure; });

    Click({10, 10});
    EXPECT_EQ(a->n, 2);
    EXPECT_EQ(closure, 1);
    EXPECT_TRUE(button->onClick.RemoveListener(a, &Counter::Hit));  // one of the two
    EXPECT_TRUE(button->onClick.RemoveListener(token));
    // The listener bound to b must go with it, or the next click would call into a destroyed
    // component. Nothing reads b after this; Count shows that its entry is gone.
    Destroy(&b->gameObject());
    Click({10, 10});
    EXPECT_EQ(a->n, 3);
    EXPECT_EQ(closure, 1);
    EXPECT_EQ(button->onClick.Count(), 1);
    button->onClick.RemoveAllListeners();
    Click({10, 10});
    EXPECT_EQ(a->n, 3);
}

TEST_F(UiTest, SliderFollowsPressAndDrag) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* slider = MakeWidget<Slider>(canvas, "Volume", {100, 100, 200, 20});
    GameObject* fill = MakeRect(&slider->gameObject(), "Fill", {0, 0, 0, 20});
    slider->fillRect = RectTransform::Of(*fill);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The press alone sets the value: (150 - 100) / 200 = 0.25.
    events().PointerDown(1, {150, 110});
    events().PointerMove(1, {200, 110});
    events().PointerMove(1, {900, 110});  // beyond the end: max
    events().PointerMove(1, {950, 110});  // still max: no event
    events().PointerUp(1, {950, 110});
    // The input was queued before this one frame, yet 0.25 and 0.5 are reported too: moves are not
    // merged into the last one.
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(RectTransform::Of(*fill)->anchorMax.x, 1.0f);

    slider->interactable = false;
    // The slider's left end, which would set 0 if the press were taken.
    events().PointerDown(1, {100, 110});
    events().PointerUp(1, {100, 110});
    RunFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* toggle = MakeWidget<Toggle>(canvas, "Invert", {0, 0, 50, 50});
    GameObject* tick = MakeRect(&toggle->gameObject(), "Tick", {0, 0, 50, 50});
    auto* tickImage = tick->AddComponent<Image>();
    toggle->graphic = tickImage;
    // The frame lets the toggle bring its newly assigned graphic in line with its off state.
    RunFrames(1);
    EXPECT_FALSE(tickImage->enabled());
    Click({25, 25});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(tickImage->enabled());
    // The tick now shows over the whole toggle, so this click has to reach the toggle from its
    // child.
    Click({25, 25});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(tickImage->enabled());
}

TEST_F(UiTest, DropdownOpensAListAndPicksThroughThePointer) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* dropdown = MakeWidget<Dropdown>(canvas, "Quality", {100, 500, 200, 40});
    GameObject* caption = MakeRect(&dropdown->gameObject(), "Label", {0, 0, 200, 40});
    auto* text = caption->AddComponent<Text>();
    dropdown->captionText = text;
    dropdown->AddOptions({"Low", "Medium", "High"});
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    RunFrames(1);
    EXPECT_EQ(text->text, "Low");

    Click({150, 520});
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->ListItems();
    ASSERT_EQ(items.size(), 3u);
    // Items stack downwards from the dropdown's lower edge, one dropdown height each.
    EXPECT_EQ(RectTransform::Of(*items[2])->worldRect(), (Rect{100, 380, 200, 40}));

    Click({150, 390});  // "High"
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(text->text, "High");
    EXPECT_EQ(seen, (std::vector<int>{2}));

    // A click beside the open list lands on the blocker: closed, nothing chosen, nothing under
    // it pressed.
    auto* behind = MakeWidget<Button>(canvas, "Behind", {1000, 0, 200, 200});
    int behindClicks = 0;
    behind->onClick.AddListener([&] { ++behindClicks; });
    Click({150, 520});
    ASSERT_TRUE(dropdown->IsExpanded());
    // This point is over the Behind button, so the click would count there if the blocker did not
    // catch it.
    Click({1100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    // The blocker has to be gone after this frame; left in place it would go on swallowing clicks.
    RunFrames(1);
    EXPECT_EQ(GameObject::Find("Blocker"), nullptr);
}

TEST_F(UiTest, InputFieldTakesTypingWhileFocusedAndEndsEditOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* field = MakeWidget<InputField>(canvas, "Feedback", {0, 0, 300, 40});
    GameObject* label = MakeRect(&field->gameObject(), "Text", {0, 0, 300, 40});
    field->textComponent = label->AddComponent<Text>();
    GameObject* hint = MakeRect(&field->gameObject(), "Placeholder", {0, 0, 300, 40});
    field->placeholder = hint->AddComponent<Text>();
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });

    events().TextInput("ignored");  // nothing focused yet
    // Run before the click so that the text is handled while no field has focus; its absence from
    // changes shows it was dropped.
    RunFrames(1);
    Click({10, 10});
    EXPECT_TRUE(field->isFocused());
    events().TextInput("h\xC3\xA9");                 // "hé"
    // "é" is two bytes in UTF-8, so removing a single byte would leave a broken character.
    events().KeyInput(EventSystem::Key::Backspace);  // removes the whole "é"
    events().TextInput("i");
    RunFrames(1);
    EXPECT_EQ(field->text(), "hi");
    EXPECT_EQ(field->textComponent->text, "hi");
    EXPECT_FALSE(field->placeholder->enabled());
    Click({1000, 1000});  // elsewhere: focus leaves
    EXPECT_FALSE(field->isFocused());
    // Two texts and a Backspace handled in one frame still raise three separate events.
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9", "h", "hi"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"hi"}));

    Click({10, 10});
    // Return ends the edit and gives up focus. The text is still "hi", yet onEndEdit fires again,
    // and once: losing focus adds no further entry.
    events().KeyInput(EventSystem::Key::Return);
    RunFrames(1);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* panel = MakeRect(canvas, "Panel", {0, 0, 10, 10});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = panel->AddComponent<Image>([](Image& i) { i.color.a = 0.8f; });
    // 0.5 * 0.5 * 0.8 = 0.2: the group on the image's own object counts as well as the one on the
    // canvas.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
    // Fill amounts outside 0 to 1 are clamped, so 1.5 is stored as 1 and -1 as 0.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-1.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}
