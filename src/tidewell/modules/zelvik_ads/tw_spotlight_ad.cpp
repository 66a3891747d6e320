/*
 * Plays a downloaded campaign clip full screen and turns button presses, the clip's end and
 * playback errors into ad events, a store page or a hide. The templates registered at the end
 * build the object tree; Awake subscribes to its buttons and player, and Initialize then binds a
 * campaign and starts the clip. The end of a clip and a playback error both raise AdClosed and
 * leave the view active, while hiding runs through the manager or HideAd. Event texts and the
 * store address come from campaignData, so they follow the campaign bound last.
 */
#include "tidewell/modules/zelvik_ads/tw_spotlight_ad.h"

#include <charconv>

#include "engine/io/files.h"
#include "engine/native/url_opener.h"
#include "engine/ui/ui.h"
#include "shared/shared_utils.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"
#include "tidewell/core/tw_templates.h"
#include "tidewell/modules/zelvik_ads/tw_zelvik_ads.h"

namespace ZelvikGames::Tidewell {

using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::SharedUtils;

namespace {

void ZelvikWarning(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::ZELVIKADS,
                     SharedUtils::MessageTypes::Warning);
}

void Raise(AdEventType type, const std::string& message) {
    TidewellEvents::RaiseAdEvent(AdType::Spotlight, PlacementNames::Default, type, message);
}

}  // namespace

void TW_SpotlightAd::Awake() {
    // The player is looked up on this same object, so it must have been added before this
    // component, as BuildSpotlight does.
    videoPlayer = GetComponent<engine::VideoPlayer>();
    if (engine::Button* b = playButton.Get()) {
        b->onClick.AddListener(this, &TW_SpotlightAd::OnPlayClicked);
        boundButton_ = b;
    }
    if (engine::Button* b = closeButton.Get()) {
        b->onClick.AddListener(this, &TW_SpotlightAd::OnCloseClicked);
        boundClose_ = b;
    }
    if (engine::VideoPlayer* p = videoPlayer.Get()) {
        p->loopPointReached.Add(this, &TW_SpotlightAd::OnVideoComplete);
        p->errorReceived.Add(this, &TW_SpotlightAd::OnVideoError);
        boundPlayer_ = p;
    }
}

// Undoes exactly the subscriptions made in Awake. Each handle is tested again because a widget may
// be gone before this component is.
void TW_SpotlightAd::OnDestroy() {
    if (engine::Button* b = boundButton_.Get())
        b->onClick.RemoveListener(this, &TW_SpotlightAd::OnPlayClicked);
    if (engine::Button* b = boundClose_.Get())
        b->onClick.RemoveListener(this, &TW_SpotlightAd::OnCloseClicked);
    if (engine::VideoPlayer* p = boundPlayer_.Get()) {
        p->loopPointReached.Remove(this, &TW_SpotlightAd::OnVideoComplete);
        p->errorReceived.Remove(this, &TW_SpotlightAd::OnVideoError);
    }
}

// Gives the campaign part of log lines and event texts, for example "project Id (12) project name
// (Blocks)". Before a campaign is bound the id reads 0 and the name is blank.
std::string TW_SpotlightAd::Describe() const {
    return "project Id (" + std::to_string(campaignData ? campaignData->ProjectId : 0) +
           ") project name (" + (campaignData ? campaignData->ProjectName.value_or("") : "") + ")";
}

void TW_SpotlightAd::Initialize(const std::optional<CampaignData>& data) {
    // Without data the previous campaign, title and clip stay as they are.
    if (!data) return;
    campaignData = data;
    if (engine::Text* t = gameTitleText.Get()) t->text = data->ProjectName.value_or("");
    engine::VideoPlayer* p = videoPlayer.Get();
    if (!p) return;
    // Re-binding a view whose previous clip still plays starts the new clip at once.
    if (p->isPlaying()) p->Stop();
    // By now VideoURL holds a local path, written by TW_ZelvikAds::OnSpotlightReady; OnVideoError
    // relies on that when it deletes the file behind the player's url.
    p->url = data->VideoURL.value_or("");
    p->Play();
}

// Only deactivates the view, since TW_ZelvikAds keeps it and activates it again for the next show.
// The glare is switched back on so that show starts with it visible.
void TW_SpotlightAd::HideAd() {
    if (engine::VideoPlayer* p = videoPlayer.Get()) {
        // Playback stops before the texture is released, so the player is not still drawing into
        // it.
        if (p->isPlaying()) p->Stop();
        if (p->texture()) p->ReleaseTexture();
    }
    if (engine::GameObject* glare = glareObject.Get()) glare->SetActive(true);
    gameObject().SetActive(false);
}

