/*
 * Builds and runs the rating and feedback dialog. RateSystem reuses the live dialog or
 * instantiates the template for the current orientation, initializes it and opens one of its two
 * panels. Ratings below four stars lead on to the feedback form, higher ones go straight to
 * submission, which logs the rating and text and then updates the panels. Both panels share a
 * background, a loader and the current rating. The builders at the end create the object tree and
 * fill the widget fields that initialization wires up.
 */
#include "kilnworks/klw_rate_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/io/crypto.h"
#include "engine/io/prefs.h"
#include "engine/ui/canvas_layers.h"
#include "kilnworks/events_manager.h"
#include "kilnworks/kit_view_parts.h"
#include "kilnworks/klw_settings.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;
using ZelvikGames::Shared::SharedUtils;

namespace {

void Info(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Info);
}
void Error(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
}

// An empty handle is skipped, so a dialog that lacks one of its parts still works with the rest.
void SetShown(const Handle<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

// The player's text as one unambiguous log line: a backslash is doubled so that the escapes of
// line breaks and other control characters cannot be faked, and the Unicode line and paragraph
// separators are escaped with them.
std::string EscapeFeedback(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A typed backslash followed by n comes out as two backslashes and n, which a reader can
        // tell from an escaped line break.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            // In UTF-8, U+2028 is E2 80 A8 and U+2029 is E2 80 A9. The extra step of 2 plus the
            // loop's own increment passes all three bytes. A sequence cut off at the end of the
            // text fails the length test and is copied byte by byte.
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += c;
        }
    }
    // This has to come after the loop: backslashes added here would otherwise be doubled as if the
    // player had typed them.
    return SharedUtils::EscapeForLog(out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RateSystem

std::optional<std::string> RateSystem::GenerateRandomUserId() {
    // Returns an identifier of kUserIdLength characters, or nullopt when no random bytes could be
    // had. A RandomSource, if set, takes the place of the crypto source. An exception from either
    // counts as failure, so callers have just one case to handle.
    std::array<uint8_t, kUserIdLength> bytes{};
    bool filled = false;
    try {
        filled = RandomSource ? RandomSource(bytes) : Crypto::RandomBytes(std::span(bytes));
    } catch (...) {
        filled = false;
    }
    std::optional<std::string> id;
    if (filled) {
        id.emplace();
        id->reserve(kUserIdLength);
        // Each byte selects one character; the remainder keeps the index inside chars.
        for (uint8_t b : bytes) *id += chars[b % chars.size()];
    }
    // The raw bytes are cleared on both the success and the failure path.
    bytes.fill(0);
    return id;
}

// Creates the dialog for the current orientation, or logs the reason and returns null. The
// argument serves the log texts alone. Init leaves all panels hidden, so the caller still has to
// open one.
KLW_RateDialog* RateSystem::Dialog(std::string_view what) {
    const std::string path =
        KLW_RateDialog::TemplatePath(Shared::ToString(SharedUtils::GameOrientation));
    if (!Resources::HasTemplate(path)) {
        Error(std::string(what) + " prefab not found at path: " + path);
        return nullptr;
    }
    GameObject* go = Resources::Instantiate(path);
    KLW_RateDialog* dialog = go ? go->GetComponent<KLW_RateDialog>() : nullptr;
    // The new component must also be the registered instance, because later popups find the dialog
    // through Instance(). If it is not, the object just created is destroyed instead of being left
    // in the scene.
    if (!dialog || KLW_RateDialog::Instance() != dialog) {
        Error(std::string(what) + " prefab at " + path + " carries no KLW_RateDialog");
        if (go) Destroy(go);
        return nullptr;
    }
    go->SetActive(true);
    dialog->Init();
    return dialog;
}

void RateSystem::ShowRatePopup() {
    // A live dialog is already initialized and wired, so it is just opened again; no second one is
    // created.
    if (KLW_RateDialog* live = KLW_RateDialog::Instance()) {
        live->ShowRateDialog();
        return;
    }
    KLW_RateDialog* dialog = Dialog("Rate Dialogue");
    if (!dialog) return;
    dialog->ShowRateDialog();
    // Clearing first leaves exactly one handler, however many times a dialog is created.
    OnGoodRating.RemoveAll();
    OnGoodRating.Add(&RateSystem::ShowNativeRatePopup);
    Info("Rate Dialogue Loaded");
}

void RateSystem::ShowFeedbackPopup() {
    if (KLW_RateDialog* live = KLW_RateDialog::Instance()) {
        // True marks a form opened without a rating before it, so that Skip just closes it and
        // submits nothing.
        live->ShowFeedbackDialog(true);
        return;
    }
    KLW_RateDialog* dialog = Dialog("Feedback Dialogue");
    if (!dialog) return;
    dialog->ShowFeedbackDialog(true);
    Info("Feedback Dialogue Loaded");
}

void RateSystem::ShowNativeRatePopup() {
    const std::optional<std::string> url = KLWSettings::GetRateUsURL();
    // The check must precede the dereference below, since the settings may hold no URL.
    if (!SharedUtils::IsStringValid(url)) {
        Error("Rate Us URL is missing: nothing is opened");
        return;
    }
    Application::OpenURL(*url);
}

// ---------------------------------------------------------------------------------------------
// KLW_RateDialog

std::string KLW_RateDialog::TemplatePath(std::string_view orientation) {
    std::string path = kTemplateFormat;
    // The 3 is the length of the placeholder. kTemplateFormat has to contain it: if find fails,
    // replace throws std::out_of_range.
    path.replace(path.find("{0}"), 3, orientation);
    return path;
}

// Wires the widgets that exist and puts the dialog in its closed state. Listeners are removed
// before each one is added, so a repeated call does not make a press count twice.
void KLW_RateDialog::Init() {
    if (Slider* s = ratingSlider.Get()) {
        s->onValueChanged.RemoveAllListeners();
        s->onValueChanged.AddListener(this, &KLW_RateDialog::OnRatingValueChanged);
    }
    if (Button* b = submitratingButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &KLW_RateDialog::SubmitRating);
    }
    if (Button* b = submitFeedbackButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &KLW_RateDialog::SubmitFeedback);
    }
    // Brings currentRating and the stars in line with the slider's starting value; without a
    // slider the rating starts at 0.
    OnRatingValueChanged(ratingSlider ? ratingSlider->value() : 0.0f);
    if (InputField* f = reviewInputField.Get()) {
        f->onValueChanged.RemoveAllListeners();
        f->onValueChanged.AddListener(this, &KLW_RateDialog::OnFeedbackValueChanged);
    }
    if (Button* b = closeRateButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &KLW_RateDialog::CloseRateDialog);
    }
    if (Button* b = closeFeedbackButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &KLW_RateDialog::CloseFeedbackDialog);
    }
    if (Button* b = skipFeedbackButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &KLW_RateDialog::SkipFeedback);
    }
    SetShown(bgPanel, false);
    SetShown(ratingPanel, false);
    SetShown(feedbackPanel, false);
    SetShown(loaderObject, false);
    if (Button* b = rateButton.Get()) b->gameObject().SetActive(false);
    EnsureUserId();
}

