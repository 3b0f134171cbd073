// The game's sound object on the recording audio output: what is loaded, what plays under
// which switch, and that effects stack instead of cutting one another off.
#include <gtest/gtest.h>

#include <functional>

#include "sound/music.h"
#include "model/process_state.h"
#include "platform/recording_audio_output.h"

namespace velmora {
namespace {

// Calls Music's operations and reads back what reached a RecordingAudioOutput, so no sound device
// is needed. The two global switches, sound_swich and music_swich, decide what gets through, and
// the tests write them directly. Because those outlive a test, the process state is reset before
// and after each one. The table in effectCases pairs each effect operation with its file and
// serves several tests.
class MusicTest : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
    // The output is declared before the Music built on it, so it is constructed first and
    // destroyed last.
    RecordingAudioOutput audio;
    Music music{audio};
};

TEST_F(MusicTest, PreloadLoadsTheTrackAndTheSevenEffects) {
    music.preloadResouse();
    EXPECT_TRUE(audio.preloaded("sounds/music_bg.mp3"));
    int effects = 0, tracks = 0;
    // Counting the calls catches an extra or repeated load, which the checks by file name below
    // would let through.
    for (const auto& call : audio.calls()) {
        if (call.kind == AudioCall::Kind::PreloadEffect) ++effects;
        if (call.kind == AudioCall::Kind::PreloadMusic) ++tracks;
    }
    EXPECT_EQ(tracks, 1);
    EXPECT_EQ(effects, 7);
    for (const char* f : {"sounds/music_shot.mp3", "sounds/music_explosion.mp3", "sounds/prop_bad.mp3",
                          "sounds/prop_good.mp3", "sounds/add_gold.mp3", "sounds/game_win.mp3",
                          "sounds/game_faile.mp3"})
        EXPECT_TRUE(audio.preloaded(f)) << f;
    EXPECT_TRUE(audio.effectsPlayed().empty()) << "preloading plays nothing";
    EXPECT_FALSE(audio.musicPlaying());
}

TEST_F(MusicTest, TheTrackLoopsAndStopsWithItsDataKept) {
    music.preloadResouse();
    music.playBgMusic();
    EXPECT_EQ(audio.currentMusic(), "sounds/music_bg.mp3");
    EXPECT_TRUE(audio.musicLooping());
    music.stopBgMusic();
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_TRUE(audio.preloaded("sounds/music_bg.mp3"));
    // Playing again with no second preload shows that stopping did not throw the track away.
    music.playBgMusic();
    EXPECT_TRUE(audio.musicPlaying());
}

// Each play operation and the file it must sound.
struct EffectCase {
    const char* name;
    std::function<void(Music&)> play;
    const char* file;
};

const std::vector<EffectCase>& effectCases() {
    // The table is built once on first use and lives until the program ends, so the returned
    // reference stays valid.
    static const std::vector<EffectCase> cases = {
        {"shot", [](Music& m) { m.playShotEffect(); }, "sounds/music_shot.mp3"},
        {"explode", [](Music& m) { m.playExplodeEffect(); }, "sounds/music_explosion.mp3"},
        {"good item", [](Music& m) { m.playGoodPorp(); }, "sounds/prop_good.mp3"},
        {"bad item", [](Music& m) { m.playBadPorp(); }, "sounds/prop_bad.mp3"},
        {"add gold", [](Music& m) { m.playAddGold(); }, "sounds/add_gold.mp3"},
        {"win", [](Music& m) { m.playGameWin(); }, "sounds/game_win.mp3"},
        {"loss", [](Music& m) { m.playGameFaile(); }, "sounds/game_faile.mp3"},
    };
    return cases;
}

TEST_F(MusicTest, EachEffectSoundsItsOwnFileWhileSoundIsOn) {
    sound_swich = true;
    for (const auto& c : effectCases()) {
        // Clearing the record first means the comparison sees this effect alone. Two sounds from
        // one call would fail it as well.
        audio.clearCalls();
        c.play(music);
        EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{c.file}) << c.name;
    }
}

TEST_F(MusicTest, WithSoundOffNoEffectPlaysButTheTrackStillFollowsItsSwitch) {
    sound_swich = false;
    music_swich = true;
    for (const auto& c : effectCases()) c.play(music);
    EXPECT_TRUE(audio.effectsPlayed().empty());
    music.playBgMusic();
    EXPECT_EQ(audio.currentMusic(), "sounds/music_bg.mp3");
}

TEST_F(MusicTest, SwitchingSoundBackOnHoldsFromTheNextEffect) {
    // The shot asked for while sound is off is dropped, not held back: after the switch returns,
    // the record holds one shot and not two.
    sound_swich = false;
    music.playShotEffect();
    sound_swich = true;
    music.playShotEffect();
    EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"sounds/music_shot.mp3"});
}

TEST_F(MusicTest, EffectsOverlapOneAnotherAndTheTrack) {
    music.playBgMusic();
    music.playShotEffect();
    music.playShotEffect();  // the next volley, while the first shot still sounds
    music.playExplodeEffect();
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces as separators between macro arguments.
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"sounds/music_shot.mp3", "sounds/music_shot.mp3",
                                                                "sounds/music_explosion.mp3"}));
    for (const auto& call : audio.calls()) {
        EXPECT_NE(call.kind, AudioCall::Kind::StopEffects) << "an effect never cuts another off";
        EXPECT_NE(call.kind, AudioCall::Kind::StopMusic) << "an effect never stops the track";
    }
    EXPECT_TRUE(audio.musicPlaying());
}

TEST_F(MusicTest, TheGameNeverSetsAVolume) {
    music.preloadResouse();
    music.playBgMusic();
    for (const auto& c : effectCases()) c.play(music);
    music.stopBgMusic();
    // The whole record is searched after every operation of the fixture's Music used in these
    // tests has run, so a volume change made by any of them would show.
    for (const auto& call : audio.calls()) {
        EXPECT_NE(call.kind, AudioCall::Kind::MusicVolume);
        EXPECT_NE(call.kind, AudioCall::Kind::EffectVolume);
    }
}

}  // namespace
}  // namespace velmora
