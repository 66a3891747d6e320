/*
 * Runs the development backend in-process on a loopback port and checks its answers through real
 * HTTP requests. A test picks the faults it wants and calls the fixture's Start, which writes a
 * settings file, wires up a log sink and keeps the port that the request helper then uses. Log
 * lines arrive from server threads, so they sit behind a mutex and are read as copies. Teardown
 * ends the backend before its folder goes. The last test builds its own backend instead, because
 * there starting has to throw.
 */
#include "dev_backend.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Written into the settings file and sent by Get unless told otherwise, so a plain Get is an
// authorised call.
constexpr const char* kSignature = "sig-secret";

// A backend on a free loopback port with a small settings file of its own; the records are the
// packaged ones.
class DevBackendTest : public ::testing::Test {
  protected:
    // Nothing listens until a test calls this, so each one can choose its faults first. The
    // process id in the folder name keeps test processes running side by side out of each other's
    // settings.
    void Start(devbackend::Faults faults = {}) {
        dir_ = fs::temp_directory_path() / ("dev_backend_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "settings.json")
            << nlohmann::json{{"ProjectID", 7}, {"UserSignature", kSignature}};
        devbackend::Options options;
        // The environment variable must be set: a path cannot be built from the null pointer
        // getenv returns otherwise.
        options.Records = fs::path(std::getenv("SKYRUNNER_ASSETS")) / "dev-backend";
        options.Settings = dir_ / "settings.json";
        options.Media = SKY_DEV_MEDIA_DIR;
        options.Fault = faults;
        options.Log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        backend_ = std::make_unique<devbackend::DevBackend>(options);
        // Port 0 asks for a free port; the one actually bound comes back and is needed for every
        // request and URL check.
        port_ = backend_->Start(0);
        ASSERT_GT(port_, 0);
    }

    // The backend goes first because its log callback uses this fixture's mutex and vector. Both
    // are declared after backend_, so plain member destruction would end them before it.
    void TearDown() override {
        backend_.reset();
        fs::remove_all(dir_);
    }

    // The query carries its own leading "?". A null signature sends no header at all, which
    // differs from sending a wrong one. The result is false only when no HTTP answer came; a 401
    // or 500 still counts as a result.
    httplib::Result Get(const std::string& query, const char* signature = kSignature) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(std::chrono::seconds(5));
        httplib::Headers headers;
        if (signature != nullptr) {
            headers.emplace("signature", signature);
        }
        return client.Get(("/klw/project" + query).c_str(), headers);
    }

    // Returns a copy, so callers can walk the lines without holding the lock.
    std::vector<std::string> Log() {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    // A line is written by the server's worker after its answer is sent, so a client can hear
    // the answer first; waits up to five seconds for n lines.
    bool WaitForLines(size_t n) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Each poll takes and releases the lock inside Log, leaving the worker free to append
        // during the sleep.
        while (Log().size() < n) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    fs::path dir_;
    std::unique_ptr<devbackend::DevBackend> backend_;
    int port_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// Each store has a whole record of its own: the six switches, every placement, the three stores'
// ad configs with every id key and a remote ad-timing text, and two campaigns whose clips this
// backend serves.
TEST_F(DevBackendTest, ServesAWholeRecordForEachStore) {
    Start();
    const std::string base = "http://127.0.0.1:" + std::to_string(port_);
    for (const char* store : {"Google", "Apple", "Amazon", "UDP"}) {
        SCOPED_TRACE(store);
        auto res = Get(std::string("?pid=7&platform=") + store + "&version=1.0.0");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        const auto record = nlohmann::json::parse(res->body);
        EXPECT_EQ(record.at("ProjectConfig").size(), 6u);
        EXPECT_EQ(record.at("AdPlacements").size(), 16u);
        std::set<std::string> platforms;
        // The same three ad configs are expected whichever store asked, so a UDP request also gets
        // Google, Apple and Amazon.
        for (const auto& config : record.at("AdConfigs")) {
            platforms.insert(config.at("Platform").get<std::string>());
            EXPECT_EQ(config.at("AdIds").size(), 22u);
            for (const auto& [key, id] : config.at("AdIds").items())
                EXPECT_FALSE(id.get<std::string>().empty()) << key;
            const auto& data = config.at("ConfigData");
            EXPECT_GT(data.at("AdTimer").get<double>(), 0);
            // RemoteConfig is JSON held as text inside the record, hence the second parse; a
            // nested object would make the string conversion throw.
            EXPECT_TRUE(nlohmann::json::parse(data.at("RemoteConfig").get<std::string>())
                            .contains("GameplayAdInterval"));
        }
        EXPECT_EQ(platforms, (std::set<std::string>{"Google", "Apple", "Amazon"}));
        const auto& campaigns = record.at("CampaignsData");
        ASSERT_EQ(campaigns.size(), 2u);
        httplib::Client client("127.0.0.1", port_);
        for (const auto& c : campaigns) {
            const std::string url = c.at("VideoURL");
            ASSERT_EQ(url.rfind(base, 0), 0u) << url;
            auto clip = client.Get(url.substr(base.size()).c_str());
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->status, 200) << url;
        }
    }
}

// Every campaign of the sample record points at a clip this backend serves; names that are not
// a plain file of its media folder are not there.
TEST_F(DevBackendTest, ServesTheClipsOfTheSampleCampaigns) {
    Start();
    auto res = Get("?pid=7&platform=Google&version=1");
    ASSERT_TRUE(res);
    const auto campaigns = nlohmann::json::parse(res->body).at("CampaignsData");
    ASSERT_EQ(campaigns.size(), 2u);
    const std::string base = "http://127.0.0.1:" + std::to_string(port_);
    httplib::Client client("127.0.0.1", port_);
    for (const auto& c : campaigns) {
        const std::string url = c.at("VideoURL");
        SCOPED_TRACE(url);
        ASSERT_EQ(url.rfind(base, 0), 0u);
        auto clip = client.Get(url.substr(base.size()).c_str());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->status, 200);
        // An MP4 file starts with its "ftyp" box.
        EXPECT_EQ(clip->body.substr(4, 4), "ftyp");
    }
    // In turn: a name with no file, the parent folder, a parent path whose slash is
    // percent-encoded so it looks like one segment until decoded, and an empty name.
    for (const char* path : {"/zelvikads/media/missing.mp4", "/zelvikads/media/..",
                             "/zelvikads/media/..%2Fdev-backend", "/zelvikads/media/"}) {
        SCOPED_TRACE(path);
        auto miss = client.Get(path);
        ASSERT_TRUE(miss);
        EXPECT_EQ(miss->status, 404);
    }
}

