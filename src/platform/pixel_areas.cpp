/*
 * Cuts already covered rectangles out of an area and gives clear memory pages back to the system.
 * The cutting takes one covered rectangle at a time from all the pieces left so far, so the pieces
 * never overlap.
 */
#include "platform/pixel_areas.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

// a less b: up to four rectangles (above, below, left, right of their overlap).
void subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
    SDL_Rect overlap;
    if (!SDL_IntersectRect(&a, &b, &overlap)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take the full width, those beside only the overlap's height, so
    // no corner counts twice. A 10 x 10 area less 4 x 4 at (3, 3) gives 30 + 30 + 12 + 12 = 84.
    if (overlap.y > a.y) out.push_back({a.x, a.y, a.w, overlap.y - a.y});
    const int overlapBottom = overlap.y + overlap.h, aBottom = a.y + a.h;
    if (aBottom > overlapBottom) out.push_back({a.x, overlapBottom, a.w, aBottom - overlapBottom});
    if (overlap.x > a.x) out.push_back({a.x, overlap.y, overlap.x - a.x, overlap.h});
    const int overlapRight = overlap.x + overlap.w, aRight = a.x + a.w;
    if (aRight > overlapRight) out.push_back({overlapRight, overlap.y, aRight - overlapRight, overlap.h});
}

}  // namespace

std::vector<SDL_Rect> uncoveredParts(const SDL_Rect& area, const std::vector<SDL_Rect>& covered) {
    std::vector<SDL_Rect> parts;
    if (area.w <= 0 || area.h <= 0) return parts;
    parts.push_back(area);
    std::vector<SDL_Rect> next;
    for (const SDL_Rect& c : covered) {
        next.clear();
        for (const SDL_Rect& p : parts) subtract(p, c, next);
        parts.swap(next);
        if (parts.empty()) break;
    }
    return parts;
}

void releaseClearPages(void* memory, size_t bytes) {
#if defined(__linux__)
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<uintptr_t>(memory);
    // Start rounds up and end rounds down, because a page shared with neighbouring memory would
    // lose that data too. With 4096-byte pages, 10000 bytes from address 1000 release only 4096 to
    // 8192.
    const uintptr_t first = (from + page - 1) / page * page;
    const uintptr_t last = (from + bytes) / page * page;
    // Private memory given back reads as zero: what it held already.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)memory;
    (void)bytes;
#endif
}

}  // namespace velmora
