#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sound_buffer.h"

namespace velmora::art {

// The battle's and the hub's short sounds, by file name under sounds/.
std::vector<std::pair<std::string, SoundBuffer>> make_sound_effects();

// The background track: a seamless loop.
SoundBuffer make_music_loop();

}  // namespace velmora::art
