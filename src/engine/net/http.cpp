/*
 * Performs HTTP GET requests with libcurl's multi interface, advanced once a frame. Http::Get
 * passes a request to the world's HttpSystem, which creates an HttpTransfer shared by its own
 * lists and the HttpRequest handle. OnInput moves the transfers on: OnBody takes the bytes into
 * memory or a temp file, FollowRedirect may restart a transfer, and Complete turns the outcome
 * into a result. Release gives back libcurl's resources and Finish marks the transfer done.
 * Callbacks run last in OnInput, once the lists are up to date.
 */
#include "engine/net/http.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_map>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/net/curl_library.h"

namespace engine {

class HttpSystem;

namespace detail {

// State of one request. libcurl holds raw pointers to it and to its error buffer, so it must stay
// alive at one address until Release has freed the easy handle.
struct HttpTransfer {
    HttpSystem* system = nullptr;  // null once done
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool done = false;
    HttpCallback callback;
    std::shared_ptr<ObjectLife> ownerLife;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Zero means no limit.
    uint64_t maxBody = 0;
    uint64_t received = 0;
    bool overCap = false;
    // Download target: the body goes to `temp` (fd) unless the answer is an error status.
    std::string target;
    std::string temp;
    int fd = -1;
    int writeErrno = 0;
    bool decided = false;  // whether the first body bytes chose between file and memory
    bool toMemory = true;
    // With custom headers, redirects are followed here, not by libcurl, so that the headers
    // reach only the origin that was asked.
    bool redirectsByHand = false;
    long maxRedirects = 0;
    long redirectsLeft = 0;
    std::string origin;
    std::string refused;  // why a redirect was not followed
};

}  // namespace detail

namespace {

using detail::HttpTransfer;

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Closes and deletes the partial file if there is one. Both fields are reset, so calling it again
// does nothing.
void DropTemp(HttpTransfer& t) {
    if (t.fd >= 0) {
        ::close(t.fd);
        t.fd = -1;
    }
    if (!t.temp.empty()) {
        ::unlink(t.temp.c_str());
        t.temp.clear();
    }
}

// Returning fewer bytes than were given makes libcurl fail the transfer. overCap and writeErrno
// record which cause it was, for Complete to report.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    t.received += bytes;
    // With a limit of 100, chunks of 60 and 60 make 120 and the second is refused; exactly 100
    // bytes still pass.
    if (t.maxBody != 0 && t.received > t.maxBody) {
        t.overCap = true;
        return 0;  // aborts the transfer with a write error
    }
    if (!t.decided) {
        // The status is known by the time body bytes arrive. An error page goes to memory even for
        // a download, so a 404 can neither replace the target nor lose its text.
        long status = 0;
        Curl()->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (t.redirectsByHand && status >= 300 && status < 400) {
            // `decided` stays false, so the answer after the redirect makes the choice between
            // file and memory, and these bytes don't count towards the limit.
            t.received -= bytes;  // a redirect's own body is dropped
            return bytes;
        }
        t.decided = true;
        t.toMemory = t.target.empty() || status >= 400;
    }
    if (t.toMemory) {
        t.response.body.append(data, bytes);
        return bytes;
    }
    size_t left = bytes;
    while (left > 0) {
        // write may take only a part. Of 10 bytes, if 4 are written, 6 are left and the next round
        // starts at data + 4.
        const ssize_t n = ::write(t.fd, data + (bytes - left), left);
        if (n < 0) {
            if (errno == EINTR) continue;
            t.writeErrno = errno;
            return 0;
        }
        left -= static_cast<size_t>(n);
    }
    return bytes;
}

// "scheme://host:port" of an absolute URL, the port filled in from the scheme; empty when the
// URL cannot be read.
std::string OriginOf(const CurlApi& curl, const char* url) {
    CURLU* u = curl.url();
    if (!u) return {};
    std::string origin;
    if (curl.url_set(u, CURLUPART_URL, url, CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl.url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl.url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            // Lower case and an explicit port make equal origins compare equal: "HTTPS" with no
            // port and "https" with port 443 give the same text for the same host.
            origin = std::string(scheme) + "://" + host + ":" + port;
            for (char& c : origin)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Pointers that were never filled are still null, which curl_free accepts.
        curl.free(scheme);
        curl.free(host);
        curl.free(port);
    }
    curl.url_cleanup(u);
    return origin;
}

// Seconds to libcurl's milliseconds: 2.5 gives 2500. Zero, negative and NaN give 0, which libcurl
// takes as its default. A tiny limit such as 0.0001 is raised to 1 so that it doesn't turn into
// that 0. Huge values are capped before the multiplication could overflow lround.
long Millis(double seconds) {
    if (!(seconds > 0)) return 0;
    return seconds >= 1e9 ? 1000000000000L : std::max(1L, std::lround(seconds * 1000.0));
}

}  // namespace

// The world's transfers. OnInput moves them on once a frame without blocking: a zero-timeout
// poll over their sockets, and libcurl's work only when a socket is ready or a timer is due.
class HttpSystem : public WorldSystem {
  public:
    // Curl writes into unavailable_, so that member has to be declared, and thus constructed,
    // before curl_.
    HttpSystem() : curl_(Curl(&unavailable_)) {
        if (curl_) multi_ = curl_->multi_init();
    }

