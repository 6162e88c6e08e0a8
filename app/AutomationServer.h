#pragma once
// The automation driver over TCP, for the live game in its window: `--automation-port N`
// listens on 127.0.0.1 only (never another interface), reads one JSON-RPC request per line
// from each client and answers on the same connection. Connections are read on a thread of
// their own; the requests are served on the main thread between frames (serve()), since the
// game is not thread-safe.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app {

class AutomationDriver;

class AutomationServer {
public:
    AutomationServer() = default;
    ~AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    /// Listens on 127.0.0.1:port (0: any free port, see port()); false with the reason in
    /// error when it cannot.
    bool listen(std::uint16_t port, std::string& error);
    std::uint16_t port() const { return port_; }

    /// Answers every request that has arrived, through the driver. Returns how many.
    int serve(AutomationDriver& driver);

private:
    struct Request {
        int client;
        std::string line;
    };
    void readLoop();

    int listener_ = -1;
    int wake_[2] = {-1, -1};  // a pipe that stops the reader
    std::uint16_t port_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::deque<Request> requests_;
};

}  // namespace app