// A failed random source leaves the key absent, so the next start tries again: a weak or
// constant identifier, once stored, would never be replaced.
void KLW_RateDialog::EnsureUserId() {
    if (!Prefs::HasKey(kUserIdKey)) {
        const std::optional<std::string> id = RateSystem::GenerateRandomUserId();
        if (!id) {
            Error(
                "The random source failed: no \"UserId\" is stored, it is made at the next start");
            userId.clear();
            return;
        }
        Prefs::SetString(kUserIdKey, *id);
        Prefs::Save();
    }
    // Reached both for a stored identifier and for one just made, so userId always comes from the
    // store. After a failed random source it is empty instead.
    userId = Prefs::GetString(kUserIdKey);
}

void KLW_RateDialog::OnRatingValueChanged(float value) {
    // Halves go to the even neighbour: 2.5 gives 2 stars, 3.5 gives 4.
    const float v = std::isfinite(value) ? std::clamp(value, -1e9f, 1e9f) : 0.0f;
    // Converting a float outside the int32_t range is undefined, and so is converting NaN. The
    // line above rules out both: non-finite values become 0 and the rest stay within a billion
    // either way.
    currentRating = static_cast<int32_t>(std::nearbyint(v));
    UpdateStars(currentRating);
}

void KLW_RateDialog::UpdateStars(int32_t rating) {
    // A rating of 3 fills indexes 0, 1 and 2. The comparison is signed on purpose: against an
    // unsigned index, a rating of -1 would turn into a huge number and fill every star.
    for (size_t i = 0; i < starImages.size(); ++i)
        if (Image* star = starImages[i].Get())
            star->sprite = static_cast<int64_t>(i) < rating ? filledStar : defaultStar;
}

