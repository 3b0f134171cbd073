#include "host/desktop_host_bridge.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>

namespace velmora {

DesktopHostBridge::DesktopHostBridge(std::optional<std::string> uuid, std::optional<std::string> machineIdentity) {
    placeholders_.uuid = uuid ? *uuid : makeRandomUuid();
    if (machineIdentity && !machineIdentity->empty()) placeholders_.imsi = imsiForMachine(*machineIdentity);
}

std::string imsiForMachine(const std::string& machineIdentity) {
    // FNV-1a: the same identity gives the same number with every compiler and library.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : machineIdentity) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    constexpr uint64_t kThirteenDigits = 10000000000000ull;
    char digits[14];
    std::snprintf(digits, sizeof digits, "%013llu", static_cast<unsigned long long>(hash % kThirteenDigits));
    return std::string("460") + digits;
}

std::optional<std::string> readMachineIdentity() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (!(in >> id) || id.empty()) return std::nullopt;
    return id;
}

HostCallResult DesktopHostBridge::callStatic(const HostCall& call) {
    return HostCallResult::failure("no host application: " + call.hostClass + "." + call.method);
}

std::string makeRandomUuid() {
    // std::random_device reads the kernel's secure generator on Linux; the game's seeded
    // source is kept out of it, so a device identity cannot be worked out from a seed.
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned int word = device();
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // the standard variant
    std::string text;
    text.reserve(36);
    char hex[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

bool isUuidForm(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace velmora
