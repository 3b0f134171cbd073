#pragma once
// Reading and writing the game's pictures (PNG, through libpng). Pixels are decoded row by
// row straight into memory the caller hands over (a texture's), as ARGB8888 words whatever
// the file's layout, so a picture is never held twice; only the parts asked for are
// written, and fully clear pixels are skipped: memory that stays zero is never touched,
// and the system gives it pages only when something is written there.
#include <SDL2/SDL_rect.h>

#include <atomic>
#include <string>
#include <vector>

struct SDL_Surface;

namespace velmora {

// ARGB8888 rows of a picture's exact size, zero wherever nothing was written yet.
struct PixelTarget {
    void* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

struct PngDecodeResult {
    bool ok = false;
    // Every pixel of the picture fully opaque; only ever true when all of it was decoded.
    bool opaque = false;
};

// Decodes the file into target, which must have the picture's size. areas empty: all of
// it; otherwise only the pixels inside these rectangles (the rows after the last one are
// not even decoded). Stops (not ok) as soon as *stop turns true. A missing, broken or
// differently sized file is not ok; the rows written before the fault stay written.
PngDecodeResult decodePng(const std::string& path, const PixelTarget& target, const std::vector<SDL_Rect>& areas = {},
                          const std::atomic<bool>* stop = nullptr);

// Width and height from a PNG file's header; false when the file is not a PNG.
bool readPngSize(const std::string& path, int& width, int& height);

// The whole picture in a new ARGB8888 surface (the caller frees it); nullptr when the file
// is missing or not a readable PNG.
SDL_Surface* loadPng(const std::string& path);

// Writes a 32-bit surface (any channel order) as an RGBA PNG. False (SDL's error text set)
// when the file cannot be written.
bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace velmora
