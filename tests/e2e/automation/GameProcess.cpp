/*
 * Runs the game as a child process with its standard input and output joined to two pipes, and
 * exchanges one line of JSON each way for a request. Calls are layered: call checks for a result
 * on top of request, which numbers and wraps the message for sendLine. Replies are matched by
 * order, so each answered line must be read before the next request.
 */
#include "GameProcess.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

GameProcess::GameProcess(const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args = {KERBSIDE_EXECUTABLE, "--headless", "--automation"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // A test never touches the player's own store.
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end())
        args.insert(args.end(), {"--data-dir", ownDataDir_.path().string()});
    // Named from the child's side: it reads from in and writes to out.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // If the child kept this write end, it would never see the end of its own input.
        close(in[1]);
        close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers copied from the test
        // process.
        _exit(127);
    }
    close(in[0]);
    // Without this, readLine would wait forever after the game ended.
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
}

GameProcess::~GameProcess() {
    if (toGame_ >= 0) close(toGame_);
    if (fromGame_ >= 0) close(fromGame_);
    // After wait, pid_ is -1 and nothing is killed.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string GameProcess::readLine() {
    for (;;) {
        // A read may bring part of a line or several, so the rest stays in buffer_ for the next
        // call.
        if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        char chunk[4096];
        const ssize_t n = read(fromGame_, chunk, sizeof chunk);
        if (n <= 0) throw std::runtime_error("the game closed its output");
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void GameProcess::send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(toGame_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("cannot write to the game");
}

nlohmann::json GameProcess::sendLine(const std::string& line) {
    send(line);
    return nlohmann::json::parse(readLine());
}

nlohmann::json GameProcess::request(const std::string& method, const nlohmann::json& params) {
    const int id = nextId_++;
    nlohmann::json response = sendLine(nlohmann::json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
    EXPECT_EQ(response["id"], id);
    return response;
}

nlohmann::json GameProcess::call(const std::string& method, const nlohmann::json& params) {
    nlohmann::json response = request(method, params);
    EXPECT_TRUE(response.contains("result")) << method << " " << params.dump() << " -> " << response.dump();
    // On an error the test is marked failed but goes on with null.
    return response.value("result", nlohmann::json());
}

int GameProcess::wait() {
    // The game sees the end of its input; -1 keeps the destructor from closing it again. Death by
    // a signal returns -1.
    close(toGame_);
    toGame_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
