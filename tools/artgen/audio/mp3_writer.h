#pragma once

#include <string>
#include <vector>

namespace velmora::art {

// Encodes mono 44.1 kHz samples to an MP3 file with LAME. The file carries an Info tag with
// the encoder delay and padding, so decoders that honour it (mpg123, used by SDL_mixer) give
// back exactly the samples that went in: short effects stay short and the music loops cleanly.
class Mp3Writer {
 public:
  static constexpr int kBitrateKbps = 128;
  static bool write(const std::string& path, const std::vector<float>& samples,
                    std::string* error);
};

}  // namespace velmora::art
