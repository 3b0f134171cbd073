#pragma once
// How loud each generated sound is. The game never sets a volume, and SDL_mixer sums the
// track and every sounding effect and clips the sum at full scale, so the headroom has to
// be built into the files. The budget: the track's peak plus the busiest moment of a
// battle (a volley's shot, two aliens bursting in the same frame and a third a volley
// later, an item caught and the battle's end sound, all starting together) stays under
// full scale; tests/art mixes exactly that moment from the decoded files.
#include <cmath>

namespace velmora::art::levels {

inline double from_db(double db) { return std::pow(10.0, db / 20.0); }

// The track sits at -18 dBFS RMS, with its tallest drum hits rounded off so its peak
// stays near -9 dBFS.
inline const double kTrackRms = from_db(-18.0);
constexpr double kTrackDrive = 2.2;

// Effects are scaled by their loudest 50 ms: what a player hears while one plays.
// The shot repeats up to seven times a second and sits softest; explosions come in
// groups; the item and end sounds matter most and sit a little above the track's average.
inline const double kShotLoudness = from_db(-23.0);
inline const double kExplosionLoudness = from_db(-23.0);
inline const double kItemLoudness = from_db(-19.0);
inline const double kGoldLoudness = from_db(-19.0);
inline const double kEndLoudness = from_db(-19.0);

}  // namespace velmora::art::levels