void TW_SpotlightAd::OnPlayClicked() {
    const std::string url = campaignData ? campaignData->DownloadURL.value_or("") : "";
    // Backend text: only what the engine's filter lets through leaves the application.
    if (engine::UrlOpener::IsAllowed(url))
        engine::UrlOpener::Open(url);
    else
        ZelvikWarning("Refused to open the download URL '" + SharedUtils::EscapeForLog(url) +
                      "' of " + Describe() + ".");
    // Raised whether or not the address was opened: AdClicked reports the press, not a page that
    // appeared.
    Raise(AdEventType::AdClicked, "Spotlight ad clicked for " + Describe());
}

void TW_SpotlightAd::OnCloseClicked() {
    // The leading "::" is needed because inside this namespace a plain Tidewell names the
    // namespace, not the manager class. With no manager alive the view hides itself, and no
    // AdHidden event is raised from here.
    if (::Tidewell* manager = ::Tidewell::Instance())
        manager->HideSpotlightAd();
    else
        HideAd();
}

void TW_SpotlightAd::OnVideoComplete(engine::VideoPlayer* /*player*/) {
    Raise(AdEventType::AdClosed, "Spotlight ad closed for " + Describe());
}

// A file that downloaded whole but is no video (an HTML page served with 200, a damaged clip)
// would fail again on every show: it goes, so its campaign is downloaded anew on its next turn,
// and the show ends as a finished clip would.
void TW_SpotlightAd::OnVideoError(engine::VideoPlayer* player, std::string message) {
    ZelvikWarning("Cannot play the spotlight video of " + Describe() + ": " + message);
    // The deletion comes before AdClosed, so handlers of that event already find the file missing.
    // The next RequestAd for this campaign then misses it too and turns to the backend address.
    if (player && !player->url.empty() && engine::Files::Exists(player->url))
        engine::Files::Delete(player->url);
    Raise(AdEventType::AdClosed, "Spotlight ad closed for " + Describe());
}

