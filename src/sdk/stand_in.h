#pragma once
// What every outside-service stand-in shares: one behaviour config (assets/sdk/StandIns.json, or
// the file given with --sdk-config), seeded randomness, a journal of the calls a service received,
// and outcomes delivered through the frame loop after a real-time latency.
//
// Config shape, per service (every key optional; by default everything succeeds quickly):
//   { "seed": 7,
//     "<service>": { "latency": 0.2,                      // real seconds before an outcome
//                    "latencies": { "<op>": 0.5 },         // per operation
//                    "fillRate": 1.0,                      // chance that a load fills
//                    "failures": { "<op>": { "code": 509, "message": "No fill" } },
//                    "scripts": { "<queue>": [ <outcome>, ... ] },  // used in order, then defaults
//                    ... service-specific keys ... } }
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sdk {

// Real seconds an outcome takes when the config says nothing.
inline constexpr double kDefaultLatency = 0.1;

struct Failure {
    int code = 0;
    std::string message;
};

// Members of a config entry, read field by field: one of another type takes its default, with a
// Warning naming the field (`where` is the entry's place, such as "mediation.failures.start")
// and the default, and the rest of the entry still counts. Absent: the default, silently.
int IntMember(const nlohmann::json& entry, const char* key, int fallback, std::string_view where);
std::string TextMember(const nlohmann::json& entry, const char* key, std::string_view fallback,
                       std::string_view where);
bool FlagMember(const nlohmann::json& entry, const char* key, bool fallback,
                std::string_view where);

// Process-wide, like the client libraries it stands for. Reset() gives the defaults back.
class StandInConfig {
  public:
    static StandInConfig& Get();

    // The packaged config, "sdk/StandIns" under the assets root; its absence is not an error.
    void LoadPackaged();
    // A config file. A file that cannot be read or is not a JSON object: one Error naming it, and
    // the defaults stay. Returns whether it loaded.
    bool LoadFile(const std::string& path);
    // From text (tests); `source` names it in the error line.
    bool LoadText(std::string_view text, std::string_view source);

    // --seed: replaces the config's seed and restarts the random sequence.
    void SetSeed(uint64_t seed);
    uint64_t Seed() const { return seed_; }

    // The service's object, or an empty object.
    const nlohmann::json& Service(std::string_view service) const;
    // Real seconds before an outcome of `op`: "latencies"[op], else "latency", else the fallback.
    double Latency(std::string_view service, std::string_view op,
                   double fallback = kDefaultLatency) const;
    double FillRate(std::string_view service) const;
    // The configured failure of `op`, if any.
    std::optional<Failure> FailureOf(std::string_view service, std::string_view op) const;
    // Takes the next scripted outcome of a queue; none once the queue is used up.
    std::optional<nlohmann::json> NextScripted(std::string_view service, std::string_view queue);
    // A number or flag of the service's object, or the fallback when absent or of another kind.
    double Number(std::string_view service, std::string_view key, double fallback) const;
    bool Flag(std::string_view service, std::string_view key, bool fallback) const;
    std::string Text(std::string_view service, std::string_view key,
                     std::string_view fallback) const;

    // True with the given probability, from the seeded sequence.
    bool Roll(double probability);
    std::mt19937_64& Random() { return random_; }

    void Reset();

  private:
    nlohmann::json config_ = nlohmann::json::object();
    // Position reached in each scripted queue, keyed "<service>/<queue>".
    std::vector<std::pair<std::string, size_t>> scriptPositions_;
    uint64_t seed_ = 1;
    std::mt19937_64 random_{1};
};

// One call a stand-in received, for tests to read.
struct JournalEntry {
    std::string call;
    nlohmann::json args;
};

class Journal {
  public:
    void Record(std::string call, nlohmann::json args = nlohmann::json::object());
    const std::vector<JournalEntry>& Entries() const { return entries_; }
    size_t Count(std::string_view call) const;
    // Calls in order, names only.
    std::vector<std::string> Calls() const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<JournalEntry> entries_;
};

// Outcomes waiting for their time: run at the start of the first frame whose real time reached
// theirs (never inside the call that asked), in the order they are due, each guarded. Lives in
// the world, so a test's fresh world starts with none.
class Deliveries : public engine::WorldSystem {
  public:
    void OnInput() override;
    void Add(double realSeconds, std::function<void()> fn, const engine::Object* owner);
    size_t Waiting() const { return pending_.size(); }

  private:
    struct Entry {
        double due;
        uint64_t seq;
        std::function<void()> fn;
        std::weak_ptr<engine::ObjectLife> owner;  // skipped once the owner is destroyed
        bool owned;
    };
    std::vector<Entry> pending_, due_;
    uint64_t seq_ = 0;
};

// Delivers fn after `realSeconds` of real (unscaled) time through the current world's frame loop.
// With an owner, the outcome is dropped once the owner is destroyed.
void Deliver(double realSeconds, std::function<void()> fn, const engine::Object* owner = nullptr);

}  // namespace sdk
