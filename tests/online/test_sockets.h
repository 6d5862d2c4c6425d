#pragma once
// Sockets for testing network failures: a listener that never speaks, a port nobody listens on.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace halvex::test {

// A listening socket on 127.0.0.1 that never accepts nor speaks; the kernel completes the
// connection, so the client hangs in the SSH handshake.
class SilentListener {
public:
    explicit SilentListener(int backlog = 8) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(fd_, backlog) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            ADD_FAILURE() << "cannot open a listening socket";
        }
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    [[nodiscard]] uint16_t port() const { return port_; }

private:
    int fd_;
    uint16_t port_ = 0;
};

inline uint16_t ClosedPort() {
    const SilentListener listener;
    return listener.port();  // closed again when listener goes
}

}  // namespace halvex::test
