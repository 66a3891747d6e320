#pragma once
// Toasts: short coloured messages at the top or bottom centre of the screen that leave after a
// fixed time of real time. The first toast of a scene builds the view from its template under
// that scene's canvas, so the view ends with the scene; later toasts reuse it.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "shared/singleton.h"

namespace ZelvikGames::Kilnworks {

enum class NotificationType : int32_t { Info = 0, Warning = 1, Error = 2 };
enum class NotificationPosition : int32_t { Top = 0, Bottom = 1 };

class KLW_NotificationToast : public SingletonPersistent<KLW_NotificationToast> {
  public:
    static constexpr const char* kTemplate = "Prefabs/NotificationToast";

    float topMargin = 150;     // interface units below the top edge
    float bottomMargin = 100;  // interface units above the bottom edge
    float displayTime = 2;     // real-time seconds from showing to the hide trigger
    glm::vec4 infoColor{1, 1, 1, 1};
    glm::vec4 warningColor{1, 1, 1, 1};
    glm::vec4 errorColor{1, 1, 1, 1};
    engine::Handle<engine::Image> notificationPanel;
    engine::Handle<engine::Text> notificationText;
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Animator> animator;

    // Takes the image, animator and rectangle of its own object and the first text below it.
    void Init();
    // Replaces any toast on show at once and restarts the full display time.
    void ShowToast(std::string_view message, NotificationType type, NotificationPosition position);

  private:
    engine::Routine HideToast();
};

class NotificationSystem {
  public:
    static void ShowToast(std::string_view message, NotificationType type = NotificationType::Info,
                          NotificationPosition position = NotificationPosition::Bottom);

  private:
    static engine::Canvas* FindCanvas();
    static inline engine::Handle<engine::Canvas> _canvas;
};

// "Prefabs/NotificationToast": a panel with its message text and the show and hide animations.
engine::GameObject* BuildNotificationToast();

}  // namespace ZelvikGames::Kilnworks
