#pragma once
// Starts the kerbside executable in automation mode and talks to it through pipes. Unless the
// test passes --data-dir, the game's store lives in a temporary folder removed afterwards.
#include <string>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& extraArgs = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Sends a raw line and reads one response line.
    nlohmann::json sendLine(const std::string& line);
    /// Sends a raw line and reads nothing (a notification).
    void send(const std::string& line);
    /// Sends a request with the next id; returns the whole response.
    nlohmann::json request(const std::string& method, const nlohmann::json& params = nlohmann::json::object());
    /// The result of a request that must succeed.
    nlohmann::json call(const std::string& method, const nlohmann::json& params = nlohmann::json::object());
    /// Waits for the process to end; its exit code.
    int wait();

private:
    std::string readLine();
    pid_t pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    int nextId_ = 1;
    std::string buffer_;
    kerbside::test::TempDir ownDataDir_;  // the store's folder when the test gave none
};
