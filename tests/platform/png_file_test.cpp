// The game's pictures through libpng: every file layout becomes the same ARGB words, only
// the parts asked for are written (clear pixels not at all), and screenshots round-trip.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/png_file.h"
#include "temp_folder.h"

namespace velmora {
namespace {

// A file written by libpng's own simple writer in the given layout, 3x2 pixels.
void writeLayout(const std::string& path, png_uint_32 format, const std::vector<uint8_t>& pixels,
                 const std::vector<uint8_t>& colourMap = {}) {
    // Zeroing the whole struct matters because libpng's simple API expects every field it is not
    // given to be zero, and it checks the version before anything else.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = format;
    // An entry is four bytes here, so the division fits only an RGBA colour map: the palette case
    // passes 12 bytes, which makes 3 entries.
    if (!colourMap.empty()) image.colormap_entries = static_cast<png_uint_32>(colourMap.size() / 4);
    // The row strides of 0 tell libpng that the rows are packed without gaps. A failed ASSERT
    // leaves only this helper, so the calling test still goes on to its own checks.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0,
                                      colourMap.empty() ? nullptr : colourMap.data()),
              0)
        << image.message;
}

// The target is fixed at 3x2 pixels with a pitch of 12 bytes, the size writeLayout gives its
// files. A failed decode is recorded but does not stop the test, and the words are returned as
// they then stand.
std::vector<uint32_t> decodeAll(const std::string& path, bool* opaque = nullptr) {
    std::vector<uint32_t> out(6, 0);
    const PngDecodeResult result = decodePng(path, {out.data(), 3 * 4, 3, 2});
    EXPECT_TRUE(result.ok) << SDL_GetError();
    if (opaque != nullptr) *opaque = result.opaque;
    return out;
}

// The expected words are alpha, red, green, blue from the top byte down: gray 128 becomes
// 0xff808080, and gray 50 with alpha 128 becomes 0x80323232. With no areas given, a clear pixel is
// written too: gray 200 with alpha 0 must come out as 0x00c8c8c8, not as the zero the buffer
// started with.
TEST(PngFile, EveryLayoutComesOutAsArgbWords) {
    test::TempFolder dir;
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> colourMap;
        std::vector<uint32_t> expected;
        bool opaque;
    };
    const std::vector<Case> cases = {
        {"gray", PNG_FORMAT_GRAY, {0, 128, 255, 10, 20, 30}, {},
         {0xff000000, 0xff808080, 0xffffffff, 0xff0a0a0a, 0xff141414, 0xff1e1e1e}, true},
        {"gray_alpha", PNG_FORMAT_GA, {200, 255, 200, 0, 50, 128, 0, 0, 9, 9, 255, 255}, {},
         {0xffc8c8c8, 0x00c8c8c8, 0x80323232, 0x00000000, 0x09090909, 0xffffffff}, false},
        {"rgb", PNG_FORMAT_RGB, {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 200, 100, 50, 9, 8, 7}, {},
         {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff010203, 0xffc86432, 0xff090807}, true},
        {"rgba", PNG_FORMAT_RGBA,
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0, 1, 2, 3, 4, 200, 100, 50, 255, 9, 8, 7, 6}, {},
         {0xffff0000, 0x8000ff00, 0x00000000, 0x04010203, 0xffc86432, 0x06090807}, false},
        // A palette whose second entry is see-through (a transparency chunk).
        {"palette", PNG_FORMAT_RGBA_COLORMAP, {0, 1, 2, 2, 1, 0}, {10, 20, 30, 255, 0, 0, 0, 0, 250, 150, 50, 255},
         {0xff0a141e, 0x00000000, 0xfffa9632, 0xfffa9632, 0x00000000, 0xff0a141e}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".png");
        writeLayout(path, c.format, c.pixels, c.colourMap);
        // Starting from the opposite of the expected answer means the check below passes only if
        // the decode's own answer was stored.
        bool opaque = !c.opaque;
        EXPECT_EQ(decodeAll(path, &opaque), c.expected);
        EXPECT_EQ(opaque, c.opaque);
        SDL_Surface* loaded = loadPng(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->format->format, SDL_PIXELFORMAT_ARGB8888);
        // Word 4 is column 1 of row 1, since three pixels of four bytes make a 12-byte row with no
        // padding. In the palette case it is the see-through entry.
        EXPECT_EQ(static_cast<const uint32_t*>(loaded->pixels)[4], c.expected[4]);
        SDL_FreeSurface(loaded);
    }
}

