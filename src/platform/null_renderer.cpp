#include "platform/null_renderer.h"

#include <SDL2/SDL_image.h>

#include <array>
#include <fstream>

#include "platform/log.h"

namespace velmora {

bool readPngSize(const std::string& path, int& width, int& height) {
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height (big endian).
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    for (size_t i = 0; i < kSignature.size(); ++i)
        if (head[i] != kSignature[i]) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(head[at]) << 24) | (static_cast<uint32_t>(head[at + 1]) << 16) |
               (static_cast<uint32_t>(head[at + 2]) << 8) | static_cast<uint32_t>(head[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1u << 24 || h > 1u << 24) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

NullRenderer::NullRenderer(int width, int height) : width_(width), height_(height) {}

void NullRenderer::setOutputSize(int width, int height) {
    width_ = width;
    height_ = height;
}

std::shared_ptr<Texture> NullRenderer::loadTexture(const std::string& path) {
    int w = 0, h = 0;
    if (readPngSize(path, w, h)) return std::make_shared<Texture>(w, h, path);
    // Not a PNG: decode it once for its size.
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) return nullptr;
    auto texture = std::make_shared<Texture>(surface->w, surface->h, path);
    SDL_FreeSurface(surface);
    return texture;
}

std::shared_ptr<Texture> NullRenderer::createTexture(SDL_Surface* surface, const std::string& name) {
    if (surface == nullptr) return nullptr;
    return std::make_shared<Texture>(surface->w, surface->h, name);
}

void NullRenderer::beginFrame(SDL_Color) {
    current_ = RenderStats{};
    batchOpen_ = false;
    batchTexture_ = nullptr;
}

void NullRenderer::drawTriangles(const Texture* texture, const SDL_Vertex*, int, const int*, int indexCount) {
    // Counted as the SDL renderer would batch them, so draw-order tests run without pixels.
    if (!batchOpen_ || texture != batchTexture_) {
        ++current_.batches;
        batchOpen_ = true;
        batchTexture_ = texture;
    }
    current_.triangles += indexCount / 3;
}

void NullRenderer::endFrame() { last_ = current_; }

bool NullRenderer::endFrameWithScreenshot(const std::string& path) {
    endFrame();
    log::warn("no screenshot without pixels (null renderer): " + path);
    return false;
}

}  // namespace velmora
