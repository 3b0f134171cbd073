#include <cmath>
#include <vector>

#include "mix_levels.h"
#include "sound_effects.h"

namespace velmora::art {
namespace {

// 120 beats a minute, four beats a bar, 24 bars: a 48-second loop in four sections
// (theme, lift, breakdown, theme with a turnaround back to the start).
constexpr double kBeat = 0.5;
constexpr double kBar = 4 * kBeat;
constexpr double kEighth = kBeat / 2;
constexpr double kSixteenth = kBeat / 4;
constexpr int kBars = 24;
constexpr int kRest = 0;
constexpr int kTie = 1;

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Chord {
  int root;              // MIDI note of the bass
  std::vector<int> arp;  // chord tones for the arpeggio
};

const Chord kAm{45, {69, 72, 76, 81}};
const Chord kF{41, {65, 69, 72, 77}};
const Chord kC{48, {67, 72, 76, 79}};
const Chord kG{43, {67, 71, 74, 79}};
const Chord kEm{40, {64, 67, 71, 76}};
const Chord kDm{38, {62, 65, 69, 74}};
const Chord kE{40, {64, 68, 71, 76}};

const Chord* const kChords[kBars] = {
    &kAm, &kF, &kC, &kG, &kAm, &kF, &kC, &kG,     // theme
    &kF, &kG, &kEm, &kAm, &kF, &kG, &kEm, &kAm,   // lift
    &kDm, &kEm, &kF, &kG,                         // breakdown
    &kAm, &kF, &kC, &kE};                         // theme, turning back to A minor

// Lead line, eight eighths a bar: a MIDI note, kRest or kTie (hold the note before).
const int kLead[kBars][8] = {
    {69, kTie, 72, kTie, 76, kTie, 74, 72}, {72, kTie, 69, kTie, 65, kTie, 67, 69},
    {67, kTie, 72, kTie, 76, kTie, 79, kTie}, {74, kTie, kTie, kTie, 71, kTie, 67, kTie},
    {69, kTie, 72, kTie, 76, kTie, 81, 79}, {77, kTie, 76, kTie, 72, kTie, 69, kTie},
    {72, kTie, 76, kTie, 79, kTie, 76, 72}, {74, kTie, kTie, kTie, kTie, kTie, kRest, kRest},
    {81, kTie, 79, kTie, 77, kTie, 76, kTie}, {74, kTie, 76, kTie, 79, kTie, kTie, kTie},
    {76, kTie, 74, kTie, 71, kTie, 67, kTie}, {69, kTie, kTie, kTie, 72, kTie, 76, kTie},
    {77, kTie, 81, kTie, 84, kTie, 81, kTie}, {83, kTie, 79, kTie, 74, kTie, 79, kTie},
    {76, kTie, 79, kTie, 83, kTie, 79, 76}, {81, kTie, kTie, kTie, kTie, kTie, kRest, kRest},
    {74, kTie, kTie, kTie, 77, kTie, kTie, kTie}, {76, kTie, kTie, kTie, 79, kTie, kTie, kTie},
    {81, kTie, kTie, kTie, 77, kTie, 72, kTie}, {74, kTie, kTie, kTie, 71, kTie, 74, kTie},
    {69, kTie, 72, kTie, 76, kTie, 74, 72}, {72, kTie, 69, kTie, 65, kTie, 67, 69},
    {67, kTie, 72, kTie, 76, kTie, 79, kTie}, {80, kTie, kTie, kTie, 76, kTie, 71, kTie}};

enum class Section { Theme, Lift, Breakdown };

Section section_of(int bar) {
  if (bar < 8 || bar >= 20) return Section::Theme;
  if (bar < 16) return Section::Lift;
  return Section::Breakdown;
}

void kick(SoundBuffer& b, double t, double volume) {
  b.add(Tone{.start = t, .length = 0.09, .freq = 150, .freq_end = 45, .wave = Wave::Sine,
             .volume = volume, .attack = 0.001, .release = 0.05});
}

void snare(SoundBuffer& b, double t, double volume) {
  b.add(Noise{.start = t, .length = 0.05, .volume = volume, .release = 0.08, .tone = 0.55});
  b.add(Tone{.start = t, .length = 0.03, .freq = 220, .freq_end = 160, .wave = Wave::Triangle,
             .volume = volume * 0.6, .release = 0.04});
}

void hat(SoundBuffer& b, double t, double volume) {
  b.add(Noise{.start = t, .length = 0.01, .volume = volume, .release = 0.025, .tone = 1.0});
}

void lead(SoundBuffer& b, int bar, double volume, double duty) {
  for (int i = 0; i < 8; ++i) {
    int note = kLead[bar][i];
    if (note == kRest || note == kTie) continue;
    int span = 1;
    while (i + span < 8 && kLead[bar][i + span] == kTie) ++span;
    double t = bar * kBar + i * kEighth;
    b.add(Tone{.start = t, .length = span * kEighth - 0.03, .freq = midi(note),
               .wave = Wave::Square, .duty = duty, .volume = volume, .attack = 0.006,
               .decay = 0.12, .sustain = 0.75, .release = 0.06, .vibrato = span > 2 ? 0.18 : 0});
    // A quiet echo an eighth and a half later gives the line some room.
    b.add(Tone{.start = t + 3 * kSixteenth, .length = span * kEighth - 0.03, .freq = midi(note),
               .wave = Wave::Square, .duty = duty, .volume = volume * 0.28, .attack = 0.006,
               .decay = 0.12, .sustain = 0.75, .release = 0.06});
  }
}

}  // namespace

SoundBuffer make_music_loop() {
  SoundBuffer b(kBars * kBar, true);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = *kChords[bar];
    Section s = section_of(bar);
    double t0 = bar * kBar;

    // Bass: octave-jumping eighths (held notes in the breakdown).
    if (s == Section::Breakdown) {
      b.add(Tone{.start = t0, .length = kBar - 0.05, .freq = midi(chord.root),
                 .wave = Wave::Triangle, .volume = 0.34, .release = 0.05});
    } else {
      for (int i = 0; i < 8; ++i)
        b.add(Tone{.start = t0 + i * kEighth, .length = kEighth * 0.7,
                   .freq = midi(chord.root + (i % 2 ? 12 : 0)), .wave = Wave::Triangle,
                   .volume = 0.34, .release = 0.03});
    }

    // Arpeggio: sixteenths over the chord tones, thin pulse, quiet.
    double arp_volume = s == Section::Breakdown ? 0.085 : 0.06;
    for (int i = 0; i < 16; ++i) {
      int note = chord.arp[static_cast<std::size_t>(i % 4)] + (s == Section::Lift ? 12 : 0);
      b.add(Tone{.start = t0 + i * kSixteenth, .length = kSixteenth * 0.6, .freq = midi(note),
                 .wave = Wave::Square, .duty = 0.125, .volume = arp_volume, .release = 0.02});
    }

    // Lead: the breakdown uses a softer, rounder pulse.
    lead(b, bar, s == Section::Breakdown ? 0.12 : 0.15, s == Section::Lift ? 0.5 : 0.25);

    // Drums.
    for (int beat = 0; beat < 4; ++beat) {
      double t = t0 + beat * kBeat;
      if (s == Section::Breakdown) {
        if (beat == 0) kick(b, t, 0.45);
        hat(b, t + kEighth, 0.05);
        continue;
      }
      if (beat % 2 == 0) kick(b, t, 0.5);
      if (s == Section::Lift && beat == 1) kick(b, t + kEighth, 0.4);
      if (beat % 2 == 1) snare(b, t, 0.22);
      hat(b, t, 0.05);
      hat(b, t + kEighth, 0.07);
      if (s == Section::Lift) {
        hat(b, t + kSixteenth, 0.03);
        hat(b, t + 3 * kSixteenth, 0.03);
      }
    }
    // A snare roll at the end of each section leads into the next one.
    if (bar == 7 || bar == 15 || bar == 19 || bar == kBars - 1)
      for (int i = 0; i < 4; ++i) snare(b, t0 + 3 * kBeat + i * kSixteenth, 0.12 + 0.04 * i);
  }
  b.soften(7500);
  b.saturate(levels::kTrackDrive);
  b.scale_to_rms(levels::kTrackRms);
  return b;
}

}  // namespace velmora::art
