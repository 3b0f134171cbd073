/*
 * Forks and execs a binary with its stdout on a pipe. port() reads the first line from that pipe
 * to learn which port the child bound, so it is meant to be called once, after construction. The
 * destructor ends the child and reaps it.
 */
#pragma once
// One velmora-server process, optionally on cores of its own; stopped when dropped.
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velmora::bench {

class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::vector<std::string>& arguments, const std::vector<int>& cores) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<char*> argv;
        // These pointers borrow from the parameters, which outlive the fork; execv copies the
        // strings.
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            if (!cores.empty()) {
                cpu_set_t set;
                CPU_ZERO(&set);
                for (int core : cores) CPU_SET(core, &set);
                // Affinity survives execv, so the server's threads inherit it.
                sched_setaffinity(0, sizeof set, &set);
            }
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        // With the parent's write end closed, a child that dies early gives port() end of file
        // instead of a 15 s wait.
        close(out[1]);
        stdout_ = out[0];
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        // Closed after the reaping, so the child never writes to a pipe without a reader.
        if (stdout_ >= 0) close(stdout_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port from "velmora-server listening on http://host:port".
    std::optional<int> port() {
        using Clock = std::chrono::steady_clock;
        std::string line;
        auto deadline = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < deadline) {
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(stdout_, &c, 1) <= 0) return std::nullopt;
            if (c == '\n') break;
            line += c;
        }
        size_t colon = line.rfind(':');
        if (colon == std::string::npos) return std::nullopt;
        return atoi(line.c_str() + colon + 1);
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

}  // namespace velmora::bench
