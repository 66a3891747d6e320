/*
 * Tests the HTTP client over real loopback sockets against a small server whose routes produce
 * good answers, redirects, stalls and broken bodies. Most tests build a request, hand it to the
 * fixture's Run, which advances the world until the request is done, and then check result kind,
 * status, body and error text. Others keep the request handle themselves to look at cancelling,
 * callbacks, coroutines and teardown. Downloads are checked on disk as well: the target must be
 * complete or untouched, and no partial file may remain.
 */
#include "engine/net/http.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/io/files.h"
#include "loopback_server.h"
#include "test_world.h"

namespace {
namespace fs = std::filesystem;
using engine::Http;
using engine::HttpGet;
using engine::HttpResponse;
using engine::HttpResult;

using test_support::LoopbackServer;
using test_support::Request;
using test_support::Response;

std::string FileBody() {
    std::string s;
    // A repeating alphabet rather than one letter, so lost or shifted bytes change the text: index
    // 25 gives 'z', index 26 'a' again, and the last index, 99999, gives 'd'.
    for (int i = 0; i < 100000; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

Response Text(std::string body, int status = 200) {
    Response r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The engine's routes: plain answers, redirects, stalls and bodies that go wrong.
Response Route(const Request& req) {
    const std::string& p = req.path;
    // The test chooses the target through the "to" parameter, so one route serves redirects to any
    // origin.
    if (p == "/redirect") return Response::Redirect(req.Param("to"));
    if (p == "/loop") return Response::Redirect("/loop");
    if (p == "/to-hello") return Response::Redirect("/hello");
    if (p == "/to-file") return Response::Redirect("file:///etc/hostname");
    if (p == "/hello") return Text("Hello");
    if (p == "/echo") {
        // The first line is the request target as it was sent, the rest the decoded parameters, so
        // a test can check both the escaping and its reversal.
        std::string out = req.target + "\n";
        for (const auto& [k, v] : req.params) out += k + "=" + v + "\n";
        return Text(out);
    }
    if (p == "/header") return Text(req.Header("X-Token"));
    if (p == "/big") return Text(std::string(5000, 'b'));
    if (p == "/big-chunked") {
        Response r = Text(std::string(5000, 'c'));
        // The same 5000 bytes as /big in ten pieces of 500, so the body cap is tried on both kinds
        // of answer.
        r.chunkSize = 500;
        return r;
    }
    if (p == "/file") {
        Response r = Text(FileBody());
        r.contentType = "application/octet-stream";
        return r;
    }
    if (p == "/stall") {
        Response r = Text("late");
        // Far longer than the 0.3 total timeout used with this route, so the client has to be the
        // one to give up.
        r.stall = 10;
        return r;
    }
    if (p == "/trickle") {  // one byte, then nothing: only a speed limit ends it
        Response r = Text("x");
        r.chunkSize = 1;
        r.cutAfter = 1;
        r.hang = 10;
        return r;
    }
    if (p == "/cut") {  // promises 100000 bytes, sends half and drops the connection
        Response r = Text(std::string(100000, 'p'));
        r.contentType = "application/octet-stream";
        r.cutAfter = 50000;
        return r;
    }
    // Any other path ends here, including /missing, which the tests use for a 404 that has a body.
    return Text("no such thing", 404);
}

// Requests that carried the token header.
size_t WithToken(const LoopbackServer& server) {
    return server.Count([](const Request& r) { return r.HasHeader("X-Token"); });
}

// A loopback port nobody listens on.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the kernel choose a free one at bind; getsockname then reads
    // the choice back into the same struct.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The socket structure holds the port in network byte order, so it is converted before it goes
    // into a URL.
    return ntohs(addr.sin_port);
}

// A loopback listener whose accept queue is full, so a new connection never completes.
class FullListener {
  public:
    // Listens with a backlog of 0 and never accepts, so the three connections made here fill the
    // queue. They must stay open as long as the object lives, because they are what occupies it.
    FullListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int& fd : fillers_) {
            // Non-blocking, because a connect to a full queue would otherwise hold up the
            // constructor itself.
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
    }
    ~FullListener() {
        for (int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    int port() const { return port_; }

  private:
    int listener_ = -1;
    int fillers_[3] = {-1, -1, -1};
    int port_ = 0;
};

class HttpTest : public WorldTest {
  protected:
    // Advances the world until the request is done; the large second argument bounds the wait. The
    // check is an EXPECT because gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    HttpResponse Run(HttpGet get) {
        engine::HttpRequest req = Http::Get(std::move(get));
        EXPECT_TRUE(RunUntil([&] { return req.IsDone(); }, 50000000));
        return req.Response();
    }
    // Counts names containing ".part-" directly in the data folder; subfolders are not searched.
    int TempFiles() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dataDir))
            if (e.path().filename().string().find(".part-") != std::string::npos) ++n;
        return n;
    }
    // A member of the derived fixture, so it is built after the WorldTest base and destroyed
    // before it.
    LoopbackServer server{Route};
};

