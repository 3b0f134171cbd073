#include "net/request_ids.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <random>

namespace velmora::net {
namespace {

constexpr size_t kIdBytes = 16;

bool fillSecure(std::array<uint8_t, kIdBytes>& bytes) {
    size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n <= 0) return false;
        filled += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string SecureRequestIds::next() {
    std::array<uint8_t, kIdBytes> bytes{};
    if (!fillSecure(bytes)) {
        // getrandom only fails on kernels older than the ones we run on; random_device
        // still reads the system's generator there.
        std::random_device device;
        for (auto& b : bytes) b = static_cast<uint8_t>(device());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(kIdBytes * 2);
    for (uint8_t b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0x0f];
    }
    return id;
}

}  // namespace velmora::net
