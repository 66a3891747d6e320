#pragma once
// An HTTP server on a free loopback port, on its own threads for its owner's lifetime. One
// function answers every request; the server records each request before it is answered.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct Request {
    std::string method;
    std::string path;    // without the query
    std::string target;  // as sent: path and query
    std::multimap<std::string, std::string> params;
    std::vector<std::pair<std::string, std::string>> headers;

    bool HasHeader(const std::string& name) const;
    std::string Header(const std::string& name) const;  // empty when absent
    std::string Param(const std::string& name) const;   // empty when absent
};

struct Response {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers{};
    // Seconds to wait before answering; the wait ends early when the server stops.
    double stall = 0;
    // Above 0: the body goes out chunked, in parts of this size.
    std::size_t chunkSize = 0;
    // Only this many bytes of the body go out (a plain body still announces its whole length);
    // then, after `hang` seconds or when the server stops, the connection is dropped.
    std::optional<std::size_t> cutAfter{};
    double hang = 0;

    static Response Redirect(const std::string& to, int status = 302);
};

class LoopbackServer {
  public:
    using Routes = std::function<Response(const Request&)>;

    explicit LoopbackServer(Routes routes, const std::string& host = "127.0.0.1");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path = "") const;  // "http://host:port" + path
    int port() const;
    std::vector<Request> Seen() const;  // in arrival order
    std::size_t Requests() const;
    std::size_t Count(const std::function<bool(const Request&)>& which) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace test_support