TEST_F(HttpTest, ResultKindsStatusBodyAndError) {
    HttpResponse ok = Run(server.Url("/hello"));
    EXPECT_EQ(ok.result, HttpResult::Success);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "Hello");
    EXPECT_TRUE(ok.error.empty());

    HttpResponse missing = Run(server.Url("/missing"));
    // An HTTP error status is its own result kind, and the server's body is still handed over,
    // unlike in the connection failures below.
    EXPECT_EQ(missing.result, HttpResult::ProtocolError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "no such thing");
    EXPECT_EQ(missing.error, "HTTP 404");

    HttpResponse refused = Run("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    EXPECT_EQ(refused.result, HttpResult::ConnectionError);
    // Leaves out the first letter so that both "Connect" and "connect" match.
    EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;

    HttpResponse redirected = Run(server.Url("/to-hello"));
    EXPECT_EQ(redirected.result, HttpResult::Success);
    EXPECT_EQ(redirected.body, "Hello");
}

TEST_F(HttpTest, OnlyHttpAndHttpsAlsoAfterRedirectsAndMalformedRequestsFail) {
    // The first entry starts as a valid http request and fails only when the redirect leads to a
    // file URL. The header entries hold a line break in a value, which would begin a second header
    // line, and a colon in a name. The last entry names a folder that does not exist, so the
    // failure is one of storing the data, not of the connection.
    const std::pair<HttpGet, HttpResult> cases[] = {
        {server.Url("/to-file"), HttpResult::ConnectionError},
        {"file:///etc/hostname", HttpResult::ConnectionError},
        {"ftp://127.0.0.1/x", HttpResult::ConnectionError},
        {"not a url", HttpResult::ConnectionError},
        {HttpGet(server.Url("/hello")).Header("X-A", "v\r\nX-Injected: 1"),
         HttpResult::ConnectionError},
        {HttpGet(server.Url("/hello")).Header("Bad:Name", "v"), HttpResult::ConnectionError},
        {HttpGet(server.Url("/hello")).ToFile((dataDir / "no/such/folder/f").string()),
         HttpResult::DataProcessingError},
    };
    for (const auto& [get, expected] : cases) {
        HttpResponse r = Run(get);
        EXPECT_EQ(r.result, expected) << get.url << " " << r.error;
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty()) << get.url;
    }
}

TEST_F(HttpTest, QueryValuesAreFormEscapedAndHeadersSent) {
    // Nearly every separator here has a meaning in a URL, so a single one left unescaped would
    // split or cut the value.
    const std::string tricky = "a&b=c+d e%f/g?h#i";
    const std::string unicode = "Grüße 🚀";
    // The URL already has a query and a fragment. New parameters must join with '&' after
    // "fixed=1", and the fragment must not be sent.
    HttpResponse r = Run(HttpGet(server.Url("/echo?fixed=1#frag"))
                             .Query("q", tricky)
                             .Query("u", unicode)
                             .Query("k y", "-._~"));
    ASSERT_EQ(r.result, HttpResult::Success) << r.error;
    // The target keeps the order of the Query calls, while the echoed parameters come sorted by
    // name. A space becomes '+' and a real plus "%2B", so the two stay distinct; "-._~" passes
    // unchanged.
    EXPECT_EQ(
        r.body,
        "/echo?fixed=1&q=a%26b%3Dc%2Bd+e%25f%2Fg%3Fh%23i&u=Gr%C3%BC%C3%9Fe+%F0%9F%9A%80&k+y=-._~\n"
        "fixed=1\nk y=-._~\nq=" +
            tricky + "\nu=" + unicode + "\n");

    HttpResponse h = Run(HttpGet(server.Url("/header")).Header("X-Token", "secret 42"));
    EXPECT_EQ(h.body, "secret 42");
    EXPECT_EQ(Http::FormEscape(""), "");
    // Input is taken as raw text: the '%' of an already escaped value is escaped again, so callers
    // must not escape beforehand.
    EXPECT_EQ(Http::FormEscape("%20"), "%2520");
}

