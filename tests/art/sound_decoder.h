#pragma once
// Decodes the generated sounds with the game's own mixer (SDL_mixer at the game's rate), so
// the tests hear the samples the player hears.
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::art_test {

constexpr int kSoundRate = 44100;
constexpr int kFullScale = 32767;

struct Decoded {
  std::vector<std::int16_t> samples;  // mono
  double seconds() const { return static_cast<double>(samples.size()) / kSoundRate; }
  int peak() const;
  double rms() const;
  // RMS of the loudest 50 ms: how loud the sound is while it plays.
  double loudest_rms() const;
};

// Opens and closes SDL's audio (the dummy driver unless one was chosen) with a mono mixer.
bool open_test_mixer(std::string* error);
void close_test_mixer();

// A file under res/sounds/, decoded by the open mixer (empty if it cannot be).
Decoded decode_sound(const std::string& name);

// Level in dB against full scale.
double dbfs(double level);

}  // namespace velmora::art_test
