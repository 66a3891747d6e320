#pragma once
// What the network adapters' tests share: every report an adapter made, in order, and a world
// with the mediation manager's object, on which the adapters live.
#include <string>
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

}  // namespace adapter_test
