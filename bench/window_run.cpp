// The game as a player gets it: started in a real window under a virtual X server (Xvfb),
// measured from outside through /proc. For each window size it reports the time from exec
// to the first present and to the guide on screen, peak resident memory, and the CPU share
// of one core (the scheduler's nanosecond counters of its threads) on the guide, the idle
// hub, a running battle and a held battle. Peak memory is also taken in a battle with a box
// open over it (held: the suspend box; left: the dialog asking whether to leave), as a
// player who pauses gets it. Each run first times the machine itself (machineReferenceMs).
// Battles are played from fixed seeds in fixed steps, the same ones for every build.
//
//   bench_window_run [--game PATH] [--sizes 1280x720,1920x1080] [--seconds N] [--repeat N]
//                    [-- extra game options...]
//
// Goals: guide within 100 ms of exec, first present within 60 ms, peak memory at most
// 64 MiB at 1920x1080, a running battle at most 25 % of a core, a held battle and the idle
// hub at most 0.25 times a running battle.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSettleSeconds = 2.0;   // start-up and the first volleys before CPU is measured
constexpr double kStartTimeout = 10.0;   // seconds to wait for a scene before giving up
constexpr double kBoxSettleSeconds = 1.5;  // a box opened in a battle, drawn and settled
constexpr int kFirstDisplay = 90;
// Between runs: the X server is still tearing down the last window for a moment, and a
// start right behind it is measured slower than a player's would be.
constexpr double kPauseBetweenRuns = 1.0;
constexpr const char* kBattleOptions[] = {"--battle", "50", "--plane", "5", "--subweapon", "3"};
// A battle is random and, in real time, follows every frame's length: run r plays seed
// kFirstSeed + r stepped by one refresh a frame, so each build draws the very same battles
// and figures compare between builds (the window still shows 60 frames a second).
constexpr int kFirstSeed = 1;
constexpr const char* kFrameStep = "0.016666666666666666";

struct Options {
    std::string game;
    std::vector<std::string> sizes{"1280x720", "1920x1080", "3840x2160"};
    double seconds = 5.0;
    int repeat = 1;
    std::vector<std::string> extra;
};

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// utime + stime of a process in clock ticks; -1 once it is gone.
long long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields after the name start at 3 (state); utime is 14, stime 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

// Nanoseconds each thread of a process has run, by thread id (the scheduler's own
// counters: ticks of 10 ms are too coarse for a held battle's 2 % of a core).
std::vector<std::pair<long long, long long>> threadRuntimes(pid_t pid) {
    std::vector<std::pair<long long, long long>> runtimes;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(entry.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) runtimes.emplace_back(std::atoll(entry.path().filename().c_str()), ns);
    }
    std::sort(runtimes.begin(), runtimes.end());
    return runtimes;
}

// Nanoseconds run between two readings, or -1 when a thread ended meanwhile (its time
// went with it).
long long runtimeBetween(const std::vector<std::pair<long long, long long>>& before,
                         const std::vector<std::pair<long long, long long>>& after) {
    long long total = 0;
    for (const auto& [tid, ns] : after) {
        const auto it = std::lower_bound(before.begin(), before.end(), std::make_pair(tid, 0LL));
        // A thread started meanwhile ran only within the interval.
        total += it != before.end() && it->first == tid ? ns - it->second : ns;
    }
    for (const auto& [tid, ns] : before)
        if (!std::binary_search(after.begin(), after.end(), std::make_pair(tid, 0LL),
                                [](const auto& a, const auto& b) { return a.first < b.first; }))
            return -1;
    return total;
}

// A "Vm...:" figure of /proc/PID/status in KiB.
long long statusKiB(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::atoll(line.c_str() + key.size() + 1);
    return -1;
}

