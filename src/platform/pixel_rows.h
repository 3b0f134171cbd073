#pragma once
// Rows of 32-bit pixels painted from rows of texels, the inner loops of the software
// quads (see soft_quad.h). Texels are ARGB with straight alpha; pixels hold red, green and
// blue in bits 16-23, 8-15 and 0-7, and alpha in bits 24-31 where the output keeps it.
// Blending is SDL's blend mode, rounded to the nearest unit: out = src * a + out * (1 - a)
// for each colour, and a + out.a * (1 - a) for alpha.
#include <cstdint>

namespace velmora::pixel_rows {

// The quad's colour the texels are multiplied by (255 each: none).
struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// How a row of texels maps onto a row of pixels, found once for an upright quad: pixel i
// shows texel columns[i]; often that is texel first + i (drawn at its own size) or
// first + (i + phase) / 2 (doubled, a 4K window), which are gathered faster.
struct Columns {
    enum class Kind { Table, Same, Doubled } kind = Kind::Table;
    const int* table = nullptr;  // count entries
    int count = 0;
    int first = 0, phase = 0;
};
// Looks at a table of texel columns for the faster kinds.
Columns classifyColumns(const int* table, int count);
// out[0..count) = the row's texels as the columns pick them.
void gatherRow(uint32_t* out, const uint32_t* row, const Columns& columns);

// out[0..count) = the texels at (u, v), (u + du, v + dv)... of a picture (32.32 fixed-point
// texel coordinates, every one of them inside the picture): a turned row.
void gatherStepped(uint32_t* out, int count, const uint8_t* base, long pitch, int64_t u, int64_t v, int64_t du,
                   int64_t dv);

// The texel columns [from, to] a gather with these columns reads.
void texelSpan(const Columns& columns, int& from, int& to);
// Asks for the texels a gather of this row will read, ahead of it.
void prefetchTexels(const uint32_t* row, const Columns& columns);
// Asks memory for the pixels [row, row + count) a later row is painted over.
void prefetchPixels(const uint32_t* row, int count);

// out[i] = texels[i] at full alpha. Streaming writes around the cache: for rows of a
// whole-screen picture, which nothing reads back this frame; finishStreaming() after them.
void copyRow(uint32_t* out, const uint32_t* texels, int count, bool streaming);
// copyRow streaming, asking meanwhile for the texels [ahead, ahead + aheadCount) the next
// rows read, a few at a time: memory fetches them while it takes the writes.
void streamRowAhead(uint32_t* out, const uint32_t* texels, int count, const uint32_t* ahead, int aheadCount);
void finishStreaming();
// A row, or two rows (second not null), that show the same texels doubled (pixel i shows
// texels[(i + phase) / 2]), streamed at full alpha in one pass that reads the texels once
// and asks meanwhile for the texels the next rows read: a 4K window's background. False,
// and nothing written, where the processor has no AVX2 or the rows are not a multiple of 32
// bytes apart.
bool streamDoubledRows(uint32_t* first, uint32_t* second, const uint32_t* texels, int count, int phase,
                       const uint32_t* ahead, int aheadCount);

// One colour (a texel, straight alpha) blended over out: what blendRow does with a row of it.
void blendPlain(uint32_t* out, uint32_t texel, int count);

// texels blended over out.
void blendRow(uint32_t* out, const uint32_t* texels, int count);

// texels multiplied by the tint, then written at full alpha (blend false: the picture and
// the tint are opaque) or blended over out.
void tintRow(uint32_t* out, const uint32_t* texels, int count, const Tint& tint, bool blend);

}  // namespace velmora::pixel_rows