    // HttpRequest handles can outlive the system. Clearing their `system` pointer keeps a later
    // Cancel from reaching it. The easy handles leave the multi handle before that is cleaned up.
    ~HttpSystem() override {
        for (auto& [easy, t] : active_) Release(*t, "Request aborted");
        active_.clear();
        for (auto& t : starting_) t->system = nullptr;
        if (multi_) curl_->multi_cleanup(multi_);
    }

    std::shared_ptr<HttpTransfer> Start(HttpGet req, HttpCallback done, const Object* owner) {
        auto t = std::make_shared<HttpTransfer>();
        t->system = this;
        t->callback = std::move(done);
        if (owner) t->ownerLife = owner->Life();
        // The limit and the target are set before Configure, which reads both from the transfer.
        t->maxBody = req.limits.maxBodyBytes;
        t->target = std::move(req.toFile);

        std::string problem = multi_                 ? Configure(*t, req)
                              : unavailable_.empty() ? "cannot start the request"
                                                     : unavailable_;
        if (problem.empty() && curl_->multi_add_handle(multi_, t->easy) != CURLM_OK)
            problem = "cannot start the request";
        if (!problem.empty()) {
            // This handle was never added to the multi handle, so it is cleaned up directly.
            if (t->easy) {
                curl_->easy_cleanup(t->easy);
                t->easy = nullptr;
            }
            curl_->slist_free_all(std::exchange(t->headers, nullptr));
            DropTemp(*t);
            // The result depends on the wording: "cannot create" is how Configure begins its
            // message when the temp file can't be made. Changing that text changes the result.
            t->response.result = problem.rfind("cannot create", 0) == 0
                                     ? HttpResult::DataProcessingError
                                     : HttpResult::ConnectionError;
            t->response.error = std::move(problem);
            // Not done yet: the next OnInput marks it and runs the callback, so a caller never
            // gets its callback from inside Http::Get.
            starting_.push_back(t);
            return t;
        }
        active_.emplace(t->easy, t);
        return t;
    }

    // Ends a request without running its callback, since it leaves the lists that OnInput delivers
    // from. One that is already done is left as it is.
    void Cancel(HttpTransfer& t) {
        if (t.done) return;
        if (t.easy) {
            auto it = active_.find(t.easy);
            auto keep = it->second;  // `t` may be owned by the map alone
            active_.erase(it);
            Release(t, "Request aborted");
            return;
        }
        std::erase_if(starting_, [&](const auto& p) { return p.get() == &t; });
        Finish(t, HttpResult::ConnectionError, "Request aborted");
    }

    size_t InFlight() const { return active_.size() + starting_.size(); }

    void OnInput() override {
        if (active_.empty() && starting_.empty()) return;
        // Moved out so that requests which fail to start inside a callback collect in a fresh list
        // for the next frame.
        std::vector<std::shared_ptr<HttpTransfer>> finished = std::move(starting_);
        starting_.clear();
        for (auto& t : finished) t->done = true, t->system = nullptr;

        if (!active_.empty()) {
            long timeoutMs = -1;
            // 0 means libcurl has work due now, and -1 that no timer is set. Only a due timer or a
            // ready socket leads to multi_perform below.
            curl_->multi_timeout(multi_, &timeoutMs);
            int ready = 0;
            if (timeoutMs != 0) curl_->multi_wait(multi_, nullptr, 0, 0, &ready);
            if (timeoutMs == 0 || ready > 0) {
                int running = 0;
                curl_->multi_perform(multi_, &running);
                int queued = 0;
                while (CURLMsg* msg = curl_->multi_info_read(multi_, &queued)) {
                    if (msg->msg != CURLMSG_DONE) continue;
                    auto it = active_.find(msg->easy_handle);
                    if (it == active_.end()) continue;
                    // A copy of the pointer, because erasing the map entry may drop the last other
                    // owner.
                    auto t = it->second;
                    // A followed redirect keeps the same easy handle, so its entry in active_
                    // stays valid and the transfer goes on.
                    if (msg->data.result == CURLE_OK && FollowRedirect(*t)) continue;
                    active_.erase(it);
                    Complete(*t, msg->data.result);
                    finished.push_back(std::move(t));
                }
            }
        }
        // Callbacks last: they may start or cancel requests.
        for (auto& t : finished) Deliver(*t);
    }

