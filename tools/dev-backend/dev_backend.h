// A local stand-in for the maker's backend: serves the project record to the game kit on loopback,
// and the campaign clips that the record's campaigns point at.
// Tests and scripts/run start it; fault switches let tests exercise the kit's retry and parse
// paths.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace devbackend {

struct Faults {
    int FailFirst = 0;          // the first N project requests answer 500 with a `detail`
    double StallSeconds = 0.0;  // every project request waits this long before answering
    bool NonJson = false;       // a 200 whose body is not JSON
    bool HtmlError = false;     // a 502 with an HTML page, as a proxy in front would answer
};

struct Options {
    std::filesystem::path Records;   // folder of the sample records
    std::filesystem::path Settings;  // the packaged kit settings: project id and signature
    std::filesystem::path Media;     // folder of the campaign clips served under /zelvikads/media
    Faults Fault;
    std::function<void(const std::string&)> Log;  // one line per request; stderr when unset
};

class DevBackend {
  public:
    explicit DevBackend(Options options);
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    // Binds 127.0.0.1:port (0 picks a free one) and serves on a thread; returns the bound port.
    // Throws std::runtime_error when the settings or records cannot be read or the bind fails.
    int Start(int port);
    // Ends the listener and any stalled answer; safe to call twice.
    void Stop();

    int ProjectRequests() const { return requests_.load(); }

  private:
    void Serve();

    Options options_;
    int projectId_ = -1;
    int port_ = 0;
    std::string signature_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

// Replaces control characters so a logged value stays on one line.
std::string EscapeForLog(const std::string& text);

}  // namespace devbackend