void KLW_RateDialog::OnFeedbackValueChanged(std::string value) {
    // Any character will do, a single space included; an emptied field disables the button again.
    if (Button* b = submitFeedbackButton.Get()) b->interactable = !value.empty();
}

void KLW_RateDialog::ShowRateDialog() {
    // The dialog opens on the stored rating, or on 0 when none is stored.
    currentRating = Prefs::GetInt(kRatingKey, 0);
    if (InputField* f = reviewInputField.Get(); f && !f->text().empty()) f->SetText("");
    if (Slider* s = ratingSlider.Get()) s->SetValue(static_cast<float>(currentRating));
    // Called directly so that the stars are right even when there is no slider to report the
    // value.
    UpdateStars(currentRating);
    SetShown(loaderObject, false);
    SetShown(bgPanel, true);
    SetShown(ratingPanel, true);
    SetShown(feedbackPanel, false);
    EventsManager::GenericDesignEvent("rateus_open");
}

void KLW_RateDialog::ShowFeedbackDialog(bool skip) {
    // Submit stays off until OnFeedbackValueChanged sees text. The form normally opens blank, as
    // ShowRateDialog and CloseFeedbackDialog both empty the field.
    if (Button* b = submitFeedbackButton.Get()) b->interactable = false;
    SetShown(loaderObject, false);
    SetShown(bgPanel, true);
    SetShown(ratingPanel, false);
    SetShown(feedbackPanel, true);
    // Read by SkipFeedback: true means that there is no new rating to submit.
    skipRating = skip;
    EventsManager::GenericDesignEvent("feedback_open");
}

void KLW_RateDialog::SubmitRating() {
    Info("Current Rating: " + std::to_string(currentRating));
    // Three stars or fewer ask for feedback; four or five submit at once without text.
    if (currentRating < 4) {
        // The order matters: closing the rating panel also hides the shared background, which
        // ShowFeedbackDialog then turns on again. The other way round, the form would stand
        // without its cover.
        CloseRateDialog();
        ShowFeedbackDialog(false);
    } else {
        skipFeedback = true;
        SubmitFeedback();
    }
    EventsManager::GenericDesignEvent("rateus_submited");
}

void KLW_RateDialog::SubmitFeedback() {
    // The text is copied and logged before the coroutine starts, because on the skipping path
    // CloseFeedbackDialog empties the field.
    const std::string feedback = reviewInputField ? reviewInputField->text() : std::string();
    Info("Submitting Rating: " + std::to_string(currentRating) +
         " Feedback: " + EscapeFeedback(feedback));
    StartCoroutine(Submission());
}

Routine KLW_RateDialog::Submission() {
    // The flag is set by both a high rating and a skipped form. The first comes from the rating
    // panel and the second from the feedback panel, so both are closed, and both close events are
    // sent.
    if (skipFeedback) {
        CloseRateDialog();
        CloseFeedbackDialog();
    } else {
        // Nothing is sent, so nothing takes the loader down: the form's close button stays
        // above it.
        SetShown(loaderObject, true);
    }
    // An ID of -1 only logs an error; the panels have already changed by then.
    if (KLWSettings::GetProjectID() == -1)
        Error("Project Id hasn't been assigned. Please sync this project !");
    co_return;
}

