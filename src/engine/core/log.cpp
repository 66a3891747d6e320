#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    int stderrMuted = 0;
    std::ofstream file;
};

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
