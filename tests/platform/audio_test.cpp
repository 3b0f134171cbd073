// Sound: the recording output that the game's sound rules are tested against, and the
// SDL_mixer output on SDL's dummy device (real mixing, no loudspeaker), including a run
// with no device at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "platform/log.h"
#include "platform/mixer_library.h"
#include "platform/recording_audio_output.h"
#include "platform/sdl_audio_output.h"
#include "temp_folder.h"

namespace velmora {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = AudioCall::Kind;

// Two things are checked apart: the list of calls, which grows with each request, and the state
// derived from them, such as the current track, looping and volumes.
TEST(RecordingAudio, RemembersEveryRequestInOrderAndTheTrackState) {
    RecordingAudioOutput audio;
    // Has to come before the preload it affects. The refused preload returns false but still
    // appears in the list of calls.
    audio.makeUnloadable("sounds/missing.mp3");
    EXPECT_TRUE(audio.preloadMusic("sounds/music_bg.mp3"));
    EXPECT_TRUE(audio.preloadEffect("sounds/music_shot.mp3"));
    EXPECT_FALSE(audio.preloadEffect("sounds/missing.mp3"));
    audio.playMusic("sounds/music_bg.mp3");
    audio.playEffect("sounds/music_shot.mp3");
    audio.playEffect("sounds/music_shot.mp3");
    // Volumes are limited to the range 0 to 1, and the call is recorded with the limited value:
    // 1.5 appears below as 1.0.
    audio.setEffectVolume(1.5);
    audio.stopMusic();
    // This track was never preloaded and still becomes the current one. The false means play once;
    // the earlier call without it is recorded as looping.
    audio.playMusic("sounds/game_win.mp3", false);

    EXPECT_THAT(audio.calls(), ElementsAre(AudioCall{Kind::PreloadMusic, "sounds/music_bg.mp3"},
                                           AudioCall{Kind::PreloadEffect, "sounds/music_shot.mp3"},
                                           AudioCall{Kind::PreloadEffect, "sounds/missing.mp3"},
                                           AudioCall{Kind::PlayMusic, "sounds/music_bg.mp3", true},
                                           AudioCall{Kind::PlayEffect, "sounds/music_shot.mp3"},
                                           AudioCall{Kind::PlayEffect, "sounds/music_shot.mp3"},
                                           AudioCall{Kind::EffectVolume, "", false, 1.0},
                                           AudioCall{Kind::StopMusic, ""},
                                           AudioCall{Kind::PlayMusic, "sounds/game_win.mp3", false}));
    EXPECT_THAT(audio.effectsPlayed(), ElementsAre("sounds/music_shot.mp3", "sounds/music_shot.mp3"));
    EXPECT_TRUE(audio.preloaded("sounds/music_bg.mp3"));
    EXPECT_FALSE(audio.preloaded("sounds/missing.mp3"));
    EXPECT_EQ(audio.currentMusic(), "sounds/game_win.mp3");
    EXPECT_FALSE(audio.musicLooping());
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_DOUBLE_EQ(audio.effectVolume(), 1.0);
    // The lower limit: -0.5 becomes 0.0.
    audio.setMusicVolume(-0.5);
    EXPECT_DOUBLE_EQ(audio.musicVolume(), 0.0);
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    // Clears the history only; what was preloaded stays preloaded.
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_TRUE(audio.preloaded("sounds/music_bg.mp3"));
}

// --- the SDL_mixer output ----------------------------------------------------------------

constexpr int kWavRate = 22050;
// Long enough that each voice started by a test is still sounding when the test counts them, so
// the counts do not depend on timing.
constexpr double kLongEffectSeconds = 2.0;
// Short enough that a test can wait out several full lengths in well under a second.
constexpr double kShortTrackSeconds = 0.15;
// Waiting on the mixer's own thread: generous bounds, checked often, never open-ended.
constexpr auto kPollStep = std::chrono::milliseconds(10);
// Twenty times the short track's length, so a slow machine does not fail the test, yet a track
// that never ends cannot hang it.
constexpr auto kMaxWait = std::chrono::seconds(3);

// WAV numbers are little-endian. Writing the low byte first by hand gives the same file on any
// host: 22050 is 0x5622 and goes out as 22 56.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit tone, the simplest file every SDL_mixer build reads.
void writeTone(const std::string& path, double seconds) {
    // 2.0 seconds give 44100 samples; 0.15 seconds give 3307.5, which is cut to 3307.
    uint32_t samples = static_cast<uint32_t>(seconds * kWavRate);
    std::string wav = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus two bytes a sample. For 44100 samples that is 88236.
    put32(wav, 36 + samples * 2);
    wav += "WAVEfmt ";
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, kWavRate);
    // Bytes per second: one channel of two bytes at each of the 22050 steps.
    put32(wav, kWavRate * 2);
    // Bytes per frame, then bits per sample. Both must agree with the byte rate above, or a reader
    // gets the wrong length or pitch.
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, samples * 2);
    // A 440 Hz sine with a peak of 8000, well inside the 16-bit range. Going through int16_t first
    // keeps the two's complement bits of the negative half, since a negative double may not be
    // converted straight to an unsigned type.
    for (uint32_t i = 0; i < samples; ++i)
        put16(wav, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / kWavRate))));
    test::writeWholeFile(path, wav);
}