class VirtualDisplay {
public:
    bool start() {
        for (int n = kFirstDisplay; n < kFirstDisplay + 50; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            number_ = n;
            pid_ = fork();
            if (pid_ == 0) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                const std::string display = ":" + std::to_string(n);
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "3840x2160x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            const auto started = Clock::now();
            while (secondsSince(started) < kStartTimeout) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // taken meanwhile: try the next
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            stop();
        }
        return false;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    ~VirtualDisplay() { stop(); }
    std::string name() const { return ":" + std::to_string(number_); }

private:
    int number_ = 0;
    pid_t pid_ = -1;
};

// One run of the game; its log lines are read as they come, each with its time since exec.
class GameRun {
public:
    GameRun(const Options& options, const std::string& display, const std::string& size,
            std::vector<std::string> args, const std::string& script, const fs::path& dataDir) {
        const fs::path scriptPath = dataDir / "bench_script.txt";
        std::ofstream(scriptPath) << script;
        std::vector<std::string> argv{options.game, "--size", size, "--mute", "--data-dir", dataDir.string(),
                                      "--script", scriptPath.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), options.extra.begin(), options.extra.end());
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(kPauseBetweenRuns));
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipeFds[1], 1);
            dup2(pipeFds[1], 2);
            close(pipeFds[0]);
            close(pipeFds[1]);
            setenv("DISPLAY", display.c_str(), 1);
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        close(pipeFds[1]);
        reader_ = std::thread([this, fd = pipeFds[0]] { readLines(fd); });
    }
    ~GameRun() {
        finish();
        if (reader_.joinable()) reader_.join();
    }

    pid_t pid() const { return pid_; }
    // Seconds from exec to the first log line holding text; negative when it never came.
    double waitFor(const std::string& text, double timeout = kStartTimeout) {
        const auto until = Clock::now() + std::chrono::duration<double>(timeout);
        while (Clock::now() < until) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                for (const auto& [at, line] : lines_)
                    if (line.find(text) != std::string::npos) return at;
            }
            if (done_) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    // The share of one core used over the next `seconds`: from the threads' nanosecond
    // counters, from the process's clock ticks when a thread ended meanwhile.
    double cpuShare(double seconds) {
        const auto threadsBefore = threadRuntimes(pid_);
        const long long before = cpuTicks(pid_);
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const auto threadsAfter = threadRuntimes(pid_);
        const long long after = cpuTicks(pid_);
        const double elapsed = secondsSince(from);
        const long long ran = runtimeBetween(threadsBefore, threadsAfter);
        if (!threadsBefore.empty() && !threadsAfter.empty() && ran >= 0) return static_cast<double>(ran) * 1e-9 / elapsed;
        if (before < 0 || after < 0) return -1;
        return static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
    }
    double peakMiB() const { return static_cast<double>(statusKiB(pid_, "VmHWM")) / 1024.0; }
    // Asks the game to quit (SDL turns SIGTERM into a quit) and waits for it.
    void finish() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string linesHolding(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        for (const auto& [at, line] : lines_)
            if (line.find(text) != std::string::npos) out += line + "\n";
        return out;
    }

private:
    void readLines(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            const double at = secondsSince(started_);
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.emplace_back(at, pending.substr(0, end));
            }
        }
        close(fd);
        done_ = true;
    }

    pid_t pid_ = -1;
    Clock::time_point started_;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::pair<double, std::string>> lines_;
    std::atomic<bool> done_{false};
};