void KLW_RateDialog::SkipFeedback() {
    // Skipping the text does not drop a new rating: with 0 stored and 2 chosen, the 2 is still
    // submitted. If the rating equals the stored one, or the form was opened on its own, the
    // dialog just closes.
    if (!skipRating && Prefs::GetInt(kRatingKey, 0) != currentRating) {
        skipFeedback = true;
        SubmitFeedback();
        return;
    }
    CloseRateDialog();
    CloseFeedbackDialog();
}

void KLW_RateDialog::CloseRateDialog() {
    SetShown(loaderObject, false);
    SetShown(ratingPanel, false);
    // The background belongs to both panels, so whoever opens the other one next must show it
    // again, as both Show methods do.
    SetShown(bgPanel, false);
    EventsManager::GenericDesignEvent("rateus_close");
}

void KLW_RateDialog::CloseFeedbackDialog() {
    SetShown(loaderObject, false);
    SetShown(feedbackPanel, false);
    SetShown(bgPanel, false);
    // Clearing the field here keeps an old text from turning up the next time the form is opened.
    if (InputField* f = reviewInputField.Get(); f && !f->text().empty()) f->SetText("");
    EventsManager::GenericDesignEvent("feedback_close");
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

using view_parts::Child;

constexpr glm::vec4 kPanelColor{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 kInkColor{0.13f, 0.13f, 0.16f, 1.0f};
constexpr glm::vec4 kPrimaryColor{0.18f, 0.52f, 0.93f, 1.0f};
constexpr glm::vec4 kSecondaryColor{0.55f, 0.58f, 0.64f, 1.0f};
constexpr glm::vec4 kCloseColor{0.84f, 0.27f, 0.27f, 1.0f};

// Sizes of one orientation's layout, in interface units of a 1080-unit-high screen.
struct RateLayout {
    // Becomes part of the root object's name, as in "Rate-Dialog (Landscape)".
    const char* name;
    glm::vec2 ratingPanel;
    glm::vec2 feedbackPanel;
    // Distance between star centres, which is also the slider width per star. It exceeds starSize,
    // leaving a gap of 170 - 140 = 30 units in landscape and 150 - 126 = 24 in portrait.
    float starSpacing;
    float starSize;
    glm::vec2 inputField;
    glm::vec2 button;
    int titleSize;
};

// A label in the dialog's ink unless told otherwise.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
            glm::vec2 pos, glm::vec2 extent, glm::vec4 color = kInkColor,
            Text::Alignment alignment = Text::Alignment::Center) {
    return view_parts::Label(parent, name, text, size, pos, extent, color, alignment);
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption,
                   glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
    GameObject* go = GameObject::Create(name);
    Child(go, parent, pos, size);
    // The image gives the button its coloured face; the caption on top is white and spans the
    // whole button.
    go->AddComponent<Image>([&](Image& i) { i.color = color; });
    Button* button = go->AddComponent<Button>();
    Label(go, "Text", caption, 40, {0, 0}, size, {1, 1, 1, 1});
    return button;
}

// A round-cornerless "X" in the panel's upper-right corner.
Button* MakeCloseButton(GameObject* panel, const std::string& name) {
    Button* b = MakeButton(panel, name, "X", {-56, -56}, {88, 88}, kCloseColor);
    RectTransform& rt = *RectTransform::Of(b->gameObject());
    // Moves the anchor to the corner, so the negative offset counts inwards from there and suits
    // panels of any size. With its centre 56 units in and a half width of 44, the button keeps 12
    // units from both edges.
    rt.anchorMin = rt.anchorMax = {1, 1};
    return b;
}

GameObject* Panel(GameObject* root, const std::string& name, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    Child(go, root, {0, 0}, size);
    go->AddComponent<Image>([](Image& i) { i.color = kPanelColor; });
    return go;
}

void BuildRatingPanel(KLW_RateDialog& d, GameObject* root, const RateLayout& l) {
    GameObject* panel = Panel(root, "RatingPanel", l.ratingPanel);
    const float h = l.ratingPanel.y;
    Label(panel, "Title", "Enjoying the game?", l.titleSize, {0, h * 0.5f - 110},
          {l.ratingPanel.x - 220, 80});
    Label(panel, "Message", "Tap or drag across the stars to rate us", 32, {0, h * 0.5f - 190},
          {l.ratingPanel.x - 80, 50}, kSecondaryColor);

    // The slider spans five star spacings and starts one spacing left of the first star, so
    // that a press on star i reads as i + 1 and the strip left of the stars as none.
    const float s = l.starSpacing;
    // In landscape s is 170: the slider is 850 wide, centred at -85, and runs from -510 to 340.
    // Star 1 is centred at -340, where 170 / 850 * 5 reads 1; star 5 is at 340 and reads 5.
    // Rounding in OnRatingValueChanged then gives each star half a spacing on either side.
    GameObject* sliderGo = GameObject::Create("StarSlider");
    Child(sliderGo, panel, {-0.5f * s, 20}, {5 * s, l.starSize + 20});
    // Fully transparent: it draws nothing but gives the slider an area that can be pressed.
    sliderGo->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0}; });
    // The maximum must equal the number of stars, or positions no longer match star numbers.
    d.ratingSlider = sliderGo->AddComponent<Slider>([](Slider& sl) { sl.SetMaxValue(5); });
    // The last star's right half lies past the slider's end; presses there read as five.
    GameObject* reach = GameObject::Create("HitArea");
    RectTransform& reachRect = Child(reach, sliderGo);
    reachRect.Stretch();
    // Half a spacing, 85 units in landscape, is enough to cover the outer half of the last star,
    // which is 70.
    reachRect.SetOffsetMax({0.5f * s, 0});
    reach->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0}; });
    for (int i = 0; i < 5; ++i) {
        GameObject* star = GameObject::Create("Star " + std::to_string(i + 1));
        // Positions are relative to the slider, which sits half a spacing to the left. The 1.5
        // makes up for that, so on the panel the stars lie at -2, -1, 0, 1 and 2 spacings,
        // centred.
        Child(star, sliderGo, {(static_cast<float>(i) - 1.5f) * s, 0}, {l.starSize, l.starSize});
        // The order of insertion counts: UpdateStars takes the index in starImages as the star's
        // place from the left.
        d.starImages.push_back(star->AddComponent<Image>([&](Image& img) {
            img.sprite = d.defaultStar;
            // The stars let presses through, so that the slider beneath receives them.
            img.raycastTarget = false;
        }));
    }

    // Leaves 50 units below the button: in landscape -320 + 55 + 50 = -215 for its centre.
    const float buttonY = -h * 0.5f + l.button.y * 0.5f + 50;
    d.submitratingButton =
        MakeButton(panel, "SubmitRatingButton", "Submit", {0, buttonY}, l.button, kPrimaryColor);
    // The store-page button of the original flow: hidden at set-up and never shown again.
    d.rateButton =
        MakeButton(panel, "RateButton", "Rate on the store", {0, buttonY}, l.button, kPrimaryColor);
    d.closeRateButton = MakeCloseButton(panel, "CloseRateButton");
    d.ratingPanel = panel;
}

