/*
 * Takes spotlight campaigns in turn, gets each one's video onto the disk and shows it on demand.
 * Initialize merges the backend list into the stored one and starts RequestAd, which picks the
 * next campaign and either finds its video on disk or hands over to DownloadFile; both ways end in
 * OnSpotlightReady. ShowAd plays that campaign and starts the request for the following one. The
 * steps share _spotlightIndex, which RequestAd advances, and _requestInQueue, which turns away a
 * second request while one is in progress.
 */
#include "tidewell/modules/zelvik_ads/tw_zelvik_ads.h"

#include <algorithm>
#include <unordered_set>

#include "engine/io/files.h"
#include "engine/io/url.h"
#include "shared/shared_utils.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings_helper.h"
#include "tidewell/core/tidewell_events.h"
#include "tidewell/modules/zelvik_ads/tw_spotlight_ad.h"

namespace ZelvikGames::Tidewell {

using engine::Files;
using ZelvikGames::Shared::CampaignData;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::SharedUtils;

namespace {

void ZelvikLog(const std::string& message, SharedUtils::MessageTypes type) {
    SharedUtils::Log(message, SharedUtils::MessageSource::ZELVIKADS, type);
}
void ZelvikWarning(const std::string& message) {
    ZelvikLog(message, SharedUtils::MessageTypes::Warning);
}
void ZelvikError(const std::string& message) {
    ZelvikLog(message, SharedUtils::MessageTypes::Error);
}

std::string Describe(const CampaignData& c) {
    return "project Id (" + std::to_string(c.ProjectId) + ") project name (" +
           c.ProjectName.value_or("") + ")";
}

// The text after the last "/", the whole text when there is none.
std::optional<std::string> AfterLastSlash(const std::optional<std::string>& text) {
    // An absent text stays absent, so in a comparison two missing addresses are equal and a
    // missing one differs from any present one.
    if (!text) return std::nullopt;
    const size_t slash = text->rfind('/');
    return slash == std::string::npos ? *text : text->substr(slash + 1);
}

// Tells an address that can be fetched from a local path left by OnSpotlightReady.
bool IsWebAddress(const std::optional<std::string>& text) {
    if (!text) return false;
    const auto parts = engine::Url::Parse(*text);
    return parts && (parts->scheme == "http" || parts->scheme == "https");
}

// Keeps the first campaign of each ProjectId: the folder and the turn order are keyed by it.
void DropDuplicates(std::vector<CampaignData>& list, const char* where) {
    std::unordered_set<int32_t> seen;
    std::vector<CampaignData> kept;
    kept.reserve(list.size());
    for (auto& c : list) {
        // insert reports false for an id already seen: ids 7, 9, 7 keep the first 7 and the 9, in
        // that order.
        if (!seen.insert(c.ProjectId).second) {
            ZelvikWarning(std::string("Duplicate campaign in the ") + where + " for " +
                          Describe(c) + "; keeping the first.");
            continue;
        }
        kept.push_back(std::move(c));
    }
    list = std::move(kept);
}

// A missing message selects the overload without one instead of sending a blank text.
void Raise(AdEventType type, std::optional<std::string> message) {
    if (message)
        TidewellEvents::RaiseAdEvent(AdType::Spotlight, PlacementNames::Default, type, *message);
    else
        TidewellEvents::RaiseAdEvent(AdType::Spotlight, PlacementNames::Default, type);
}

}  // namespace

// The folder is named by the numeric id alone, so no backend text takes part in it.
std::string TW_ZelvikAds::VideoFolder(int32_t projectId) {
    return Files::Join(Files::PersistentPath(kVideoFolder), std::to_string(projectId));
}

// Handles both forms VideoURL can have: a stored path such as "/data/7/clip.mp4" gives "clip.mp4",
// anything else is parsed as a URL and gives its last segment. The result is not checked here, so
// callers that build a path from it pass it through SafeJoin.
std::optional<std::string> TW_ZelvikAds::VideoFileName(std::string_view videoUrl) {
    if (videoUrl.empty()) return std::nullopt;
    if (videoUrl.front() == '/') return std::string(videoUrl.substr(videoUrl.rfind('/') + 1));
    if (auto parts = engine::Url::Parse(videoUrl)) return parts->lastSegment;
    return std::nullopt;
}

void TW_ZelvikAds::Initialize() {
    if (_initialized) {
        LogWarning("Campaign data already initialized. Skipping.");
        return;
    }
    const auto& remote = TWSettingsHelper::_campaigns;
    // Returns with _initialized still false, so a later call can succeed once the settings hold a
    // list.
    if (!remote) {
        LogWarning("Campaign data is null. Cannot initialize.");
        return;
    }
    // The list must be in place before the request starts, because RequestAd picks its campaign
    // from it.
    LoadOrCreateData(*remote);
    _initialized = true;
    if (!subscribed_) {
        engine::SceneManager::activeSceneChanged().Add(this, &TW_ZelvikAds::OnSceneChanged);
        TidewellEvents::OnSpotlightClosed.Add(this, &TW_ZelvikAds::OnSpotlightClosed);
        subscribed_ = true;
    }
    StartCoroutine(RequestAd(1.0f));
}

// Removes the handlers so no event calls into a destroyed object, and cancels the transfer that
// DownloadFile keeps in download_.
void TW_ZelvikAds::OnDestroy() {
    if (subscribed_) {
        engine::SceneManager::activeSceneChanged().Remove(this, &TW_ZelvikAds::OnSceneChanged);
        TidewellEvents::OnSpotlightClosed.Remove(this, &TW_ZelvikAds::OnSpotlightClosed);
        subscribed_ = false;
    }
    download_.Cancel();
}

void TW_ZelvikAds::LoadOrCreateData(const std::vector<CampaignData>& remote) {
    _dataFilePath = Files::PersistentPath(dataFileName);
    const engine::ReadResult file = Files::Read(_dataFilePath);
    // A missing file is a normal first run and is filled from the backend without a warning; other
    // read failures take the path below.
    if (file.status == engine::ReadStatus::Missing) {
        _campaigns.CampaignData = remote;
        DropDuplicates(_campaigns.CampaignData, "backend list");
        SaveData();
        return;
    }
    // An unreadable or damaged store is an empty one: the merge refills it from the backend.
    CampaignDataList stored;
    if (!file) {
        ZelvikWarning("Cannot read " + _dataFilePath + ": " + file.error);
    } else if (auto r = engine::Json::ReadBackend(file.text, stored); !r) {
        ZelvikWarning("Cannot read " + _dataFilePath + ": " + r.error);
        // Parsing may have filled part of the list before it failed, so the remains are dropped.
        stored = {};
    }
    _campaigns = std::move(stored);
    // Must precede the merge, which updates only the first entry it finds for an id.
    DropDuplicates(_campaigns.CampaignData, "store");
    MergeRemoteData(remote);
}

// Brings the store to exactly the backend's set of ids while keeping the order and the usable
// local paths of known campaigns. A store of 1, 2 and a backend list of 2, 3 becomes 1, 2, 3 after
// the loop and 2, 3 after the erase.
void TW_ZelvikAds::MergeRemoteData(const std::vector<CampaignData>& remote) {
    std::vector<CampaignData> incoming = remote;
    DropDuplicates(incoming, "backend list");
    auto& store = _campaigns.CampaignData;
    for (const CampaignData& r : incoming) {
        auto it = std::find_if(store.begin(), store.end(),
                               [&](const CampaignData& l) { return l.ProjectId == r.ProjectId; });
        if (it == store.end()) {
            store.push_back(r);
            continue;
        }
        CampaignData& l = *it;
        // A stored address (a video not downloaded yet) takes this run's: the backend's host
        // may have changed since.
        if (AfterLastSlash(l.VideoURL) != AfterLastSlash(r.VideoURL) || IsWebAddress(l.VideoURL)) {
            l.VideoURL = r.VideoURL;
        } else {
            // A local path from a run whose file is gone, or from another data folder: fetch
            // again unless the video already lies where this run keeps it.
            const auto name = VideoFileName(l.VideoURL.value_or(""));
            const auto target =
                name ? Files::SafeJoin(VideoFolder(l.ProjectId), *name) : std::nullopt;
            // Only the file name has to lead to an existing video; the stored folder may be
            // outdated, since RequestAd works out the full path anew from that name.
            if (!target || !Files::Exists(*target)) l.VideoURL = r.VideoURL;
        }
        if (l.DownloadURL != r.DownloadURL) l.DownloadURL = r.DownloadURL;
    }
    // An empty backend list matches nothing, so it empties the store.
    std::erase_if(store, [&](const CampaignData& l) {
        return std::none_of(incoming.begin(), incoming.end(),
                            [&](const CampaignData& r) { return r.ProjectId == l.ProjectId; });
    });
    SaveData();
}

// Needs _dataFilePath, which LoadOrCreateData sets first. A failed write only warns, and the run
// goes on with the list in memory.
void TW_ZelvikAds::SaveData() {
    const std::string text = engine::Json::Write(_campaigns, engine::JsonStyle::Indented);
    if (!Files::WriteText(_dataFilePath, text))
        ZelvikWarning("Failed to save campaigns: cannot write " + _dataFilePath);
}

// The stored entry loses its web address once OnSpotlightReady writes a local path over it, so the
// address is looked up in this run's settings.
std::optional<std::string> TW_ZelvikAds::BackendVideoUrl(int32_t projectId) const {
    const auto& remote = TWSettingsHelper::_campaigns;
    if (!remote) return std::nullopt;
    for (const CampaignData& r : *remote)
        if (r.ProjectId == projectId) return r.VideoURL;
    return std::nullopt;
}

void TW_ZelvikAds::ReleaseRequest() {
    _requestInQueue = false;
}

// Waits, takes the next campaign and makes sure its video is on disk. Once _requestInQueue is set,
// every way out must release it, here or in DownloadFile, or all later requests would be turned
// away.
engine::Routine TW_ZelvikAds::RequestAd(float delay) {
    co_await engine::EndOfFrame();
    co_await engine::WaitSeconds(delay);
    // State is tested after the waits, as it may have changed during them.
    if (!_initialized) co_return;
    // No wait lies between this test and setting the flag, so two waiting requests cannot both
    // pass.
    if (_requestInQueue) {
        ZelvikWarning("Spotlight ad request already in queue.");
        co_return;
    }
    if (_campaigns.CampaignData.empty()) co_return;
    _requestInQueue = true;
    // Wraps at the end: with three campaigns index 2 goes to (2 + 1) % 3 = 0. A single campaign
    // follows itself.
    _spotlightIndex = (_spotlightIndex + 1) % static_cast<int>(_campaigns.CampaignData.size());
    // A copy, so putting the backend address back below does not alter the stored entry.
    CampaignData campaign = _campaigns.CampaignData[static_cast<size_t>(_spotlightIndex)];

    // The name comes from the backend: only a plain name directly inside the campaign's folder
    // is taken, so no address can write elsewhere.
    const std::string folder = VideoFolder(campaign.ProjectId);
    const auto name = VideoFileName(campaign.VideoURL.value_or(""));
    const auto target = name ? Files::SafeJoin(folder, *name) : std::nullopt;
    if (!target) {
        ZelvikWarning("Refused the video file name of " + Describe(campaign) + " from '" +
                      SharedUtils::EscapeForLog(campaign.VideoURL.value_or("")) + "'.");
        ReleaseRequest();
        co_return;
    }
    if (!Files::CreateFolder(folder)) {
        ZelvikWarning("Cannot create the video folder " + folder + ".");
        ReleaseRequest();
        co_return;
    }
    // A video from an earlier run or turn is used without any network access.
    if (Files::Exists(*target)) {
        ReleaseRequest();
        OnSpotlightReady(*target);
        co_return;
    }
    // A local path whose file is gone (an unplayable clip was removed) is fetched again from the
    // run's backend address.
    if (!IsWebAddress(campaign.VideoURL)) {
        // The names must be equal because the target path was built from the stored name; a
        // differently named clip would be saved under the wrong one.
        if (auto backend = BackendVideoUrl(campaign.ProjectId);
            backend && IsWebAddress(backend) && VideoFileName(*backend) == name)
            campaign.VideoURL = backend;
    }
    if (!IsWebAddress(campaign.VideoURL)) {
        ZelvikWarning("Refused to download the video of " + Describe(campaign) + " from '" +
                      SharedUtils::EscapeForLog(campaign.VideoURL.value_or("")) +
                      "': only http and https addresses are fetched.");
        ReleaseRequest();
        co_return;
    }
    // The folder is the kit's own: partial files of runs killed mid-download go, whatever video
    // they were for.
    Files::RemoveStaleTempFilesIn(folder, engine::kPartialFileTag);
    // The request stays marked as queued here; DownloadFile releases it when the transfer ends.
    StartCoroutine(DownloadFile(std::move(campaign), *target));
}

// Takes its arguments by value so that they live in the coroutine while it is suspended, after
// RequestAd's own variables are gone.
engine::Routine TW_ZelvikAds::DownloadFile(CampaignData campaign, std::string savePath) {
    download_ = engine::Http::Get(
        engine::HttpGet(campaign.VideoURL.value_or("")).Limits(downloadLimits).ToFile(savePath));
    const engine::HttpResponse response = co_await download_;
    download_ = {};
    // Released before the result is examined, so success and failure both free the queue.
    ReleaseRequest();
    if (response.result == engine::HttpResult::Success) {
        OnSpotlightReady(savePath);
        co_return;
    }
    ZelvikWarning("Download error: " + response.error);
    // The client writes through a temp file renamed only on success; this is for anything else
    // that might have put a file there meanwhile (a name the system refuses has none).
    if (Files::Exists(savePath)) Files::Delete(savePath);
}

// Finds the campaign through _spotlightIndex rather than an argument, so the index must still be
// the one RequestAd chose for this file. An index outside the list is ignored.
void TW_ZelvikAds::OnSpotlightReady(const std::string& localPath) {
    if (_spotlightIndex < 0 || _spotlightIndex >= static_cast<int>(_campaigns.CampaignData.size()))
        return;
    CampaignData& campaign = _campaigns.CampaignData[static_cast<size_t>(_spotlightIndex)];
    // The path replaces the web address and is saved, so the next run's merge can recognise the
    // video as already downloaded.
    campaign.VideoURL = localPath;
    SaveData();
    // Set before the event, so a handler of AdLoaded can call ShowAd straight away.
    _isSpotlightReady = true;
    Raise(AdEventType::AdLoaded, "Spotlight ad ready for " + Describe(campaign));
}

void TW_ZelvikAds::ShowAd() {
    if (!_initialized || !_isSpotlightReady) return;
    // The view is built on the first show and reused afterwards, so the orientation at that moment
    // decides the template. A failure here leaves _isSpotlightReady set, and the next call tries
    // again.
    if (!_spotlightView) {
        const std::string path = std::string(kSpotlightTemplate) + " (" +
                                 ZelvikGames::Shared::ToString(SharedUtils::GameOrientation) + ")";
        if (!engine::Resources::HasTemplate(path)) {
            ZelvikError("The spotlight view template '" + path +
                        "' is missing; the spotlight is not shown.");
            return;
        }
        engine::GameObject* view = engine::Resources::Instantiate(path, &gameObject().transform());
        TW_SpotlightAd* ad = view ? view->GetComponent<TW_SpotlightAd>() : nullptr;
        if (!ad) {
            ZelvikError("The spotlight view template '" + path +
                        "' carries no TW_SpotlightAd; the spotlight is not shown.");
            // An instance without the component is removed, or each further attempt would leave
            // another one behind.
            if (view) engine::Destroy(view);
            return;
        }
        _spotlightView = view;
        _spotlightAd = ad;
    }
    if (_campaigns.CampaignData.empty()) {
        ZelvikWarning("No campaigns available to show.");
        return;
    }
    // The index is within range because OnSpotlightReady checked it before setting the ready flag.
    const CampaignData& campaign = _campaigns.CampaignData[static_cast<size_t>(_spotlightIndex)];
    // A previous hide left the object inactive, so it is woken before Initialize starts the clip.
    _spotlightView->SetActive(true);
    _spotlightAd->Initialize(campaign);
    // This video is used up; the flag returns when the request started below has the next one on
    // disk.
    _isSpotlightReady = false;
    Raise(AdEventType::AdShown, "Spotlight ad shown for " + Describe(campaign));
    StartCoroutine(RequestAd(5.0f));
}

void TW_ZelvikAds::HideAd() {
    engine::GameObject* view = _spotlightView.Get();
    // AdHidden is raised only if the view was really showing, so repeated hides stay silent.
    if (view && view->activeSelf()) {
        if (TW_SpotlightAd* ad = _spotlightAd.Get())
            ad->HideAd();
        else
            view->SetActive(false);
        Raise(AdEventType::AdHidden, std::nullopt);
    }
    _isSpotlightReady = false;
}

void TW_ZelvikAds::OnSceneChanged(engine::Scene /*from*/, engine::Scene to) {
    // Only arriving in the main menu ends a spotlight; other scene changes leave it alone.
    if (to.name() == "MainMenu" && _spotlightView) HideAd();
}

}  // namespace ZelvikGames::Tidewell