  private:
    // Returns an empty string on success, otherwise the reason. What was acquired before a failure
    // stays in the transfer, and Start frees it.
    std::string Configure(HttpTransfer& t, const HttpGet& req) {
        auto url = Http::BuildUrl(req.url, req.query);
        if (!url) return "malformed URL '" + req.url + "'";
        // A line break in a name or value would begin another header line in the request, and a
        // colon would end the name early.
        for (const auto& [name, value] : req.headers) {
            if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
                name.find(':') != std::string::npos)
                return "malformed request header '" + name + "'";
            t.headers = curl_->slist_append(t.headers, (name + ": " + value).c_str());
        }
        if (!t.target.empty()) {
            // A killed run leaves its partial file; the first download of a target removes
            // those of writers that are gone.
            Files::RemoveStaleTempFiles(t.target, kPartialFileTag);
            t.temp = Files::TempPattern(t.target, kPartialFileTag);
            // mkstemp writes the name it chose into t.temp, which DropTemp and SettleFile use
            // later.
            t.fd = ::mkstemp(t.temp.data());
            if (t.fd < 0) {
                // Saved first, as later calls may change errno.
                const int err = errno;
                // No file was created, so DropTemp must not find a name to delete.
                t.temp.clear();
                return "cannot create '" + t.target + "': " + std::strerror(err);
            }
        }
        t.easy = curl_->easy_init();
        if (!t.easy) return "cannot start the request";
        CURL* e = t.easy;
        const HttpLimits& lim = req.limits;
        curl_->easy_setopt(e, CURLOPT_URL, url->c_str());
        curl_->easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        t.redirectsByHand = t.headers != nullptr;
        if (t.redirectsByHand) {
            t.origin = OriginOf(*curl_, url->c_str());
            // A negative limit becomes 0, which refuses the first redirect.
            t.maxRedirects = t.redirectsLeft = std::max(0L, lim.maxRedirects);
        } else {
            curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_->easy_setopt(e, CURLOPT_MAXREDIRS, lim.maxRedirects);
        }
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(lim.connectTimeout));
        curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(lim.totalTimeout));
        if (lim.lowSpeedBytesPerSecond > 0 && lim.lowSpeedSeconds > 0) {
            curl_->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, lim.lowSpeedBytesPerSecond);
            curl_->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, lim.lowSpeedSeconds);
        }
        // Lets libcurl stop early when the server announces too large a body; OnBody enforces the
        // limit when the size isn't known beforehand. The check keeps the value within the signed
        // curl_off_t.
        if (t.maxBody != 0 && t.maxBody <= static_cast<uint64_t>(INT64_MAX))
            curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
        // libcurl doesn't copy this list, so Release frees it only after the easy handle.
        if (t.headers) curl_->easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_->easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        return {};
    }

    // A redirect answer of a request followed by hand: a same-origin one starts the request again
    // at its target (true). One to another origin, or past the limit, is refused: its reason is
    // kept for Complete, so the custom headers never leave the origin.
    bool FollowRedirect(HttpTransfer& t) {
        if (!t.redirectsByHand) return false;
        long status = 0;
        curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        curl_->easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (status < 300 || status >= 400 || !location) return false;
        // Copied because the text belongs to the easy handle, which is changed below.
        const std::string target = location;
        const std::string origin = OriginOf(*curl_, target.c_str());
        if (origin != t.origin) {
            t.refused = "redirect to another origin refused (" +
                        (origin.empty() ? std::string("an unreadable address") : origin) + ")";
            return false;
        }
        // With a limit of 2 the counter goes 2, 1, 0: two redirects are followed and the third is
        // refused.
        if (t.redirectsLeft-- <= 0) {
            t.refused = "Maximum (" + std::to_string(t.maxRedirects) + ") redirects followed";
            return false;
        }
        // A finished handle has to be removed and added again before the multi handle will run it
        // once more.
        curl_->multi_remove_handle(multi_, t.easy);
        curl_->easy_setopt(t.easy, CURLOPT_URL, target.c_str());
        // The size limit applies to the new answer alone.
        t.received = 0;
        t.response.body.clear();
        if (curl_->multi_add_handle(multi_, t.easy) == CURLM_OK) return true;
        t.refused = "cannot start the request";
        return false;
    }

    // Sorts a finished transfer into its result and settles the download file.
    void Complete(HttpTransfer& t, CURLcode code) {
        // Read before Release, which frees the handle that holds the status.
        curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
        // Reasons recorded here come before libcurl's code, which would show an exceeded limit or
        // a full disk only as a general write error.
        if (!t.refused.empty()) {
            Release(t, nullptr);
            Finish(t, HttpResult::ConnectionError, std::move(t.refused));
        } else if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            Release(t, nullptr);
            Finish(t, HttpResult::DataProcessingError,
                   "the body is larger than " + std::to_string(t.maxBody) + " bytes");
        } else if (t.writeErrno != 0) {
            const int err = t.writeErrno;
            Release(t, nullptr);
            Finish(t, HttpResult::DataProcessingError,
                   "cannot write '" + t.target + "': " + std::strerror(err));
        } else if (code != CURLE_OK) {
            // Prefers the detailed message of this transfer; the buffer is empty when libcurl had
            // nothing to add.
            std::string why = t.errorBuffer[0] ? t.errorBuffer : curl_->easy_strerror(code);
            Release(t, nullptr);
            Finish(t, HttpResult::ConnectionError, std::move(why));
        } else if (t.response.status >= 400) {
            Release(t, nullptr);
            Finish(t, HttpResult::ProtocolError, "HTTP " + std::to_string(t.response.status));
        } else {
            // Must come before Finish, whose DropTemp would delete the downloaded file.
            std::string why = t.target.empty() ? std::string() : SettleFile(t);
            Release(t, nullptr);
            if (why.empty())
                Finish(t, HttpResult::Success, {});
            else
                Finish(t, HttpResult::DataProcessingError, std::move(why));
        }
    }

    // Flushes the temp file and renames it over the target; a readable reason on failure.
    std::string SettleFile(HttpTransfer& t) {
        const auto fail = [&](const char* step) {
            // The message is built before DropTemp, whose close and unlink may overwrite errno.
            std::string why =
                "cannot write '" + t.target + "' (" + step + "): " + std::strerror(errno);
            DropTemp(t);
            return why;
        };
        // The data is flushed before the rename, so that after a crash the target's name doesn't
        // stand for content that never reached the disk.
        if (::fsync(t.fd) != 0) return fail("flush");
        // Given up before closing: a descriptor must not be closed twice, even when close reports
        // an error.
        const int fd = std::exchange(t.fd, -1);
        if (::close(fd) != 0) return fail("close");
        if (std::rename(t.temp.c_str(), t.target.c_str()) != 0) return fail("rename");
        // The file now lives under the target's name, so DropTemp has nothing left to delete.
        t.temp.clear();
        return {};
    }

    // Frees libcurl's side; with `aborted`, also marks the transfer done with that reason.
    void Release(HttpTransfer& t, const char* aborted) {
        if (t.easy) {
            // libcurl wants an easy handle out of its multi handle before it is cleaned up.
            curl_->multi_remove_handle(multi_, t.easy);
            curl_->easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl_->slist_free_all(std::exchange(t.headers, nullptr));
        if (aborted) Finish(t, HttpResult::ConnectionError, aborted);
    }

    // Sets the final result and drops any partial file. It doesn't run the callback; that is left
    // to Deliver.
    static void Finish(HttpTransfer& t, HttpResult result, std::string error) {
        DropTemp(t);
        t.response.result = result;
        t.response.error = std::move(error);
        // A body is only kept for an answer that came whole.
        if (result != HttpResult::ProtocolError && result != HttpResult::Success)
            t.response.body.clear();
        t.done = true;
        t.system = nullptr;
    }

    static void Deliver(HttpTransfer& t) {
        // Taken out of the transfer so that it runs at most once and whatever it captured is
        // released afterwards, even if a handle keeps the transfer.
        HttpCallback cb = std::move(t.callback);
        t.callback = nullptr;
        if (!cb) return;
        // An owner that is gone or being destroyed no longer gets its callback.
        if (t.ownerLife && (t.ownerLife->destroying || !t.ownerLife->ptr)) return;
        Guard(t.ownerLife ? t.ownerLife->ptr : nullptr, "HTTP callback",
              [&cb, &t] { cb(t.response); });
    }

    std::string unavailable_;  // why libcurl is missing
    const CurlApi* curl_;
    CURLM* multi_ = nullptr;
    // Keyed by easy handle, since that is what libcurl's completion messages carry.
    std::unordered_map<CURL*, std::shared_ptr<HttpTransfer>> active_;
    std::vector<std::shared_ptr<HttpTransfer>> starting_;  // failed before they began
};

