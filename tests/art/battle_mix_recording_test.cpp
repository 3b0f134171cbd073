// A real battle's sound, recorded: the game runs headless in real time with its sound going
// to SDL's disk audio driver, and the recorded mix of the track and the battle's effects
// never reaches full scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/app.h"
#include "sound_decoder.h"

namespace velmora::art_test {
namespace {

namespace fs = std::filesystem;

constexpr double kBattleSeconds = 7.0;
constexpr int kOutputChannels = 2;  // the game opens a stereo device of 16-bit samples

TEST(ArtBattleMix, BusyPracticeBattleRecordedThroughTheDiskDriverNeverClips) {
  fs::path dir = fs::path(VELMORA_BINARY_DIR) / ("art_battle_mix_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string recording = (dir / "mix.raw").string();
  const std::string script = (dir / "battle.txt").string();
  // The craft fires by itself; a few sweeps across the screen meet more aliens.
  std::ofstream(script) << "1.0 press left\n2.0 release left\n2.5 press right\n4.0 release right\n"
                           "4.5 press left\n5.5 release left\n"
                        << kBattleSeconds << " quit\n";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  std::vector<std::string> args = {"velmora", "--headless", "--headless-sound", "--seed", "1",
                                   "--data-dir", (dir / "data").string(), "--script", script,
                                   "--battle", "5", "--plane", "2"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(runApp(static_cast<int>(args.size()), argv.data()), 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  std::ifstream in(recording, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  const std::size_t count = bytes.size() / sizeof(std::int16_t);
  const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
  // The driver writes in real time: most of the battle's seconds are there.
  ASSERT_GT(count, static_cast<std::size_t>(kSoundRate * kOutputChannels * (kBattleSeconds - 2)));
  int peak = 0, at_full_scale = 0;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int v = std::abs(static_cast<int>(samples[i]));
    peak = std::max(peak, v);
    at_full_scale += v >= kFullScale;
    sum += double(samples[i]) * samples[i];
  }
  double rms = std::sqrt(sum / static_cast<double>(count));
  std::cout << "recorded " << count / kOutputChannels << " frames: peak " << dbfs(peak) << " dBFS, RMS "
            << dbfs(rms) << " dBFS\n";
  EXPECT_EQ(at_full_scale, 0);
  // The track was playing (a silent run would pass the test above for nothing).
  EXPECT_GT(dbfs(rms), -26.0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora::art_test
