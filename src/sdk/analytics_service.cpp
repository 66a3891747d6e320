/*
 * Turns the game's analytics calls into event records that are held in memory and written out as
 * JSON lines. Each event method first records its arguments in the journal, then hands Send a
 * record with time 0. Send drops it unless Initialize found both keys; otherwise it stamps the
 * time, stores the record and appends it to the file. So the journal shows what was called, while
 * Events() and the file show what was accepted.
 */
#include "sdk/analytics_service.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "sdk/analytics_settings.h"

namespace sdk::analytics {
namespace {

const char* StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "";
}

// The float as its shortest text reads back as a double ("0.1", not 0.10000000149011612).
double ShortestDouble(float value) {
    // std::to_chars writes no terminating zero, so the returned end pointer has to bound the text
    // for std::from_chars. An amount of 4.99f becomes the text 4.99 and then the double 4.99,
    // where plain widening would carry the float's rounding error into the journal and the file.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    double out = value;
    std::from_chars(buf, end, out);
    return out;
}

// These keys are the file format. ReadEventsFile looks up the same four, so after renaming one,
// lines already written would read back with that field at its default.
nlohmann::json ToJson(const SentEvent& e) {
    return {{"kind", e.kind}, {"names", e.names}, {"values", e.values}, {"time", e.time}};
}

}  // namespace

std::string Service::EventsFilePath() {
    return engine::Files::PersistentPath(kEventsFile);
}

void Service::Initialize(size_t position) {
    journal_.Record("Initialize", {{"position", position}});
    if (initializeCalled_) {
        engine::Log::Warning("Analytics stand-in: already initialized");
        return;
    }
    // Set before the keys are checked, so a start with a missing key can't be repeated: a second
    // call with a good position only warns, until Reset.
    initializeCalled_ = true;
    const Settings& settings = Settings::Get();
    if (settings.GetGameKey(position).empty() || settings.GetSecretKey(position).empty()) {
        engine::Log::Warning("Analytics stand-in: no game key or secret key at position " +
                             std::to_string(position) +
                             " of the settings' platform list; events are dropped");
        return;
    }
    started_ = true;
}

void Service::Send(SentEvent event) {
    if (!started_) {
        // A failed Initialize has already given its own warning, so this one is for events sent
        // before any attempt, and only once. Ten early events leave ten journal entries, one
        // warning and no stored event.
        if (!initializeCalled_ && !warnedEarly_) {
            warnedEarly_ = true;
            engine::Log::Warning("Analytics stand-in: events before Initialize are dropped");
        }
        return;
    }
    // Replaces the 0 the callers pass. It has to happen before the event is serialized, or the
    // file would hold 0.
    event.time = engine::Time::realtimeSinceStartupAsDouble();
    // Names come from the game: text that is not UTF-8 is replaced rather than refused.
    const std::string line =
        ToJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The move gives the event's contents away, so the line must be built before it.
    events_.push_back(std::move(event));
    engine::Files::AppendLine(EventsFilePath(), line);
}

void Service::NewDesignEvent(std::string_view eventId) {
    journal_.Record("NewDesignEvent", {{"eventId", eventId}});
    Send({"design", {std::string(eventId)}, {}, 0});
}

void Service::NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                  int score) {
    journal_.Record(
        "NewProgressionEvent",
        {{"status", StatusName(status)}, {"progression01", progression01}, {"score", score}});
    Send({"progression", {StatusName(status), std::string(progression01)}, {double(score)}, 0});
}

void Service::NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02) {
    journal_.Record("NewProgressionEvent", {{"status", StatusName(status)},
                                            {"progression01", progression01},
                                            {"progression02", progression02}});
    Send({"progression",
          {StatusName(status), std::string(progression01), std::string(progression02)},
          {},
          0});
}

void Service::NewResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                               std::string_view itemType, std::string_view itemId) {
    const char* flowName = flow == ResourceFlow::Source ? "Source" : "Sink";
    const double value = ShortestDouble(amount);
    journal_.Record("NewResourceEvent", {{"flow", flowName},
                                         {"currency", currency},
                                         {"amount", value},
                                         {"itemType", itemType},
                                         {"itemId", itemId}});
    Send({"resource",
          {flowName, std::string(currency), std::string(itemType), std::string(itemId)},
          {value},
          0});
}

void Service::NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                         std::string_view adPlacement) {
    const char* actionName = action == AdAction::Show ? "Show" : "Clicked";
    const char* typeName = adType == AdType::Video ? "Video" : "";
    journal_.Record("NewAdEvent", {{"action", actionName},
                                   {"adType", typeName},
                                   {"adSdkName", adSdkName},
                                   {"adPlacement", adPlacement}});
    Send({"ad", {actionName, typeName, std::string(adSdkName), std::string(adPlacement)}, {}, 0});
}

// The events file is left as it is; events accepted after a reset are appended to the lines
// already there.
void Service::Reset() {
    initializeCalled_ = started_ = warnedEarly_ = false;
    events_.clear();
    journal_.Clear();
}

std::vector<SentEvent> Service::ReadEventsFile(const std::string& path) {
    std::vector<SentEvent> out;
    const auto lines = engine::Files::ReadLines(path);
    if (!lines) return out;
    for (const std::string& line : *lines) {
        // The false argument turns parse exceptions off: a broken line gives a discarded value,
        // which the next check skips.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;
        SentEvent e;
        // A missing or wrongly typed field doesn't lose the line, it just keeps its default. With
        // kind "ad", names ["Show", 3] and time "x", the event reads back as kind ad, the single
        // name Show, no values and time 0.
        if (const auto k = j.find("kind"); k != j.end() && k->is_string()) e.kind = *k;
        if (const auto n = j.find("names"); n != j.end() && n->is_array())
            for (const auto& v : *n)
                if (v.is_string()) e.names.push_back(v.get<std::string>());
        if (const auto n = j.find("values"); n != j.end() && n->is_array())
            for (const auto& v : *n)
                if (v.is_number()) e.values.push_back(v.get<double>());
        if (const auto t = j.find("time"); t != j.end() && t->is_number()) e.time = *t;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace sdk::analytics
