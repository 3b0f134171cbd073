/*
 * Encodes the whole sample vector in one LAME call, flushes the tail, patches the finished Info
 * tag over the first frame and only then opens the file, so an encoding failure leaves the path
 * untouched. Once LAME has started, every exit closes it. Each false return sets the error text,
 * so error must not be null.
 */
#include "mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace velmora::art {
namespace {
constexpr int kRate = 44100;
constexpr int kQuality = 2;  // LAME's 0 (best) .. 9 (fastest); 2 is its "high quality"
}  // namespace

bool Mp3Writer::write(const std::string& path, const std::vector<float>& samples,
                      std::string* error) {
  lame_global_flags* lame = lame_init();
  if (!lame) {
    *error = "LAME could not start";
    return false;
  }
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, kBitrateKbps);
  lame_set_VBR(lame, vbr_off);
  lame_set_quality(lame, kQuality);
  // Makes LAME reserve the first frame, which the tag overwrites after the flush.
  lame_set_bWriteVbrTag(lame, 1);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    *error = "LAME refused the settings";
    return false;
  }

  std::vector<short> pcm(samples.size());
  // Clamping comes first so that the result fits a short: 1.5 becomes 32767, not an overflow.
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));

  // Worst-case room for the encoded samples, with a second 7200 bytes for the flush that lands
  // behind them.
  std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 * 2);
  int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                             out.data(), static_cast<int>(out.size()));
  if (n < 0) {
    lame_close(lame);
    *error = "LAME failed to encode " + path;
    return false;
  }
  int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
  if (m < 0) {
    lame_close(lame);
    *error = "LAME failed to finish " + path;
    return false;
  }
  out.resize(static_cast<std::size_t>(n + m));

  // The first frame was a placeholder; the Info tag now knows the stream's length.
  std::vector<unsigned char> tag(4096);
  std::size_t tag_size = lame_get_lametag_frame(lame, tag.data(), tag.size());
  lame_close(lame);
  if (tag_size > 0 && tag_size <= out.size()) std::copy_n(tag.begin(), tag_size, out.begin());

  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace velmora::art
