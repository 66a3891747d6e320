#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The platform log. Lines go to every sink; stderr is a sink that tests switch off.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // Every message goes through Clean first.
    static void Write(LogLevel level, std::string_view message);

    // Text fit for a log line, whatever text from outside it holds: bytes that are not UTF-8 are
    // written as "\xNN", and a line (between newlines) over kMaxLineBytes keeps its first
    // kCutLineBytes followed by "... (N bytes)".
    static std::string Clean(std::string_view message);
    static constexpr size_t kMaxLineBytes = 1024;
    static constexpr size_t kCutLineBytes = 300;

    // A warning that comes again frame after frame is written once and then counted;
    // FlushRepeats writes each count ("... (repeated 41 more times)") and forgets them. The world
    // does so when it ends, and marks each frame with NewFrame.
    static void FlushRepeats();
    static void NewFrame();

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderr(bool on);
    // Also append every line to this file (windowed runs); empty path closes it.
    static void SetFile(const std::string& path);

  private:
    static void Emit(LogLevel level, std::string_view message);
};

struct LogLine {
    LogLevel level;
    std::string message;
};

// Collects every line written while it lives; silences stderr unless echo is asked for.
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    int sink_;
    bool echo_;
};

}  // namespace engine
