#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

enum class HttpResult {
    InProgress,
    Success,
    ConnectionError,      // not sent, no answer, timed out, cut off, refused protocol, aborted
    ProtocolError,        // the server answered with status >= 400; its body is kept
    DataProcessingError,  // the answer could not be taken: body over the cap, file not writable
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// Limits of one request. A zero switches a limit off (with the connect timeout off, libcurl still
// gives up after its own 300 s).
struct HttpLimits {
    double connectTimeout = 10;       // seconds to establish the connection
    double totalTimeout = 30;         // seconds for the whole request
    long lowSpeedBytesPerSecond = 1;  // abort when slower than this...
    long lowSpeedSeconds = 20;        // ...for this many seconds
    uint64_t maxBodyBytes = 16u << 20;
    long maxRedirects = 5;
};

// The tag of a download's partial file beside its target.
inline constexpr std::string_view kPartialFileTag = ".part-";

// A GET request, built in steps:
//   HttpGet(url).Query("id", id).Header("X-Key", key).Limits({.totalTimeout = 0}).ToFile(path)
// Not an aggregate on purpose: GCC 12 destroys aggregate temporaries inside a co_await
// expression twice, and this one is usually built right there.
class HttpGet {
  public:
    HttpGet(std::string url) : url(std::move(url)) {}
    HttpGet(const char* url) : url(url) {}

    HttpGet& Query(std::string name, std::string value) {
        query.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    HttpGet& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    HttpGet& Limits(const HttpLimits& l) {
        limits = l;
        return *this;
    }
    // Streams the body into "<path><kPartialFileTag><pid>-XXXXXX", renamed over `path` on
    // success; the first download of a path removes the partial files of gone runs.
    HttpGet& ToFile(std::string path) {
        toFile = std::move(path);
        return *this;
    }

    std::string url;
    HttpFields query;  // appended to the URL, escaped form-style
    HttpFields headers;
    HttpLimits limits;
    // When set, the body streams into this file through a temp file beside it that is renamed
    // only on success; a failed, cut or cancelled download leaves no file. An error answer's
    // body (status >= 400) goes to HttpResponse::body instead.
    std::string toFile;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    long status = 0;
    std::string body;
    std::string error;  // readable reason when the result is not Success
};

using HttpCallback = std::function<void(const HttpResponse&)>;

namespace detail {
struct HttpTransfer;
}

// A request in flight or done. Copies share the request. Awaitable in a routine:
//   HttpResponse r = co_await Http::Get(HttpGet(url).Query("id", id));
class HttpRequest {
  public:
    HttpRequest() = default;

    bool Valid() const { return static_cast<bool>(t_); }
    bool IsDone() const;
    const HttpResponse& Response() const;
    // Ends the request at once as a ConnectionError ("Request aborted"); its callback is not
    // called. Nothing happens to a request that is done.
    void Cancel();

    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    HttpResponse await_resume() const { return Response(); }

  private:
    friend class Http;
    explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> t) : t_(std::move(t)) {}
    std::shared_ptr<detail::HttpTransfer> t_;
    std::function<bool()> pred_;
};

// HTTP GET on libcurl's multi interface, driven from the frame loop: the current world polls its
// transfers at the start of every frame on the main thread, and callbacks run there.
class Http {
  public:
    // Starts a GET. `done` is called once with the outcome, from a later frame's start, unless the
    // request is cancelled first or `owner` has been destroyed by then. Requests that cannot start
    // (malformed URL or header, temp file not creatable) finish in the next frame.
    static HttpRequest Get(HttpGet request, HttpCallback done = {}, const Object* owner = nullptr);

    // Form-style escaping of a query value: space as "+", everything but A-Z a-z 0-9 - . _ ~
    // percent-encoded (UTF-8 bytes).
    static std::string FormEscape(std::string_view text);
    // `url` with `query` appended; nothing when the URL is malformed.
    static std::optional<std::string> BuildUrl(std::string_view url, const HttpFields& query);

    // Requests of the current world not done yet.
    static size_t InFlight();
};

}  // namespace engine
