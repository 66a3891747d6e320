#pragma once
// Stand-in for the game-analytics service: started with the key pair at a position of its
// settings' platform list, it keeps the events it is sent in memory and appends each, one JSON
// object a line, to analytics.jsonl in the persistent folder, so that a person can read what was
// sent. The secret key is checked for presence only and never written anywhere.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "sdk/stand_in.h"

namespace sdk::analytics {

inline constexpr const char* kEventsFile = "analytics.jsonl";

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Clicked, Show };
enum class AdType { Video };

// The service's two components on its scene object.
class MainComponent : public engine::Component {};
class SpecialEventsComponent : public engine::Component {};

// One event as kept and written: "design" (names: id), "progression" (names: status, levels;
// values: the score), "resource" (names: flow, currency, item type, item id; values: amount), "ad"
// (names: action, ad type, ad SDK name, placement). Time: real seconds since start-up.
struct SentEvent {
    std::string kind;
    std::vector<std::string> names;
    std::vector<double> values;
    double time = 0;
};

// One per world.
class Service : public engine::WorldSystem {
  public:
    static Service& Current() { return engine::World::Current().System<Service>(); }

    // Takes the keys at `position` of Settings' platform list. A missing or empty key: one
    // Warning, and every event of the run is dropped.
    void Initialize(size_t position);
    bool IsInitialized() const { return started_; }

    void NewDesignEvent(std::string_view eventId);
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression01, int score);
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                             std::string_view progression02);
    void NewResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId);
    void NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                    std::string_view adPlacement);

    const std::vector<SentEvent>& Events() const { return events_; }
    Journal& journal() { return journal_; }
    void Reset();

    // The events file's lines read back; a torn last line and lines that are not JSON objects
    // are skipped.
    static std::vector<SentEvent> ReadEventsFile(const std::string& path);
    static std::string EventsFilePath();

  private:
    void Send(SentEvent event);

    bool initializeCalled_ = false;
    bool started_ = false;
    bool warnedEarly_ = false;
    std::vector<SentEvent> events_;
    Journal journal_;
};

}  // namespace sdk::analytics
