#pragma once
// Rectangles of a picture, for decoding only the parts of a sheet that are shown, and the
// memory under parts not decoded yet, which costs nothing while it stays clear.
#include <SDL2/SDL_rect.h>

#include <cstddef>
#include <vector>

namespace velmora {

// The parts of area that none of covered holds, as rectangles that overlap neither each
// other nor covered.
std::vector<SDL_Rect> uncoveredParts(const SDL_Rect& area, const std::vector<SDL_Rect>& covered);

// Gives the whole pages inside [memory, memory + bytes) back to the system. The memory
// must hold only zero bytes: it reads as zero afterwards and takes pages again only where
// it is written. Does nothing where the system has no such call.
void releaseClearPages(void* memory, size_t bytes);

}  // namespace velmora
