// A web server of the test's own on 127.0.0.1 that counts the connections
// made to it and answers each with "404 Not Found": what a file must never
// reach.
#pragma once

#include <atomic>
#include <thread>

namespace test_support {

class CountingServer {
public:
    // Listens on a free port of 127.0.0.1; throws std::runtime_error when it cannot.
    CountingServer();
    ~CountingServer();
    CountingServer(const CountingServer&) = delete;
    CountingServer& operator=(const CountingServer&) = delete;

    int Port() const { return port_; }
    // The connections accepted so far.
    int Connections() const { return connections_.load(); }

private:
    void Serve();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace test_support
