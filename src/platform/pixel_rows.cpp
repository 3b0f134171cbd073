#include "platform/pixel_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_HAS_AVX2_PATH 1
#define VELMORA_AVX2 __attribute__((target("avx2")))
#endif

namespace velmora::pixel_rows {
namespace {

constexpr uint32_t kAlpha = 0xff000000u;

// x / 255 rounded, for x in 0..255*255.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One texel of alpha a (its own, or tinted) and colours r, g, b over one pixel.
inline uint32_t blendPixel(uint32_t out, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    if (a == 255) return kAlpha | (r << 16) | (g << 8) | b;
    const uint32_t keep = 255 - a;
    return div255(255 * a + (out >> 24) * keep) << 24 | div255(r * a + ((out >> 16) & 0xff) * keep) << 16 |
           div255(g * a + ((out >> 8) & 0xff) * keep) << 8 | div255(b * a + (out & 0xff) * keep);
}

#if defined(__SSE2__)
// Two pixels' channels as 16-bit lanes: (s * a + d * (255 - a)) / 255, rounded.
inline __m128i blendLanes(__m128i s, __m128i d, __m128i a) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep)), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

#if defined(VELMORA_HAS_AVX2_PATH)
// Where the processor has AVX2, the long loops take eight pixels at a time.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Pixels' channels as 16-bit lanes: (share + d * keep) / 255 rounded, where share is the
// texel's s * a + 128 and keep is 255 - a.
VELMORA_AVX2 inline __m256i blendShare(__m256i d, __m256i share, __m256i keep) {
    const __m256i t = _mm256_add_epi16(share, _mm256_mullo_epi16(d, keep));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

VELMORA_AVX2 inline __m256i blendLanes8(__m256i s, __m256i d, __m256i a) {
    const __m256i share = _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_set1_epi16(128));
    return blendShare(d, share, _mm256_sub_epi16(_mm256_set1_epi16(255), a));
}

// One colour of alpha a (0 < a < 255) over eight pixels at a time: its share worked out once.
VELMORA_AVX2 int blendPlainAvx2(uint32_t* out, uint32_t a, uint32_t r, uint32_t g, uint32_t b, int count) {
    const auto lane = [&](uint32_t channel) { return static_cast<short>(static_cast<uint16_t>(channel * a + 128)); };
    // Channels of two pixels in 16-bit lanes, blue first; the colour's alpha counts as 255.
    const __m256i share = _mm256_setr_epi16(lane(b), lane(g), lane(r), lane(255), lane(b), lane(g), lane(r), lane(255),
                                            lane(b), lane(g), lane(r), lane(255), lane(b), lane(g), lane(r), lane(255));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - a));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(out + i);
        const __m256i d = _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, _mm256_packus_epi16(blendShare(_mm256_unpacklo_epi8(d, zero), share, keep),
                                                    blendShare(_mm256_unpackhi_epi8(d, zero), share, keep)));
    }
    return i;
}

// The pixels blendRow leaves for the narrower loops.
VELMORA_AVX2 int blendRowAvx2(uint32_t* out, const uint32_t* texels, int count) {
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(kAlpha));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        const __m256i a = _mm256_and_si256(s, alphaBits);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        auto* at = reinterpret_cast<__m256i*>(out + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaBits)) == -1) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i a16 = _mm256_srli_epi32(s, 24);
        const __m256i a32 = _mm256_or_si256(a16, _mm256_slli_epi32(a16, 16));
        const __m256i sFull = _mm256_or_si256(s, alphaBits);
        // Unpacking and packing both work within each half: the pixels keep their order.
        const __m256i lo = blendLanes8(_mm256_unpacklo_epi8(sFull, zero), _mm256_unpacklo_epi8(d, zero),
                                       _mm256_unpacklo_epi32(a32, a32));
        const __m256i hi = blendLanes8(_mm256_unpackhi_epi8(sFull, zero), _mm256_unpackhi_epi8(d, zero),
                                       _mm256_unpackhi_epi32(a32, a32));
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Sixteen pixels from eight texels at a time, each texel twice; returns the pixels done.
VELMORA_AVX2 int doubleTexelsAvx2(uint32_t* out, const uint32_t* in, int count) {
    const __m256i low = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3), high = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    int i = 0;
    for (; i + 16 <= count; i += 16, in += 8) {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(eight, low));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_permutevar8x32_epi32(eight, high));
    }
    return i;
}

