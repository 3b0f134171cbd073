#pragma once
// Holds `count` connected sockets that never send a byte; each one the service closes is
// opened again, so the crowd stays at its size for the whole run. The crowd comes from
// many loopback addresses, as many players would, each below the service's cap per address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace velmora::bench {

class IdleCrowd {
public:
    static constexpr int kPerAddress = 50;

    IdleCrowd(int port, int count) : port_(port), sockets_(static_cast<size_t>(count), -1) {
        for (size_t i = 0; i < sockets_.size(); ++i) sockets_[i] = open(i);
        keeper_ = std::thread([this] { keep(); });
    }
    ~IdleCrowd() {
        stop_ = true;
        keeper_.join();
        for (int fd : sockets_) {
            if (fd >= 0) ::close(fd);
        }
    }
    IdleCrowd(const IdleCrowd&) = delete;
    IdleCrowd& operator=(const IdleCrowd&) = delete;

    long reopened() const { return reopened_; }
    size_t open() const {
        return static_cast<size_t>(std::count_if(sockets_.begin(), sockets_.end(), [](int fd) { return fd >= 0; }));
    }

private:
    int open(size_t index) const {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000100u + 2 + static_cast<uint32_t>(index / kPerAddress));
        ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void keep() {
        std::vector<pollfd> polls(sockets_.size());
        while (!stop_) {
            for (size_t i = 0; i < sockets_.size(); ++i) polls[i] = pollfd{sockets_[i], POLLIN, 0};
            ::poll(polls.data(), polls.size(), 100);
            for (size_t i = 0; i < sockets_.size(); ++i) {
                if (sockets_[i] >= 0 && polls[i].revents == 0) continue;
                if (sockets_[i] >= 0) ::close(sockets_[i]);
                sockets_[i] = open(i);
                ++reopened_;
            }
        }
    }

    int port_;
    std::vector<int> sockets_;
    std::atomic<bool> stop_{false};
    std::atomic<long> reopened_{0};
    std::thread keeper_;
};

}  // namespace velmora::bench