// ----------------------------------------------------------------------------------------------

bool HttpRequest::IsDone() const {
    // An empty request counts as done, so awaiting one continues at once and await_suspend can
    // rely on t_ being set.
    return !t_ || t_->done;
}

const HttpResponse& HttpRequest::Response() const {
    static const HttpResponse kNone{HttpResult::ConnectionError, 0, {}, "no request"};
    return t_ ? t_->response : kNone;
}

void HttpRequest::Cancel() {
    if (t_ && !t_->done && t_->system) t_->system->Cancel(*t_);
}

bool HttpRequest::await_ready() const noexcept {
    return IsDone();
}

void HttpRequest::await_suspend(Routine::Handle h) {
    // The predicate holds its own share of the transfer and is a member because its address is
    // passed on.
    pred_ = [t = t_] { return t->done; };
    detail::SuspendTask(h, WaitKind::Until, 0, &pred_);
}

HttpRequest Http::Get(HttpGet request, HttpCallback done, const Object* owner) {
    return HttpRequest(
        World::Current().System<HttpSystem>().Start(std::move(request), std::move(done), owner));
}

std::string Http::FormEscape(std::string_view text) {
    const CurlApi* curl = Curl();
    if (!curl) return {};
    // libcurl keeps only the unreserved characters; a space becomes "%20", which form encoding
    // writes as "+" (a literal "%" is "%25", so no other "%20" can appear).
    char* raw = curl->easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!raw) return {};
    std::string out;
    for (const char* p = raw; *p; ++p) {
        // "a b%20" is escaped to "a%20b%2520" and comes out as "a+b%2520". The loop's own step
        // passes the "%", and p += 2 the two digits.
        if (p[0] == '%' && p[1] == '2' && p[2] == '0') {
            out += '+';
            p += 2;
        } else {
            out += *p;
        }
    }
    curl->free(raw);
    return out;
}

