#pragma once
// The rating and feedback dialog. The first popup call of a run builds the dialog from the
// template of the game's orientation, on its own canvas, and keeps it for the rest of the run. A
// rating below 4 leads on to the feedback form; nothing is sent anywhere: the rating and the
// feedback are logged and reported as design events.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "shared/singleton.h"

namespace ZelvikGames::Kilnworks {

class RateSystem {
  public:
    static constexpr std::string_view chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr size_t kUserIdLength = 32;

    static inline engine::Event<> OnGoodRating;
    static inline engine::Event<> OnFeedbackSubmitted;

    // Where the identifier's bytes come from: the strong generator of the platform. False when
    // it failed, and the bytes must not be used.
    using RandomSourceFn = std::function<bool(std::span<uint8_t>)>;
    static inline RandomSourceFn RandomSource;

    static void ShowRatePopup();
    static void ShowFeedbackPopup();
    static void ShowNativeRatePopup();
    // 32 characters of `chars`; nothing when the random source failed (never a weaker stand-in).
    static std::optional<std::string> GenerateRandomUserId();

  private:
    // The live dialog, building it first when there is none; null when its template is missing.
    static class KLW_RateDialog* Dialog(std::string_view what);
};

class KLW_RateDialog : public SingletonPersistent<KLW_RateDialog> {
  public:
    static constexpr const char* kTemplateFormat = "Prefabs/Rate-Dialog ({0})";
    static constexpr const char* kUserIdKey = "UserId";
    static constexpr const char* kRatingKey = "Rating";

    engine::Handle<engine::GameObject> ratingPanel;
    engine::Handle<engine::GameObject> bgPanel;
    engine::Handle<engine::Slider> ratingSlider;
    std::shared_ptr<engine::Texture> defaultStar, filledStar;
    engine::Handle<engine::Button> submitratingButton, closeRateButton;
    std::vector<engine::Handle<engine::Image>> starImages;
    engine::Handle<engine::GameObject> feedbackPanel;
    engine::Handle<engine::InputField> reviewInputField;
    engine::Handle<engine::GameObject> loaderObject;
    engine::Handle<engine::Button> rateButton;
    engine::Handle<engine::Button> submitFeedbackButton, skipFeedbackButton, closeFeedbackButton;
    int32_t currentRating = 0;
    std::string userId;
    bool skipFeedback = false;
    bool skipRating = false;

    // The template path for an orientation's member name.
    static std::string TemplatePath(std::string_view orientation);

    void Init();
    void ShowRateDialog();
    void ShowFeedbackDialog(bool skipRating = false);
    void SubmitRating();
    void SkipFeedback();
    void CloseRateDialog();
    void OnRatingValueChanged(float value);
    void OnFeedbackValueChanged(std::string value);
    void UpdateStars(int32_t rating);

  private:
    void CloseFeedbackDialog();
    void SubmitFeedback();
    engine::Routine Submission();
    void EnsureUserId();
};

// "Prefabs/Rate-Dialog (Landscape)" and "(Portrait)": the dialog on its own canvas above the
// screens and the store.
engine::GameObject* BuildRateDialogLandscape();
engine::GameObject* BuildRateDialogPortrait();

}  // namespace ZelvikGames::Kilnworks