VELMORA_AVX2 int streamRowAvx2(uint32_t* out, const uint32_t* texels, int count) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
    int i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(out + i) & 31) != 0; ++i) out[i] = texels[i] | kAlpha;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(s, alpha));
    }
    return i;
}
#endif

#if defined(VELMORA_HAS_AVX2_PATH)
// One row or both rows of a doubled texel row in one pass: each eight texels read make
// sixteen pixels of each row. Rows of 32-byte aligned pixels at the same place in both.
VELMORA_AVX2 void streamDoubledRowsAvx2(uint32_t* first, uint32_t* second, const uint32_t* texels, int count, int phase,
                                        const uint32_t* ahead, int aheadCount) {
    const int span = (count - 1 + phase) / 2 + 1;  // the texels the pixels show
    auto texelAt = [&](int i) { return texels[(i + phase) / 2] | kAlpha; };
    int i = 0;
    auto put = [&](int at, uint32_t pixel) {
        first[at] = pixel;
        if (second != nullptr) second[at] = pixel;
    };
    for (; i < count && (reinterpret_cast<uintptr_t>(first + i) & 31) != 0; ++i) put(i, texelAt(i));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
    // Pixel i shows the second copy of its texel where i + phase is odd; i moves by 16.
    const __m256i pick = ((i + phase) & 1) == 0 ? _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)
                                                : _mm256_setr_epi32(0, 1, 1, 2, 2, 3, 3, 4);
    constexpr int kStretch = 256;  // pixels written between two handfuls of requests
    constexpr int kLine = 64 / sizeof(uint32_t);
    const int lines = (aheadCount + kLine - 1) / kLine;
    int line = 0;
    // The last sixteen pixels read up to eleven texels on: those within the span only.
    for (; i + 16 <= count && (i + phase) / 2 + 12 <= span; i += 16) {
        if (i % kStretch < 16)
            for (const int until = static_cast<int>(std::min<long long>(lines, (i + kStretch) * 1LL * lines / count));
                 line < until; ++line)
                __builtin_prefetch(ahead + line * kLine);
        const uint32_t* in = texels + (i + phase) / 2;
        const __m256i low = _mm256_or_si256(
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), pick), alpha);
        const __m256i high = _mm256_or_si256(
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4)), pick), alpha);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(first + i), low);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(first + i + 8), high);
        if (second != nullptr) {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(second + i), low);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(second + i + 8), high);
        }
    }
    for (; line < lines; ++line) __builtin_prefetch(ahead + line * kLine);
    for (; i < count; ++i) put(i, texelAt(i));
}
#endif

#if defined(VELMORA_HAS_AVX2_PATH)
// Four texels at a time, fetched by one gather from their byte offsets in the picture.
VELMORA_AVX2 int gatherSteppedAvx2(uint32_t* out, int count, const uint8_t* base, long pitch, int64_t u, int64_t v,
                                   int64_t du, int64_t dv) {
    __m256i us = _mm256_set_epi64x(u + 3 * du, u + 2 * du, u + du, u);
    __m256i vs = _mm256_set_epi64x(v + 3 * dv, v + 2 * dv, v + dv, v);
    const __m256i du4 = _mm256_set1_epi64x(4 * du), dv4 = _mm256_set1_epi64x(4 * dv);
    const __m256i pitches = _mm256_set1_epi64x(pitch);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // Whole texels (coordinates are never negative here), the row's times the pitch.
        const __m256i rows = _mm256_srli_epi64(vs, 32), columns = _mm256_srli_epi64(us, 32);
        const __m256i offsets = _mm256_add_epi64(_mm256_mul_epu32(rows, pitches), _mm256_slli_epi64(columns, 2));
        const __m128i texels = _mm256_i64gather_epi32(reinterpret_cast<const int*>(base), offsets, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), texels);
        us = _mm256_add_epi64(us, du4);
        vs = _mm256_add_epi64(vs, dv4);
    }
    return i;
}

