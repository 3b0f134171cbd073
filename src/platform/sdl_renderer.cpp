#include "platform/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/log.h"

namespace velmora {
namespace {
// Room for a busy battle's frame before the buffers grow; they never shrink.
constexpr size_t kReservedVertices = 4096;
constexpr size_t kReservedIndices = 6144;
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    vertices_.reserve(kReservedVertices);
    indices_.reserve(kReservedIndices);
    if (renderer_ != nullptr) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() { detachTextures(); }

void SdlRenderer::detachTextures() {
    // The SDL renderer frees its textures with itself; ours keep their sizes only.
    for (Texture* t : textures_) {
        if (t->sdl_ != nullptr) SDL_DestroyTexture(t->sdl_);
        t->sdl_ = nullptr;
        t->owner_ = nullptr;
    }
    textures_.clear();
}

void SdlRenderer::forget(Texture* texture) { textures_.erase(texture); }

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::shared_ptr<Texture> SdlRenderer::adopt(SDL_Texture* sdl, int width, int height, const std::string& name) {
    auto texture = std::make_shared<Texture>(width, height, name);
    texture->sdl_ = sdl;
    texture->owner_ = this;
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    textures_.insert(texture.get());
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::loadTexture(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) return nullptr;
    auto texture = createTexture(surface, path);
    SDL_FreeSurface(surface);
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(SDL_Surface* surface, const std::string& name) {
    if (surface == nullptr || renderer_ == nullptr) return nullptr;
    SDL_Texture* sdl = SDL_CreateTextureFromSurface(renderer_, surface);
    if (sdl == nullptr) {
        log::warn("cannot make a texture of " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return adopt(sdl, surface->w, surface->h, name);
}

void SdlRenderer::beginFrame(SDL_Color clear) {
    current_ = RenderStats{};
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTriangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (texture != batchTexture_ && !indices_.empty()) flush();
    batchTexture_ = texture;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    current_.triangles += indexCount / 3;
}

void SdlRenderer::flush() {
    if (indices_.empty()) return;
    SDL_Texture* sdl = batchTexture_ != nullptr ? batchTexture_->sdlTexture() : nullptr;
    // A texture whose renderer went away draws nothing rather than a white box.
    if (batchTexture_ == nullptr || sdl != nullptr) {
        SDL_RenderGeometry(renderer_, sdl, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++current_.batches;
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::endFrame() {
    flush();
    last_ = current_;
    present();
}

bool SdlRenderer::endFrameWithScreenshot(const std::string& path) {
    flush();
    last_ = current_;
    const int w = outputWidth(), h = outputHeight();
    bool saved = false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot != nullptr &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0) {
        saved = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!saved) log::warn("cannot save the screenshot " + path + ": " + SDL_GetError());
    if (shot != nullptr) SDL_FreeSurface(shot);
    present();
    return saved;
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

}  // namespace velmora
