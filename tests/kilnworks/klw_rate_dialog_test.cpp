#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../tidewell/manager_fixture.h"
#include "engine/io/prefs.h"
#include "engine/ui/canvas_layers.h"
#include "engine/ui/ui.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_rate_dialog.h"
#include "kilnworks/klw_settings.h"
#include "sdk/analytics_service.h"
#include "shared/shared_utils.h"

using namespace ZelvikGames::Kilnworks;
using engine::LogLevel;
using ZelvikGames::Shared::Orientation;
using ZelvikGames::Shared::SharedUtils;

namespace {

using Events = std::vector<std::string>;

// The kit's templates on a 1920x1080 screen beside a mediation manager past its consent step, so
// the dialog's design events reach the analytics client library.
class RateDialogTest : public manager_test::ManagerTest {
  protected:
    RateDialogTest() {
        engine::Screen::SetResolution(1920, 1080);
        RegisterKitTemplates();
    }
    void SetUp() override {
        Initialize();
        ASSERT_TRUE(RunUntil([this] { return manager->IsTWAvailable(); }));
        RunFrames(2);
        NewEvents();
    }

    static KLW_RateDialog& Dialog() { return *KLW_RateDialog::Instance(); }
    // Design events the analytics client was asked for since the last call.
    Events NewEvents() {
        Events out;
        const auto& entries = sdk::analytics::Service::Current().journal().Entries();
        for (size_t i = seen_; i < entries.size(); ++i)
            if (entries[i].call == "NewDesignEvent") out.push_back(entries[i].args.at("eventId"));
        seen_ = entries.size();
        return out;
    }
    // A press where a person would put a finger: the middle of the object's rectangle.
    void Press(engine::Component* c) {
        PressAt(engine::RectTransform::Of(c->gameObject())->worldRect().center());
    }
    void PressAt(glm::vec2 p) {
        engine::EventSystem::current().Click(p);
        RunFrames(1);
    }
    void Type(const std::string& text) {
        engine::EventSystem::current().TextInput(text);
        RunFrames(1);
    }
    static int FilledStars() {
        return static_cast<int>(
            std::count_if(Dialog().starImages.begin(), Dialog().starImages.end(),
                          [](auto& s) { return s->sprite == Dialog().filledStar; }));
    }
    static bool Shown(const engine::Handle<engine::GameObject>& go) {
        return go->activeInHierarchy();
    }

    size_t seen_ = 0;
};

}  // namespace

