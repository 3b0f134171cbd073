// The hub against the embedded game service, in real time at 60 frames a second:
//  1. from the start of the run (before the machine's services, the window's stand-in and
//     the embedded service are made) to the hub shown with the player logged in. Goal:
//     at most 600 ms.
//  2. the CPU of an idle hub (nothing animating) against a running battle's, both drawn
//     every presented frame into the 1920x1080 software renderer. Goal: at most 0.1 times.
//  3. memory after each of ten hub -> battle -> hub rounds. Goal: the tenth within a few
//     MiB of the first.
// A plain program (no Google Benchmark loop): each figure is one real run.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "host/recording_host_bridge.h"
#include "hub/main_layer.h"
#include "model/process_state.h"
#include "model/global_data.h"
#include "platform/memory_key_value_store.h"
#include "platform/recording_audio_output.h"
#include "platform/seeded_random.h"
#include "scenes/scene_flow.h"
#include "shell/game_runtime.h"
#include "shell/main_scene.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long rssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Run {
    velmora::MemoryKeyValueStore store;
    velmora::RecordingAudioOutput audio;
    velmora::RecordingHostBridge host;
    velmora::SeededRandom random{1};
    std::unique_ptr<velmora::shell::GameRuntime> runtime;
    Steady::time_point last = Steady::now();

    explicit Run(velmora::shell::LaunchOptions launch = {}) {
        velmora::resetProcessState();
        store.setBool("isFirstIn", false);
        host.setOnHost(false);
        launch.headless = true;
        velmora::shell::RuntimeOverrides overrides;
        overrides.services.store = &store;
        overrides.services.audio = &audio;
        overrides.services.host = &host;
        overrides.services.random = &random;
        overrides.drawPixels = true;
        runtime = std::make_unique<velmora::shell::GameRuntime>(launch, overrides);
        std::string error;
        if (!runtime->init(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        runtime->start();
    }
    ~Run() {
        runtime.reset();
        velmora::resetProcessState();
    }
    // One presented frame, paced to 60 a second, drawn as a window would draw it.
    void frame() {
        auto now = Steady::now();
        runtime->frame(std::chrono::duration<double>(now - last).count());
        last = now;
        runtime->director().render();
        std::this_thread::sleep_until(now + kFrame);
    }
    velmora::hub::MainLayer* hub() {
        auto* scene = dynamic_cast<velmora::MainScene*>(runtime->director().getRunningScene().get());
        return scene ? scene->mainLayer().get() : nullptr;
    }
    bool loggedInHub() {
        auto* layer = hub();
        return layer && velmora::g_isUserLogin && layer->planeList() && layer->shownLayerTag() == velmora::hub::kNoChild;
    }
};

double secondsSince(Steady::time_point t) { return std::chrono::duration<double>(Steady::now() - t).count(); }

void timeToLoggedInHub() {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        auto begin = Steady::now();
        Run run;
        while (!run.loggedInHub() && secondsSince(begin) < 10) run.frame();
        runs.push_back(secondsSince(begin) * 1000);
    }
    std::printf("start to logged-in hub (ms):");
    for (double ms : runs) std::printf(" %.0f", ms);
    std::printf("   goal <= 600\n");
}

double cpuShareOver(Run& run, double seconds) {
    const double cpu0 = processCpuSeconds();
    const auto t0 = Steady::now();
    while (secondsSince(t0) < seconds) run.frame();
    return (processCpuSeconds() - cpu0) / secondsSince(t0);
}

void idleHubAgainstBattle() {
    double idle = 0;
    {
        Run run;
        while (!run.loggedInHub()) run.frame();
        cpuShareOver(run, 1.5);  // the count-up and the fades come to rest
        idle = cpuShareOver(run, 5);
    }
    double battle = 0;
    {
        velmora::shell::LaunchOptions practice;
        practice.battleLevel = 30;
        practice.planeKind = 5;
        Run run(practice);
        for (int i = 0; i < 120; ++i) run.frame();
        battle = cpuShareOver(run, 5);
    }
    std::printf("idle hub %.1f %% of a core, running battle %.1f %%: %.3f times   goal <= 0.1\n", idle * 100,
                battle * 100, battle > 0 ? idle / battle : 0.0);
}

void memoryOverRounds() {
    Run run;
    while (!run.loggedInHub()) run.frame();
    std::printf("RSS after each hub -> battle -> hub round (MiB):");
    for (int round = 1; round <= 10; ++round) {
        run.hub()->longTouchTimerCB();
        while (run.hub()) run.frame();
        for (int i = 0; i < 90; ++i) run.frame();  // some battle
        velmora::replaceWithMainScene();
        while (!run.loggedInHub()) run.frame();
        std::printf(" %.1f", static_cast<double>(rssKiB()) / 1024.0);
        std::fflush(stdout);
    }
    std::printf("\n");
}

}  // namespace

int main() {
    timeToLoggedInHub();
    idleHubAgainstBattle();
    memoryOverRounds();
    return 0;
}
