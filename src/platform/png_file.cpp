#include "platform/png_file.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace velmora {
namespace {

struct FileCloser {
    void operator()(FILE* file) const {
        if (file != nullptr) std::fclose(file);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
};

// libpng reports a fault by jumping back to the setjmp of the call that failed.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    SDL_SetError("PNG: %s", message);
    std::longjmp(png_jmpbuf(png), 1);
}
void onWarning(png_structp, png_const_charp) {}

// The target is zero wherever nothing was written, so a clear pixel need not be written:
// the memory under a clear stretch is never touched and costs nothing.
void copyVisible(const uint32_t* from, uint32_t* to, int count) {
    for (int i = 0; i < count; ++i)
        if (from[i] != 0) to[i] = from[i];
}

bool allOpaque(const uint32_t* row, int count) {
    for (int i = 0; i < count; ++i)
        if ((row[i] >> 24) != 0xff) return false;
    return true;
}

// Whatever the file holds comes out as one 32-bit ARGB word per pixel, in this machine's
// byte order. Whether the file has alpha at all.
bool askForArgb(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    png_set_bgr(png);  // B, G, R, A in memory
    if (!alpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    png_set_swap_alpha(png);  // A, R, G, B in memory
    if (!alpha) png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    return alpha;
}

uint32_t* rowOf(const PixelTarget& target, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) + static_cast<size_t>(y) * target.pitch);
}

}  // namespace

PngDecodeResult decodePng(const std::string& path, const PixelTarget& target, const std::vector<SDL_Rect>& areas,
                          const std::atomic<bool>* stop) {
    PngDecodeResult result;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        SDL_SetError("cannot open %s", path.c_str());
        return result;
    }
    ReadStructs s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (s.png == nullptr) return result;
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) return result;
    // One row as libpng hands it over, then copied (the visible part of it) into place.
    std::vector<uint32_t> row(static_cast<size_t>(std::max(target.width, 0)));
    // Everything the jump may come back to lives above this line.
    if (setjmp(png_jmpbuf(s.png)) != 0) return result;
    png_init_io(s.png, file.get());
    png_read_info(s.png, s.info);
    const int width = static_cast<int>(png_get_image_width(s.png, s.info));
    const int height = static_cast<int>(png_get_image_height(s.png, s.info));
    if (width != target.width || height != target.height || target.pitch < width * 4) {
        SDL_SetError("%s is not %dx%d", path.c_str(), target.width, target.height);
        return result;
    }
    const bool alpha = askForArgb(s.png, s.info);
    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(width) * 4) {
        SDL_SetError("%s: unexpected row layout", path.c_str());
        return result;
    }
    if (passes > 1) {
        // An interlaced file fills every row over several passes: all of it goes in.
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < height; ++y) png_read_row(s.png, reinterpret_cast<png_bytep>(rowOf(target, y)), nullptr);
        bool opaque = true;
        for (int y = 0; y < height && opaque; ++y) opaque = allOpaque(rowOf(target, y), width);
        result.ok = true;
        result.opaque = opaque;
        return result;
    }
    int lastRow = height - 1;
    if (!areas.empty()) {
        lastRow = -1;
        for (const SDL_Rect& a : areas) lastRow = std::max(lastRow, std::min(height - 1, a.y + a.h - 1));
    }
    bool opaque = areas.empty();
    for (int y = 0; y <= lastRow; ++y) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) return result;
        uint32_t* out = rowOf(target, y);
        if (areas.empty() && !alpha) {
            // Nothing clear in it: the row goes straight into place.
            png_read_row(s.png, reinterpret_cast<png_bytep>(out), nullptr);
            continue;
        }
        png_read_row(s.png, reinterpret_cast<png_bytep>(row.data()), nullptr);
        if (areas.empty()) {
            copyVisible(row.data(), out, width);
            opaque = opaque && allOpaque(row.data(), width);
            continue;
        }
        for (const SDL_Rect& a : areas) {
            if (y < a.y || y >= a.y + a.h) continue;
            const int x0 = std::clamp(a.x, 0, width), x1 = std::clamp(a.x + a.w, 0, width);
            if (x1 > x0) copyVisible(row.data() + x0, out + x0, x1 - x0);
        }
    }
    result.ok = true;
    result.opaque = opaque;
    return result;
}

bool readPngSize(const std::string& path, int& width, int& height) {
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height (big endian).
    File file(std::fopen(path.c_str(), "rb"));
    unsigned char head[24];
    if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head || png_sig_cmp(head, 0, 8) != 0)
        return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    auto be32 = [&](int at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1u << 24 || h > 1u << 24) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

SDL_Surface* loadPng(const std::string& path) {
    int width = 0, height = 0;
    if (!readPngSize(path, width, height)) {
        SDL_SetError("%s is not a PNG file", path.c_str());
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    if (!decodePng(path, {surface->pixels, surface->pitch, width, height}).ok) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

namespace {

// The rows of a surface into an open writer; false (SDL's error text set) on a fault. Kept
// apart from savePng so that nothing with a destructor lives where libpng may jump.
bool writeRows(png_structp png, png_infop info, SDL_Surface* surface, bool alpha, uint8_t* row, int rowBytes) {
    const Uint32 fileFormat = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface->h; ++y) {
        const uint8_t* source = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        if (row != nullptr) {
            if (SDL_ConvertPixels(surface->w, 1, surface->format->format, source, surface->pitch, fileFormat, row,
                                  rowBytes) != 0)
                return false;
            source = row;
        }
        png_write_row(png, const_cast<png_bytep>(source));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        SDL_SetError("nothing to save");
        return false;
    }
    const bool alpha = surface->format->Amask != 0;
    const Uint32 fileFormat = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        SDL_SetError("cannot write %s", path.c_str());
        return false;
    }
    WriteStructs s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (s.png == nullptr) return false;
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) return false;
    png_init_io(s.png, file.get());
    // A row at a time in the file's byte order: a frame is never copied whole.
    std::vector<uint8_t> row(surface->format->format == fileFormat ? 0 : static_cast<size_t>(surface->w) * (alpha ? 4 : 3));
    if (SDL_LockSurface(surface) != 0) return false;
    const bool written =
        writeRows(s.png, s.info, surface, alpha, row.empty() ? nullptr : row.data(), static_cast<int>(row.size()));
    SDL_UnlockSurface(surface);
    if (!written) return false;
    if (std::fflush(file.get()) != 0) {
        SDL_SetError("cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace velmora
