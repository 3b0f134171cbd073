/*
 * Loads sound files through SDL_mixer into mono 16-bit samples and measures how loud they are.
 * open_test_mixer() must succeed before decode_sound(), since the mixer's output format decides
 * what the loader returns, and close_test_mixer() ends the session. A Decoded owns a copy of its
 * samples, and its levels are on the 16-bit scale, which dbfs() turns into decibels.
 */
#include "sound_decoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "res_catalogue.h"

namespace velmora::art_test {

int Decoded::peak() const {
  int top = 0;
  for (std::int16_t v : samples) top = std::max(top, std::abs(static_cast<int>(v)));
  return top;
}

double Decoded::rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (std::int16_t v : samples) sum += double(v) * v;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

double Decoded::loudest_rms() const {
  // 44100 / 20 is 2205 samples, or 50 ms. The loop keeps a running sum of squares, adding the new
  // sample and dropping the one 2205 back, and compares sums once i reaches 2204 and the window is
  // full.
  const std::size_t window = kSoundRate / 20;
  if (samples.size() <= window) return rms();
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += double(samples[i]) * samples[i];
    if (i >= window) sum -= double(samples[i - window]) * samples[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return std::sqrt(std::max(0.0, best) / static_cast<double>(window));
}

bool open_test_mixer(std::string* error) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kSoundRate, AUDIO_S16SYS, 1, 1024) != 0) {
    *error = Mix_GetError();
    return false;
  }
  return true;
}

void close_test_mixer() {
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Decoded decode_sound(const std::string& name) {
  Decoded out;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  Mix_Chunk* chunk = Mix_LoadWAV((res_dir() / "sounds" / name).c_str());
  if (!chunk || freq != kSoundRate || format != AUDIO_S16SYS || channels < 1) {
    if (chunk) Mix_FreeChunk(chunk);
    return out;
  }
  const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  std::size_t frames = chunk->alen / sizeof(std::int16_t) / static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < frames; ++i) out.samples.push_back(s[i * static_cast<std::size_t>(channels)]);
  Mix_FreeChunk(chunk);
  return out;
}

// The floor keeps log10 away from zero: silence comes out at about -150 dB instead of minus
// infinity.
double dbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-3) / kFullScale); }

}  // namespace velmora::art_test
