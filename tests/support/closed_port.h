#pragma once
// A loopback port of this test program's own where nothing listens: the socket is bound and never
// listens, so a connection is refused at once and no other program can take the port meanwhile.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace test_support {

inline const std::string& ClosedPortUrl() {
    static const std::string url = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
            return std::string("http://127.0.0.1:1");  // tcpmux: not served on a test machine
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));  // fd kept open
    }();
    return url;
}

}  // namespace test_support
