// A background copied again into a window leaves the rows the window shows already: which
// rows and chunks count as shown, and what a quad then writes and leaves.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shown_rows.h"
#include "platform/soft_quad.h"

namespace velmora {
namespace {

// The two differ only in their last value, which is enough to make them different sources for a
// row.
const ShownRows::Source kBackground{7, 0, 1280, 99}, kElsewhere{7, 0, 1280, 98};

// Each paint call names a window row, a source and a texel row. It returns the chunks to write as
// a bit mask, bit 0 being the leftmost chunk, and remembers the row as showing that content. A
// result of 0 means the whole row can be left, so the order of the calls decides every answer
// here.
TEST(ShownRows, ARowIsLeftOnlyWhereItShowsTheSameTexelsWithNothingOverThem) {
    ShownRows rows;
    rows.reset(1280, 720);
    EXPECT_EQ(rows.chunkWidth(), 32);  // 40 chunks of whole cache lines
    EXPECT_EQ(rows.paint(10, kBackground, 3), ShownRows::kWholeRow) << "nothing known yet";
    EXPECT_EQ(rows.paint(10, kBackground, 3), 0u) << "the same again, nothing over it";
    EXPECT_EQ(rows.paint(10, kBackground, 4), ShownRows::kWholeRow) << "another texel row";
    EXPECT_EQ(rows.paint(10, kElsewhere, 4), ShownRows::kWholeRow) << "laid out otherwise";
    EXPECT_EQ(rows.paint(10, kElsewhere, 4), 0u);

    // Drawn over in the frame on screen, or before the copy in this one: written again.
    rows.frameShown({SDL_Rect{40, 8, 30, 4}});
    EXPECT_EQ(rows.paint(10, kElsewhere, 4), uint64_t{0b110}) << "pixels 40-69: chunks 1 and 2";
    EXPECT_EQ(rows.paint(20, kElsewhere, 4), ShownRows::kWholeRow) << "row 20 was never known";
    // One pixel's width is enough to have chunk 0 written again, in every row the rectangle
    // reaches.
    rows.paintedOver(SDL_Rect{0, 0, 1, 720});
    EXPECT_EQ(rows.paint(20, kElsewhere, 4), uint64_t{1});
    rows.frameShown({});
    EXPECT_EQ(rows.paint(10, kElsewhere, 4), 0u) << "what was over it is gone with its frame";

    rows.forgetRows(5, 11);
    EXPECT_EQ(rows.paint(10, kElsewhere, 4), ShownRows::kWholeRow) << "cleared";
    // Row 11 is copied here for the first time, then once more so that it is known. That leaves
    // the reset below something to forget.
    EXPECT_EQ(rows.paint(11, kElsewhere, 0), ShownRows::kWholeRow);
    EXPECT_EQ(rows.paint(11, kElsewhere, 0), 0u);
    rows.reset(1280, 720);
    EXPECT_EQ(rows.paint(11, kElsewhere, 0), ShownRows::kWholeRow) << "a new window";
    // Rows above and below the window are answered with a full write instead of being looked up.
    EXPECT_EQ(rows.paint(-1, kElsewhere, 0), ShownRows::kWholeRow);
    EXPECT_EQ(rows.paint(720, kElsewhere, 0), ShownRows::kWholeRow);
}

TEST(ShownRows, EveryPixelOfARectangleDrawnOverIsInAChunkWrittenAgain) {
    struct Case {
        int width;
        SDL_Rect over;
    };
    // The rectangles straddle a chunk edge (pixels 31 and 32), fill chunk 1 exactly (32 to 63), or
    // hang over the window's right or left side. The widths include some that do not divide evenly
    // into chunks.
    const Case cases[] = {
        {1280, {31, 0, 2, 1}},   {1280, {32, 0, 32, 1}},    {1280, {1270, 0, 40, 1}}, {1280, {-20, 0, 25, 1}},
        {3840, {0, 0, 3840, 1}}, {3840, {3830, 0, 10, 1}},  {5000, {4990, 0, 9, 1}},  {1000, {999, 0, 1, 1}},
        {1920, {700, 0, 1, 1}},  {1920, {64, 0, 1900, 1}},
    };
    for (const Case& c : cases) {
        ShownRows rows;
        rows.reset(c.width, 4);
        // The row has to be known first. Otherwise the second paint would return the whole row
        // whatever the rectangle was.
        ASSERT_EQ(rows.paint(0, kBackground, 1), ShownRows::kWholeRow);
        rows.frameShown({c.over});
        const uint64_t chunks = rows.paint(0, kBackground, 1);
        const int w = rows.chunkWidth();
        ASSERT_EQ(w % 16, 0);
        // The chunks together must span the window, so that x / w below stays a valid bit of the
        // mask.
        ASSERT_GE(w * ShownRows::kChunks, c.width);
        for (int x = 0; x < c.width; ++x) {
            const bool over = x >= c.over.x && x < c.over.x + c.over.w;
            const bool written = (chunks >> (x / w) & 1) != 0;
            if (over) {
                ASSERT_TRUE(written) << c.width << " wide, pixel " << x;
            }
            // A chunk is written again only where the rectangle reaches into it.
            if (written) {
                // For pixels 31 and 32 with chunks of 32, chunk 1 spans 32 to 63 and passes, as 31
                // < 64 and 33 > 32. Chunk 2 would fail, as 33 is not above 64, so its bit must be
                // clear.
                ASSERT_TRUE(c.over.x < (x / w + 1) * w && c.over.x + c.over.w > x / w * w) << x;
            }
        }
    }
}

constexpr uint32_t kShown = 0x12345678u;  // what the window showed before the copy: no copy writes it

// A picture whose texels all differ, row from row and column from column.
struct Picture {
    int width, height;
    std::vector<uint32_t> texels;
    // The factor 4099 is larger than any height used here, so no two texels share a value. The
    // largest, 1023 * 4099 + 599, still fits in 24 bits, so the mask cuts nothing off. The alpha
    // of 255 keeps every texel different from kShown.
    Picture(int w, int h) : width(w), height(h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) texels.push_back(0xff000000u | (static_cast<uint32_t>(x * 4099 + y) & 0xffffffu));
    }
    // The result only points into the texels, so the Picture has to outlive it.
    QuadPicture source() const { return QuadPicture{texels.data(), width * 4, width, height, true, 1234}; }
};

struct Frame {
    int width = 1024, height = 600;
    // This initialiser reads width and height, so they must stay declared before it.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(width * height), kShown);
    QuadTarget target() { return QuadTarget{pixels.data(), width * 4, width, height, false}; }
};

// The corners run clockwise from the top left and show the whole picture, with texture coordinates
// from 0 to 1.
std::vector<SDL_Vertex> upright(float x, float y, float w, float h) {
    const SDL_Color white{255, 255, 255, 255};
    return {{{x, y}, white, {0, 0}}, {{x + w, y}, white, {1, 0}}, {{x + w, y + h}, white, {1, 1}}, {{x, y + h}, white, {0, 1}}};
}

// Two plain copies, before and now, serve as the reference. A third frame gets the same two copies
// with ShownRows, and each pixel of it must be either left as it was or equal to the reference.
// Doubled and moved down one pixel, row 1 shows texel row 0 both times and stays, while row 2 goes
// from texel row 1 to 0 and is written.
TEST(ShownRows, ABackgroundCopiedAgainWritesOnlyRowsThatChangeAndChunksDrawnOver) {
    struct Case {
        const char* what;
        int pictureWidth, pictureHeight;
        float x, w, h;  // where the copy lies across, and its size in pixels
        float from, to;  // its top in the frame before and now
        SDL_Rect over;   // drawn over it in the frame before
    };
    const Case cases[] = {
        {"at its own size, still", 1024, 600, 0, 1024, 600, 0, 0, {100, 50, 40, 30}},
        {"at its own size, a row down: every row changes", 1024, 600, 0, 1024, 600, -10, -9, {0, 0, 0, 0}},
        {"doubled, a pixel down: every other row stays", 512, 300, 0, 1024, 600, 0, 1, {500, 0, 3, 600}},
        {"doubled, half a pixel down", 512, 300, 0, 1024, 600, 0.2f, 0.7f, {0, 590, 1024, 10}},
        {"narrower than the frame and off the chunks", 1000, 600, 13, 1000, 600, 0, 0, {0, 0, 40, 600}},
        {"doubled, off the chunks and moving", 500, 300, 7, 1000, 600, 3, 4, {1000, 100, 24, 8}},
    };
    for (const Case& c : cases) {
        const Picture picture(c.pictureWidth, c.pictureHeight);
        const SDL_Rect clip{0, 0, 1024, 600};
        // What a copy with nothing kept shows, before and now.
        Frame before, now, kept;
        // The temporary vertices live until the end of the statement, which is long enough for the
        // call.
        ASSERT_TRUE(drawSoftQuad(before.target(), clip, {0, 0}, picture.source(), upright(c.x, c.from, c.w, c.h).data()));
        ASSERT_TRUE(drawSoftQuad(now.target(), clip, {0, 0}, picture.source(), upright(c.x, c.to, c.w, c.h).data()));

        ShownRows rows;
        rows.reset(1024, 600);
        ASSERT_TRUE(drawSoftQuad(kept.target(), clip, {0, 0}, picture.source(), upright(c.x, c.from, c.w, c.h).data(), &rows));
        ASSERT_EQ(kept.pixels, before.pixels) << c.what << ": nothing known, all written";
        EXPECT_EQ(rows.keptPixels(), 0) << c.what;
        // The window shows something else where it was drawn over; here, everywhere.
        std::fill(kept.pixels.begin(), kept.pixels.end(), kShown);
        // The fill above went past ShownRows, which still takes the first copy to be on screen.
        // The second copy therefore skips what it believes is there, and every skipped pixel still
        // holds kShown.
        rows.frameShown({c.over});
        ASSERT_TRUE(drawSoftQuad(kept.target(), clip, {0, 0}, picture.source(), upright(c.x, c.to, c.w, c.h).data(), &rows));

        long long left = 0;
        for (int y = 0; y < 600; ++y) {
            const auto row = [y](const Frame& f, int x) { return f.pixels[static_cast<size_t>(y * 1024 + x)]; };
            bool same = true;  // the copy shows this row as it did
            // Compares what the two reference copies show rather than texel row numbers, so the
            // expectation does not depend on how ShownRows reaches its answer. A row covered in
            // only one of them counts as changed.
            for (int x = 0; x < 1024; ++x) same = same && row(before, x) == row(now, x);
            for (int x = 0; x < 1024; ++x) {
                const int chunk = x / rows.chunkWidth(), chunkLeft = chunk * rows.chunkWidth();
                // Across, the rectangle is widened to the whole chunks it touches. Down, only its
                // own rows count. The empty rectangle has no rows and so marks nothing.
                const bool drawnOver = y >= c.over.y && y < c.over.y + c.over.h && c.over.x < chunkLeft + rows.chunkWidth() &&
                                       c.over.x + c.over.w > chunkLeft;
                // The last condition leaves out pixels the copy does not cover. The copy 1000 wide
                // placed at 13 covers columns 13 to 1012, and those on either side hold kShown in
                // every frame without having been kept.
                const bool leftAsShown = same && !drawnOver && row(now, x) != kShown;
                left += leftAsShown;
                ASSERT_EQ(row(kept, x), leftAsShown ? kShown : row(now, x)) << c.what << " at " << x << ", " << y;
            }
        }
        // The first copy kept nothing, so the total comes from the second alone, and it counts
        // pixels rather than rows or chunks.
        EXPECT_EQ(rows.keptPixels(), left) << c.what;
    }
}

TEST(ShownRows, SmallCopiesAndPicturesWithoutIdentityKeepNothing) {
    const Picture small(200, 200), big(1024, 600);
    // Shares the big picture's texels and differs only in its identity, so the size of the copy
    // cannot be why nothing is kept.
    QuadPicture anonymous = big.source();
    anonymous.identity = 0;
    const struct {
        QuadPicture source;
        float w, h;
    } cases[] = {{small.source(), 200, 200}, {anonymous, 1024, 600}};
    for (const auto& c : cases) {
        Frame frame;
        ShownRows rows;
        rows.reset(1024, 600);
        // Drawn twice because a first copy finds nothing known in any case. Only the second could
        // leave rows out.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(drawSoftQuad(frame.target(), {0, 0, 1024, 600}, {0, 0}, c.source, upright(0, 0, c.w, c.h).data(), &rows));
        EXPECT_EQ(rows.keptPixels(), 0);
        EXPECT_EQ(rows.copies(), 0);
    }
}

}  // namespace
}  // namespace velmora