TEST_F(HttpTest, CustomHeadersGoOnlyToTheOriginAsked) {
    const auto redirect = [&](const std::string& to) {
        // The target is itself a query value, so it is escaped to arrive in one piece.
        return server.Url("/redirect?to=" + Http::FormEscape(to));
    };
    const auto signed_ = [](std::string url) {
        return HttpGet(std::move(url)).Header("X-Token", "secret");
    };
    // Same origin, relative or absolute (and spelled with another case and the default port
    // nowhere): followed with the header.
    for (const std::string& url :
         {redirect("/header"), redirect(server.Url("/header")),
          redirect("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/header")}) {
        HttpResponse r = Run(signed_(url));
        EXPECT_EQ(r.result, HttpResult::Success) << url << " " << r.error;
        // The /header route returns the token it received, so this body shows that the header
        // survived the redirect.
        EXPECT_EQ(r.body, "secret") << url;
    }
    const std::string download = engine::Files::PersistentPath("signed.bin");
    HttpResponse file = Run(signed_(redirect("/file")).ToFile(download));
    ASSERT_EQ(file.result, HttpResult::Success) << file.error;
    EXPECT_EQ(engine::Files::ReadText(download), FileBody());

    // Another port, another host of the same machine, another host name, another scheme.
    LoopbackServer otherPort{Route};
    LoopbackServer otherHost{Route, "127.0.0.2"};
    const std::string port = std::to_string(otherPort.port());
    for (const std::string& to :
         {otherPort.Url("/header"), otherHost.Url("/steal"), "http://localhost:" + port + "/x",
          "https://127.0.0.1:" + std::to_string(server.port()) + "/header"}) {
        HttpResponse r = Run(signed_(redirect(to)));
        EXPECT_EQ(r.result, HttpResult::ConnectionError) << to;
        EXPECT_NE(r.error.find("redirect to another origin refused"), std::string::npos)
            << to << ": " << r.error;
        EXPECT_TRUE(r.body.empty());
    }
    // Refusing must happen before anything is sent: neither server saw a request at all, not even
    // one without the token. The localhost target uses otherPort's port, so it is covered by this
    // count.
    EXPECT_EQ(otherPort.Requests() + otherHost.Requests(), 0u);

    // A same-origin loop stops at the limit.
    HttpResponse loop = Run(signed_(server.Url("/loop")).Limits({.maxRedirects = 3}));
    EXPECT_EQ(loop.result, HttpResult::ConnectionError);
    EXPECT_NE(loop.error.find("Maximum (3) redirects"), std::string::npos) << loop.error;

    // Without custom headers a redirect elsewhere is still followed.
    HttpResponse plain = Run(HttpGet(redirect(otherPort.Url("/hello"))));
    EXPECT_EQ(plain.result, HttpResult::Success) << plain.error;
    EXPECT_EQ(plain.body, "Hello");
    EXPECT_EQ(WithToken(otherPort), 0u);
}