template <typename Condition>
bool becomesTrue(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + kMaxWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(kPollStep);
    }
    // One last look after the deadline, for a condition that came true during the final sleep.
    return condition();
}

// Each test makes its own output as a local, so the device it opened is closed before the folder
// with its sounds goes away.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        // Capturing lets the tests count log lines, which is how they prove that a problem is
        // reported once and not at each call.
        log::setCapture(true);
        std::filesystem::create_directories(folder_.path() / "sounds");
        writeTone(folder_.file("sounds/shot.wav"), kLongEffectSeconds);
        writeTone(folder_.file("sounds/track.wav"), kShortTrackSeconds);
        writeTone(folder_.file("sounds/boom.wav"), kLongEffectSeconds);
    }
    void TearDown() override {
        log::setCapture(false);
        log::setEchoToStderr(true);
    }
    int linesWith(const std::string& text) {
        int n = 0;
        // Adds 1 for each line that contains the text, however often the text occurs in it.
        for (const auto& line : log::captured()) n += line.find(text) != std::string::npos;
        return n;
    }

    // SDL reads this variable when its audio starts. As a member it is in place before any test
    // body can make an output.
    test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    test::TempFolder folder_;
};

TEST_F(SdlAudio, EffectsOverlapAndAFullMixerGivesTheOldestVoiceToTheNewEffect) {
    SdlAudioOutput audio(folder_.path().string());
    ASSERT_FALSE(audio.silent());
    ASSERT_TRUE(audio.preloadEffect("sounds/shot.wav"));
    for (int i = 0; i < 3; ++i) audio.playEffect("sounds/shot.wav");
    EXPECT_EQ(audio.effectsSounding(), 3);
    // Far more starts than there are voices. The count stops at kEffectChannels, so extra effects
    // take over voices and do not add new ones.
    for (int i = 0; i < 2 * SdlAudioOutput::kEffectChannels; ++i) audio.playEffect("sounds/shot.wav");
    EXPECT_EQ(audio.effectsSounding(), SdlAudioOutput::kEffectChannels);
    // Every voice is busy with a long shot; an explosion is still heard.
    audio.playEffect("sounds/boom.wav");
    // The new effect took exactly one voice, and the other shots went on. The explosion was not
    // preloaded, so playing loads it on demand.
    EXPECT_EQ(audio.effectsSounding("sounds/boom.wav"), 1);
    EXPECT_EQ(audio.effectsSounding("sounds/shot.wav"), SdlAudioOutput::kEffectChannels - 1);
    audio.stopEffects();
    EXPECT_EQ(audio.effectsSounding(), 0);
}

