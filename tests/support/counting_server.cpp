/*
 * Serves HTTP on the loopback address from a thread of its own, one connection at a time. The
 * constructor has the socket listening and the port known before the thread starts, so a client
 * may connect as soon as the object exists.
 */
#include "tests/support/counting_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

CountingServer::CountingServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left 0, so bind picks a free one and getsockname tells which.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) close(listener_);
        throw std::runtime_error("no listening socket on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

CountingServer::~CountingServer() {
    stopping_ = true;
    // Joined before the close, so that the thread never polls a closed descriptor.
    thread_.join();
    close(listener_);
}

void CountingServer::Serve() {
    static const char kAnswer[] =
        "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stopping_ without a connection.
        if (poll(&waiting, 1, 50) <= 0) continue;
        const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        // Counted before the answer goes out: a client that has its answer is in the count.
        ++connections_;
        char request[4096];
        (void)!recv(peer, request, sizeof request, 0);
        (void)!send(peer, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        close(peer);
    }
}

}  // namespace test_support