TEST_F(HttpTest, TimeoutsAndTheBodyCapEndRequests) {
    FullListener full;
    // A total timeout of 0 means no limit, which leaves the connect timeout as the only one that
    // can end this request.
    HttpResponse unconnected = Run(HttpGet("http://127.0.0.1:" + std::to_string(full.port()) + "/")
                                       .Limits({.connectTimeout = 0.3, .totalTimeout = 0}));
    EXPECT_EQ(unconnected.result, HttpResult::ConnectionError);
    std::string why = unconnected.error;
    // Lowercased so the checks do not depend on the error's capitals. The cast to unsigned char is
    // needed because tolower is undefined for negative values other than EOF, which a plain char
    // can hold.
    for (char& c : why) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(why.find("connect"), std::string::npos) << why;
    EXPECT_NE(why.find("timeout"), std::string::npos) << why;

    HttpResponse stalled = Run(HttpGet(server.Url("/stall")).Limits({.totalTimeout = 0.3}));
    EXPECT_EQ(stalled.result, HttpResult::ConnectionError);
    EXPECT_NE(stalled.error.find("imed out"), std::string::npos) << stalled.error;

    // No total limit, as for a video: the speed limit still ends a stalled body.
    const auto start = std::chrono::steady_clock::now();
    HttpResponse trickle =
        Run(HttpGet(server.Url("/trickle"))
                .Limits({.totalTimeout = 0, .lowSpeedBytesPerSecond = 100, .lowSpeedSeconds = 1}));
    EXPECT_EQ(trickle.result, HttpResult::ConnectionError);
    // The server would hold the connection for 10 seconds, so finishing within 5 shows that the
    // client ended it: one byte in a second is far below the required 100.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    for (const char* path : {"/big", "/big-chunked"}) {
        // Three caps around a body of 5000 bytes: 1000 fails and hands over nothing of what had
        // arrived, exactly 5000 is still accepted, and 0 switches the cap off.
        HttpResponse big = Run(HttpGet(server.Url(path)).Limits({.maxBodyBytes = 1000}));
        EXPECT_EQ(big.result, HttpResult::DataProcessingError) << path;
        EXPECT_TRUE(big.body.empty());
        HttpResponse fits = Run(HttpGet(server.Url(path)).Limits({.maxBodyBytes = 5000}));
        EXPECT_EQ(fits.result, HttpResult::Success) << path;
        EXPECT_EQ(fits.body.size(), 5000u);
        HttpResponse uncapped = Run(HttpGet(server.Url(path)).Limits({.maxBodyBytes = 0}));
        EXPECT_EQ(uncapped.result, HttpResult::Success) << path;
    }
}

TEST_F(HttpTest, DownloadsLandWholeOrNotAtAll) {
    const std::string target = engine::Files::PersistentPath("clip.bin");
    HttpResponse ok = Run(HttpGet(server.Url("/file")).ToFile(target));
    ASSERT_EQ(ok.result, HttpResult::Success) << ok.error;
    // The content went to the file, so the response does not carry a second copy in memory.
    EXPECT_TRUE(ok.body.empty());
    EXPECT_EQ(engine::Files::ReadText(target), FileBody());

    const std::string other = engine::Files::PersistentPath("other.bin");
    // This and the next two downloads share one target and fail in different ways, by a dropped
    // connection, a 404 and the cap; the single exists check afterwards covers all three.
    HttpResponse cut = Run(HttpGet(server.Url("/cut")).ToFile(other));
    EXPECT_EQ(cut.result, HttpResult::ConnectionError) << cut.error;
    HttpResponse missing = Run(HttpGet(server.Url("/missing")).ToFile(other));
    EXPECT_EQ(missing.result, HttpResult::ProtocolError);
    EXPECT_EQ(missing.body, "no such thing") << "an error answer's body is kept in memory";
    HttpResponse capped =
        Run(HttpGet(server.Url("/file")).Limits({.maxBodyBytes = 1000}).ToFile(other));
    EXPECT_EQ(capped.result, HttpResult::DataProcessingError);
    EXPECT_FALSE(fs::exists(other));

    // A failed download over an existing file leaves the old one.
    HttpResponse over = Run(HttpGet(server.Url("/cut")).ToFile(target));
    EXPECT_EQ(over.result, HttpResult::ConnectionError);
    EXPECT_EQ(engine::Files::ReadText(target), FileBody());
    EXPECT_EQ(TempFiles(), 0);
}