void BuildFeedbackPanel(KLW_RateDialog& d, GameObject* root, const RateLayout& l) {
    GameObject* panel = Panel(root, "FeedbackPanel", l.feedbackPanel);
    const float h = l.feedbackPanel.y;
    const float w = l.feedbackPanel.x;
    Label(panel, "Title", "How can we do better?", l.titleSize, {0, h * 0.5f - 110}, {w - 220, 80});

    GameObject* field = GameObject::Create("ReviewInputField");
    // The field's top edge lies 180 units below the panel's top, under the title, whatever the
    // field's height. In landscape its centre is at 360 - 180 - 125 = 55.
    Child(field, panel, {0, h * 0.5f - 180 - l.inputField.y * 0.5f}, l.inputField);
    field->AddComponent<Image>([](Image& i) { i.color = {1, 1, 1, 1}; });
    GameObject* frame = GameObject::Create("Frame");  // a thin outline drawn under the field
    // Six units more in width and height show as a border of 3 on each side.
    Child(frame, panel, RectTransform::Of(*field)->anchoredPosition, l.inputField + 6.0f);
    frame->AddComponent<Image>([](Image& i) {
        i.color = kSecondaryColor;
        i.raycastTarget = false;
    });
    // The frame was created after the field and would be drawn over it; taking the field's sibling
    // index puts it just before the field.
    frame->transform().SetSiblingIndex(field->transform().GetSiblingIndex());
    // The text area is 40 narrower and 20 lower than the field, a margin of 20 at the sides and 10
    // above and below. The placeholder uses the same area, so typed text begins where the hint
    // did.
    Text* text = Label(field, "Text", "", 34, {0, 0}, l.inputField - glm::vec2(40, 20), kInkColor,
                       Text::Alignment::Left);
    Text* placeholder =
        Label(field, "Placeholder", "Type your feedback here...", 34, {0, 0},
              l.inputField - glm::vec2(40, 20), kSecondaryColor, Text::Alignment::Left);
    d.reviewInputField = field->AddComponent<InputField>([&](InputField& f) {
        f.textComponent = text;
        f.placeholder = placeholder;
        f.characterLimit = 500;
    });

    const float buttonY = -h * 0.5f + l.button.y * 0.5f + 50;
    // Half a button plus 20 on either side of the centre leaves 40 units between the two. In
    // portrait they take 2 * 330 + 40 = 700 of the panel's 860.
    const float gap = l.button.x * 0.5f + 20;
    d.skipFeedbackButton =
        MakeButton(panel, "SkipFeedbackButton", "Skip", {-gap, buttonY}, l.button, kSecondaryColor);
    d.submitFeedbackButton = MakeButton(panel, "SubmitFeedbackButton", "Submit", {gap, buttonY},
                                        l.button, kPrimaryColor);

    // The busy indicator covers the form and takes its touches; the close button comes after
    // it, so it is drawn above the indicator and the first to take a press there.
    GameObject* loader = GameObject::Create("Loader");
    Child(loader, panel).Stretch();
    loader->AddComponent<Image>([](Image& i) { i.color = {0.97f, 0.97f, 0.98f, 0.92f}; });
    Label(loader, "Text", "Sending your feedback...", 44, {0, 0}, {w - 100, 80});
    d.loaderObject = loader;
    d.closeFeedbackButton = MakeCloseButton(panel, "CloseFeedbackButton");
    d.feedbackPanel = panel;
}

