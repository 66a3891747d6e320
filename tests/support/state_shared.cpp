// The shared statics: project identity, switches, store hosts and the backend's addresses.
#include "closed_port.h"
#include "process_state.h"
#include "shared/shared_base_classes.h"
#include "shared/shared_utils.h"

namespace {

using ZelvikGames::Shared::SharedConstants;
using ZelvikGames::Shared::SharedUtils;

struct SharedStatics {
    int32_t projectId = SharedUtils::ProjectID;
    std::string signature = SharedUtils::Signature;
    bool enableLogs = SharedUtils::EnableLogs;
    bool testAds = SharedUtils::TestAds;
    ZelvikGames::Shared::Brands brand = SharedUtils::Brand;
    ZelvikGames::Shared::Platforms platform = SharedUtils::Platform;
    ZelvikGames::Shared::ProjectCategory category = SharedUtils::Category;
    ZelvikGames::Shared::Orientation orientation = SharedUtils::GameOrientation;
    std::string googleStoreHost = SharedUtils::GoogleStoreHost;
    std::string appleStoreHost = SharedUtils::AppleStoreHost;
    std::string amazonStoreHost = SharedUtils::AmazonStoreHost;
    std::string coreUrl = SharedConstants::CORE_URL;
    std::string apiUrl = SharedConstants::API_URL;
    std::string toolsUrl = SharedConstants::TOOLS_URL;

    void PutBack() const {
        SharedUtils::ProjectID = projectId;
        SharedUtils::Signature = signature;
        SharedUtils::EnableLogs = enableLogs;
        SharedUtils::TestAds = testAds;
        SharedUtils::Brand = brand;
        SharedUtils::Platform = platform;
        SharedUtils::Category = category;
        SharedUtils::GameOrientation = orientation;
        SharedUtils::GoogleStoreHost = googleStoreHost;
        SharedUtils::AppleStoreHost = appleStoreHost;
        SharedUtils::AmazonStoreHost = amazonStoreHost;
        SharedConstants::CORE_URL = coreUrl;
        SharedConstants::API_URL = apiUrl;
        SharedConstants::TOOLS_URL = toolsUrl;
    }
};

// Every test starts with the backend on the program's closed port, so none reaches the default
// address, whatever listens there; a test that wants a backend starts its own.
const bool kept = test_support::AddStateKeeper([] {
    SharedStatics saved;
    SharedConstants::CORE_URL = test_support::ClosedPortUrl();
    return [saved] { saved.PutBack(); };
});

}  // namespace