// The whole parts of eight 32.32 coordinates, pixels 0-3 from the low lanes and 4-7 from
// the high ones.
VELMORA_AVX2 inline __m256i wholeTexels(__m256i low, __m256i high) {
    const __m256i wholeParts = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);  // the high half of each
    return _mm256_blend_epi32(_mm256_permutevar8x32_epi32(low, wholeParts), _mm256_permutevar8x32_epi32(high, wholeParts),
                              0xf0);
}

// Eight texels at a time, by one gather from 32-bit byte offsets: for rows whose every
// offset is below 2^31. The steps stay 32.32 fixed point, so each pixel shows the texel
// the four-at-a-time gather shows.
VELMORA_AVX2 int gatherSteppedEightAvx2(uint32_t* out, int count, const uint8_t* base, long pitch, int64_t u,
                                        int64_t v, int64_t du, int64_t dv) {
    __m256i usLow = _mm256_set_epi64x(u + 3 * du, u + 2 * du, u + du, u);
    __m256i vsLow = _mm256_set_epi64x(v + 3 * dv, v + 2 * dv, v + dv, v);
    __m256i usHigh = _mm256_add_epi64(usLow, _mm256_set1_epi64x(4 * du));
    __m256i vsHigh = _mm256_add_epi64(vsLow, _mm256_set1_epi64x(4 * dv));
    const __m256i du8 = _mm256_set1_epi64x(8 * du), dv8 = _mm256_set1_epi64x(8 * dv);
    const __m256i pitches = _mm256_set1_epi32(static_cast<int>(pitch));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i offsets =
            _mm256_add_epi32(_mm256_mullo_epi32(wholeTexels(vsLow, vsHigh), pitches),
                             _mm256_slli_epi32(wholeTexels(usLow, usHigh), 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offsets, 1));
        usLow = _mm256_add_epi64(usLow, du8), usHigh = _mm256_add_epi64(usHigh, du8);
        vsLow = _mm256_add_epi64(vsLow, dv8), vsHigh = _mm256_add_epi64(vsHigh, dv8);
    }
    return i;
}

// The byte offset of the texel at (u, v) from the picture's first.
int64_t texelOffset(long pitch, int64_t u, int64_t v) { return (v >> 32) * pitch + (u >> 32) * 4; }
#endif

}  // namespace

void gatherStepped(uint32_t* out, int count, const uint8_t* base, long pitch, int64_t u, int64_t v, int64_t du,
                   int64_t dv) {
    int i = 0;
#if defined(VELMORA_HAS_AVX2_PATH)
    if (hasAvx2()) {
        // Texel rows and columns move one way each along the row: no offset is beyond the
        // furthest row's furthest column.
        const int64_t last = count > 0 ? count - 1 : 0;
        const int64_t reach = texelOffset(pitch, std::max(u, u + du * last), std::max(v, v + dv * last));
        if (reach <= INT32_MAX && pitch <= INT32_MAX) {
            i = gatherSteppedEightAvx2(out, count, base, pitch, u, v, du, dv);
            u += du * i, v += dv * i;
        }
        const int four = gatherSteppedAvx2(out + i, count - i, base, pitch, u, v, du, dv);
        i += four, u += du * four, v += dv * four;
    }
#endif
    for (; i < count; ++i, u += du, v += dv) out[i] = reinterpret_cast<const uint32_t*>(base + (v >> 32) * pitch)[u >> 32];
}

Columns classifyColumns(const int* table, int count) {
    Columns c{Columns::Kind::Table, table, count, count > 0 ? table[0] : 0, 0};
    if (count == 0) return c;
    bool same = true, doubledFromFirst = true, doubledFromSecond = true;
    for (int i = 0; i < count; ++i) {
        same = same && table[i] == c.first + i;
        doubledFromFirst = doubledFromFirst && table[i] == c.first + i / 2;
        doubledFromSecond = doubledFromSecond && table[i] == c.first + (i + 1) / 2;
    }
    if (same) c.kind = Columns::Kind::Same;
    else if (doubledFromFirst || doubledFromSecond) c.kind = Columns::Kind::Doubled, c.phase = doubledFromFirst ? 0 : 1;
    return c;
}

