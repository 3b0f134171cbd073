#pragma once
// The game's sound-effect calls, for the battle and the hub alike. Each effect is asked for only while sound_swich is on and
// only once the splash has made g_music (a battle built by a test may have none).
#include "model/process_state.h"
#include "sound/music.h"

namespace velmora::sound {

inline bool effectsOn() { return sound_swich && g_music != nullptr; }

inline void shot() { if (effectsOn()) g_music->playShotEffect(); }
inline void explode() { if (effectsOn()) g_music->playExplodeEffect(); }
inline void goodItem() { if (effectsOn()) g_music->playGoodPorp(); }
inline void badItem() { if (effectsOn()) g_music->playBadPorp(); }
inline void gameWin() { if (effectsOn()) g_music->playGameWin(); }
inline void gameFaile() { if (effectsOn()) g_music->playGameFaile(); }

}  // namespace velmora::sound
