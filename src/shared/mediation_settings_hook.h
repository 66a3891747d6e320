#pragma once
// Where the game kit hands platform, log switch and brand to the mediation kit's settings
// (KLWSettings::OverrideSharedData). The mediation settings install `Apply` to take the values;
// until they exist the last values are only kept here.
#include <functional>

#include "shared/shared_enums.h"

namespace ZelvikGames::Shared {

struct MediationSettingsHook {
    static inline Platforms Platform = Platforms::Google;  // UDP stays UDP here
    static inline bool Logs = false;
    static inline Brands Brand = Brands::Emberline;
    static inline std::function<void(Platforms platform, bool logs, Brands brand)> Apply;

    static void Write(Platforms platform, bool logs, Brands brand) {
        Platform = platform;
        Logs = logs;
        Brand = brand;
        if (Apply) Apply(platform, logs, brand);
    }
};

}  // namespace ZelvikGames::Shared
