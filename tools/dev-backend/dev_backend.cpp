#include "dev_backend.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace devbackend {
namespace {

// The member names the kit sends for its platform; each has its own record file when present.
constexpr std::array<const char*, 4> kStores = {"Google", "Apple", "Amazon", "UDP"};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Detail(httplib::Response& res, int status, const std::string& detail) {
    res.status = status;
    res.set_content(nlohmann::json{{"detail", detail}}.dump(), "application/json");
}

bool KnownStore(const std::string& platform) {
    for (const char* store : kStores) {
        if (platform == store) {
            return true;
        }
    }
    return false;
}

// The sample records name this backend as "{backend}", so their campaign clips point back here
// whatever port it took.
std::string WithBaseUrl(std::string text, const std::string& base) {
    const std::string mark = "{backend}";
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + base.size())) {
        text.replace(at, mark.size(), base);
    }
    return text;
}

}  // namespace

std::string EscapeForLog(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

DevBackend::DevBackend(Options options) : options_(std::move(options)) {
    if (!options_.Log) {
        options_.Log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
}

DevBackend::~DevBackend() {
    Stop();
}

int DevBackend::Start(int port) {
    const auto settings = nlohmann::json::parse(ReadFile(options_.Settings));
    projectId_ = settings.at("ProjectID").get<int>();
    signature_ = settings.at("UserSignature").get<std::string>();
    // Fail at start rather than on the first request when the default record is missing.
    ReadFile(options_.Records / "SampleProject.json");

    server_ = std::make_unique<httplib::Server>();
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // Path and query only: the signature travels in a header and bodies carry secrets.
        std::string line = req.method + " " + req.path;
        char sep = '?';
        for (const auto& [key, value] : req.params) {
            line += sep + EscapeForLog(key) + "=" + EscapeForLog(value);
            sep = '&';
        }
        options_.Log(line + " -> " + std::to_string(res.status));
    });
    server_->Get("/klw/project", [this](const httplib::Request& req, httplib::Response& res) {
        const int index = requests_++;
        if (options_.Fault.StallSeconds > 0) {
            std::unique_lock lock(mutex_);
            stopped_.wait_for(lock, std::chrono::duration<double>(options_.Fault.StallSeconds),
                              [this] { return stopping_; });
        }
        if (index < options_.Fault.FailFirst) {
            Detail(res, 500,
                   "Backend failure " + std::to_string(index + 1) + " of " +
                       std::to_string(options_.Fault.FailFirst));
            return;
        }
        if (options_.Fault.HtmlError) {
            res.status = 502;
            res.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
            return;
        }
        if (req.get_header_value("signature") != signature_) {
            Detail(res, 401, "Invalid signature");
            return;
        }
        const std::string pid = req.get_param_value("pid");
        const std::string platform = req.get_param_value("platform");
        if (pid != std::to_string(projectId_)) {
            Detail(res, 404, "Unknown project: " + pid);
            return;
        }
        if (!KnownStore(platform)) {
            Detail(res, 404, "Unknown store: " + platform);
            return;
        }
        if (options_.Fault.NonJson) {
            res.set_content("Service temporarily unavailable", "text/plain");
            return;
        }
        auto file = options_.Records / ("SampleProject_" + platform + ".json");
        if (!std::filesystem::exists(file)) {
            file = options_.Records / "SampleProject.json";
        }
        res.set_content(WithBaseUrl(ReadFile(file), "http://127.0.0.1:" + std::to_string(port_)),
                        "application/json");
    });
    // One plain file name of the media folder; anything else is not there.
    server_->Get(R"(/zelvikads/media/([^/\\]+))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     const std::string name = req.matches[1];
                     const auto path = options_.Media / name;
                     std::error_code ec;
                     if (options_.Media.empty() || name == "." || name == ".." ||
                         !std::filesystem::is_regular_file(path, ec)) {
                         Detail(res, 404, "No such clip");
                         return;
                     }
                     res.set_content(ReadFile(path), "video/mp4");
                 });

    const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                                : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    port_ = bound;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() before the listener runs would be lost and leave Stop() joining for ever.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

void DevBackend::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (server_) {
        server_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace devbackend