void gatherRow(uint32_t* out, const uint32_t* row, const Columns& columns) {
    const int count = columns.count;
    if (columns.kind == Columns::Kind::Same) {
        std::memcpy(out, row + columns.first, sizeof(uint32_t) * static_cast<size_t>(count));
        return;
    }
    if (columns.kind == Columns::Kind::Table) {
        for (int i = 0; i < count; ++i) out[i] = row[columns.table[i]];
        return;
    }
    // Doubled: each texel twice, the first perhaps once.
    const uint32_t* in = row + columns.first;
    int i = 0;
    if (columns.phase == 1 && count > 0) out[i++] = *in++;
#if defined(VELMORA_HAS_AVX2_PATH)
    if (hasAvx2()) {
        const int done = doubleTexelsAvx2(out + i, in, count - i);
        i += done, in += done / 2;
    }
#endif
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8, in += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi32(v, v));
    }
#endif
    for (; i + 2 <= count; i += 2, ++in) out[i] = out[i + 1] = *in;
    if (i < count) out[i] = *in;
}

void texelSpan(const Columns& columns, int& from, int& to) {
    from = to = columns.first;
    if (columns.count == 0) return;
    if (columns.kind == Columns::Kind::Table) {
        from = std::min(columns.table[0], columns.table[columns.count - 1]);
        to = std::max(columns.table[0], columns.table[columns.count - 1]);
    } else {
        const int last = columns.count - 1;  // the last pixel's texel, counted from the first
        to = columns.first + (columns.kind == Columns::Kind::Same ? last : (last + columns.phase) / 2);
    }
}

void prefetchTexels(const uint32_t* row, const Columns& columns) {
    if (columns.count == 0) return;
    int from = 0, to = 0;
    texelSpan(columns, from, to);
    constexpr int kLine = 64 / sizeof(uint32_t);
    for (int i = from; i <= to; i += kLine) __builtin_prefetch(row + i);
}

void prefetchPixels(const uint32_t* row, int count) {
    constexpr int kLine = 64 / sizeof(uint32_t);
    for (int i = 0; i < count; i += kLine) __builtin_prefetch(row + i, 1);
    if (count > 0) __builtin_prefetch(row + count - 1, 1);
}

void copyRow(uint32_t* out, const uint32_t* texels, int count, bool streaming) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
    if (streaming) {
#if defined(VELMORA_HAS_AVX2_PATH)
        if (hasAvx2()) i = streamRowAvx2(out, texels, count);
#endif
        for (; i < count && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i) out[i] = texels[i] | kAlpha;
        for (; i + 4 <= count; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(s, alpha));
        }
    } else {
        for (; i + 4 <= count; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(s, alpha));
        }
    }
#else
    (void)streaming;
#endif
    for (; i < count; ++i) out[i] = texels[i] | kAlpha;
}

void streamRowAhead(uint32_t* out, const uint32_t* texels, int count, const uint32_t* ahead, int aheadCount) {
    constexpr int kStretch = 256;  // pixels written between two handfuls of requests
    constexpr int kLine = 64 / sizeof(uint32_t);
    const int stretches = (count + kStretch - 1) / kStretch, lines = (aheadCount + kLine - 1) / kLine;
    int line = 0;
    for (int s = 0; s < stretches; ++s) {
        for (const int until = (s + 1) * lines / stretches; line < until; ++line) __builtin_prefetch(ahead + line * kLine);
        const int from = s * kStretch;
        copyRow(out + from, texels + from, std::min(kStretch, count - from), true);
    }
}

bool streamDoubledRows(uint32_t* first, uint32_t* second, const uint32_t* texels, int count, int phase,
                       const uint32_t* ahead, int aheadCount) {
#if defined(VELMORA_HAS_AVX2_PATH)
    const auto apart = reinterpret_cast<uintptr_t>(second) - reinterpret_cast<uintptr_t>(first);
    if (!hasAvx2() || (second != nullptr && apart % 32 != 0)) return false;
    if (count > 0) streamDoubledRowsAvx2(first, second, texels, count, phase, ahead, aheadCount);
    return true;
#else
    (void)first, (void)second, (void)texels, (void)count, (void)phase, (void)ahead, (void)aheadCount;
    return false;
#endif
}