TEST_F(HttpTest, CallbacksCancelAndManyInFlight) {
    std::vector<HttpResponse> results;
    std::vector<engine::HttpRequest> requests;
    for (int i = 0; i < 24; ++i)
        requests.push_back(
            Http::Get(server.Url("/hello"), [&](const HttpResponse& r) { results.push_back(r); }));
    // No frame has run since the requests were made, so all 24 must still be counted.
    EXPECT_EQ(Http::InFlight(), 24u);

    bool stalledCalled = false;
    engine::HttpRequest stalled =
        Http::Get(HttpGet(server.Url("/stall")).ToFile(engine::Files::PersistentPath("s.bin")),
                  [&](const HttpResponse&) { stalledCalled = true; });
    // After two frames the stalled download has its temporary file. Cancel then takes effect at
    // once: the checks below run without another frame and already find the request done and the
    // file gone.
    RunFrames(2);
    EXPECT_EQ(TempFiles(), 1);
    stalled.Cancel();
    EXPECT_TRUE(stalled.IsDone());
    EXPECT_EQ(stalled.Response().result, HttpResult::ConnectionError);
    EXPECT_EQ(stalled.Response().error, "Request aborted");
    EXPECT_EQ(TempFiles(), 0);

    ASSERT_TRUE(RunUntil([&] { return results.size() == 24; }, 50000000));
    for (const auto& r : results) EXPECT_EQ(r.body, "Hello");
    // Extra frames in which a late callback of the cancelled request would show itself.
    RunFrames(5);
    EXPECT_FALSE(stalledCalled);
    EXPECT_EQ(Http::InFlight(), 0u);
}

TEST_F(HttpTest, CallbackOfADestroyedOwnerIsSkippedAndThrowingCallbacksAreContained) {
    engine::GameObject* go = world().CreateObject("owner");
    bool called = false;
    auto req = Http::Get(
        server.Url("/hello"), [&](const HttpResponse&) { called = true; }, go);
    // Destroyed before any frame runs, so the request is certainly unanswered at this point. It
    // still runs to completion; only its callback is dropped.
    engine::Destroy(go);
    auto throwing = Http::Get(server.Url("/hello"),
                              [](const HttpResponse&) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(RunUntil([&] { return req.IsDone() && throwing.IsDone(); }, 50000000));
    RunFrames(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

// Awaits a request from a coroutine. The url must be set before Fetch starts. Nothing suspends
// between the two assignments after the await, so once got holds a value, framesWaited is valid
// too.
struct Fetcher : engine::Component {
    std::string url;
    std::optional<HttpResponse> got;
    int framesWaited = 0;
    engine::Routine Fetch() {
        const int start = engine::Time::frameCount();
        HttpResponse r = co_await Http::Get(HttpGet(url).Header("X-Token", "t"));
        framesWaited = engine::Time::frameCount() - start;
        got = std::move(r);
    }
};

TEST_F(HttpTest, RoutinesAwaitRequests) {
    auto* f = world().CreateObject("fetcher")->AddComponent<Fetcher>();
    f->url = server.Url("/header");
    f->StartCoroutine(f->Fetch());
    EXPECT_FALSE(f->got.has_value()) << "a request never finishes inside Get";
    ASSERT_TRUE(RunUntil([&] { return f->got.has_value(); }, 50000000));
    EXPECT_EQ(f->got->body, "t");
    // More than zero frames means the coroutine really was suspended and resumed in a later frame.
    EXPECT_GT(f->framesWaited, 0);
}

TEST_F(HttpTest, WorldTeardownAbortsTransfersAndRemovesTempFiles) {
    {
        // Lives in its own block so that its destructor runs before the checks that follow. The
        // stalled answer keeps the transfer open until then, so the teardown has something to
        // abort.
        engine::World other(std::make_unique<engine::VirtualClock>());
        other.app().persistentDataPath = dataDir.string();
        auto req = Http::Get(HttpGet(server.Url("/stall")).ToFile((dataDir / "t.bin").string()));
        other.RunFrames(3);
        EXPECT_EQ(TempFiles(), 1);
    }
    EXPECT_EQ(TempFiles(), 0);
    EXPECT_EQ(Http::InFlight(), 0u);
}

}  // namespace
