#include "engine/application/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

pid_t spawnOpener(const std::string& program, const std::string& address) {
    std::string programArg = program;
    std::string addressArg = address;
    char* argv[] = {programArg.data(), addressArg.data(), nullptr};
    pid_t pid = -1;
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); error != 0) {
        Log::error("cannot start " + program + " to open an address: " + std::strerror(error));
        return -1;
    }
    return pid;
}

void openWithSystemOpener(const std::string& address) {
    const pid_t pid = spawnOpener("xdg-open", address);
    if (pid < 0) return;
    // The opener hands the address to the browser and ends; reaping it off the main thread
    // keeps the frame loop from waiting for it.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace engine