void finishStreaming() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void blendPlain(uint32_t* out, uint32_t texel, int count) {
    const uint32_t a = texel >> 24;
    if (a == 0) return;
    const uint32_t r = (texel >> 16) & 0xff, g = (texel >> 8) & 0xff, b = texel & 0xff;
    int i = 0;
#if defined(VELMORA_HAS_AVX2_PATH)
    if (hasAvx2() && a != 255) i = blendPlainAvx2(out, a, r, g, b, count);
#endif
    for (; i < count; ++i) out[i] = blendPixel(out[i], a, r, g, b);
}

void blendRow(uint32_t* out, const uint32_t* texels, int count) {
    int i = 0;
#if defined(VELMORA_HAS_AVX2_PATH)
    if (hasAvx2()) i = blendRowAvx2(out, texels, count);
#endif
#if defined(__SSE2__)
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(kAlpha));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        const __m128i a = _mm_and_si128(s, alphaBits);
        // Four clear texels leave the pixels be; four opaque ones replace them.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        auto* at = reinterpret_cast<__m128i*>(out + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBits)) == 0xffff) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        // Each pixel's alpha in all four of its 16-bit lanes; the texel's own alpha lane
        // counts as 255, so that lane comes out as a + d.a * (1 - a).
        const __m128i a16 = _mm_srli_epi32(s, 24);
        const __m128i a32 = _mm_or_si128(a16, _mm_slli_epi32(a16, 16));
        const __m128i sFull = _mm_or_si128(s, alphaBits);
        const __m128i lo = blendLanes(_mm_unpacklo_epi8(sFull, zero), _mm_unpacklo_epi8(d, zero),
                                      _mm_unpacklo_epi32(a32, a32));
        const __m128i hi = blendLanes(_mm_unpackhi_epi8(sFull, zero), _mm_unpackhi_epi8(d, zero),
                                      _mm_unpackhi_epi32(a32, a32));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = texels[i], a = s >> 24;
        if (a != 0) out[i] = blendPixel(out[i], a, (s >> 16) & 0xff, (s >> 8) & 0xff, s & 0xff);
    }
}

namespace {

// texels multiplied by the tint, alpha too: what tintRow paints, as plain texels.
void tintTexels(uint32_t* out, const uint32_t* texels, int count, const Tint& tint) {
    int i = 0;
#if defined(__SSE2__)
    // Each channel times its tint in a 16-bit lane (at most 255 * 255), divided by 255 as div255.
    const __m128i factors = _mm_setr_epi16(static_cast<short>(tint.b), static_cast<short>(tint.g),
                                           static_cast<short>(tint.r), static_cast<short>(tint.a),
                                           static_cast<short>(tint.b), static_cast<short>(tint.g),
                                           static_cast<short>(tint.r), static_cast<short>(tint.a));
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    auto tinted = [&](__m128i lanes) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, factors), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        const __m128i lo = tinted(_mm_unpacklo_epi8(s, zero)), hi = tinted(_mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = texels[i];
        out[i] = div255((s >> 24) * tint.a) << 24 | div255(((s >> 16) & 0xff) * tint.r) << 16 |
                 div255(((s >> 8) & 0xff) * tint.g) << 8 | div255((s & 0xff) * tint.b);
    }
}

}  // namespace

void tintRow(uint32_t* out, const uint32_t* texels, int count, const Tint& tint, bool blend) {
    // Tinted a stretch at a time, then copied or blended as any texels are.
    constexpr int kStretch = 256;
    uint32_t tinted[kStretch];
    for (int from = 0; from < count; from += kStretch) {
        const int n = count - from < kStretch ? count - from : kStretch;
        tintTexels(tinted, texels + from, n, tint);
        if (blend) blendRow(out + from, tinted, n);
        else copyRow(out + from, tinted, n, false);
    }
}

}  // namespace velmora::pixel_rows
