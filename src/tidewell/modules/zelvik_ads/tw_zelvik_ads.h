#pragma once
// The cross-promotion network: the run's campaigns kept in a store file in the persistent
// folder, each campaign's video downloaded once into "zelvikads/<ProjectId>/", the campaigns
// prepared in turn and the current one shown in the full-screen spotlight view. The manager adds
// it to its own object at the end of its start-up and forwards its spotlight controls.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/io/json_record.h"
#include "engine/net/http.h"
#include "shared/shared_base_classes.h"

namespace ZelvikGames::Tidewell {

class TW_SpotlightAd;

class TW_ZelvikAds : public engine::Component {
  public:
    using CampaignData = ZelvikGames::Shared::CampaignData;

    // The root record of the store file.
    struct CampaignDataList {
        std::vector<ZelvikGames::Shared::CampaignData> CampaignData;
        SKY_JSON_FIELDS(CampaignDataList, CampaignData)
    };

    static constexpr std::string_view kSpotlightTemplate =
        "ZelvikGames/Tidewell/ZelvikAds/Prefabs/SpotlightAd";
    static constexpr std::string_view kVideoFolder = "zelvikads";

    // Videos are large and phones are slow, so no total time limit; a stalled transfer still
    // ends through the connect timeout and the low-speed abort, and the cap keeps a wrong address
    // from filling the disk.
    static constexpr engine::HttpLimits kDownloadLimits{.connectTimeout = 10,
                                                        .totalTimeout = 0,
                                                        .lowSpeedBytesPerSecond = 1024,
                                                        .lowSpeedSeconds = 30,
                                                        .maxBodyBytes = 256ull << 20,
                                                        .maxRedirects = 5};
    // The limits every download uses; tests shorten them to play a stall in seconds.
    static inline engine::HttpLimits downloadLimits = kDownloadLimits;

    std::string dataFileName = "CampaignsData.json";

    // Once per run: loads the store, merges the run's campaign list and starts the first request.
    void Initialize();
    // Prepares the next campaign's video after `delay` seconds of game time.
    engine::Routine RequestAd(float delay = 1.0f);
    // Shows the ready video; also the handler of the hub's spotlight-closed event.
    void ShowAd();
    void HideAd();
    bool IsSpotlightReady() const { return _isSpotlightReady; }

    void OnDestroy() override;

    // What the store holds now, for the demo scene and tests.
    const CampaignDataList& Campaigns() const { return _campaigns; }
    int SpotlightIndex() const { return _spotlightIndex; }
    bool RequestInQueue() const { return _requestInQueue; }
    engine::GameObject* SpotlightView() const { return _spotlightView.Get(); }

    // The campaign's video folder in the persistent folder.
    static std::string VideoFolder(int32_t projectId);
    // The video file name that an address or a local path yields: the decoded last path segment
    // of an address (query and fragment dropped) or the last component of an absolute path;
    // nothing for a text that is neither.
    static std::optional<std::string> VideoFileName(std::string_view videoUrl);

  private:
    void LoadOrCreateData(const std::vector<CampaignData>& remote);
    void MergeRemoteData(const std::vector<CampaignData>& remote);
    void SaveData();
    engine::Routine DownloadFile(CampaignData campaign, std::string savePath);
    void OnSpotlightReady(const std::string& localPath);
    void OnSceneChanged(engine::Scene from, engine::Scene to);
    void OnSpotlightClosed() { ShowAd(); }
    void ReleaseRequest();
    // The run's backend address of a campaign, when it has one.
    std::optional<std::string> BackendVideoUrl(int32_t projectId) const;

    std::string _dataFilePath;
    CampaignDataList _campaigns;
    bool _initialized = false;
    int _spotlightIndex = -1;
    bool _requestInQueue = false;
    bool _isSpotlightReady = false;
    engine::Handle<engine::GameObject> _spotlightView;
    engine::Handle<TW_SpotlightAd> _spotlightAd;

    bool subscribed_ = false;
    engine::HttpRequest download_;
};

}  // namespace ZelvikGames::Tidewell
