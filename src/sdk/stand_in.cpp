/*
 * Keeps one process-wide JSON config with a seeded random generator, records service calls in a
 * journal, and runs delayed callbacks from the frame loop. The config's readers go through one
 * lookup that turns an absent or malformed service into an empty object, so each of them falls
 * back instead of failing. Script positions and the generator advance as they are used, and a
 * successful load or a reset restarts both. Callbacks wait in the current world rather than in the
 * config, so resetting the config leaves them pending.
 */
#include "sdk/stand_in.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/assets/resources.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/io/files.h"

namespace sdk {
namespace {

// Static, so the reference handed out for a service without an object stays valid.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// The member `key` of an object, or null when it is absent (or the entry is not an object).
const nlohmann::json* Find(const nlohmann::json& entry, const char* key) {
    // The returned pointer refers into the entry itself, so it is good only while that entry lives
    // unchanged.
    if (!entry.is_object()) return nullptr;
    const auto it = entry.find(key);
    return it == entry.end() ? nullptr : &*it;
}

// The name in the warning joins place and key: "mediation.failures.start" and "code" give
// "mediation.failures.start.code".
void WrongType(std::string_view where, const char* key, const char* wanted,
               const std::string& fallback) {
    engine::Log::Warning("Stand-ins: config field '" + std::string(where) + "." + key +
                         "' is not " + wanted + "; it takes its default " + fallback);
}

}  // namespace

// The JSON parser stores 5 as unsigned and -5 as signed, so both kinds are range-checked before
// the cast. 3000000000 exceeds INT32_MAX and 5.0 is stored as a float, so each logs the warning
// and gives the fallback.
int IntMember(const nlohmann::json& entry, const char* key, int fallback, std::string_view where) {
    const nlohmann::json* v = Find(entry, key);
    if (!v) return fallback;
    if (v->is_number_integer()) {
        const auto n = v->is_number_unsigned() ? 0 : v->get<int64_t>();
        if (!v->is_number_unsigned() && n >= INT32_MIN && n <= INT32_MAX)
            return static_cast<int>(n);
        if (v->is_number_unsigned() && v->get<uint64_t>() <= INT32_MAX)
            return static_cast<int>(v->get<uint64_t>());
    }
    WrongType(where, key, "a whole number", std::to_string(fallback));
    return fallback;
}

std::string TextMember(const nlohmann::json& entry, const char* key, std::string_view fallback,
                       std::string_view where) {
    const nlohmann::json* v = Find(entry, key);
    if (!v) return std::string(fallback);
    if (v->is_string()) return v->get<std::string>();
    WrongType(where, key, "text", "\"" + std::string(fallback) + "\"");
    return std::string(fallback);
}

bool FlagMember(const nlohmann::json& entry, const char* key, bool fallback,
                std::string_view where) {
    const nlohmann::json* v = Find(entry, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    WrongType(where, key, "true or false", fallback ? "true" : "false");
    return fallback;
}

StandInConfig& StandInConfig::Get() {
    static StandInConfig config;
    return config;
}

void StandInConfig::LoadPackaged() {
    const std::string path = engine::Resources::PathOf("sdk/StandIns.json");
    const engine::ReadResult file = engine::Files::Read(path);
    // Tested ahead of the general failure, so that an absent packaged file stays silent while an
    // unreadable one is logged.
    if (file.status == engine::ReadStatus::Missing) return;
    if (!file) {
        engine::Log::Error("Stand-ins: config '" + path + "' cannot be read (" + file.error +
                           "); running on the defaults");
        return;
    }
    LoadText(file.text, path);
}

bool StandInConfig::LoadFile(const std::string& path) {
    const engine::ReadResult file = engine::Files::Read(path);
    if (!file) {
        engine::Log::Error("Stand-ins: config '" + path + "' cannot be read (" + file.error +
                           "); running on the defaults");
        return false;
    }
    return LoadText(file.text, path);
}

bool StandInConfig::LoadText(std::string_view text, std::string_view source) {
    // With exceptions turned off, bad syntax comes back as a discarded value, which the next check
    // catches.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Error(
            "Stand-ins: config '" + std::string(source) +
            (parsed.is_discarded() ? "' is not valid JSON" : "' is not a JSON object") +
            "; running on the defaults");
        return false;
    }
    // Nothing is changed before this point, so a rejected text leaves config, script positions and
    // seed as they were.
    config_ = std::move(parsed);
    // Positions are indexes into the previous config's lists; clearing them starts each queue at
    // its first outcome.
    scriptPositions_.clear();
    const auto seed = config_.find("seed");
    // Only a non-negative whole number counts as a seed; -3, 2.5 or no seed gives 1 without a
    // warning. Since each successful load sets the seed, an override through SetSeed has to come
    // after it.
    SetSeed(seed != config_.end() && seed->is_number_unsigned() ? seed->get<uint64_t>() : 1);
    return true;
}

void StandInConfig::SetSeed(uint64_t seed) {
    seed_ = seed;
    random_.seed(seed);
}

// The reference points into the config, so it must not be kept across a later load or Reset.
const nlohmann::json& StandInConfig::Service(std::string_view service) const {
    const auto it = config_.find(service);
    return it != config_.end() && it->is_object() ? *it : EmptyObject();
}

