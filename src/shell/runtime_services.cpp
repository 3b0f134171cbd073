#include "shell/runtime_services.h"

#include <filesystem>

#include "engine/resource_root.h"
#include "host/desktop_host_bridge.h"
#include "platform/curl_http_transport.h"
#include "platform/log.h"
#include "platform/memory_key_value_store.h"
#include "platform/sdl_audio_output.h"
#include "platform/seeded_random.h"
#include "platform/sqlite_key_value_store.h"
#include "platform/system_clock.h"

namespace velmora::shell {

namespace {

// Off the host the device UUID is this machine's own: made once and kept with the profile, so
// a desktop without a machine identity logs in to the same account on every start instead of
// a new one each time.
constexpr const char* kDesktopUuidKey = "desktopDeviceUuid";

std::string desktopDeviceUuid(KeyValueStore& store) {
    std::string uuid = store.getString(kDesktopUuidKey);
    if (isUuidForm(uuid)) return uuid;
    uuid = makeRandomUuid();
    store.setString(kDesktopUuidKey, uuid);
    if (!store.flush()) log::warn("the device UUID cannot be saved; the next start makes another");
    return uuid;
}

}  // namespace

std::unique_ptr<RuntimeServices> RuntimeServices::create(const LaunchOptions& options,
                                                         const ServiceOverrides& overrides, std::string& error) {
    namespace fs = std::filesystem;
    std::unique_ptr<RuntimeServices> s(new RuntimeServices);

    std::string res = options.resDir.empty() ? resources::defaultRoot() : options.resDir;
    std::error_code ec;
    if (!options.resDir.empty() && !fs::is_directory(res, ec)) {
        error = "velmora: bad value '" + options.resDir + "' for '--res-dir': no such folder";
        return nullptr;
    }
    if (!res.empty() && res.back() != '/') res += '/';
    s->resRoot_ = res;

    // The store: a test's, else the profile file in the data folder, else memory.
    if (overrides.store) {
        s->store_ = overrides.store;
        if (!options.dataDir.empty()) {
            std::string why;
            s->dataFolder_ = DataFolder::open(options.dataDir, why);
        }
    } else {
        std::string why;
        s->dataFolder_ = DataFolder::open(options.dataDir, why);
        if (!s->dataFolder_ && !options.dataDir.empty()) {
            error = "velmora: bad value '" + options.dataDir + "' for '--data-dir': " + why;
            return nullptr;
        }
        if (s->dataFolder_) {
            log::openFile(s->dataFolder_->logPath().string());
            s->logFileOpen_ = true;
            auto sqlite = SqliteKeyValueStore::open(s->dataFolder_->storePath().string());
            s->profileMovedAside_ = sqlite && !sqlite->movedAsideTo().empty();
            s->ownStore_ = std::move(sqlite);
        } else {
            log::warn("no data folder (" + why + "); the profile lives in memory for this run");
        }
        if (!s->ownStore_) {
            if (s->dataFolder_) log::warn("the profile store cannot be opened; it lives in memory for this run");
            s->ownStore_ = std::make_unique<MemoryKeyValueStore>();
        }
        s->store_ = s->ownStore_.get();
    }

    if (overrides.clock) {
        s->clock_ = overrides.clock;
    } else {
        if (overrides.machineClock) {
            s->machineClock_ = overrides.machineClock;
        } else {
            s->systemClock_ = std::make_unique<SystemClock>();
            s->machineClock_ = s->systemClock_.get();
        }
        // A chosen start, or a run in fixed steps, follows the game's time from a known
        // moment: the same script then meets the same dates and seeds on every run. A
        // recorded run does too, from now, so its replay can start from the same second.
        const bool recording = !options.recordPath.empty();
        if (options.startTime || options.fixedDt || recording) {
            const int64_t start = options.startTime ? *options.startTime
                                  : options.fixedDt ? LaunchOptions::kFixedDtStartTime
                                                    : s->machineClock_->nowSeconds();
            s->gameClock_ = std::make_unique<GameTimeClock>(*s->machineClock_, start);
            s->clock_ = s->gameClock_.get();
        } else {
            s->clock_ = s->machineClock_;
        }
    }
    log::setClock(s->clock_);

    if (overrides.random) {
        s->random_ = overrides.random;
    } else {
        // Unseeded runs are seeded with the current time, as the game always did.
        uint64_t seed = options.seed ? *options.seed : static_cast<uint64_t>(s->clock_->nowSeconds());
        s->seed_ = seed;
        s->ownRandom_ = std::make_unique<SeededRandom>(seed);
        s->random_ = s->ownRandom_.get();
    }
    if (options.seed && overrides.random) {
        s->random_->seed(*options.seed);
        s->seed_ = *options.seed;
    }

    if (overrides.audio) {
        s->audio_ = overrides.audio;
    } else {
        // A headless run has no device to play on unless asked to (SDL's disk driver records
        // the mix); --mute asks for silence.
        s->ownAudio_ = std::make_unique<SdlAudioOutput>(s->resRoot_,
                                                        !options.mute && (!options.headless || options.headlessSound));
        s->audio_ = s->ownAudio_.get();
    }

    if (overrides.http) {
        s->http_ = overrides.http;
    } else {
        s->ownHttp_ = std::make_unique<CurlHttpTransport>();
        s->http_ = s->ownHttp_.get();
    }

    if (overrides.host) {
        s->host_ = overrides.host;
    } else {
        s->ownHost_ = std::make_unique<DesktopHostBridge>(desktopDeviceUuid(*s->store_), readMachineIdentity());
        s->host_ = s->ownHost_.get();
    }
    setActiveHostBridge(s->host_);
    return s;
}

RuntimeServices::~RuntimeServices() {
    setActiveHostBridge(nullptr);
    log::setClock(nullptr);
    if (store_) store_->flush();
    if (logFileOpen_) log::closeFile();
}

void RuntimeServices::setGameTime(double seconds) {
    if (gameClock_) gameClock_->setGameTime(seconds);
}

}  // namespace velmora::shell
