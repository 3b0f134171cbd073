#pragma once
// A whole run of the game as the binary makes it (`velmora --headless --script FILE ...`),
// in a data folder of its own, with the machine's clock replaced by one the test sets. The
// screenshots are read back as pixels.
#include <SDL2/SDL.h>
#include "platform/png_file.h"
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/process_state.h"
#include "platform/manual_clock.h"
#include "platform/recording_audio_output.h"
#include "shell/game_runtime.h"

namespace velmora::test {

// A folder of its own under the build tree, emptied first and left for a look afterwards.
inline std::filesystem::path freshFolder(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(VELMORA_BINARY_DIR) / "shell_runs" / (name + "_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A screenshot's pixels as RGBA bytes.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    static Picture load(const std::filesystem::path& path) {
        Picture p;
        SDL_Surface* loaded = loadPng(path.string().c_str());
        if (loaded == nullptr) return p;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (s == nullptr) return p;
        p.width = s->w;
        p.height = s->h;
        p.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            std::copy(row, row + s->w * 4, p.rgba.begin() + static_cast<size_t>(y) * s->w * 4);
        }
        SDL_FreeSurface(s);
        // A frame on screen is opaque: a window's surface keeps no alpha, the offscreen one
        // does, so only the colours are compared.
        for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 0xff;
        return p;
    }
    bool empty() const { return rgba.empty(); }
    bool operator==(const Picture&) const = default;
    // The largest difference of one colour channel between two pictures of one size.
    int largestDifference(const Picture& other) const {
        if (other.width != width || other.height != height) return 256;
        int top = 0;
        for (size_t i = 0; i < rgba.size(); ++i)
            if (i % 4 != 3) top = std::max(top, std::abs(int(rgba[i]) - int(other.rgba[i])));
        return top;
    }
    // The mean colour (r, g, b) of a rectangle of pixels, clipped to the picture.
    std::array<double, 3> mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> sum{0, 0, 0};
        long count = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x, ++count)
                for (int c = 0; c < 3; ++c) sum[c] += rgba[(static_cast<size_t>(y) * width + x) * 4 + c];
        for (double& v : sum) v = count ? v / count : 0;
        return sum;
    }
    // The largest channel value in a rectangle: 0 where it is all black.
    int brightest(int x0, int y0, int x1, int y1) const {
        int top = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                for (int c = 0; c < 3; ++c) top = std::max<int>(top, rgba[(static_cast<size_t>(y) * width + x) * 4 + c]);
        return top;
    }
};

// One run: the launch options of the command line plus a script, played to its end.
class HeadlessRun {
public:
    HeadlessRun(std::filesystem::path folder, shell::LaunchOptions launch) : folder_(std::move(folder)), launch_(std::move(launch)) {
        launch_.headless = true;
        launch_.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
        if (launch_.dataDir.empty()) launch_.dataDir = (folder_ / "data").string();
        launch_.screenshotDir = (folder_ / "shots").string();
    }
    // Plays the script (its text) with the machine's clock at machineSeconds; returns the
    // run's exit code, or -1 when it could not start (error() says why).
    int play(const std::string& script, int64_t machineSeconds) {
        resetProcessState();
        const auto file = folder_ / "script.txt";
        writeFile(file, script);
        launch_.scriptPath = file.string();
        ManualClock machine(machineSeconds);
        RecordingAudioOutput audio;
        shell::RuntimeOverrides overrides;
        overrides.services.machineClock = &machine;
        overrides.services.audio = &audio;
        int code = -1;
        {
            shell::GameRuntime runtime(launch_, overrides);
            if (runtime.init(error_)) {
                runtime.start();
                code = runtime.run();
            }
        }
        resetProcessState();
        return code;
    }
    Picture shot(const std::string& name) const { return Picture::load(folder_ / "shots" / (name + ".png")); }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path dataDir() const { return launch_.dataDir; }
    const std::string& error() const { return error_; }
    shell::LaunchOptions& launch() { return launch_; }

private:
    std::filesystem::path folder_;
    shell::LaunchOptions launch_;
    std::string error_;
};

}  // namespace velmora::test