TEST_F(SdlAudio, TheLoopedTrackKeepsPlayingPastItsEndAndStopsWhenTold) {
    SdlAudioOutput audio(folder_.path().string());
    ASSERT_TRUE(audio.preloadMusic("sounds/track.wav"));
    audio.playMusic("sounds/track.wav");
    EXPECT_TRUE(audio.musicPlaying());
    // 0.6 seconds, four times the track's length: a track played only once would have ended long
    // before the check.
    std::this_thread::sleep_for(std::chrono::duration<double>(4 * kShortTrackSeconds));
    EXPECT_TRUE(audio.musicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    // Stopping kept the track loaded: it starts again at once.
    audio.playMusic("sounds/track.wav");
    EXPECT_TRUE(audio.musicPlaying());
}

TEST_F(SdlAudio, ATrackPlayedOnceEndsByItself) {
    SdlAudioOutput audio(folder_.path().string());
    audio.playMusic("sounds/track.wav", false);
    EXPECT_TRUE(audio.musicPlaying());
    // The mixer's thread ends the track in its own time, so the test polls for the end and does
    // not assume an exact moment.
    EXPECT_TRUE(becomesTrue([&] { return !audio.musicPlaying(); }));
}

TEST_F(SdlAudio, AMissingFileIsReportedOnceAndPlaysSilently) {
    SdlAudioOutput audio(folder_.path().string());
    EXPECT_FALSE(audio.preloadEffect("sounds/none.mp3"));
    EXPECT_FALSE(audio.preloadMusic("sounds/none_bg.mp3"));
    // Each file has already failed once at its preload. Five more plays must neither sound nor log
    // again, so the failure has to be remembered.
    for (int i = 0; i < 5; ++i) {
        audio.playEffect("sounds/none.mp3");
        audio.playMusic("sounds/none_bg.mp3");
    }
    EXPECT_EQ(audio.effectsSounding(), 0);
    EXPECT_FALSE(audio.musicPlaying());
    // The log shows the full path, made of the root folder and the relative name.
    EXPECT_EQ(linesWith("cannot load " + folder_.file("sounds/none.mp3")), 1);
    EXPECT_EQ(linesWith("cannot load " + folder_.file("sounds/none_bg.mp3")), 1);
}

TEST_F(SdlAudio, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    // Overrides the fixture's dummy driver within this test, so that SDL finds no audio driver to
    // open.
    test::ScopedEnv noDriver("SDL_AUDIODRIVER", "no-such-audio-driver");
    SdlAudioOutput audio(folder_.path().string());
    EXPECT_TRUE(audio.silent());
    // Without a device a preload still succeeds, so callers do not mistake a silent machine for a
    // missing file.
    EXPECT_TRUE(audio.preloadMusic("sounds/track.wav"));
    EXPECT_TRUE(audio.preloadEffect("sounds/shot.wav"));
    for (int i = 0; i < 10; ++i) {
        audio.playMusic("sounds/track.wav");
        audio.playEffect("sounds/shot.wav");
        audio.setEffectVolume(0.5);
    }
    audio.stopMusic();
    audio.stopEffects();
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_EQ(audio.effectsSounding(), 0);
    // Matches the entire log: one line in all, although the loop made thirty calls.
    EXPECT_THAT(log::captured(), ElementsAre(HasSubstr("runs silent")));
}

TEST_F(SdlAudio, WithoutTheMixerLibraryTheGameRunsSilentAndSaysWhy) {
    // Declared before the output that is given it, so it is destroyed after that output.
    MixerLibrary missing("libvelmora-no-such-mixer.so.0");
    SdlAudioOutput audio(folder_.path().string(), true, missing);
    EXPECT_TRUE(audio.preloadMusic("sounds/track.wav"));
    for (int i = 0; i < 3; ++i) {
        audio.playMusic("sounds/track.wav");
        audio.playEffect("sounds/shot.wav");
    }
    EXPECT_TRUE(audio.silent());
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_EQ(audio.effectsSounding(), 0);
    // Without the mixer, SDL's audio must not be left running either.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Both texts must be in the same single line, so the message names the library that was not
    // found.
    EXPECT_THAT(log::captured(), ElementsAre(AllOf(HasSubstr("libvelmora-no-such-mixer.so.0"), HasSubstr("runs silent"))));
}

TEST_F(SdlAudio, TheDeviceOpensAtTheFirstSoundNotWhenMade) {
    SdlAudioOutput audio(folder_.path().string());
    // Relies on earlier outputs having shut SDL's audio down when they were destroyed, since
    // SDL_WasInit looks at the whole process.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "made, nothing played yet";
    ASSERT_TRUE(audio.preloadEffect("sounds/shot.wav"));
    // A preload is enough to open the device; nothing has to be played first.
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    audio.playEffect("sounds/shot.wav");
    EXPECT_EQ(audio.effectsSounding(), 1);
}

TEST_F(SdlAudio, AMutedRunOpensNoDevice) {
    // The false turns sound off. Silence is then a choice and not a failure, but it still leaves
    // one line in the log.
    SdlAudioOutput audio(folder_.path().string(), false);
    EXPECT_TRUE(audio.silent());
    audio.playEffect("sounds/shot.wav");
    EXPECT_EQ(audio.effectsSounding(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(log::captured().size(), 1u);
}

TEST_F(SdlAudio, AnAbsoluteFileNameIsUsedAsItIs) {
    // The root does not exist, so the absolute name can load only if the root is not put in front
    // of it. The relative name for the same file is looked up under the root and fails.
    SdlAudioOutput audio("/no/such/root");
    EXPECT_TRUE(audio.preloadEffect(folder_.file("sounds/shot.wav")));
    EXPECT_FALSE(audio.preloadEffect("sounds/shot.wav"));
    EXPECT_EQ(linesWith("cannot load /no/such/root/sounds/shot.wav"), 1);
}

}  // namespace
}  // namespace velmora