std::optional<std::string> Http::BuildUrl(std::string_view url, const HttpFields& query) {
    const CurlApi* curl = Curl();
    if (!curl) return std::nullopt;
    CURLU* u = curl->url();
    if (!u) return std::nullopt;
    std::optional<std::string> out;
    const std::string text(url);
    // c_str() would end at an embedded NUL and silently request a shorter URL, so such text is
    // refused.
    if (text.find('\0') == std::string::npos &&
        curl->url_set(u, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        // The fragment is never sent. The pairs are appended as text: libcurl would rewrite
        // their escapes in lower case.
        curl->url_set(u, CURLUPART_FRAGMENT, nullptr, 0);
        char* existing = nullptr;
        const bool hasQuery = curl->url_get(u, CURLUPART_QUERY, &existing, 0) == CURLUE_OK;
        curl->free(existing);
        char* base = nullptr;
        if (curl->url_get(u, CURLUPART_URL, &base, 0) == CURLUE_OK && base) {
            out = base;
            // A URL ending in "?a=1" with the pair b = "x y" becomes "?a=1&b=x+y"; without a query
            // the first pair follows a "?".
            char sep = hasQuery ? '&' : '?';
            for (const auto& [name, value] : query) {
                *out += sep;
                *out += FormEscape(name);
                *out += '=';
                *out += FormEscape(value);
                sep = '&';
            }
        }
        curl->free(base);
    }
    curl->url_cleanup(u);
    return out;
}

size_t Http::InFlight() {
    // A world that has no HttpSystem has nothing in flight.
    auto* s = World::Current().FindSystem<HttpSystem>();
    return s ? s->InFlight() : 0;
}

}  // namespace engine
