/*
 * Shows toasts through one reused view. NotificationSystem::ShowToast needs a canvas first, then
 * hands the message to the existing view or makes one from the template and initialises it before
 * use. The view sets colour, place and text, raises the show trigger and starts a coroutine that
 * raises the hide trigger later. ToastAnimation listens to the Animator on the same object and
 * turns the two triggers into alpha fades, so view and animation meet only through the trigger
 * ids.
 */
#include "kilnworks/notification_toast.h"

#include "engine/assets/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using ZelvikGames::Shared::SharedUtils;

namespace {

const int kShow = Animator::StringToHash("Show");
const int kHide = Animator::StringToHash("Hide");

// The template's show and hide animations: a fade in and out on real time, like the hide timer,
// so a paused game's toast still comes and goes. The object stays active when hidden.
class ToastAnimation : public Component {
  public:
    // The display time runs from the show trigger, so with the default of 2 seconds a toast is
    // fully opaque for about 1.8 seconds and then takes 0.3 more to fade.
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHideSeconds = 0.3f;

    void Awake() override {
        group_ = GetComponent<CanvasGroup>();
        if (Animator* a = GetComponent<Animator>()) {
            animator_ = a;
            a->triggerSet.Add(this, &ToastAnimation::OnTrigger);
        }
    }

  private:
    void OnTrigger(int id) {
        CanvasGroup* group = group_.Get();
        Animator* a = animator_.Get();
        if (!group || !a || (id != kShow && id != kHide)) return;
        a->ConsumeTrigger(id);
        // The running fade must end first, or a show that interrupts a hide would leave two tweens
        // driving the same alpha.
        fade_.Kill();
        if (id == kShow) {
            // A show restarts from transparent even over a visible toast; a hide starts from the
            // current alpha, so it does not jump.
            group->alpha = 0.0f;
            fade_ = Tweens::Fade(*group, 1.0f, kShowSeconds).SetRealTime();
        } else {
            fade_ = Tweens::Fade(*group, 0.0f, kHideSeconds).SetRealTime();
        }
    }

    Handle<CanvasGroup> group_;
    Handle<Animator> animator_;
    Tween fade_;
};

}  // namespace

// Must run before the first ShowToast: with empty handles that method skips the colour, position,
// text and trigger without a message.
void KLW_NotificationToast::Init() {
    notificationPanel = GetComponent<Image>();
    animator = GetComponent<Animator>();
    rectTransform = GetComponent<RectTransform>();
    notificationText = gameObject().GetComponentInChildren<Text>(true);
}

void KLW_NotificationToast::ShowToast(std::string_view message, NotificationType type,
                                      NotificationPosition position) {
    // Drops the previous toast's pending hide. Without this, a toast shown 1.5 seconds after
    // another would be hidden after only 0.5 seconds.
    StopAllCoroutines();
    if (Image* panel = notificationPanel.Get())
        panel->color = type == NotificationType::Error     ? errorColor
                       : type == NotificationType::Warning ? warningColor
                                                           : infoColor;
    if (RectTransform* rect = rectTransform.Get()) {
        if (position == NotificationPosition::Bottom) {
            // Both anchors sit on one point of the edge and the template's pivot is central, so
            // the margin is measured to the panel's centre: at height 120 a bottom margin of 100
            // leaves 40 units below the panel.
            rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
            rect->anchoredPosition = {0.0f, bottomMargin};
        } else {
            rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
            rect->anchoredPosition = {0.0f, -topMargin};
        }
    }
    if (Text* text = notificationText.Get()) text->text = std::string(message);
    gameObject().SetActive(true);
    if (Animator* a = animator.Get()) a->SetTrigger(kShow);
    StartCoroutine(HideToast());
}

// Only raises the trigger; ToastAnimation does the fading and the view stays for the next toast.
Routine KLW_NotificationToast::HideToast() {
    co_await WaitRealSeconds(displayTime);
    if (Animator* a = animator.Get()) a->SetTrigger(kHide);
}

// The active scene's first active canvas. A persistent canvas (the fader, the ad loader) would
// hide the toast and keep it past its scene, so none outside the active scene is taken.
Canvas* NotificationSystem::FindCanvas() {
    const int active = SceneManager::GetActiveScene().handle();
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->gameObject().sceneHandle() == active) return c;
    return nullptr;
}

void NotificationSystem::ShowToast(std::string_view message, NotificationType type,
                                   NotificationPosition position) {
    // The canvas is required even when a view already exists, so without one the message is logged
    // as an error and dropped.
    if (!_canvas.Get()) _canvas = FindCanvas();
    Canvas* canvas = _canvas.Get();
    if (!canvas) {
        SharedUtils::Log("No active canvas in the active scene for the notification toast",
                         SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
        return;
    }
    if (KLW_NotificationToast* view = KLW_NotificationToast::Instance()) {
        view->ShowToast(message, type, position);
        return;
    }
    // Tested before instantiating because the new object is used below without a null check.
    if (!Resources::HasTemplate(KLW_NotificationToast::kTemplate)) {
        SharedUtils::Log(std::string("Notification Toast prefab not found at path: ") +
                             KLW_NotificationToast::kTemplate,
                         SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
        return;
    }
    GameObject* go = Resources::Instantiate(KLW_NotificationToast::kTemplate);
    go->SetActive(true);
    go->transform().SetParent(&canvas->transform(), false);
    KLW_NotificationToast* view = go->GetComponent<KLW_NotificationToast>();
    view->Init();
    view->ShowToast(message, type, position);
    SharedUtils::Log("Notification Toast Loaded", SharedUtils::MessageSource::KLW,
                     SharedUtils::MessageTypes::Info);
}

GameObject* BuildNotificationToast() {
    GameObject* root = GameObject::Create("NotificationToast");
    RectTransform& rect = RectTransform::Require(*root);
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {900.0f, 120.0f};
    root->AddComponent<Image>([](Image& i) { i.raycastTarget = false; });
    // Starts invisible until the first show trigger. Together with the raycast flags turned off on
    // the image and text, this lets touches reach the interface beneath.
    root->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.0f;
        g.interactable = false;
        g.blocksRaycasts = false;
    });
    // The animator and canvas group are added before ToastAnimation, whose Awake looks both up on
    // this object.
    root->AddComponent<Animator>();
    root->AddComponent<ToastAnimation>();
    root->AddComponent<KLW_NotificationToast>([](KLW_NotificationToast& t) {
        t.infoColor = {0.16f, 0.45f, 0.86f, 0.92f};
        t.warningColor = {0.93f, 0.62f, 0.12f, 0.92f};
        t.errorColor = {0.82f, 0.18f, 0.18f, 0.92f};
    });
    GameObject* label = GameObject::Create("Message");
    // The label has to be below the root, since Init finds the text by searching there.
    label->transform().SetParent(&root->transform(), false);
    RectTransform::Require(*label).Stretch();
    label->AddComponent<Text>([](Text& t) {
        t.fontSize = 40;
        t.alignment = Text::Alignment::Center;
        t.color = {1.0f, 1.0f, 1.0f, 1.0f};
        t.raycastTarget = false;
    });
    return root;
}

}  // namespace ZelvikGames::Kilnworks