// How fast the machine is at the moment, to read the figures beside: the time to write
// 32 MiB (a 3840x2160 frame's pixels) after 15 ms idle, as each frame of a game does,
// median of 20. On a machine shared with others this changes from one hour to the next,
// and the game's start-up times and CPU shares change with it.
double machineReferenceMs() {
    static std::vector<unsigned char> buffer(32u << 20, 1);
    std::vector<double> times;
    volatile unsigned char seen = 0;
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        const auto from = Clock::now();
        std::memset(buffer.data(), i, buffer.size());
        times.push_back(secondsSince(from) * 1000);
        seen = seen + buffer[(static_cast<size_t>(i) * 4099) % buffer.size()];
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Figures {
    double referenceMs = -1;
    double firstPresentMs = -1, guideMs = -1;
    double guideCpu = -1, hubCpu = -1, runningCpu = -1, heldCpu = -1;
    double guideMiB = -1, hubMiB = -1, battleMiB = -1, heldMiB = -1, leaveBoxMiB = -1;
    std::string renderer;
};

double median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string freshFolder(const std::string& tag) {
    const fs::path dir = fs::temp_directory_path() / ("velmora-window-bench-" + std::to_string(getpid()) + "-" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// A profile past the guide, so a start lands on the hub: the five pages turned headless.
bool prepareHubProfile(const Options& options, const std::string& dir) {
    std::ostringstream script;
    for (int i = 0; i < 5; ++i) script << 0.2 + i * 0.2 << " press center\n" << 0.25 + i * 0.2 << " release center\n";
    script << "1.5 quit\n";
    std::ofstream(fs::path(dir) / "guide_script.txt") << script.str();
    const std::string command = "'" + options.game + "' --headless --fixed-dt 0.0166667 --mute --data-dir '" + dir +
                                "' --script '" + dir + "/guide_script.txt' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

Figures measure(const Options& options, const std::string& display, const std::string& size, int runIndex) {
    Figures f;
    f.referenceMs = machineReferenceMs();
    std::vector<std::string> battle(std::begin(kBattleOptions), std::end(kBattleOptions));
    battle.insert(battle.end(), {"--seed", std::to_string(kFirstSeed + runIndex), "--fixed-dt", kFrameStep});
    const std::string quitLater = "600 quit\n";
    {
        const std::string dir = freshFolder("guide");
        GameRun run(options, display, size, {}, quitLater, dir);
        f.guideMs = run.waitFor("on screen: guide") * 1000;
        f.firstPresentMs = run.waitFor("first frame") * 1000;
        if (f.guideMs >= 0) {
            f.guideCpu = run.cpuShare(options.seconds);
            f.guideMiB = run.peakMiB();
        }
        const std::string chosen = run.linesHolding("renderer:");
        if (!chosen.empty()) f.renderer = chosen.substr(chosen.find("renderer:"));
        run.finish();
        fs::remove_all(dir);
    }
    {
        const std::string dir = freshFolder("hub");
        if (prepareHubProfile(options, dir)) {
            GameRun run(options, display, size, {}, quitLater, dir);
            if (run.waitFor("on screen: hub") >= 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
                f.hubCpu = run.cpuShare(options.seconds);
                f.hubMiB = run.peakMiB();
            }
        }
        fs::remove_all(dir);
    }
    {
        const std::string dir = freshFolder("battle");
        GameRun run(options, display, size, battle, quitLater, dir);
        if (run.waitFor("on screen: battle") >= 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
            f.runningCpu = run.cpuShare(options.seconds);
            f.battleMiB = run.peakMiB();
        }
        fs::remove_all(dir);
    }
    {
        const std::string dir = freshFolder("held");
        // Centre holds the battle (the suspend box); it stays held to the end.
        std::ostringstream script;
        script << kSettleSeconds << " press center\n" << kSettleSeconds + 0.05 << " release center\n" << quitLater;
        GameRun run(options, display, size, battle, script.str(), dir);
        if (run.waitFor("on screen: battle") >= 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds + 1.0));
            f.heldCpu = run.cpuShare(options.seconds);
            f.heldMiB = run.peakMiB();
        }
        fs::remove_all(dir);
    }
    {
        const std::string dir = freshFolder("leave");
        // Back opens the box asking whether to leave the battle, drawn from the dialog sheet.
        std::ostringstream script;
        script << kSettleSeconds << " press back\n" << kSettleSeconds + 0.05 << " release back\n" << quitLater;
        GameRun run(options, display, size, battle, script.str(), dir);
        if (run.waitFor("on screen: battle") >= 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds + kBoxSettleSeconds));
            f.leaveBoxMiB = run.peakMiB();
        }
        fs::remove_all(dir);
    }
    return f;
}

std::string gameBeside(const char* self) {
    std::error_code ec;
    const fs::path me = fs::canonical("/proc/self/exe", ec);
    if (!ec) return (me.parent_path() / "velmora").string();
    return (fs::path(self).parent_path() / "velmora").string();
}

