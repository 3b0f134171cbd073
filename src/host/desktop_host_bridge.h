#pragma once
// The backend of every build that does not run inside the Android host: it is never on the
// host, makes no call, and gives the placeholder device facts. Its device UUID is drawn once
// per bridge from the operating system's secure random generator, unless one is given.
// Its IMSI, the key the game service logs the player in with, is worked out from the
// machine's identity, so that two desktops sharing one game service never share an account
// while one desktop keeps its account from run to run.
#include <optional>

#include "host/host_bridge.h"

namespace velmora {

class DesktopHostBridge : public HostBridge {
public:
    explicit DesktopHostBridge(std::optional<std::string> uuid = std::nullopt,
                               std::optional<std::string> machineIdentity = std::nullopt);

    bool onHost() const override { return false; }
    // Never reached through the wrappers; a direct call fails and says why.
    HostCallResult callStatic(const HostCall& call) override;
    const DevicePlaceholders& placeholders() const override { return placeholders_; }

private:
    DevicePlaceholders placeholders_;
};

// A 16-digit IMSI-form number that depends only on the machine identity given.
std::string imsiForMachine(const std::string& machineIdentity);
// The system's machine identity (/etc/machine-id), or nothing when it cannot be read.
std::optional<std::string> readMachineIdentity();

// A random (version 4) UUID in 8-4-4-4-12 form from the system's secure generator.
std::string makeRandomUuid();
// True when text has the 8-4-4-4-12 lowercase hexadecimal form.
bool isUuidForm(const std::string& text);

}  // namespace velmora
