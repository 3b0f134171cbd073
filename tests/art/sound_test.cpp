// The sounds must be real MP3 at 44.1 kHz that the game's mixer decodes, of the lengths the
// battle needs, and the track loops without a seam. Their levels: sound_mix_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "res_catalogue.h"
#include "sound_decoder.h"

namespace velmora::art_test {
namespace {

constexpr int kRate = kSoundRate;

// Walks the MPEG frame headers: every frame must be MPEG-1 Layer III at 44.1 kHz, back to
// back from the first one to the end of the file.
struct FrameWalk {
  int frames = 0;
  bool all_44k = true;
  bool contiguous = true;
};

FrameWalk walk_frames(const std::vector<unsigned char>& d) {
  static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  FrameWalk w;
  std::size_t i = 0;
  // Skip an ID3v2 tag if there is one.
  if (d.size() > 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
    i = 10 + ((d[6] & 0x7f) << 21 | (d[7] & 0x7f) << 14 | (d[8] & 0x7f) << 7 | (d[9] & 0x7f));
  while (i + 4 <= d.size()) {
    if (d[i] != 0xff || (d[i + 1] & 0xfe) != 0xfa) {  // sync, MPEG-1, Layer III
      if (d.size() - i == 128 && d[i] == 'T' && d[i + 1] == 'A' && d[i + 2] == 'G') break;
      w.contiguous = false;
      break;
    }
    int bitrate = kBitrates[d[i + 2] >> 4];
    int rate_index = (d[i + 2] >> 2) & 3;
    int padding = (d[i + 2] >> 1) & 1;
    if (rate_index != 0) w.all_44k = false;
    if (bitrate == 0) {
      w.contiguous = false;
      break;
    }
    i += static_cast<std::size_t>(144000 * bitrate / kRate + padding);
    ++w.frames;
  }
  return w;
}

class ArtSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(open_test_mixer(&error)) << error;
  }
  static void TearDownTestSuite() { close_test_mixer(); }
  static Decoded decode(const std::string& name) { return decode_sound(name); }
};

struct SoundCase {
  const char* name;
  double min_seconds, max_seconds;
};

// The shot plays on every volley (every 0.15 s), effects are short, the music loops.
const SoundCase kSounds[] = {
    {"music_shot.mp3", 0.03, 0.15},      {"music_explosion.mp3", 0.2, 1.5},
    {"add_gold.mp3", 0.1, 1.0},          {"prop_good.mp3", 0.15, 1.2},
    {"prop_bad.mp3", 0.15, 1.2},         {"game_win.mp3", 0.8, 3.0},
    {"game_faile.mp3", 0.8, 3.0},        {"music_bg.mp3", 30.0, 90.0},
};

TEST_F(ArtSounds, EverySoundIsAnMp3At44100Hz) {
  for (const auto& s : kSounds) {
    SCOPED_TRACE(s.name);
    std::ifstream in(res_dir() / "sounds" / s.name, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    FrameWalk w = walk_frames(bytes);
    EXPECT_GT(w.frames, 1);
    EXPECT_TRUE(w.all_44k);
    EXPECT_TRUE(w.contiguous);
  }
}

TEST_F(ArtSounds, DecodedLengthsFitTheirUse) {
  for (const auto& s : kSounds) {
    Decoded d = decode(s.name);
    ASSERT_FALSE(d.samples.empty()) << s.name;
    EXPECT_GE(d.seconds(), s.min_seconds) << s.name;
    EXPECT_LE(d.seconds(), s.max_seconds) << s.name;
  }
}

// The background track repeats for the whole game: its end must run straight into its
// start. A gap of silence at either end (an encoder's padding left in, or a fade) is heard
// as a hiccup every time the track comes round.
TEST_F(ArtSounds, BackgroundTrackLoopsWithoutAGap) {
  Decoded d = decode("music_bg.mp3");
  ASSERT_GT(d.samples.size(), static_cast<std::size_t>(kRate));
  auto rms = [&](std::size_t from, std::size_t window) {
    double sum = 0;
    for (std::size_t i = from; i < from + window; ++i) sum += double(d.samples[i]) * d.samples[i];
    return std::sqrt(sum / window);
  };
  // 10 ms is shorter than any encoder padding, so a gap shows as near silence.
  const std::size_t gap_window = kRate / 100;
  EXPECT_GT(rms(0, gap_window), 300) << "the loop starts with silence";
  EXPECT_GT(rms(d.samples.size() - gap_window, gap_window), 300) << "the loop ends with silence";
  // Over a tenth of a second the music is as loud on both sides of the loop point.
  const std::size_t level_window = kRate / 10;
  double head = rms(0, level_window), tail = rms(d.samples.size() - level_window, level_window);
  EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0) << "level jumps at the loop point";
}

}  // namespace
}  // namespace velmora::art_test
