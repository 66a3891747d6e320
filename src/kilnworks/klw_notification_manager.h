#pragma once
// Keeps one repeating local notification scheduled that invites the player back. The first
// instance survives scene changes and runs its pass once, on its first frame; a later copy
// destroys its own object.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/native/local_notifications.h"

namespace ZelvikGames::Kilnworks {

class KLW_NotificationManager : public engine::Component {
  public:
    static constexpr const char* kIdentifier = "notification-default";

    static KLW_NotificationManager* Instance() { return instance_.Get(); }

    double TimeValue = 24;  // repeat interval, hours
    std::string Title;
    std::vector<std::string> Messages;

    void Awake() override;
    void Start() override;

    void UpdateTitleValue();
    void OnPermissionStatusChange(engine::NotificationPermissionStatus status);
    void CreateAndScheduleDRSNotification(int interval, const std::string& title,
                                          const std::string& message);

  private:
    void RequestAuthorization();
    void CreateAndScheduleNotification(double interval);
    static void Schedule(const engine::Notification& notification);

    static inline engine::Handle<KLW_NotificationManager> instance_;
};

// The first scene's notification object: a day's interval and three messages.
engine::GameObject* BuildNotificationManager();

}  // namespace ZelvikGames::Kilnworks
