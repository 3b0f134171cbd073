#include "sound/music.h"

#include "model/process_state.h"
#include "platform/audio_output.h"

namespace velmora {

Music* g_music = nullptr;

void Music::preloadResouse() {
    audio_.preloadMusic(BG_MUSIC);
    for (const char* effect : {SHOT_EFFECT, Explode_EffECT, BAD_PROP, GOOD_PROP, ADD_GOLD, GAME_WIN, GAME_FAILE})
        audio_.preloadEffect(effect);
}

void Music::playBgMusic() { audio_.playMusic(BG_MUSIC, true); }

void Music::stopBgMusic() { audio_.stopMusic(); }

void Music::playShotEffect() { playEffect(SHOT_EFFECT); }
void Music::playExplodeEffect() { playEffect(Explode_EffECT); }
void Music::playGoodPorp() { playEffect(GOOD_PROP); }
void Music::playBadPorp() { playEffect(BAD_PROP); }
void Music::playAddGold() { playEffect(ADD_GOLD); }
void Music::playGameWin() { playEffect(GAME_WIN); }
void Music::playGameFaile() { playEffect(GAME_FAILE); }

void Music::playEffect(const char* file) {
    // The switch is read at the moment of the play, so a change in the settings holds
    // from the next effect on and never cuts one already sounding.
    if (!sound_swich) return;
    audio_.playEffect(file);
}

}  // namespace velmora
