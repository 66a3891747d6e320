/*
 * Checks that game events sent through the static facade reach the analytics service only after
 * consent has passed, and are otherwise dropped. The fixture sends a fixed set of events and reads
 * the result from two places: the service's journal for what was forwarded, and the log for the
 * warning on each dropped event. Tests clear the log after start-up, so that only lines from the
 * step under test count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tidewell/manager_fixture.h"
#include "kilnworks/events_manager.h"
#include "sdk/analytics_service.h"
#include "shared/shared_utils.h"

using namespace manager_test;
using engine::LogLevel;
using ZelvikGames::Kilnworks::EventsManager;
using ZelvikGames::Shared::SharedUtils;

namespace {

// Text of the line for a dropped event. The prefix matters: with no manager left the same words
// come under another one.
const std::string kKitWarning = "[KILNWORKS] Instance Not Available !";

// The facade on the kit's manager, as game code meets it.
class EventsManagerTest : public ManagerTest {
  protected:
    // Design events the analytics client library was asked for (it sends none without keys).
    static std::vector<std::string> Asked() {
        // The journal keeps earlier entries too, so a test that runs after start-up must skip
        // those already there.
        std::vector<std::string> out;
        for (const auto& e : sdk::analytics::Service::Current().journal().Entries())
            if (e.call == "NewDesignEvent") out.push_back(e.args.at("eventId"));
        return out;
    }
    // Every operation once; the names are mixed case so the manager's shaping shows.
    static void SendEveryEvent() {
        EventsManager::PlayButtonEvent();
        EventsManager::ShopOpenEvent();
        EventsManager::ShopExitEvent();
        EventsManager::GenericDesignEvent("RateUs_Open");
        EventsManager::GenericProgressionStart("Level_1");
        EventsManager::GenericProgressionComplete("Level_1");
        EventsManager::GenericProgressionFail("Level_2");
    }
    // Both level and text must match, so the same words at information level are not counted.
    int KitWarnings() const {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.level == LogLevel::Warning &&
                 line.message.find(kKitWarning) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(EventsManagerTest, EventsAreDroppedWithAWarningUntilConsentPassesThenForwarded) {
    Initialize();
    EXPECT_FALSE(EventsManager::IsTWAvailable());
    log.Clear();
    EventsManager::GenericDesignEvent("rateus_open");
    EXPECT_EQ(KitWarnings(), 1);
    EXPECT_TRUE(Asked().empty());

    ASSERT_TRUE(RunUntilCall("OnPluginInitializeEvent(true", 10));
    // The analytics adapter is added at the end of the frame after consent.
    ASSERT_TRUE(RunUntil([] { return !Asked().empty(); }));
    EXPECT_TRUE(EventsManager::IsTWAvailable());
    log.Clear();
    // Start-up has already put design events in the journal; everything from this index on comes
    // from SendEveryEvent.
    const size_t before = Asked().size();
    SendEveryEvent();
    EXPECT_EQ(KitWarnings(), 0);
    const std::vector<std::string> all = Asked();
    const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    // Names arrive in lower case, "RateUs_Open" as "rateus_open". Starting and completing a level
    // both send the bare level name, hence "level_1" twice.
    EXPECT_EQ(sent, (std::vector<std::string>{"play_btn", "shop_open", "shop_exit", "rateus_open",
                                              "level_1", "level_1", "level_2"}));
}

TEST_F(EventsManagerTest, AFailedConsentFlowDropsEveryEventForTheRestOfTheRun) {
    Configure(R"({"consent": {"scripts": {"load": [{"error": "offline"}, "none"]}}})");
    Initialize();
    ASSERT_TRUE(RunUntilCall("OnPluginInitializeEvent(false", 5));
    // Ten more seconds give a late recovery the chance to show; the events must still be dropped
    // after it.
    RunSeconds(10);
    log.Clear();
    SendEveryEvent();
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(KitWarnings(), 7) << "one line per dropped event";
}

TEST_F(EventsManagerTest, WithLogsOffNothingIsWrittenButEventsAreStillDropped) {
    SharedUtils::EnableLogs = false;
    Initialize();
    log.Clear();
    SendEveryEvent();
    EXPECT_TRUE(Asked().empty());
    // Searches without the prefix, so neither the kit's line nor the mediation one may appear.
    EXPECT_FALSE(log.Contains("Instance Not Available !"));
}

TEST_F(EventsManagerTest, WithNoManagerLeftTheLineIsInformationOnTheMediationChannel) {
    // Quitting the world takes the manager away, which is a different case from a manager still
    // waiting for consent.
    world().Quit();
    log.Clear();
    EXPECT_FALSE(EventsManager::IsTWAvailable());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[TIDEWELL] Instance Not Available !"));
    EXPECT_EQ(KitWarnings(), 0);
}
