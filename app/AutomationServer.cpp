/*
 * Carries request lines from TCP clients to the driver and the replies back, across two threads.
 * The reader thread started by listen() accepts clients, cuts their bytes into lines and queues
 * them in requests_; serve() takes the queue on the caller's thread, runs each line through the
 * driver and writes to the client it came from. The queue is the data both threads change, and
 * mutex_ guards it. A byte in the wake_ pipe ends the reader.
 */
#include "app/AutomationServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "app/AutomationDriver.h"
#include "engine/core/Log.h"

namespace app {

AutomationServer::~AutomationServer() {
    // The reader waits in poll() without a timeout, so the byte has to be written before the join
    // or the join would never return. Descriptors are closed only after the join, while nobody
    // polls them any more. If listen() was never called, they are all -1 and each step is skipped.
    if (wake_[1] >= 0) {
        const char stop = 'x';
        [[maybe_unused]] const auto n = ::write(wake_[1], &stop, 1);
    }
    if (reader_.joinable()) reader_.join();
    for (const int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

bool AutomationServer::listen(std::uint16_t port, std::string& error) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return error = std::string("no socket: ") + std::strerror(errno), false;
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine only
    address.sin_port = htons(port);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
        return error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno), false;
    // For port 0 the system picks the port, and only the bound socket can tell which one.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe2(wake_, O_CLOEXEC) != 0) return error = std::string("no pipe: ") + std::strerror(errno), false;
    // Started last, since the reader uses the listener and the pipe without a lock and both must
    // be in place.
    reader_ = std::thread([this] { readLoop(); });
    engine::Log::info("automation: listening on 127.0.0.1:" + std::to_string(port_));
    return true;
}

void AutomationServer::readLoop() {
    std::map<int, std::string> partial;  // each client's unfinished line
    std::vector<pollfd> fds;
    for (;;) {
        // Rebuilt each round because clients come and go. Slots 0 and 1 are fixed, so clients
        // start at index 2; one accepted in this round is first polled in the next.
        fds.assign({{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
        for (const auto& [fd, line] : partial) fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN)
            if (const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); client >= 0) partial[client];
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(fds[i].fd);
                partial.erase(fds[i].fd);
                continue;
            }
            std::string& line = partial[fds[i].fd];
            line.append(buffer, static_cast<std::size_t>(n));
            // One read may hold several lines or part of one: "a\nb\nc" queues a and b and leaves
            // c to be completed by a later read.
            for (std::size_t end; (end = line.find('\n')) != std::string::npos; line.erase(0, end + 1)) {
                const std::lock_guard lock(mutex_);
                requests_.push_back({fds[i].fd, line.substr(0, end)});
            }
        }
    }
}

int AutomationServer::serve(AutomationDriver& driver) {
    std::deque<Request> due;
    {
        const std::lock_guard lock(mutex_);
        // Taking the whole queue at once keeps the lock short, so the reader can go on queuing
        // while handlers run. Lines arriving meanwhile wait for the next call.
        due.swap(requests_);
    }
    for (const Request& r : due) {
        if (r.line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string response = driver.handle(r.line);
        if (response.empty()) continue;
        const std::string out = response + "\n";
        // MSG_NOSIGNAL makes writing to a connection the client has closed return an error instead
        // of raising SIGPIPE, which by default would end the game.
        [[maybe_unused]] const auto n = ::send(r.client, out.data(), out.size(), MSG_NOSIGNAL);
    }
    // Blank lines and notifications count too, although they get no answer.
    return static_cast<int>(due.size());
}

}  // namespace app
