#include "engine/core/log.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    int stderrMuted = 0;
    std::ofstream file;
    // Warnings seen in this run: the last frame each came in, and how often one that comes every
    // frame has been held back since it was written.
    struct Seen {
        uint64_t frame = 0;
        int held = 0;
        bool flooding = false;
    };
    std::unordered_map<std::string, Seen> warnings;
    std::vector<std::string> warningOrder;
    uint64_t frame = 0;
};

std::string RepeatedLine(const std::string& message, int n) {
    return message + " (repeated " + std::to_string(n) + " more time" + (n == 1 ? "" : "s") + ")";
}

// Distinct warnings followed; past that many, further ones are written every time.
constexpr size_t kMaxTrackedWarnings = 4096;

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level == LogLevel::Warning) {
        // A warning raised frame after frame would bury everything else: it is written once and
        // counted. Repeats within one frame are separate events and all written.
        if (auto it = s.warnings.find(std::string(message)); it != s.warnings.end()) {
            LogState::Seen& seen = it->second;
            const bool sameFrame = seen.frame == s.frame;
            if ((sameFrame && seen.flooding) || seen.frame + 1 == s.frame) {
                seen.flooding = true;
                seen.frame = s.frame;
                ++seen.held;
                return;
            }
            if (!sameFrame) {
                // The flood ended a while ago; this is a new one.
                if (seen.held > 0) Emit(level, RepeatedLine(it->first, seen.held));
                seen = {s.frame, 0, false};
            }
        } else if (s.warnings.size() < kMaxTrackedWarnings) {
            s.warnings.emplace(message, LogState::Seen{s.frame, 0, false});
            s.warningOrder.emplace_back(message);
        }
    }
    Emit(level, message);
}

void Log::NewFrame() {
    ++State().frame;
}

void Log::FlushRepeats() {
    LogState& s = State();
    auto warnings = std::move(s.warnings);
    auto order = std::move(s.warningOrder);
    s.warnings.clear();
    s.warningOrder.clear();
    for (const std::string& m : order)
        if (const int n = warnings[m].held; n > 0) Emit(LogLevel::Warning, RepeatedLine(m, n));
}

void Log::Emit(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.stderrMuted == 0) {
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file.is_open()) {
        s.file << LevelName(level) << ": " << message << '\n';
        s.file.flush();
    }
    // Index loop: a sink may add or remove sinks.
    for (size_t i = 0; i < s.sinks.size(); ++i) {
        auto sink = s.sinks[i].second;
        sink(level, message);
    }
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetStderr(bool on) {
    LogState& s = State();
    if (on) {
        if (s.stderrMuted > 0) --s.stderrMuted;
    } else {
        ++s.stderrMuted;
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    if (!echo_) Log::SetStderr(false);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view m) {
        lines_.push_back({level, std::string(m)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    if (!echo_) Log::SetStderr(true);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
