#pragma once
// The full-screen spotlight view: plays a campaign's downloaded video with the promoted game's
// title, a play button that opens its store page and a close button that hides the spotlight. The
// component of the view templates; the video player sits on the same object.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "shared/shared_base_classes.h"

namespace ZelvikGames::Tidewell {

class TW_SpotlightAd : public engine::Component {
  public:
    using CampaignData = ZelvikGames::Shared::CampaignData;

    engine::Handle<engine::Text> gameTitleText;
    engine::Handle<engine::Button> playButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::GameObject> glareObject;
    engine::Handle<engine::VideoPlayer> videoPlayer;
    std::optional<CampaignData> campaignData;

    void Awake() override;
    void OnDestroy() override;

    // Binds a campaign and plays its video from the local file in its "VideoURL".
    void Initialize(const std::optional<CampaignData>& data);
    void HideAd();

    void OnPlayClicked();
    // Hides the spotlight through the manager, as the game's own hide does.
    void OnCloseClicked();
    void OnVideoComplete(engine::VideoPlayer* player);

    // appId := the integer after the last "/" of url; false when there is none.
    static bool TryGetAppId(std::string_view url, int& appId);

  private:
    void OnVideoError(engine::VideoPlayer* player, std::string message);
    std::string Describe() const;
    // The widgets that Awake subscribed to, so OnDestroy unbinds the same ones.
    engine::Handle<engine::Button> boundButton_;
    engine::Handle<engine::Button> boundClose_;
    engine::Handle<engine::VideoPlayer> boundPlayer_;
};

// The two orientation templates of the view, registered with the kit's other templates.
void RegisterSpotlightTemplates();

}  // namespace ZelvikGames::Tidewell
