#pragma once
// The desktop's address opener: an accepted address goes to xdg-open as its one argument,
// started directly (posix_spawn with an argument vector), never through a shell, so nothing in
// the address is read as a command. The window mode hands Application::openUrl's addresses to
// it; headless runs only record and log them.
#include <string>
#include <sys/types.h>

namespace engine {

/// Starts program (looked up in PATH) with the address as its only argument and returns its
/// process id, or -1 (logged) when it cannot be started. The caller reaps the process.
pid_t spawnOpener(const std::string& program, const std::string& address);

/// Opens an address with xdg-open; the process is reaped in the background.
void openWithSystemOpener(const std::string& address);

}  // namespace engine
