/*
 * Sends each log message to stderr, an optional file and the registered sinks, all reached through
 * one shared state. Write first makes the text valid UTF-8 with bounded lines, then holds back
 * warnings that recur in consecutive frames, and passes the rest to Emit. That filter depends on
 * NewFrame advancing the frame counter; held counts come out when the warning returns after a gap
 * or when FlushRepeats is called. LogCapture is a sink that stores lines for as long as it exists.
 */
#include "engine/core/log.h"

#include <algorithm>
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
    // A count, not a flag, so nested captures can each mute and unmute; stderr is written only at
    // zero.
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
    // The keys of warnings in order of first arrival, since the map has no order of its own; both
    // are filled and emptied together.
    std::vector<std::string> warningOrder;
    uint64_t frame = 0;
};

std::string RepeatedLine(const std::string& message, int n) {
    return message + " (repeated " + std::to_string(n) + " more time" + (n == 1 ? "" : "s") + ")";
}

// Distinct warnings followed; past that many, further ones are written every time.
constexpr size_t kMaxTrackedWarnings = 4096;

LogState& State() {
    // Built on first use, so logging works even from the initialisers of other static objects.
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

// Length of the valid UTF-8 sequence at the start of `s`, or 0.
size_t Utf8Length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    // Reads the first byte unchecked, so s must not be empty; cont does its own bounds check for
    // the later ones.
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the 0 at the end.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;
        // 0xF4 0x90 and up would encode values past U+10FFFF, the last code point.
        if (c == 0xF4 && b(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// A cheap screen that lets plain ASCII skip the copying. It may say true for text that needs no
// change: valid UTF-8 beyond ASCII also goes through CleanLine, which copies it as it is.
bool NeedsCleaning(std::string_view message) {
    size_t line = 0;
    for (const char ch : message) {
        if (static_cast<unsigned char>(ch) >= 0x80) return true;
        line = ch == '\n' ? 0 : line + 1;
        if (line > Log::kMaxLineBytes) return true;
    }
    return false;
}

void CleanLine(std::string_view line, std::string& out) {
    // The limit counts input bytes; the output can be longer, since a bad byte such as 0xFF grows
    // to the four characters \xFF.
    const size_t keep = line.size() > Log::kMaxLineBytes ? Log::kCutLineBytes : line.size();
    size_t i = 0;
    while (i < keep) {
        const size_t n = Utf8Length(line.substr(i));
        if (n == 0) {
            static const char* const kHex = "0123456789ABCDEF";
            const auto c = static_cast<unsigned char>(line[i]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
            continue;
        }
        // With keep at 10, a two-byte character starting at 9 would end at 11, so the line stops
        // at 9.
        if (i + n > keep && keep < line.size()) break;  // no character cut in two
        out.append(line.substr(i, n));
        i += n;
    }
    if (keep < line.size()) out += "... (" + std::to_string(line.size()) + " bytes)";
}

}  // namespace

std::string Log::Clean(std::string_view message) {
    if (!NeedsCleaning(message)) return std::string(message);
    std::string out;
    out.reserve(std::min(message.size(), size_t{4096}));
    size_t at = 0;
    for (;;) {
        const size_t end = message.find('\n', at);
        // A count of npos takes the rest of the text. After a trailing newline the last piece is
        // empty, which keeps that newline in the result.
        CleanLine(message.substr(at, end == std::string_view::npos ? end : end - at), out);
        if (end == std::string_view::npos) break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
    LogState& s = State();
    const bool clean = !NeedsCleaning(raw);
    // Declared at this level because message may view it until the end of the function.
    std::string cleaned;
    if (!clean) cleaned = Clean(raw);
    const std::string_view message = clean ? raw : std::string_view(cleaned);
    if (level == LogLevel::Warning) {
        // A warning raised frame after frame would bury everything else: it is written once and
        // counted. Repeats within one frame are separate events and all written.
        if (auto it = s.warnings.find(std::string(message)); it != s.warnings.end()) {
            LogState::Seen& seen = it->second;
            const bool sameFrame = seen.frame == s.frame;
            // Say a warning is first written in frame 5. In frames 6 and 7 it is held back, giving
            // held = 2, and further copies in those frames count too. If it next comes in frame 9,
            // the gap ends the flood: the repeat line for 2 is written, then the warning itself.
            // Two copies within frame 5 are both written, as flooding is not set yet.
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
    // Both are moved out before anything is emitted, so a sink that logs a warning of its own
    // fills fresh containers instead of changing those being walked. It also forgets every
    // warning, so the next occurrence is written at once.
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
        // A string_view need not end in a null character, so the length is passed as the
        // precision.
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file.is_open()) {
        s.file << LevelName(level) << ": " << message << '\n';
        // Flushed line by line so that the last messages are in the file even if the process
        // crashes.
        s.file.flush();
    }
    // Index loop: a sink may add or remove sinks.
    for (size_t i = 0; i < s.sinks.size(); ++i) {
        // A copy, because the sink may remove itself or grow the vector while it is running.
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
        // An unmute without a matching mute is ignored, so the count cannot go below zero and
        // cancel a later mute.
        if (s.stderrMuted > 0) --s.stderrMuted;
    } else {
        ++s.stderrMuted;
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    // An empty path just closes the current file; append mode keeps what an existing one already
    // holds.
    if (!path.empty()) s.file.open(path, std::ios::app);
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    if (!echo_) Log::SetStderr(false);
    // The sink holds this object's address, so the destructor must remove it before lines_ goes.
    // Without echo only stderr is muted; the file and other sinks still get each line.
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