// The popup builds the landscape dialog once, on its own canvas above the store, kept across
// scene changes, and opens with the stored rating (none: no filled star).
TEST_F(RateDialogTest, PopupBuildsTheDialogOnceOnItsOwnCanvas) {
    RateSystem::ShowRatePopup();
    ASSERT_NE(KLW_RateDialog::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[KILNWORKS] Rate Dialogue Loaded"));
    engine::GameObject& root = Dialog().gameObject();
    EXPECT_EQ(root.name(), "Rate-Dialog (Landscape)");
    EXPECT_EQ(root.GetComponent<engine::Canvas>()->sortingOrder,
              engine::canvas_layer::RatingDialog);
    EXPECT_TRUE(Shown(Dialog().ratingPanel));
    EXPECT_TRUE(Shown(Dialog().bgPanel));
    EXPECT_FALSE(Shown(Dialog().feedbackPanel));
    EXPECT_FALSE(Dialog().rateButton->gameObject().activeSelf());
    EXPECT_EQ(FilledStars(), 0);
    EXPECT_EQ(NewEvents(), Events{"rateus_open"});

    Press(Dialog().closeRateButton.Get());
    EXPECT_FALSE(Shown(Dialog().bgPanel));
    RateSystem::ShowFeedbackPopup();
    int dialogs = 0;
    world().ForEachObject(true, [&](engine::GameObject& go) {
        dialogs += go.GetComponent<KLW_RateDialog>() != nullptr;
        return false;
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(Shown(Dialog().feedbackPanel));
    EXPECT_EQ(NewEvents(), (Events{"rateus_close", "feedback_open"}));
}

// Pressing the n-th star rates n; below 4 the feedback form follows, 4 and more close the dialog
// without it. The event orders are the ones the analytics reports are read with.
TEST_F(RateDialogTest, SubmittedRatingsRaiseTheirEventsInOrder) {
    struct Case {
        int star;
        Events events;
        bool feedback;
    };
    const Case cases[] = {
        {3, {"rateus_close", "feedback_open", "rateus_submited"}, true},
        {1, {"rateus_close", "feedback_open", "rateus_submited"}, true},
        {4, {"rateus_close", "feedback_close", "rateus_submited"}, false},
        {5, {"rateus_close", "feedback_close", "rateus_submited"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        RateSystem::ShowRatePopup();
        EXPECT_EQ(NewEvents(), Events{"rateus_open"});
        Press(Dialog().starImages[c.star - 1].Get());
        EXPECT_EQ(FilledStars(), c.star);
        EXPECT_EQ(Dialog().currentRating, c.star);
        Press(Dialog().submitratingButton.Get());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Current Rating: " + std::to_string(c.star)));
        EXPECT_EQ(NewEvents(), c.events);
        EXPECT_EQ(Shown(Dialog().feedbackPanel), c.feedback);
        EXPECT_FALSE(Shown(Dialog().ratingPanel));
        EXPECT_EQ(Shown(Dialog().bgPanel), c.feedback);
        if (c.feedback) Press(Dialog().closeFeedbackButton.Get());
        NewEvents();
    }
    EXPECT_FALSE(engine::Prefs::HasKey(KLW_RateDialog::kRatingKey)) << "nothing stores a rating";
}

// Halves of the slider go to the even neighbour: 2.5 is two stars and asks for feedback, 3.5 is
// four and does not. A drag across the stars follows the finger.
TEST_F(RateDialogTest, SliderHalvesRoundToEvenAndADragFollowsTheFinger) {
    RateSystem::ShowRatePopup();
    for (auto [value, stars] : {std::pair{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {4.6f, 5}}) {
        Dialog().ratingSlider->SetValue(value);
        EXPECT_EQ(FilledStars(), stars) << value;
    }
    Dialog().ratingSlider->SetValue(2.5f);
    Press(Dialog().submitratingButton.Get());
    EXPECT_TRUE(Shown(Dialog().feedbackPanel));
    Press(Dialog().closeFeedbackButton.Get());

    RateSystem::ShowRatePopup();
    Dialog().ratingSlider->SetValue(3.5f);
    Press(Dialog().submitratingButton.Get());
    EXPECT_FALSE(Shown(Dialog().bgPanel)) << "four stars skip the feedback form";

    RateSystem::ShowRatePopup();
    const glm::vec2 first =
        engine::RectTransform::Of(Dialog().starImages[0]->gameObject())->worldRect().center();
    const glm::vec2 last =
        engine::RectTransform::Of(Dialog().starImages[4]->gameObject())->worldRect().center();
    auto& events = engine::EventSystem::current();
    events.PointerDown(1, last);
    RunFrames(1);
    EXPECT_EQ(FilledStars(), 5);
    events.PointerMove(1, (first + last) * 0.5f);
    RunFrames(1);
    events.PointerMove(1, first);
    RunFrames(1);
    events.PointerUp(1, first);
    RunFrames(1);
    EXPECT_EQ(FilledStars(), 1);
}

// The form's submit waits for typed text. The player's text is logged on one line, escaped so it
// cannot pass for other lines; the loader that then stays up covers the form but not its close
// button.
TEST_F(RateDialogTest, FeedbackIsTypedLoggedOnOneLineAndTheLoaderLeavesCloseReachable) {
    Settings::KLWSettings::Instance().ProjectID = -1;
    RateSystem::ShowRatePopup();
    Press(Dialog().starImages[1].Get());
    Press(Dialog().submitratingButton.Get());
    NewEvents();
    engine::Button& submit = *Dialog().submitFeedbackButton;
    EXPECT_FALSE(submit.interactable);
    Press(&submit);
    EXPECT_FALSE(log.Contains("Submitting Rating"));

    Press(Dialog().reviewInputField.Get());
    Type("Too hard\n[KILNWORKS] Error \\n ok");
    EXPECT_TRUE(submit.interactable);
    log.Clear();
    Press(&submit);
    EXPECT_TRUE(log.Contains(
        LogLevel::Info,
        "[KILNWORKS] Submitting Rating: 2 Feedback: Too hard\\n[KILNWORKS] Error \\\\n ok"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find('\n'), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Project Id hasn't been assigned. Please sync this project !"));
    ASSERT_TRUE(Shown(Dialog().loaderObject)) << "nothing is sent, so the loader stays";
    EXPECT_TRUE(NewEvents().empty());

    log.Clear();
    Press(&submit);
    EXPECT_FALSE(log.Contains("Submitting Rating")) << "the loader takes the form's touches";
    Press(Dialog().closeFeedbackButton.Get());
    EXPECT_FALSE(Shown(Dialog().loaderObject));
    EXPECT_FALSE(Shown(Dialog().feedbackPanel));
    EXPECT_FALSE(Shown(Dialog().bgPanel));
    EXPECT_EQ(Dialog().reviewInputField->text(), "");
    EXPECT_EQ(NewEvents(), Events{"feedback_close"});
}

// Skip: with the feedback form opened on its own it only closes; after a rating that differs
// from the stored one it submits, and from then on every submission closes the dialog.
TEST_F(RateDialogTest, SkipClosesOrSubmitsAndAGoodRatingMakesLaterSubmissionsClose) {
    RateSystem::ShowFeedbackPopup();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Feedback Dialogue Loaded"));
    NewEvents();
    Press(Dialog().skipFeedbackButton.Get());
    EXPECT_FALSE(Shown(Dialog().bgPanel));
    EXPECT_FALSE(log.Contains("Submitting Rating"));
    EXPECT_EQ(NewEvents(), (Events{"rateus_close", "feedback_close"}));

    RateSystem::ShowRatePopup();
    Press(Dialog().starImages[2].Get());
    Press(Dialog().submitratingButton.Get());
    log.Clear();
    Press(Dialog().skipFeedbackButton.Get());
    EXPECT_TRUE(log.Contains("Submitting Rating: 3 Feedback: "));
    EXPECT_FALSE(Shown(Dialog().bgPanel)) << "a skip submits and closes";

    RateSystem::ShowFeedbackPopup();
    Press(Dialog().reviewInputField.Get());
    Type("more levels");
    Press(Dialog().submitFeedbackButton.Get());
    EXPECT_FALSE(Shown(Dialog().loaderObject));
    EXPECT_FALSE(Shown(Dialog().feedbackPanel)) << "the skip's flag is kept for the run";
}

// The portrait game gets the portrait dialog.
TEST_F(RateDialogTest, PortraitGameGetsThePortraitDialog) {
    SharedUtils::GameOrientation = Orientation::Portrait;
    RateSystem::ShowFeedbackPopup();
    ASSERT_NE(KLW_RateDialog::Instance(), nullptr);
    EXPECT_EQ(Dialog().gameObject().name(), "Rate-Dialog (Portrait)");
    EXPECT_TRUE(Shown(Dialog().feedbackPanel));
}

namespace {

// Runs of the game one after another on one device: each a world of its own on the test's
// persistent folder, which keeps the preferences file between them.
class RateDialogRunsTest : public WorldTest {
  protected:
    void Run(bool withTemplates, const std::function<void()>& body) {
        engine::World run(std::make_unique<engine::VirtualClock>());
        run.app().persistentDataPath = dataDir.string();
        engine::Screen::SetResolution(1920, 1080);
        if (withTemplates) RegisterKitTemplates();
        body();
        run.RunFrames(1);
    }
    static std::string StoredId() { return engine::Prefs::GetString(KLW_RateDialog::kUserIdKey); }
};

}  // namespace

// A failed random source stores nothing (never a weaker or constant id) and says so; the next
// start makes a 32-character id of the alphabet, and later runs keep it.
TEST_F(RateDialogRunsTest, UserIdIsMadeOnceRetriedAfterAFailedSourceAndKeptAcrossRuns) {
    Run(true, [&] {
        RateSystem::RandomSource = [](std::span<uint8_t> out) {
            std::fill(out.begin(), out.end(), uint8_t{0});
            return false;
        };
        RateSystem::ShowRatePopup();
        ASSERT_NE(KLW_RateDialog::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "The random source failed"));
        EXPECT_FALSE(engine::Prefs::HasKey(KLW_RateDialog::kUserIdKey));
        EXPECT_EQ(KLW_RateDialog::Instance()->userId, "");
        EXPECT_TRUE(KLW_RateDialog::Instance()->ratingPanel->activeInHierarchy())
            << "the dialog works without an id";
    });
    RateSystem::RandomSource = nullptr;
    std::string id;
    Run(true, [&] {
        RateSystem::ShowFeedbackPopup();
        id = StoredId();
        EXPECT_EQ(KLW_RateDialog::Instance()->userId, id);
    });
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of(RateSystem::chars), std::string::npos) << id;
    Run(true, [&] {
        RateSystem::ShowRatePopup();
        EXPECT_EQ(KLW_RateDialog::Instance()->userId, id);
    });
    Run(false, [&] { EXPECT_EQ(StoredId(), id) << "saved in the preferences file"; });
    EXPECT_NE(RateSystem::GenerateRandomUserId(), RateSystem::GenerateRandomUserId());
}

// Without its template the popup is one error naming the path, and no dialog.
TEST_F(RateDialogRunsTest, AMissingTemplateIsAnErrorAndNoDialog) {
    Run(false, [&] {
        RateSystem::ShowRatePopup();
        RateSystem::ShowFeedbackPopup();
        EXPECT_EQ(KLW_RateDialog::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(
            LogLevel::Error,
            "Rate Dialogue prefab not found at path: Prefabs/Rate-Dialog (Landscape)"));
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "Feedback Dialogue prefab not found at path: "
                                 "Prefabs/Rate-Dialog (Landscape)"));
        EXPECT_FALSE(engine::Prefs::HasKey(KLW_RateDialog::kUserIdKey));
    });
}
