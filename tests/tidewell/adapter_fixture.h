#pragma once
// What the network adapters' tests share: every report an adapter made, in order, a world with
// the mediation manager's object, on which the adapters live, and one adapter under test there.
#include <string>
#include <utility>
#include <vector>

#include "engine/native/ad_surface.h"
#include "tidewell/base/tw_base_classes.h"
#include "tidewell/core/tidewell.h"
#include "tw_settings_fixture.h"

namespace adapter_test {

using namespace ZelvikGames::Tidewell;

struct Report {
    std::string kind;  // "start", "load" or the interaction's event name
    bool success = false;
    PlacementNames placement = PlacementNames::Default;
    std::string message;
    AdResultCode code = AdResultCode::None;
};

class AdapterTest : public TWSettingsTest {
  protected:
    AdapterTest() {
        settings = &UseNewSettings();
        TWSettings::SetPlatform(ZelvikGames::Shared::Platforms::Google);
        TWSettings::SetLogs(true);
        managerObject = world().CreateObject("Tidewell");
        managerObject->AddComponent<Tidewell>();
    }

    InitializeCallback OnStart() {
        return [this](bool ok, std::string_view message, AdResultCode code) {
            reports.push_back({"start", ok, PlacementNames::Default, std::string(message), code});
        };
    }
    AdLoadCallback OnLoad() {
        return [this](bool ok, std::string_view message, AdResultCode code) {
            reports.push_back({"load", ok, PlacementNames::Default, std::string(message), code});
        };
    }
    AdInteractionCallback OnShow() {
        return [this](AdEventType type, PlacementNames placement, std::string_view message,
                      AdResultCode code) {
            reports.push_back(
                {std::string(ToString(type)), true, placement, std::string(message), code});
        };
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Report& r : reports) out.push_back(r.kind);
        return out;
    }
    const Report& Last() const { return reports.back(); }
    // Long enough for any default-latency outcome: counted on the clock the stand-ins use, which
    // a test may have moved on by more than one frame may take.
    void Settle(double seconds = 0.3) {
        const double end = clock().Seconds() + seconds;
        RunUntil([&] { return clock().Seconds() >= end; });
    }
    engine::AdSurface& surface() { return engine::AdSurface::current(); }

    TWSettings* settings = nullptr;
    engine::GameObject* managerObject = nullptr;
    std::vector<Report> reports;
};

// One adapter of `network` on the manager's object, added once setIds has put the network's ids
// into the settings; Start and Load bring it to a started or loaded state with the reports cleared.
template <class Adapter>
class NetworkAdapterTest : public AdapterTest {
  protected:
    template <class SetIds>
    NetworkAdapterTest(ZelvikGames::Shared::Networks network, SetIds&& setIds) {
        std::forward<SetIds>(setIds)(*settings);
        adapter = managerObject->AddComponent<Adapter>();
        adapter->SetNetwork(network);
    }

    void Start() {
        adapter->Initialize(OnStart());
        Settle();
        ASSERT_TRUE(adapter->IsInitialized());
        reports.clear();
    }
    // Loaded (a banner also shown), reports cleared.
    void Load(AdType type) {
        adapter->RequestAd(type, OnLoad());
        Settle();
        ASSERT_TRUE(adapter->IsAdAvailable(type))
            << ToString(type) << " " << ToString(adapter->GetAdState(type))
            << (reports.empty() ? std::string() : " " + reports.back().message);
        reports.clear();
    }

    Adapter* adapter = nullptr;
};

}  // namespace adapter_test
