#pragma once
// The game kit's start-up: refreshes the shared statics, fetches this project's record from the
// backend, applies it to the mediation and kit settings and starts the mediation manager with it.
// A failed fetch is tried again 20 s of real time after its answer, without end; the game runs on
// the packaged settings meanwhile. Also reports the first outcome of the start-up app-open ad.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/net/http.h"
#include "shared/shared_base_classes.h"
#include "shared/singleton.h"
#include "tidewell/base/tw_base_classes.h"

namespace ZelvikGames::Kilnworks {

class KLW_Initializer : public SingletonPersistent<KLW_Initializer> {
  public:
    using PlacementNames = Shared::PlacementNames;
    using Project = Shared::Project;

    // Declared for the kit's designers; nothing reads them.
    struct KLWVariables {
        bool TestAds = false;
        bool ShowAds = true;
        bool ShowCrossPromo = false;
        bool EnableLog = false;
        int32_t CampaignType = 0;
        int32_t CampaignOverride = 0;
    };
    struct NetworkServerDataFetch {
        std::optional<std::string> Placement;
        std::optional<std::string> IterationType;
        int32_t Adtype = 0;
        int32_t SortIndex = 0;
        std::optional<std::string> Network;
        int32_t NetworkListId = 0;
    };

    static constexpr float kRetryDelay = 20.0f;  // real-time seconds after a failed answer
    // Longest text of a backend answer that goes into the log.
    static constexpr size_t kLoggedBodyLimit = 512;

    // Raised once for each app-open outcome received while subscribed.
    engine::Event<> OnInitComplete;
    // The run's record: empty until a fetch succeeds.
    Project project;
    // Limits of one request; a timeout is a connection error and is retried like any failure.
    engine::HttpLimits RequestLimits = DefaultLimits();

    static engine::HttpLimits DefaultLimits();
    // The backend's base address (SharedConstants::CORE_URL) with the project path.
    static std::string ProjectUrl();

    void Start() override;
    engine::Routine GetProjectData(float delay);
    void OnAppOpenEventReceived(PlacementNames placement, ZelvikGames::Tidewell::AdMessage msg);

  private:
    // Reads and applies a success body; false (and nothing applied) when it is no project record.
    bool ApplyProject(const std::string& body, long status);
    void LogFailure(const engine::HttpResponse& response);
    void EnsureAppOpenSubscriptions();
    void RemoveAppOpenSubscriptions();

    bool appOpenSubscribed_ = false;
};

}  // namespace ZelvikGames::Kilnworks
