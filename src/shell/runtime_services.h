#pragma once
// Everything the game needs from the machine, made once per run from the launch options:
// the data folder with the profile store and the log, the clock, the random source, the
// audio output, the HTTP transport and the host bridge. A test hands in its own clock,
// random source, store, audio or host instead; what it hands in is used and not owned.
#include <memory>
#include <optional>
#include <string>

#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/http_transport.h"
#include "platform/key_value_store.h"
#include "platform/random_source.h"
#include "host/host_bridge.h"
#include "shell/game_time_clock.h"
#include "shell/launch_options.h"

namespace velmora::shell {

struct ServiceOverrides {
    // The game's clock itself: used as it is, whatever the launch options say.
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    KeyValueStore* store = nullptr;
    AudioOutput* audio = nullptr;
    HttpTransport* http = nullptr;
    HostBridge* host = nullptr;
    // Stands in for the machine's clock only; the launch options still decide whether the
    // game's clock follows it or the game's own time (tests of start times and replays).
    Clock* machineClock = nullptr;
};

class RuntimeServices {
public:
    // Fails only on what the player asked for and cannot have (a --data-dir that cannot be
    // written, a --res-dir that is not there); the message names it.
    static std::unique_ptr<RuntimeServices> create(const LaunchOptions& options, const ServiceOverrides& overrides,
                                                   std::string& error);
    ~RuntimeServices();
    RuntimeServices(const RuntimeServices&) = delete;
    RuntimeServices& operator=(const RuntimeServices&) = delete;

    Clock& clock() { return *clock_; }
    RandomSource& random() { return *random_; }
    KeyValueStore& store() { return *store_; }
    AudioOutput& audio() { return *audio_; }
    HttpTransport& http() { return *http_; }
    HostBridge& host() { return *host_; }
    // The resource root, with a trailing '/', that every file name of the game is under.
    const std::string& resRoot() const { return resRoot_; }
    // Absent when the run keeps its profile in memory (tests, or no usable folder).
    const std::optional<DataFolder>& dataFolder() const { return dataFolder_; }

    // With --fixed-dt the wall clock follows the game; the frame loop reports its time here.
    void setGameTime(double seconds);
    // Whether a damaged profile file was kept aside at start and the profile began empty.
    bool profileMovedAside() const { return profileMovedAside_; }
    // The seed the random source started from (a recording's header keeps it).
    uint64_t seed() const { return seed_; }
    // The second the game's clock started at, when it follows the game's time.
    std::optional<int64_t> clockStart() const {
        return gameClock_ ? std::optional<int64_t>(gameClock_->startSeconds()) : std::nullopt;
    }

private:
    RuntimeServices() = default;

    std::optional<DataFolder> dataFolder_;
    std::string resRoot_;
    bool logFileOpen_ = false;
    uint64_t seed_ = 0;
    bool profileMovedAside_ = false;

    std::unique_ptr<Clock> systemClock_;
    Clock* machineClock_ = nullptr;  // the system clock, or the test's stand-in
    std::unique_ptr<GameTimeClock> gameClock_;
    std::unique_ptr<RandomSource> ownRandom_;
    std::unique_ptr<KeyValueStore> ownStore_;
    std::unique_ptr<AudioOutput> ownAudio_;
    std::unique_ptr<HttpTransport> ownHttp_;
    std::unique_ptr<HostBridge> ownHost_;

    Clock* clock_ = nullptr;
    RandomSource* random_ = nullptr;
    KeyValueStore* store_ = nullptr;
    AudioOutput* audio_ = nullptr;
    HttpTransport* http_ = nullptr;
    HostBridge* host_ = nullptr;
};

}  // namespace velmora::shell