GameObject* BuildRateDialog(const RateLayout& l) {
    GameObject* root = GameObject::Create(std::string("Rate-Dialog (") + l.name + ")");
    root->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = canvas_layer::RatingDialog; });
    RectTransform::Require(*root).Stretch();
    // The sprites are loaded as the component is added, because BuildRatingPanel copies
    // defaultStar into the stars. No listeners are attached here; that is left to Init, which
    // RateSystem calls after instantiating the template.
    KLW_RateDialog* d = root->AddComponent<KLW_RateDialog>([](KLW_RateDialog& dialog) {
        dialog.defaultStar = Resources::LoadTexture("Sprites/StarEmpty");
        dialog.filledStar = Resources::LoadTexture("Sprites/StarFilled");
    });
    // A dim cover over the game that takes every touch the dialogs do not.
    GameObject* bg = GameObject::Create("Background");
    Child(bg, root).Stretch();
    bg->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.6f}; });
    // Created before the panels, the cover lies beneath them and leaves their buttons within
    // reach.
    d->bgPanel = bg;
    BuildRatingPanel(*d, root, l);
    BuildFeedbackPanel(*d, root, l);
    return root;
}

}  // namespace

GameObject* BuildRateDialogLandscape() {
    // The values follow the field order of RateLayout: name, rating panel, feedback panel, star
    // spacing, star size, input field, button, title size. Neighbouring fields share types, so a
    // swapped pair would still compile.
    return BuildRateDialog(
        {"Landscape", {1100, 640}, {1200, 720}, 170, 140, {1040, 250}, {360, 110}, 56});
}

GameObject* BuildRateDialogPortrait() {
    // Narrower and taller panels than in landscape, with a higher text field, and smaller stars,
    // buttons and title to fit the width.
    return BuildRateDialog(
        {"Portrait", {860, 760}, {860, 900}, 150, 126, {760, 380}, {330, 120}, 48});
}

}  // namespace ZelvikGames::Kilnworks
