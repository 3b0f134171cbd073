#include "sound_effects.h"

#include "mix_levels.h"

namespace velmora::art {
namespace {

// Each effect is rounded off a little (its loudness then costs less headroom) and set to
// its loudness in the mix.
void level(SoundBuffer& b, double drive, double loudness) {
  b.saturate(drive);
  b.scale_to_loudness(loudness);
}
// The shot plays on every volley (up to seven a second), so it is a quick, soft chirp.
constexpr double kShotSeconds = 0.09;

SoundBuffer shot() {
  SoundBuffer b(kShotSeconds, false);
  b.add(Tone{.start = 0, .length = 0.055, .freq = 1900, .freq_end = 520, .wave = Wave::Square,
             .duty = 0.25, .volume = 0.35, .attack = 0.002, .release = 0.03});
  b.add(Noise{.start = 0, .length = 0.02, .volume = 0.12, .release = 0.02, .tone = 0.5});
  b.soften(9000);
  level(b, 1.5, levels::kShotLoudness);
  return b;
}

SoundBuffer explosion() {
  SoundBuffer b(0.75, false);
  b.add(Noise{.start = 0, .length = 0.18, .volume = 0.9, .attack = 0.002, .release = 0.5,
              .tone = 0.6, .tone_end = 0.04, .hold = 2});
  b.add(Tone{.start = 0, .length = 0.25, .freq = 140, .freq_end = 38, .wave = Wave::Sine,
             .volume = 0.7, .attack = 0.002, .release = 0.3});
  b.soften(7000);
  level(b, 2.0, levels::kExplosionLoudness);
  return b;
}

SoundBuffer add_gold() {
  // Two bright coin pings, the second a fourth higher.
  SoundBuffer b(0.32, false);
  b.add(Tone{.start = 0, .length = 0.05, .freq = 987.8, .wave = Wave::Square, .duty = 0.5,
             .volume = 0.3, .attack = 0.002, .release = 0.04});
  b.add(Tone{.start = 0.055, .length = 0.12, .freq = 1318.5, .wave = Wave::Square, .duty = 0.5,
             .volume = 0.3, .attack = 0.002, .decay = 0.1, .sustain = 0.4, .release = 0.12});
  b.soften(8000);
  level(b, 1.2, levels::kGoldLoudness);
  return b;
}

SoundBuffer prop_good() {
  // A rising major arpeggio with a sparkle on top.
  SoundBuffer b(0.55, false);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i)
    b.add(Tone{.start = i * 0.06, .length = 0.07, .freq = notes[i], .wave = Wave::Square,
               .duty = 0.25, .volume = 0.28, .release = 0.12});
  b.add(Tone{.start = 0.24, .length = 0.12, .freq = 2093, .wave = Wave::Triangle, .volume = 0.25,
             .release = 0.15, .vibrato = 0.3, .vibrato_rate = 12});
  b.soften(9000);
  level(b, 1.2, levels::kItemLoudness);
  return b;
}

SoundBuffer prop_bad() {
  // A low, sour buzz falling by a tritone.
  SoundBuffer b(0.6, false);
  b.add(Tone{.start = 0, .length = 0.35, .freq = 220, .freq_end = 155.6, .wave = Wave::Saw,
             .volume = 0.35, .attack = 0.005, .release = 0.18, .vibrato = 0.6, .vibrato_rate = 9});
  b.add(Tone{.start = 0, .length = 0.35, .freq = 233, .freq_end = 164.8, .wave = Wave::Square,
             .duty = 0.3, .volume = 0.2, .attack = 0.005, .release = 0.18});
  b.soften(3000);
  level(b, 1.2, levels::kItemLoudness);
  return b;
}

SoundBuffer game_win() {
  // A short fanfare: C E G, then a held high C over a G-to-C bass.
  SoundBuffer b(1.7, false);
  const double lead[] = {523.25, 659.25, 783.99, 1046.5};
  const double starts[] = {0, 0.14, 0.28, 0.42};
  const double lengths[] = {0.12, 0.12, 0.12, 0.7};
  for (int i = 0; i < 4; ++i)
    b.add(Tone{.start = starts[i], .length = lengths[i], .freq = lead[i], .wave = Wave::Square,
               .duty = 0.25, .volume = 0.3, .release = 0.2, .vibrato = i == 3 ? 0.25 : 0});
  b.add(Tone{.start = 0, .length = 0.4, .freq = 196, .wave = Wave::Triangle, .volume = 0.4,
             .release = 0.05});
  b.add(Tone{.start = 0.42, .length = 0.7, .freq = 130.8, .wave = Wave::Triangle, .volume = 0.45,
             .release = 0.3});
  b.add(Tone{.start = 0.42, .length = 0.7, .freq = 659.25, .wave = Wave::Square, .duty = 0.5,
             .volume = 0.12, .release = 0.3});
  b.soften(8000);
  level(b, 1.2, levels::kEndLoudness);
  return b;
}

SoundBuffer game_faile() {
  // A slow descending minor line that ends low.
  SoundBuffer b(1.8, false);
  const double lead[] = {493.88, 466.16, 440.0, 369.99};
  for (int i = 0; i < 4; ++i)
    b.add(Tone{.start = i * 0.26, .length = i == 3 ? 0.5 : 0.22, .freq = lead[i],
               .wave = Wave::Square, .duty = 0.5, .volume = 0.28, .release = 0.2,
               .vibrato = i == 3 ? 0.4 : 0});
  b.add(Tone{.start = 0.78, .length = 0.6, .freq = 92.5, .wave = Wave::Triangle, .volume = 0.45,
             .release = 0.3});
  b.soften(6000);
  level(b, 1.2, levels::kEndLoudness);
  return b;
}

}  // namespace

std::vector<std::pair<std::string, SoundBuffer>> make_sound_effects() {
  std::vector<std::pair<std::string, SoundBuffer>> all;
  all.emplace_back("music_shot.mp3", shot());
  all.emplace_back("music_explosion.mp3", explosion());
  all.emplace_back("add_gold.mp3", add_gold());
  all.emplace_back("prop_good.mp3", prop_good());
  all.emplace_back("prop_bad.mp3", prop_bad());
  all.emplace_back("game_win.mp3", game_win());
  all.emplace_back("game_faile.mp3", game_faile());
  return all;
}

}  // namespace velmora::art