// Accepts a url only if everything after its last slash is one integer: "store/app/481" gives 481,
// while "store/app/id481" and "store/app/481?x=1" fail. appId is 0 after every failure.
bool TW_SpotlightAd::TryGetAppId(std::string_view url, int& appId) {
    appId = 0;
    const size_t slash = url.rfind('/');
    // A url without a slash, or one that ends in a slash, has no last part to read.
    if (slash == std::string_view::npos || slash + 1 >= url.size()) return false;
    const std::string_view rest = url.substr(slash + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Fails on text that does not start with a number, on a value too large for int, and on
    // characters left over after the digits.
    if (ec != std::errc() || end != rest.data() + rest.size()) return false;
    appId = value;
    return true;
}

// ----------------------------------------------------------------------------------------------

namespace {

using namespace engine;

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    return go;
}

// Anchored to a fraction of the parent with a fixed size.
RectTransform& Place(GameObject* go, glm::vec2 anchor, glm::vec2 size) {
    RectTransform& rt = RectTransform::Require(*go);
    // The pivot equals the anchor, so anchoredPosition measures from the parent's edge to the same
    // edge of the object, whatever its size.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.sizeDelta = size;
    return rt;
}

// A full-screen canvas above every other ad: a black backdrop, the video picture fitted inside
// it, the title along the top and the play button with its glare in the lower right.
GameObject* BuildSpotlight(bool portrait) {
    GameObject* root = GameObject::Create("SpotlightAd");
    root->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = kSpotlightSortingOrder; });
    RectTransform::Require(*root).Stretch();
    // Takes every touch, so nothing of the game behind reacts while a spotlight plays.
    root->AddComponent<Image>([](Image& i) { i.color = {0.0f, 0.0f, 0.0f, 1.0f}; });

    GameObject* video = Child(root, "Video");
    RectTransform& vrt = RectTransform::Require(*video);
    vrt.Stretch();
    // In portrait 260 units stay free above and below the picture. The title band takes 180 of the
    // upper strip, and the play button ends at 70 + 130 = 200 in the lower one, so neither covers
    // the clip. In landscape the picture area fills the screen and they overlay it.
    vrt.SetOffsetMin({0.0f, portrait ? 260.0f : 0.0f});
    vrt.SetOffsetMax({0.0f, portrait ? -260.0f : 0.0f});
    RawImage* picture = video->AddComponent<RawImage>([](RawImage& r) { r.raycastTarget = false; });

    // A dark band keeps the title readable over a bright clip.
    GameObject* band = Child(root, "TitleBand");
    RectTransform& brt = RectTransform::Require(*band);
    brt.anchorMin = {0.0f, 1.0f};
    brt.anchorMax = {1.0f, 1.0f};
    brt.pivot = {0.5f, 1.0f};
    brt.sizeDelta = {0.0f, 180.0f};
    band->AddComponent<Image>([](Image& i) {
        i.color = {0.0f, 0.0f, 0.0f, 0.45f};
        i.raycastTarget = false;
    });

    GameObject* title = Child(root, "GameTitle");
    RectTransform& trt = RectTransform::Require(*title);
    trt.anchorMin = {0.0f, 1.0f};
    trt.anchorMax = {1.0f, 1.0f};
    trt.pivot = {0.5f, 1.0f};
    // With stretched anchors the width is relative: 360 less than the screen, 180 on each side.
    // The close button reaches 30 + 120 = 150 in from the right, so the title stays clear of it.
    trt.sizeDelta = {-360.0f, 120.0f};
    // 30 down with a height of 120 puts the title between 30 and 150, centred in the 180 high
    // band.
    trt.anchoredPosition = {0.0f, -30.0f};
    Text* titleText = title->AddComponent<Text>([](Text& t) {
        t.fontSize = 56;
        t.alignment = Text::Alignment::Center;
        t.raycastTarget = false;
    });

    GameObject* play = Child(root, "PlayButton");
    Place(play, portrait ? glm::vec2{0.5f, 0.0f} : glm::vec2{1.0f, 0.0f}, {360.0f, 130.0f})
        .anchoredPosition = portrait ? glm::vec2{0.0f, 70.0f} : glm::vec2{-60.0f, 50.0f};
    play->AddComponent<Image>([](Image& i) { i.color = {0.16f, 0.72f, 0.32f, 1.0f}; });
    Button* button = play->AddComponent<Button>();
    GameObject* label = Child(play, "Label");
    RectTransform::Require(*label).Stretch();
    label->AddComponent<Text>([](Text& t) {
        t.text = "PLAY NOW";
        t.fontSize = 48;
        t.alignment = Text::Alignment::Center;
        t.raycastTarget = false;
    });
    GameObject* glare = Child(play, "Glare");
    RectTransform& grt = RectTransform::Require(*glare);
    // Covers the upper half of the button. It takes no raycasts, so presses still reach the button
    // beneath.
    grt.anchorMin = {0.0f, 0.5f};
    grt.anchorMax = {1.0f, 1.0f};
    grt.sizeDelta = {0.0f, 0.0f};
    glare->AddComponent<Image>([](Image& i) {
        i.color = {1.0f, 1.0f, 1.0f, 0.18f};
        i.raycastTarget = false;
    });

    // The backdrop takes every touch, so the view carries its own way out, top right.
    GameObject* close = Child(root, "CloseButton");
    Place(close, {1.0f, 1.0f}, {120.0f, 120.0f}).anchoredPosition = {-30.0f, -30.0f};
    close->AddComponent<Image>([](Image& i) { i.color = {0.15f, 0.15f, 0.15f, 0.9f}; });
    Button* closeButton = close->AddComponent<Button>();
    GameObject* cross = Child(close, "Label");
    RectTransform::Require(*cross).Stretch();
    cross->AddComponent<Text>([](Text& t) {
        t.text = "X";
        t.fontSize = 64;
        t.alignment = Text::Alignment::Center;
        t.raycastTarget = false;
    });

    root->AddComponent<VideoPlayer>([picture](VideoPlayer& p) { p.targetImage = picture; });
    // Awake skips empty handles without a warning, so a button left out here would never get its
    // listener.
    root->AddComponent<TW_SpotlightAd>([titleText, button, closeButton, glare](TW_SpotlightAd& s) {
        s.gameTitleText = titleText;
        s.playButton = button;
        s.closeButton = closeButton;
        s.glareObject = glare;
    });
    return root;
}

}  // namespace

void RegisterSpotlightTemplates() {
    // TW_ZelvikAds::ShowAd builds the same names from the game orientation, so the suffixes must
    // match its text exactly or the template is not found.
    const std::string base(TW_ZelvikAds::kSpotlightTemplate);
    Resources::RegisterTemplate(base + " (Landscape)", [] { return BuildSpotlight(false); });
    Resources::RegisterTemplate(base + " (Portrait)", [] { return BuildSpotlight(true); });
}

}  // namespace ZelvikGames::Tidewell