TEST(PngFile, OnlyTheAreasAskedForAreWrittenAndClearPixelsNotAtAll) {
    test::TempFolder dir;
    const std::string path = dir.file("sheet.png");
    // A clear pixel in the middle of the top row; every other pixel visible.
    writeLayout(path, PNG_FORMAT_RGBA,
                {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255});
    // None of the picture's pixels has this value, so a word that still holds it was not written.
    constexpr uint32_t kUntouched = 0x12345678;
    std::vector<uint32_t> out(6, kUntouched);
    // The first area covers pixels (0,0) and (1,0). The second reaches past the 3x2 picture and
    // must be cut down to pixel (2,1). So word 0 turns red, word 1 is asked for but clear and
    // stays, words 2 to 4 lie in neither area, and word 5 is written.
    const PngDecodeResult result = decodePng(path, {out.data(), 12, 3, 2}, {SDL_Rect{0, 0, 2, 1}, SDL_Rect{2, 1, 5, 5}});
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.opaque) << "not known from a part";
    EXPECT_EQ(out, (std::vector<uint32_t>{0xffff0000, kUntouched, kUntouched, kUntouched, kUntouched, 0xff030303}));
}

TEST(PngFile, BrokenMissingOrMisSizedFilesAreNotOkAndAStopEndsTheDecoding) {
    test::TempFolder dir;
    const std::string path = dir.file("ok.png");
    writeLayout(path, PNG_FORMAT_RGB, std::vector<uint8_t>(18, 7));
    std::vector<uint32_t> out(6, 0);
    EXPECT_FALSE(decodePng(dir.file("none.png"), {out.data(), 12, 3, 2}).ok);
    // The target has the same six pixels as the file but is 2x3, so width and height must each
    // match, not just the pixel count.
    EXPECT_FALSE(decodePng(path, {out.data(), 8, 2, 3}).ok) << "another size than the target's";
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is decoded.
        std::ofstream(dir.file("text.png")) << "not a picture at all, just words";
    }
    EXPECT_FALSE(decodePng(dir.file("text.png"), {out.data(), 12, 3, 2}).ok);
    EXPECT_EQ(loadPng(dir.file("text.png")), nullptr);
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(decodePng(path, {out.data(), 12, 3, 2}, {}, &stop).ok);
    // The picture is all 7s, so any row written would show as 0xff070707. Every decode above
    // shares this buffer, so the failed ones must have left it alone as well.
    EXPECT_EQ(out, std::vector<uint32_t>(6, 0)) << "stopped before the first row";
}

TEST(PngFile, SavedSurfacesReadBackInEveryChannelOrder) {
    test::TempFolder dir;
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                              SDL_PIXELFORMAT_RGB24};
    for (Uint32 format : formats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, 32, format);
        ASSERT_NE(s, nullptr);
        // Noted now because the surface is freed before the picture is checked. RGB24 has no alpha
        // mask, so its pixels must read back with alpha 255.
        const bool alpha = s->format->Amask != 0;
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 200));
        SDL_Rect corner{4, 3, 1, 1};
        SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 250, 0, 5, 255));
        // Each format saves under the same name, so a save has to replace the file from the pass
        // before.
        const std::string path = dir.file("shot.png");
        ASSERT_TRUE(savePng(s, path)) << SDL_GetError();
        SDL_FreeSurface(s);
        SDL_Surface* back = loadPng(path);
        ASSERT_NE(back, nullptr);
        const auto* px = static_cast<const uint32_t*>(back->pixels);
        EXPECT_EQ(px[0], alpha ? 0xc80a141eu : 0xff0a141eu);
        // The pitch is in bytes, so dividing by 4 gives words per row. This is the corner pixel
        // (4,3), filled on its own to show that the last row and column survive the trip.
        EXPECT_EQ(px[3 * (back->pitch / 4) + 4], 0xfffa0005u);
        SDL_FreeSurface(back);
    }
    EXPECT_FALSE(savePng(nullptr, dir.file("none.png")));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(savePng(s, dir.file("no/such/folder/x.png")));
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace velmora