bool parse(int argc, char** argv, Options& o) {
    o.game = gameBeside(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--") {
            for (++i; i < argc; ++i) o.extra.emplace_back(argv[i]);
        } else if (a == "--game") {
            o.game = next();
        } else if (a == "--sizes") {
            o.sizes.clear();
            std::istringstream list(next());
            for (std::string s; std::getline(list, s, ',');)
                if (!s.empty()) o.sizes.push_back(s);
        } else if (a == "--seconds") {
            o.seconds = std::atof(next().c_str());
        } else if (a == "--repeat") {
            o.repeat = std::max(1, std::atoi(next().c_str()));
        } else {
            std::fprintf(stderr, "usage: bench_window_run [--game PATH] [--sizes WxH,...] [--seconds N] "
                                 "[--repeat N] [-- game options]\n");
            return false;
        }
    }
    return o.seconds > 0 && !o.sizes.empty();
}

void printRow(const char* what, const std::vector<double>& samples, const char* unit, double scale, int digits = 1) {
    std::printf("  %-26s %9.*f %s", what, digits, median(samples) * scale, unit);
    if (samples.size() > 1) {
        std::vector<double> v(samples);
        std::sort(v.begin(), v.end());
        std::printf("   (runs: ");
        for (double x : v) std::printf("%.*f ", digits, x * scale);
        std::printf(")");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (access(options.game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_window_run: no game at %s (use --game)\n", options.game.c_str());
        return 1;
    }
    VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "bench_window_run: no virtual X server could be started (is Xvfb installed?)\n");
        return 1;
    }
    std::printf("the game in a window on Xvfb %s; CPU as a share of one core over %.1f s, median of %d run(s)\n",
                display.name().c_str(), options.seconds, options.repeat);
    for (const std::string& size : options.sizes) {
        std::vector<Figures> runs;
        for (int r = 0; r < options.repeat; ++r) runs.push_back(measure(options, display.name(), size, r));
        auto column = [&](double Figures::*field) {
            std::vector<double> v;
            for (const Figures& f : runs) v.push_back(f.*field);
            return v;
        };
        std::vector<double> heldRatio, hubRatio;
        for (const Figures& f : runs) {
            heldRatio.push_back(f.runningCpu > 0 && f.heldCpu >= 0 ? f.heldCpu / f.runningCpu : -1);
            hubRatio.push_back(f.runningCpu > 0 && f.hubCpu >= 0 ? f.hubCpu / f.runningCpu : -1);
        }
        std::printf("%s  %s", size.c_str(), runs.front().renderer.empty() ? "\n" : runs.front().renderer.c_str());
        printRow("machine: 32 MiB written", column(&Figures::referenceMs), "ms", 1, 2);
        printRow("exec to first present", column(&Figures::firstPresentMs), "ms  (goal 60)", 1);
        printRow("exec to guide on screen", column(&Figures::guideMs), "ms  (goal 100)", 1);
        // The memory goal is set at 1920x1080: a 3840x2160 window's surface alone is 32 MiB.
        const char* memoryUnit = size == "1920x1080" ? "MiB (goal 64)" : "MiB";
        printRow("peak memory, guide", column(&Figures::guideMiB), memoryUnit, 1);
        printRow("peak memory, hub", column(&Figures::hubMiB), memoryUnit, 1);
        printRow("peak memory, battle", column(&Figures::battleMiB), memoryUnit, 1);
        printRow("peak memory, held battle", column(&Figures::heldMiB), memoryUnit, 1);
        printRow("peak memory, leave box", column(&Figures::leaveBoxMiB), memoryUnit, 1);
        printRow("CPU, guide", column(&Figures::guideCpu), "%", 100);
        printRow("CPU, idle hub", column(&Figures::hubCpu), "%", 100);
        printRow("CPU, running battle", column(&Figures::runningCpu), "%   (goal 25)", 100);
        printRow("CPU, held battle", column(&Figures::heldCpu), "%", 100);
        printRow("held / running", heldRatio, "    (goal 0.25)", 1, 2);
        printRow("idle hub / running", hubRatio, "    (goal 0.25)", 1, 2);
        std::fflush(stdout);
    }
    return 0;
}