double StandInConfig::Latency(std::string_view service, std::string_view op,
                              double fallback) const {
    const nlohmann::json& s = Service(service);
    if (const auto per = s.find("latencies"); per != s.end() && per->is_object()) {
        const auto it = per->find(op);
        // With "latency" 0.2 and "latencies" {"start": 0.5}, "start" takes 0.5 and other
        // operations 0.2. A negative or non-numeric entry is passed over in favour of "latency".
        if (it != per->end() && it->is_number() && it->get<double>() >= 0) return it->get<double>();
    }
    return Number(service, "latency", fallback);
}

double StandInConfig::FillRate(std::string_view service) const {
    return std::clamp(Number(service, "fillRate", 1.0), 0.0, 1.0);
}

std::optional<Failure> StandInConfig::FailureOf(std::string_view service,
                                                std::string_view op) const {
    const nlohmann::json& s = Service(service);
    const auto failures = s.find("failures");
    if (failures == s.end() || !failures->is_object()) return std::nullopt;
    const auto it = failures->find(op);
    // The presence of an object is what makes the operation fail: {} still yields a failure, with
    // code 0 and an empty message.
    if (it == failures->end() || !it->is_object()) return std::nullopt;
    const std::string where = std::string(service) + ".failures." + std::string(op);
    Failure f;
    f.code = IntMember(*it, "code", 0, where);
    f.message = TextMember(*it, "message", "", where);
    return f;
}

std::optional<nlohmann::json> StandInConfig::NextScripted(std::string_view service,
                                                          std::string_view queue) {
    const nlohmann::json& s = Service(service);
    const auto scripts = s.find("scripts");
    if (scripts == s.end() || !scripts->is_object()) return std::nullopt;
    const auto list = scripts->find(queue);
    if (list == scripts->end() || !list->is_array()) return std::nullopt;
    const std::string key = std::string(service) + "/" + std::string(queue);
    auto pos = std::find_if(scriptPositions_.begin(), scriptPositions_.end(),
                            [&](const auto& p) { return p.first == key; });
    // Inserting may reallocate the vector, so the iterator is replaced by the one insert returns.
    if (pos == scriptPositions_.end()) pos = scriptPositions_.insert(pos, {key, 0});
    if (pos->second >= list->size()) return std::nullopt;
    // Returns a copy and moves on: a list of two outcomes answers two calls, and the third gets
    // none.
    return (*list)[pos->second++];
}

double StandInConfig::Number(std::string_view service, std::string_view key,
                             double fallback) const {
    const nlohmann::json& s = Service(service);
    const auto it = s.find(key);
    // Whole numbers are accepted too, and a value of another type falls back without the warning
    // the member readers give.
    return it != s.end() && it->is_number() ? it->get<double>() : fallback;
}

bool StandInConfig::Flag(std::string_view service, std::string_view key, bool fallback) const {
    const nlohmann::json& s = Service(service);
    const auto it = s.find(key);
    return it != s.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string StandInConfig::Text(std::string_view service, std::string_view key,
                                std::string_view fallback) const {
    const nlohmann::json& s = Service(service);
    const auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

bool StandInConfig::Roll(double probability) {
    // Certain results draw nothing from the generator, so a probability of 0 or 1 does not shift
    // the sequence seen by later rolls.
    if (probability >= 1.0) return true;
    if (probability <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

void StandInConfig::Reset() {
    config_ = nlohmann::json::object();
    scriptPositions_.clear();
    SetSeed(1);
}

void Journal::Record(std::string call, nlohmann::json args) {
    entries_.push_back({std::move(call), std::move(args)});
}

size_t Journal::Count(std::string_view call) const {
    return static_cast<size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const JournalEntry& e) { return e.call == call; }));
}

std::vector<std::string> Journal::Calls() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const JournalEntry& e : entries_) out.push_back(e.call);
    return out;
}

// The due time is absolute, and a negative delay counts as zero. The owner is held weakly, so
// waiting does not keep it alive; the separate flag tells "no owner" from "owner gone", which an
// expired pointer alone could not.
void Deliveries::Add(double realSeconds, std::function<void()> fn, const engine::Object* owner) {
    Entry p{engine::Time::realtimeSinceStartupAsDouble() + std::max(0.0, realSeconds),
            seq_++,
            std::move(fn),
            {},
            owner != nullptr};
    if (owner) p.owner = owner->Life();
    pending_.push_back(std::move(p));
}

void Deliveries::OnInput() {
    if (pending_.empty()) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Taken out first: an outcome may ask for the next one, which then waits for a later frame.
    due_.clear();
    // Entries still waiting move to the front and due ones to the tail. At 10.0, dues of 10.2, 9.9
    // and 10.0 leave 10.2 pending and run 9.9, then 10.0.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Entry& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due_));
    pending_.erase(split, pending_.end());
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        // The sequence number settles equal due times in the order they were added.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Entry& p : due_) {
        const engine::Object* owner = nullptr;
        if (p.owned) {
            // Checked right before each call, because an earlier callback in the same batch may
            // have destroyed this owner.
            const auto life = p.owner.lock();
            if (!life || !life->ptr || life->destroying) continue;
            owner = life->ptr;
        }
        engine::Guard(owner, "stand-in callback", p.fn);
    }
    // Frees the finished callbacks and whatever they captured now rather than at the next batch.
    due_.clear();
}

void Deliver(double realSeconds, std::function<void()> fn, const engine::Object* owner) {
    // The world is looked up at the time of the call, so the callback belongs to whichever world
    // is current then.
    engine::World::Current().System<Deliveries>().Add(realSeconds, std::move(fn), owner);
}

}  // namespace sdk
