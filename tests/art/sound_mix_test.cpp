// The game never sets a volume and SDL_mixer clips the sum of the track and every sounding
// effect at full scale, so the files themselves must leave room for each other: the track
// near -18 dBFS RMS, each effect loud enough to be heard over it, and the busiest moment of
// a battle, summed sample by sample as the mixer does, under full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "sound_decoder.h"

namespace velmora::art_test {
namespace {

constexpr int kMixerBuffer = 1024;     // frames per mixer pass: effects start on its edges
constexpr double kVolley = 0.15;       // seconds between volleys of the fastest gun
constexpr double kTrackRmsDb = -18.0;  // where the track sits
// An effect is heard over the track if its loudest 50 ms are no more than this far under
// the track's average level (effects are short and brighter than the bed they sit on).
constexpr double kAudibleBelowTrackDb = 6.0;

const char* const kEffects[] = {"music_shot.mp3", "music_explosion.mp3", "add_gold.mp3",
                                "prop_good.mp3",  "prop_bad.mp3",        "game_win.mp3",
                                "game_faile.mp3"};

class ArtSoundMix : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(open_test_mixer(&error)) << error;
    for (const char* name : kEffects) sounds_[name] = decode_sound(name);
    sounds_["music_bg.mp3"] = decode_sound("music_bg.mp3");
  }
  static void TearDownTestSuite() {
    sounds_.clear();
    close_test_mixer();
  }
  static const Decoded& sound(const std::string& name) { return sounds_.at(name); }

  static std::map<std::string, Decoded> sounds_;
};
std::map<std::string, Decoded> ArtSoundMix::sounds_;

TEST_F(ArtSoundMix, TrackSitsNearMinus18DbfsWithItsPeaksRoundedOff) {
  const Decoded& track = sound("music_bg.mp3");
  ASSERT_FALSE(track.samples.empty());
  EXPECT_NEAR(dbfs(track.rms()), kTrackRmsDb, 1.0);
  // Over half of full scale stays free for the effects.
  EXPECT_LT(dbfs(track.peak()), -8.0);
}

TEST_F(ArtSoundMix, EveryEffectIsHeardOverTheTrackAndLeavesHeadroom) {
  double track = dbfs(sound("music_bg.mp3").rms());
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const Decoded& d = sound(name);
    ASSERT_FALSE(d.samples.empty());
    EXPECT_GE(dbfs(d.loudest_rms()), track - kAudibleBelowTrackDb) << "drowned by the track";
    // No effect alone takes more than a quarter of full scale.
    EXPECT_LT(dbfs(d.peak()), -12.0);
  }
}

// The busiest moment: the volley's shot and the shots of the volleys after it, two aliens
// bursting in the same frame and a third a volley later, an item caught and the battle's
// end sound, over the track at its loudest sample. Effects asked for in the same frame
// start together, on the edge of the mixer's next pass.
std::vector<int> busiest_moment(const std::string& item, const std::string& end,
                                const std::map<std::string, Decoded>& sounds) {
  const int length = kSoundRate * 2;
  std::vector<int> mix(static_cast<std::size_t>(length), 0);
  auto start = [&](const std::string& name, double at) {
    int first = static_cast<int>(std::lround(at * kSoundRate / kMixerBuffer)) * kMixerBuffer;
    const auto& s = sounds.at(name).samples;
    for (std::size_t i = 0; i < s.size() && first + static_cast<int>(i) < length; ++i)
      mix[static_cast<std::size_t>(first) + i] += s[i];
  };
  for (double at = 0; at < 2.0; at += kVolley) start("music_shot.mp3", at);
  start("music_explosion.mp3", 0);
  start("music_explosion.mp3", 0);
  start("music_explosion.mp3", kVolley);
  start(item, 0);
  start(end, 0);
  return mix;
}

TEST_F(ArtSoundMix, BusiestMomentOverTheTrackNeverReachesFullScale) {
  const auto& track = sound("music_bg.mp3").samples;
  ASSERT_FALSE(track.empty());
  for (const char* item : {"prop_good.mp3", "prop_bad.mp3", "add_gold.mp3"})
    for (const char* end : {"game_win.mp3", "game_faile.mp3"}) {
      SCOPED_TRACE(std::string(item) + " + " + end);
      std::vector<int> effects = busiest_moment(item, end, sounds_);
      auto loudest = std::max_element(effects.begin(), effects.end(),
                                      [](int a, int b) { return std::abs(a) < std::abs(b); });
      const bool up = *loudest > 0;
      // Lay the track so that its tallest sample of the same sign lands on the effects'
      // tallest one: no other moment of the looping track can sum higher there.
      auto same_sign = std::max_element(track.begin(), track.end(), [&](std::int16_t a, std::int16_t b) {
        return (up ? a : -a) < (up ? b : -b);
      });
      const long n = static_cast<long>(track.size());
      long shift = (same_sign - track.begin()) - (loudest - effects.begin());
      int peak = 0;
      for (std::size_t i = 0; i < effects.size(); ++i) {
        long t = ((static_cast<long>(i) + shift) % n + n) % n;
        peak = std::max(peak, std::abs(effects[i] + track[static_cast<std::size_t>(t)]));
      }
      EXPECT_LT(peak, kFullScale) << "the mixer clips here (peak " << dbfs(peak) << " dBFS)";
      // Well under, so MP3 decoders that ring a little differently still stay clear.
      EXPECT_LT(dbfs(peak), -0.5);
    }
}

}  // namespace
}  // namespace velmora::art_test
