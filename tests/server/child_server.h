#pragma once
// Runs the velmora-server binary as a child process, reads the address it prints, and
// ends it — politely or with SIGKILL, as a crash would.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace velmora::server::testing {

inline std::string serverBinary() { return std::string(VELMORA_BINARY_DIR) + "/velmora-server"; }

class ChildServer {
public:
    // How long the child may take to print its address or to exit.
    static constexpr int kWaitMs = 10000;

    explicit ChildServer(const std::vector<std::string>& arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all = {serverBinary()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        stdout_ = out[0];
    }

    ~ChildServer() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) close(stdout_);
    }

    bool started() const { return pid_ > 0; }

    // The first line the child prints, or nothing if it prints none in time.
    std::optional<std::string> firstLine() {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            ssize_t got = read(stdout_, &c, 1);
            if (got <= 0) return std::nullopt;
            if (c == '\n') return line;
            line += c;
        }
        return std::nullopt;
    }

    // The port named in "velmora-server listening on http://host:port".
    std::optional<int> port() {
        std::optional<std::string> line = firstLine();
        if (!line) return std::nullopt;
        size_t colon = line->rfind(':');
        if (colon == std::string::npos) return std::nullopt;
        return std::stoi(line->substr(colon + 1));
    }

    void signal(int number) { kill(pid_, number); }

    // The exit code, or nothing when the child is still running after the wait.
    std::optional<int> waitExit() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                exited_ = true;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool exited_ = false;
};

}  // namespace velmora::server::testing