TEST_F(DevBackendTest, RejectsWrongCallersWithADetail) {
    Start();
    struct Case {
        const char* name;
        std::string query;
        const char* signature;
        int status;
    };
    // Each row spoils one thing and keeps the rest valid, so the status can be pinned on it: 401
    // for the signature, 404 for the project or store. Store names are case-sensitive.
    const std::vector<Case> cases = {
        {"wrong signature", "?pid=7&platform=Google&version=1", "sig-other", 401},
        {"no signature", "?pid=7&platform=Google&version=1", nullptr, 401},
        {"unknown project", "?pid=8&platform=Google&version=1", kSignature, 404},
        {"no project", "?platform=Google&version=1", kSignature, 404},
        {"unknown store", "?pid=7&platform=Shop&version=1", kSignature, 404},
        {"store in the wrong case", "?pid=7&platform=google&version=1", kSignature, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = Get(c.query, c.signature);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        const auto body = nlohmann::json::parse(res->body);
        EXPECT_TRUE(body.at("detail").is_string());
    }
}

TEST_F(DevBackendTest, LogsPathAndQueryButNeitherSignatureNorBody) {
    Start();
    ASSERT_TRUE(Get("?pid=7&platform=Amazon&version=1.2%20beta%0A"));
    ASSERT_TRUE(WaitForLines(1));  // so that the two lines keep the order of the requests
    // Passes on the 401 too, since only the arrival of an answer is asserted here; the status is
    // checked in the log line.
    ASSERT_TRUE(Get("?pid=7&platform=Amazon&version=1", "wrong"));
    // A line is written after its answer is sent; stopping waits for the server's workers.
    backend_->Stop();
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    // The query is decoded, then its control characters escaped, so the line stays whole.
    EXPECT_EQ(log[0], "GET /klw/project?pid=7&platform=Amazon&version=1.2 beta\\x0a -> 200");
    EXPECT_EQ(log[1], "GET /klw/project?pid=7&platform=Amazon&version=1 -> 401");
    for (const auto& line : log) {
        EXPECT_EQ(line.find("sig-"), std::string::npos) << line;
        EXPECT_EQ(line.find("ProjectConfig"), std::string::npos) << line;
    }
}

TEST_F(DevBackendTest, FailsTheFirstRequestsThenServes) {
    Start({.FailFirst = 2});
    const std::string query = "?pid=7&platform=Google&version=1";
    for (int i = 0; i < 2; ++i) {
        auto res = Get(query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
        EXPECT_TRUE(nlohmann::json::parse(res->body).contains("detail"));
    }
    auto res = Get(query);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(res->body).contains("ProjectConfig"));
    // Refused requests count as well: two 500s and one 200 make three.
    EXPECT_EQ(backend_->ProjectRequests(), 3);
}

TEST_F(DevBackendTest, AnswersBadBodiesWhenAsked) {
    {
        Start({.NonJson = true});
        auto res = Get("?pid=7&platform=Google&version=1");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_FALSE(nlohmann::json::accept(res->body));
        // Called by hand to end the first backend and clear its folder before the second Start;
        // the framework calls it again at the end for the second one.
        TearDown();
    }
    Start({.HtmlError = true});
    auto res = Get("?pid=7&platform=Google&version=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 502);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
    EXPECT_FALSE(nlohmann::json::accept(res->body));
}

TEST_F(DevBackendTest, StallOutlastsAShortClientLimitAndStopEndsIt) {
    Start({.StallSeconds = 30});
    // Uses its own client because Get's five-second read limit would use up the whole time allowed
    // below. Here the read gives up after 200 ms, leaving the rest of the five seconds for
    // shutdown, well short of the 30-second stall.
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(std::chrono::milliseconds(200));
    const auto begin = std::chrono::steady_clock::now();
    auto res =
        client.Get("/klw/project?pid=7&platform=Google&version=1", {{"signature", kSignature}});
    EXPECT_FALSE(res);
    EXPECT_EQ(res.error(), httplib::Error::Read);
    // Stop must not wait out the stall.
    backend_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST_F(DevBackendTest, StartFailsWithoutItsSettings) {
    devbackend::Options options;
    options.Records = fs::path(std::getenv("SKYRUNNER_ASSETS")) / "dev-backend";
    options.Settings = "/nonexistent/settings.json";
    // Construction must succeed even with the settings file absent; the error is expected from
    // Start alone.
    devbackend::DevBackend backend(options);
    EXPECT_THROW(backend.Start(0), std::runtime_error);
}

}  // namespace
