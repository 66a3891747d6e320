/*
 * Runs one component in its own scene to exercise the ad kit from start to quit. A coroutine loads
 * the project record, starts the kit, then walks a fixed table of formats, asking for one ad at a
 * time and printing its result. The event handler and the coroutine meet only in the component's
 * fields: the coroutine names the step in flight and clears the results, the handler fills them
 * in, and the coroutine's wait ends once an outcome is there or time runs out. The time of the
 * last full-screen close outlives the steps, since it spaces them.
 */
#include "app/ad_kit_check.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "kilnworks/game_manager.h"
#include "shared/shared_base_classes.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"

namespace app {

namespace {

using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Tidewell::AdEventType;
using ZelvikGames::Tidewell::AdMessage;
using ZelvikGames::Tidewell::AdType;

struct Step {
    AdType type;
    PlacementNames placement;
};
constexpr Step kSteps[] = {
    {AdType::Banner, PlacementNames::MainMenu},
    {AdType::MediumRectangle, PlacementNames::PauseScreen},
    {AdType::Interstitial, PlacementNames::GameplayInterval},
    {AdType::RewardedVideo, PlacementNames::LevelComplete},
    {AdType::RewardedInterstitial, PlacementNames::FreeCoins},
    {AdType::NativeOverlay, PlacementNames::MainMenu},
    {AdType::AppOpen, PlacementNames::AppOpen},
};
// Real seconds the check waits for the kit to start and for each show to end.
constexpr float kStartLimit = 60.0f;
constexpr float kShowLimit = 20.0f;

// These formats have no close to wait for: being shown already ends their step, they skip the gap,
// and the check hides them itself.
bool StaysOnScreen(AdType t) {
    return t == AdType::Banner || t == AdType::MediumRectangle || t == AdType::NativeOverlay;
}

class AdKitCheck : public engine::Component {
  public:
    void Start() override {
        // Subscribed before the coroutine starts, so that a close during the kit's start-up
        // already counts for the gap.
        TidewellEvents::OnAdEvent.Add(this, &AdKitCheck::OnAdEvent);
        StartCoroutine(Run());
    }

  private:
    void OnAdEvent(AdType type, AdEventType event, AdMessage message) {
        // The start-up app-open's close starts the kit's gap too.
        if (type == AdType::AppOpen && event == AdEventType::AdClosed)
            lastClose_ = engine::Time::realtimeSinceStartupAsDouble();
        if (!current_) return;
        // A primary interstitial may be served by the secondary.
        const bool mine = type == current_->type || (current_->type == AdType::Interstitial &&
                                                     type == AdType::InterstitialSecondary);
        if (!mine) return;
        if (event == AdEventType::AdShown) shown_ = true;
        if (event == AdEventType::AdClosed && !StaysOnScreen(current_->type))
            lastClose_ = engine::Time::realtimeSinceStartupAsDouble();
        if (event == AdEventType::AdRewarded) rewarded_ = true;
        const bool ends = event == AdEventType::AdClosed || event == AdEventType::AdFailedToShow ||
                          (event == AdEventType::AdShown && StaysOnScreen(current_->type));
        // The first ending event wins; a later one leaves the recorded outcome alone. For a
        // full-screen ad AdShown only sets shown_, and the step goes on until the close or a
        // failure.
        if (ends && !outcome_) {
            outcome_ = event;
            servedAs_ = type;
            message_ = std::string(message.value_or(""));
        }
    }

    engine::Routine Run() {
        ZelvikGames::Kilnworks::GameManager::Instance();
        // The store's whole record, its ad configs included, as the backend serves it.
        auto project = std::make_shared<ZelvikGames::Shared::Project>();
        const std::string record = std::string(kSampleProjectAsset) + "_" +
                                   ZelvikGames::Shared::ToString(TWSettings::Platform());
        // Without the asset the project keeps its default values and the check still goes on.
        if (auto text = engine::Resources::LoadText(record))
            engine::Json::ReadBackend(*text, *project);
        TWSettings::SetProjectData(project);
        Tidewell* kit = Tidewell::Instance();
        if (!kit) co_return;
        kit->Initialize(project->ProjectConfig, project->AdConfigs, project->CampaignsData);
        const double startBy = engine::Time::unscaledTime() + kStartLimit;
        // Only these three formats are waited for. On a timeout the steps run all the same, so
        // each still prints a line.
        co_await engine::WaitUntil([kit, startBy] {
            return (kit->IsAdAvailable(AdType::Interstitial) &&
                    kit->IsAdAvailable(AdType::RewardedVideo) &&
                    kit->IsAdAvailable(AdType::AppOpen)) ||
                   engine::Time::unscaledTime() > startBy;
        });
        for (const Step& step : kSteps) {
            // The kit shows no full-screen ad within its gap after the last one closed.
            if (!StaysOnScreen(step.type) && step.type != AdType::RewardedVideo) {
                // With a last close at 50 s and a gap of 30 s, the ad is asked for at 80.1 s.
                // Before any close, lastClose_ is so far in the past that the wait ends at once.
                const double due = lastClose_ + TWSettings::GetFullScreenAdGap() + 0.1;
                co_await engine::WaitUntil(
                    [due] { return engine::Time::realtimeSinceStartupAsDouble() >= due; });
            }
            // Set before ShowAd: an event raised inside that call would otherwise find no current
            // step and be dropped.
            current_ = step;
            outcome_.reset();
            shown_ = rewarded_ = false;
            kit->ShowAd(step.type, step.placement);
            const double endBy = engine::Time::unscaledTime() + kShowLimit;
            co_await engine::WaitUntil(
                [this, endBy] { return outcome_ || engine::Time::unscaledTime() > endBy; });
            Print(step);
            // Hidden after printing, so a close event caused by hiding cannot change the printed
            // line.
            if (StaysOnScreen(step.type)) kit->HideAd(step.type);
            current_.reset();
            // Lets the background pause of a full-screen ad run out before the next one.
            co_await engine::WaitRealSeconds(2.5f);
        }
        engine::Application::Quit();
    }

    // Without an outcome servedAs_ may still hold an earlier step's format, so the requested one
    // is printed instead.
    void Print(const Step& step) const {
        nlohmann::json line = {
            {"check", kAdKitCheckScene},
            {"format", ToString(step.type)},
            {"placement", ZelvikGames::Shared::ToString(step.placement)},
            {"outcome", outcome_ ? std::string(ToString(*outcome_)) : std::string("NoOutcome")},
            {"servedAs", ToString(outcome_ ? servedAs_ : step.type)},
            {"shown", shown_},
            {"message", message_},
        };
        if (step.type == AdType::RewardedVideo || step.type == AdType::RewardedInterstitial)
            line["rewarded"] = rewarded_;
        std::printf("%s\n", line.dump().c_str());
        // Flushed per step, so a reader on a pipe gets each line while later steps still run.
        std::fflush(stdout);
    }

    std::optional<Step> current_;
    std::optional<AdEventType> outcome_;
    AdType servedAs_ = AdType::Banner;
    bool shown_ = false;
    bool rewarded_ = false;
    std::string message_;
    double lastClose_ = -1e9;
};

}  // namespace

void RegisterAdKitCheckScene() {
    engine::SceneManager::Register(kAdKitCheckScene, [] {
        engine::GameObject::Create("AdKitCheck")->AddComponent<AdKitCheck>();
    });
}

}  // namespace app
