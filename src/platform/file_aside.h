#pragma once
// A file the game cannot read (a damaged profile or game-service database) is never
// deleted: it is kept beside the fresh one under a new name, with its SQLite journals, for
// a look or a rescue later.
#include <string>

namespace velmora {

// The suffix of a file moved aside; a second one gets ".broken.1", and so on.
inline constexpr const char* kBrokenFileSuffix = ".broken";

// Moves the file and its "-wal" and "-shm" journals to the first free "<path>.broken[.N]";
// returns the new name, or "" when nothing could be moved (then nothing was touched).
std::string moveFileAside(const std::string& path);

}  // namespace velmora
