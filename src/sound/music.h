#pragma once
// The game's sound: one looping background track and short effects for shots, explosions,
// items, gold and the end of a battle. The single instance is g_music, made by the splash.
// Effects play only while sound_swich is on: callers test it too, but the check here means
// no forgotten test anywhere can make a sound the player switched off. The background
// track is started and stopped by its callers (the splash, the settings screen), which
// follow music_swich.
namespace velmora {

class AudioOutput;

inline constexpr const char* SHOT_EFFECT = "sounds/music_shot.mp3";
inline constexpr const char* Explode_EffECT = "sounds/music_explosion.mp3";
inline constexpr const char* BG_MUSIC = "sounds/music_bg.mp3";
inline constexpr const char* BAD_PROP = "sounds/prop_bad.mp3";
inline constexpr const char* GOOD_PROP = "sounds/prop_good.mp3";
inline constexpr const char* ADD_GOLD = "sounds/add_gold.mp3";
inline constexpr const char* GAME_WIN = "sounds/game_win.mp3";
inline constexpr const char* GAME_FAILE = "sounds/game_faile.mp3";

class Music {
public:
    // audio outlives the Music and finds the files under the resource folder.
    explicit Music(AudioOutput& audio) : audio_(audio) {}

    // Loads the background track and the seven effects once, before the first screen.
    void preloadResouse();
    void playBgMusic();
    // Stops the track; its data stays loaded for the next playBgMusic.
    void stopBgMusic();

    void playShotEffect();
    void playExplodeEffect();
    void playGoodPorp();
    void playBadPorp();
    void playAddGold();
    void playGameWin();
    void playGameFaile();

private:
    void playEffect(const char* file);

    AudioOutput& audio_;
};

// The process-wide instance; nullptr until the splash makes it.
extern Music* g_music;

}  // namespace velmora
