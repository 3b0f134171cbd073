/*
 * Synthesises tones and noise by adding them sample by sample into one float buffer, then filters,
 * bends or scales it as a whole. Both add() overloads shape their signal with envelope() and pass
 * it to put(), which wraps or drops what falls outside the buffer. Nothing clips here, so sums may
 * exceed full scale until a scaling call; as soften() changes levels, scaling belongs last.
 */
#include "sound_buffer.h"

#include <algorithm>
#include <cmath>

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Band-limits the jumps of square and saw waves (polynomial step correction).
double poly_blep(double t, double dt) {
  // Only phases within one step dt of the wrap are corrected: the value runs from -1 at t = 0 up
  // to 0 at t = dt, and from 0 to 1 just before the wrap.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double oscillator(Wave w, double phase, double dt, double duty) {
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * kPi * phase);
    case Wave::Triangle:
      return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Saw:
      // The saw drops at the wrap, so the correction is subtracted.
      return 2.0 * phase - 1.0 - poly_blep(phase, dt);
    case Wave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      // The rising edge at phase 0 adds the correction; the falling edge subtracts it after a
      // shift that moves duty to 0. With duty 0.25, phase 0.1 shifts to 0.85.
      v += poly_blep(phase, dt);
      double shifted = phase - duty;
      if (shifted < 0) shifted += 1.0;
      v -= poly_blep(shifted, dt);
      return v;
    }
  }
  return 0.0;
}

double envelope(double t, double length, double attack, double decay, double sustain,
                double release) {
  if (t < 0) return 0;
  double level;
  // A zero attack or decay skips its branch, so neither is divided by.
  if (t < attack)
    level = t / attack;
  else if (t < attack + decay)
    level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
  else
    level = sustain;
  if (t > length) {
    double r = (t - length) / release;
    // Release from the level reached at the end of the note.
    double at_end = length < attack ? length / attack
                    : length < attack + decay ? 1.0 - (1.0 - sustain) * (length - attack) / decay
                                              : sustain;
    // Squared fade: halfway through the release a 0.75 level is down to 0.1875.
    level = r >= 1.0 ? 0.0 : at_end * (1.0 - r) * (1.0 - r);
  }
  return level;
}
}  // namespace

SoundBuffer::SoundBuffer(double seconds, bool looping)
    : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), looping_(looping) {}

void SoundBuffer::put(long index, double value) {
  long n = static_cast<long>(samples_.size());
  if (looping_) {
    // The remainder keeps the sign of a negative index, so -1 needs n added to reach the last
    // sample.
    index %= n;
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void SoundBuffer::add(const Tone& t) {
  long first = std::lround(t.start * kRate);
  long count = std::lround((t.length + t.release) * kRate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    double time = static_cast<double>(i) / kRate;
    double progress = std::min(1.0, time / std::max(t.length, 1e-6));
    double freq = t.freq;
    // The glide is even in pitch, not in Hz: 200 to 50 passes 100 halfway. Progress stops at 1, so
    // the release holds the final pitch.
    if (t.freq_end > 0) freq = t.freq * std::pow(t.freq_end / t.freq, progress);
    if (t.vibrato > 0 && time > 0.08)
      freq *= std::pow(2.0, t.vibrato / 12.0 * std::sin(2 * kPi * t.vibrato_rate * time));
    double dt = freq / kRate;
    double env = envelope(time, t.length, t.attack, t.decay, t.sustain, t.release);
    put(first + i, t.volume * env * oscillator(t.wave, phase, dt, t.duty));
    // Summing steps keeps the wave continuous while the frequency changes; computing phase from
    // time would make it jump.
    phase += dt;
    phase -= std::floor(phase);
  }
}

void SoundBuffer::add(const Noise& n) {
  long first = std::lround(n.start * kRate);
  long count = std::lround((n.length + n.release) * kRate);
  double filtered = 0;
  double held = 0;
  for (long i = 0; i < count; ++i) {
    double time = static_cast<double>(i) / kRate;
    // The generator's state carries over between calls, so bursts differ from each other and
    // reordering them changes the output.
    if (i % std::max(1, n.hold) == 0) {
      // xorshift: the same noise on every run.
      noise_state_ ^= noise_state_ << 13;
      noise_state_ ^= noise_state_ >> 17;
      noise_state_ ^= noise_state_ << 5;
      // Maps the low 16 bits, 0 to 65535, onto -1 to 1.
      held = (noise_state_ & 0xffff) / 32767.5 - 1.0;
    }
    double progress = std::min(1.0, time / std::max(n.length, 1e-6));
    double k = n.tone_end < 0 ? n.tone : n.tone + (n.tone_end - n.tone) * progress;
    filtered += k * (held - filtered);
    double env = envelope(time, n.length, n.attack, 0, 1, n.release);
    put(first + i, n.volume * env * filtered);
  }
}

void SoundBuffer::normalize(double peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  float k = static_cast<float>(peak / loudest);
  for (float& s : samples_) s *= k;
}

double SoundBuffer::peak() const {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  return loudest;
}

double SoundBuffer::rms() const {
  if (samples_.empty()) return 0;
  double sum = 0;
  for (float s : samples_) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples_.size()));
}

double SoundBuffer::loudest_rms(double window) const {
  std::size_t w = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(window * kRate)));
  // A sound no longer than the window is measured over its own length, not diluted by silence.
  if (samples_.size() <= w) return rms();
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    sum += static_cast<double>(samples_[i]) * samples_[i];
    // Dropping the sample that left keeps a running sum of w samples; 0.05 s is 2205, so the first
    // full window ends at i = 2204.
    if (i >= w) sum -= static_cast<double>(samples_[i - w]) * samples_[i - w];
    if (i + 1 >= w) best = std::max(best, sum);
  }
  return std::sqrt(std::max(0.0, best) / static_cast<double>(w));
}

void SoundBuffer::scale_to_loudness(double level, double window) {
  double now = loudest_rms(window);
  if (now <= 0) return;
  float k = static_cast<float>(level / now);
  for (float& s : samples_) s *= k;
}

void SoundBuffer::scale_to_rms(double level) {
  double now = rms();
  if (now <= 0) return;
  float k = static_cast<float>(level / now);
  for (float& s : samples_) s *= k;
}

void SoundBuffer::saturate(double drive) {
  double top = peak();
  if (top <= 0 || drive <= 0) return;
  // Dividing by tanh(drive) maps the peak onto itself. Quieter samples rise towards it: at drive
  // 2.2, half the peak becomes about 0.82 of it.
  double k = top / std::tanh(drive);
  for (float& s : samples_) s = static_cast<float>(k * std::tanh(drive * s / top));
}

void SoundBuffer::soften(double cutoff_hz) {
  if (samples_.empty()) return;
  double k = 1.0 - std::exp(-2 * kPi * cutoff_hz / kRate);
  double y = 0;
  // A looping buffer is filtered twice round so that its start sees the end's state.
  int passes = looping_ ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // The first of two passes only primes y; writing then would filter the samples twice.
    bool write = pass == passes - 1;
    for (float& s : samples_) {
      y += k * (s - y);
      if (write) s = static_cast<float>(y);
    }
  }
}

}  // namespace velmora::art
