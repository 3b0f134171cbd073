/*
 * Stands in for a real renderer by keeping sizes and counts only. Draw calls between beginFrame
 * and endFrame add to current_, and endFrame copies it to last_, so lastFrameStats() shows the
 * last finished frame even while another is being drawn.
 */
#include "platform/null_renderer.h"

#include <SDL2/SDL_surface.h>

#include "platform/log.h"

namespace velmora {

NullRenderer::NullRenderer(int width, int height) : width_(width), height_(height) {}

void NullRenderer::setOutputSize(int width, int height) {
    width_ = width;
    height_ = height;
}

std::shared_ptr<Texture> NullRenderer::loadTexture(const std::string& path) {
    int w = 0, h = 0;
    if (!readPngSize(path, w, h)) return nullptr;  // missing, or not a picture the game reads
    return std::make_shared<Texture>(w, h, path);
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
        // Textures A, A, B, A count as three batches. batchOpen_ is needed because an untextured
        // first call passes null, which equals the reset batchTexture_ and would go uncounted.
        ++current_.batches;
        batchOpen_ = true;
        batchTexture_ = texture;
    }
    current_.triangles += indexCount / 3;
}

void NullRenderer::endFrame() { last_ = current_; }

bool NullRenderer::endFrameWithScreenshot(const std::string& path) {
    // The frame still ends, so its counts are published although the call returns false.
    endFrame();
    log::warn("no screenshot without pixels (null renderer): " + path);
    return false;
}

}  // namespace velmora
