/*
 * Runs an HTTP server on its own thread that answers from a test's routing function and records
 * every request it gets. A request is copied into the test's own type, recorded, routed, and then
 * sent back whole, in parts, late or cut short, as the Response asks. One mutex guards the record
 * and the stop flag, which the server's threads share with the test. Shutdown first wakes the
 * delayed answers, then stops the listener and joins its thread.
 */
#include "loopback_server.h"

#include <httplib.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace test_support {

namespace {
// HTTP header names ignore case, so the comparison does too, and the first match wins. The pointer
// leads into the given list and holds only while that list is unchanged.
const std::string* Find(const std::vector<std::pair<std::string, std::string>>& headers,
                        const std::string& name) {
    for (const auto& [k, v] : headers)
        if (::strcasecmp(k.c_str(), name.c_str()) == 0) return &v;
    return nullptr;
}
}  // namespace

bool Request::HasHeader(const std::string& name) const {
    return Find(headers, name) != nullptr;
}

// An absent header and an empty one both give an empty string; HasHeader tells them apart.
std::string Request::Header(const std::string& name) const {
    const std::string* v = Find(headers, name);
    return v ? *v : std::string();
}

std::string Request::Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

Response Response::Redirect(const std::string& to, int status) {
    Response r;
    r.status = status;
    r.headers.emplace_back("Location", to);
    return r;
}

struct LoopbackServer::Impl {
    Routes routes;
    std::string host;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<Request> seen;

    // Waits `seconds` or until the server stops.
    void Wait(double seconds) {
        std::unique_lock lock(mutex);
        // The condition also covers a stop that came before the wait began, and spurious wake-ups.
        stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    void Answer(const httplib::Request& in, httplib::Response& out) {
        Request req{in.method, in.path, in.target, {}, {}};
        for (const auto& p : in.params) req.params.insert(p);
        for (const auto& h : in.headers) req.headers.emplace_back(h.first, h.second);
        {
            // Recorded before routing, so a client that has its answer can count on the request
            // being in Seen, and stalled or cut answers are counted too.
            std::lock_guard lock(mutex);
            seen.push_back(req);
        }
        // Called without the lock, so routes may itself ask for Seen or Count, but it can run on
        // several threads at once. The response is shared because the senders below still read its
        // body after this method has returned.
        auto res = std::make_shared<Response>(routes(req));
        if (res->stall > 0) Wait(res->stall);
        out.status = res->status;
        for (const auto& [k, v] : res->headers) out.set_header(k, v);
        if (!res->cutAfter && res->chunkSize == 0) {
            if (!res->body.empty()) out.set_content(res->body, res->contentType);
            return;
        }
        // Capped at the body's size so that no read runs past its end. With a body of 30000 bytes
        // and cutAfter 25000, the parts are 10000, 10000 and 5000, and the next call drops the
        // connection.
        const std::size_t limit =
            std::min(res->cutAfter.value_or(res->body.size()), res->body.size());
        const std::size_t part = res->chunkSize > 0 ? res->chunkSize : 10000;
        // Sends the next part up to `limit`; past it, ends the body or drops the connection.
        auto send = [this, res, limit, part](std::size_t offset, httplib::DataSink& sink) {
            if (offset < limit) {
                const std::size_t n = std::min(part, limit - offset);
                return sink.write(res->body.data() + offset, n);
            }
            if (!res->cutAfter) {
                sink.done();
                return true;
            }
            if (res->hang > 0) Wait(res->hang);
            return false;
        };
        // Chunked answers announce no length and end through done(). The other kind announces the
        // full body size even when cut, so the client can tell that bytes are absent.
        if (res->chunkSize > 0)
            out.set_chunked_content_provider(res->contentType, send);
        else
            out.set_content_provider(
                res->body.size(), res->contentType,
                [send](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return send(offset, sink);
                });
    }
};

LoopbackServer::LoopbackServer(Routes routes, const std::string& host)
    : impl_(std::make_unique<Impl>()) {
    impl_->routes = std::move(routes);
    impl_->host = host;
    Impl* impl = impl_.get();
    // Handled here, before the library's own routing, so any method and path reaches Answer. The
    // raw pointer stays valid because the destructor joins the thread before Impl is freed.
    impl->server.set_pre_routing_handler(
        [impl](const httplib::Request& req, httplib::Response& res) {
            impl->Answer(req, res);
            return httplib::Server::HandlerResponse::Handled;
        });
    // One request per connection, so stopping never waits on an idle kept-alive one.
    impl->server.set_keep_alive_max_count(1);
    // Bound before the thread starts, so the port is known by the time Url can be called.
    impl->port = impl->server.bind_to_any_port(host);
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // A stop before the listener runs would be lost.
    while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        // Set and announced before stop(); otherwise the join would last until the longest stall
        // or hang ran out.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://" + impl_->host + ":" + std::to_string(impl_->port) + path;
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::vector<Request> LoopbackServer::Seen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seen;
}

std::size_t LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seen.size();
}

// The lock is held while `which` runs, so it must not call back into Seen, Requests or Count.
std::size_t LoopbackServer::Count(const std::function<bool(const Request&)>& which) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->seen.begin(), impl_->seen.end(), which));
}

}  // namespace test_support
