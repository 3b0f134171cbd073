#pragma once

#include <cstdint>
#include <vector>

namespace velmora::art {

enum class Wave { Square, Triangle, Sine, Saw };

// One synthesised voice: a note with a pitch glide, a pulse width and an envelope.
struct Tone {
  double start = 0;        // seconds from the start of the buffer
  double length = 0.1;     // seconds until the release begins
  double freq = 440;       // Hz at the start
  double freq_end = 0;     // Hz at the end of the length; 0 keeps the pitch
  Wave wave = Wave::Square;
  double duty = 0.5;       // pulse width of a square wave
  double volume = 0.3;
  double attack = 0.004;   // seconds
  double decay = 0.0;      // seconds from full level down to the sustain level
  double sustain = 1.0;    // level held until the release, relative to volume
  double release = 0.03;   // seconds
  double vibrato = 0.0;    // depth in semitones
  double vibrato_rate = 5.5;
};

// A burst of noise, for drums and explosions.
struct Noise {
  double start = 0;
  double length = 0.1;
  double volume = 0.3;
  double attack = 0.001;
  double release = 0.05;
  double tone = 1.0;       // 1 keeps the raw noise; smaller values darken it (one-pole filter)
  double tone_end = -1;    // darkness at the end; negative keeps tone
  int hold = 1;            // repeats each noise value this many samples (lower, grainier pitch)
};

// Mono samples at 44.1 kHz. A looping buffer wraps what rings past its end onto its start, so
// that the last note flows into the first one without a click when the track repeats.
class SoundBuffer {
 public:
  static constexpr int kRate = 44100;
  static constexpr double kLoudnessWindow = 0.05;  // seconds

  SoundBuffer(double seconds, bool looping);

  void add(const Tone& t);
  void add(const Noise& n);
  // Scales the whole buffer so that its loudest sample is at `peak` (below full scale).
  void normalize(double peak);
  // Scales the whole buffer so that its loudest stretch of `window` seconds has this RMS
  // level: how loud an effect sounds while it plays, whatever its length.
  void scale_to_loudness(double rms, double window = kLoudnessWindow);
  // Scales the whole buffer to this RMS level over its full length (the looping track).
  void scale_to_rms(double rms);
  // Rounds off the tallest peaks (tanh), keeping their sign and the quiet parts as they
  // were: `drive` 1 barely bends, 3 squeezes the loudest third of the range hard. The
  // buffer's peak stays where it was, so call it before scaling.
  void saturate(double drive);
  // Gentle low-pass over the whole buffer; takes the edge off raw square waves.
  void soften(double cutoff_hz);

  const std::vector<float>& samples() const { return samples_; }
  double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
  double peak() const;
  double rms() const;
  // RMS of the loudest stretch of `window` seconds.
  double loudest_rms(double window = kLoudnessWindow) const;

 private:
  void put(long index, double value);

  std::vector<float> samples_;
  bool looping_;
  std::uint32_t noise_state_ = 0x1234567u;
};

}  // namespace velmora::art
