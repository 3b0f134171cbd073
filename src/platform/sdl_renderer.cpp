#include "platform/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "platform/heap_trim.h"
#include "platform/log.h"
#include "platform/pixel_areas.h"
#include "platform/png_file.h"
#include "platform/quad_corners.h"
#include "platform/soft_quad.h"

namespace velmora {
namespace {
// Room for a busy battle's frame before the buffers grow; they never shrink.
constexpr size_t kReservedVertices = 4096;
constexpr size_t kReservedIndices = 6144;
// A quad whose top edge rises or falls less than this many pixels counts as straight.
constexpr float kStraight = kStraightPixels;
// Sides further from square than this share of their lengths make a skewed quad.
constexpr float kSkewTolerance = 0.001f;
// Texture coordinates this close count as the same row or column.
constexpr float kUvTolerance = 1e-5f;
// A texture coordinate this close to a texel's edge counts as on it.
constexpr float kWholeTexel = 0.01f;
// Pixels as RGBA bytes in memory: what the PNG writer takes without converting.
constexpr Uint32 kPngPixelFormat = SDL_PIXELFORMAT_RGBA32;

// Two triangles of corners 0, 1, 2, 3 in order around a quad.
bool isQuadIndices(const int* i) { return i[0] == 0 && i[1] == 1 && i[2] == 2 && i[3] == 0 && i[4] == 2 && i[5] == 3; }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), scaled_(renderer) {
    vertices_.reserve(kReservedVertices);
    indices_.reserve(kReservedIndices);
    if (renderer_ != nullptr) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

SdlRenderer::~SdlRenderer() { detachTextures(); }

void SdlRenderer::dropPending(const Texture& texture) {
    // Each waits for a worker writing into the texture, so it may be freed right after.
    if (decoder_)
        for (const auto& job : texture.pending_) decoder_->abandon(job);
    texture.pending_.clear();
}

void SdlRenderer::detachTextures() {
    // The SDL renderer frees its textures with itself; ours keep their sizes only.
    scaled_.clear();
    for (Texture* t : textures_) {
        dropPending(*t);
        if (t->sdl_ != nullptr) SDL_DestroyTexture(t->sdl_);
        t->sdl_ = nullptr;
        t->owner_ = nullptr;
    }
    textures_.clear();
}

void SdlRenderer::forget(Texture* texture) {
    scaled_.forget(texture->serial());
    interiors_.forget(texture->serial());
    dropPending(*texture);
    textures_.erase(texture);
}

SDL_Texture* SdlRenderer::makeClearTexture(int width, int height) {
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (sdl == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdl, nullptr, &pixels, &pitch) == 0) {
        // SDL clears a new texture; its pages go back at once and return only where the
        // picture has something to show.
        releaseClearPages(pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height));
        SDL_UnlockTexture(sdl);
    }
    return sdl;
}

void SdlRenderer::startDecoding(const Texture& texture, const std::vector<SDL_Rect>* areas) {
    if (texture.unreadable_) return;
    if (!decoder_) decoder_ = std::make_unique<ImageDecoder>();
    if (!software_) {
        // Another renderer's textures are not written in parts: the whole picture, once,
        // into a surface of its own that becomes the texture when first drawn.
        if (texture.whole_) return;
        texture.whole_ = true;
        texture.pending_.push_back(decoder_->enqueue(texture.name()));
        return;
    }
    const SDL_Rect all{0, 0, texture.width(), texture.height()};
    const std::vector<SDL_Rect> wanted = areas != nullptr ? *areas : std::vector<SDL_Rect>{all};
    const bool first = texture.decoded_.empty() && !texture.whole_;
    std::vector<SDL_Rect> fresh;  // overlapping nothing decoded: no two workers write one pixel
    for (SDL_Rect part : wanted) {
        if (!SDL_IntersectRect(&part, &all, &part)) continue;
        const std::vector<SDL_Rect> pieces = uncoveredParts(part, texture.decoded_);
        texture.decoded_.insert(texture.decoded_.end(), pieces.begin(), pieces.end());
        fresh.insert(fresh.end(), pieces.begin(), pieces.end());
        // Covered by several parts together: remembered whole, so asking again is quick.
        if (pieces.size() != 1 || !SDL_RectEquals(&pieces[0], &part)) texture.decoded_.push_back(part);
    }
    if (fresh.empty()) return;
    if (areas == nullptr) texture.whole_ = true;
    if (texture.sdl_ == nullptr) {
        texture.sdl_ = makeClearTexture(texture.width(), texture.height());
        if (texture.sdl_ == nullptr) {
            log::warn("cannot make a texture of " + texture.name() + ": " + SDL_GetError());
            texture.unreadable_ = true;
            texture.decoded_.clear();
            texture.whole_ = false;
            return;
        }
        texture.blending_ = true;
        SDL_SetTextureBlendMode(texture.sdl_, SDL_BLENDMODE_BLEND);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.sdl_, nullptr, &pixels, &pitch) != 0) {
        log::warn("cannot fill the texture of " + texture.name() + ": " + SDL_GetError());
        texture.unreadable_ = true;
        return;
    }
    // All of it at once when nothing was decoded yet: then it is also known whether the
    // picture is opaque.
    if (first && texture.whole_) fresh.clear();
    texture.pending_.push_back(
        decoder_->enqueue(texture.name(), {pixels, pitch, texture.width(), texture.height()}, std::move(fresh)));
}

void SdlRenderer::releasePixels(Texture& texture) {
    scaled_.forget(texture.serial());
    interiors_.forget(texture.serial());
    shownRows_.reset(0, 0);
    dropPending(texture);
    if (texture.sdl_ != nullptr) SDL_DestroyTexture(texture.sdl_);
    texture.sdl_ = nullptr;
    texture.decoded_.clear();
    texture.whole_ = false;
    texture.filled_ = false;
    trimHeap();
}

void SdlRenderer::realize(const Texture& texture) {
    if (texture.pending_.empty() && texture.sdl_ == nullptr && texture.onDemand_) startDecoding(texture, nullptr);
    if (texture.pending_.empty() || !decoder_) return;
    std::vector<std::shared_ptr<DecodeJob>> jobs;
    jobs.swap(texture.pending_);
    // Every worker done with the texture before anything may free it.
    for (const auto& job : jobs) decoder_->finish(job);
    bool failed = false;
    for (const auto& job : jobs) {
        if (job->target.pixels != nullptr) {
            SDL_UnlockTexture(texture.sdl_);
            failed = failed || !job->ok;
            if (job->ok) {
                texture.filled_ = true;
                if (job->areas.empty()) texture.opaque_ = job->opaque;
            }
            continue;
        }
        SDL_Surface* surface = decoder_->take(job);
        if (surface == nullptr) {
            failed = true;
            continue;
        }
        texture.sdl_ = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        trimHeap();
        if (texture.sdl_ == nullptr) {
            log::warn("cannot make a texture of " + texture.name() + ": " + SDL_GetError());
            continue;
        }
        texture.filled_ = true;
        texture.opaque_ = job->opaque;
        texture.blending_ = true;
        SDL_SetTextureBlendMode(texture.sdl_, SDL_BLENDMODE_BLEND);
    }
    if (!failed) return;
    log::warn("cannot read the picture " + texture.name());
    // Its file failed once: not read again. What was read of it stays.
    texture.unreadable_ = true;
    if (!texture.filled_ && texture.sdl_ != nullptr) {
        SDL_DestroyTexture(texture.sdl_);
        texture.sdl_ = nullptr;
    }
}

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

std::shared_ptr<Texture> SdlRenderer::adopt(SDL_Texture* sdl, int width, int height, const std::string& name,
                                            bool opaque) {
    auto texture = std::make_shared<Texture>(width, height, name);
    texture->sdl_ = sdl;
    texture->owner_ = this;
    texture->opaque_ = opaque;
    texture->blending_ = true;
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    textures_.insert(texture.get());
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::loadTexture(const std::string& path) {
    int width = 0, height = 0;
    if (renderer_ == nullptr || !readPngSize(path, width, height)) return nullptr;
    // Its size is known now; the pixels follow from a worker.
    auto texture = std::make_shared<Texture>(width, height, path);
    texture->owner_ = this;
    textures_.insert(texture.get());
    startDecoding(*texture, nullptr);
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::loadTextureOnDemand(const std::string& path) {
    int width = 0, height = 0;
    if (renderer_ == nullptr || !readPngSize(path, width, height)) return nullptr;
    auto texture = std::make_shared<Texture>(width, height, path);
    texture->owner_ = this;
    texture->onDemand_ = true;
    textures_.insert(texture.get());
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(SDL_Surface* surface, const std::string& name) {
    if (surface == nullptr || renderer_ == nullptr) return nullptr;
    // In software a texture's pixels stay where our own drawing can read them (streaming,
    // ARGB); SDL picks another renderer's format.
    SDL_Texture* sdl = software_ ? makeStreamingCopy(surface) : SDL_CreateTextureFromSurface(renderer_, surface);
    if (sdl == nullptr) {
        log::warn("cannot make a texture of " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return adopt(sdl, surface->w, surface->h, name, isSurfaceOpaque(surface));
}

SDL_Texture* SdlRenderer::makeStreamingCopy(SDL_Surface* surface) {
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return nullptr;
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    if (sdl != nullptr && (SDL_MUSTLOCK(argb) ? SDL_LockSurface(argb) : 0) == 0) {
        SDL_UpdateTexture(sdl, nullptr, argb->pixels, argb->pitch);
        if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    }
    if (argb != surface) SDL_FreeSurface(argb);
    return sdl;
}

std::shared_ptr<Texture> SdlRenderer::createBlankTexture(int width, int height, const std::string& name) {
    if (renderer_ == nullptr || width <= 0 || height <= 0) return nullptr;
    SDL_Texture* sdl =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (sdl == nullptr) {
        log::warn("cannot make a texture of " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return adopt(sdl, width, height, name, false);
}

bool SdlRenderer::updateTexture(Texture& texture, const SDL_Rect& area, SDL_Surface* pixels) {
    if (texture.owner_ != this || texture.sdl_ == nullptr || pixels == nullptr) return false;
    if (pixels->format->format != SDL_PIXELFORMAT_ARGB8888 || pixels->w != area.w || pixels->h != area.h) return false;
    flush();  // triangles already queued may show the part as it was
    scaled_.forget(texture.serial());  // a kept copy would show it as it was too
    interiors_.forget(texture.serial());
    shownRows_.reset(0, 0);  // and so could rows the window shows
    return SDL_UpdateTexture(texture.sdl_, &area, pixels->pixels, pixels->pitch) == 0;
}

void SdlRenderer::beginFrame(SDL_Color clear) {
    current_ = RenderStats{};
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    clipWidth_ = static_cast<float>(outputWidth());
    clipHeight_ = static_cast<float>(outputHeight());
    clear_ = clear;
    recording_ = damageWindow_ != nullptr;
    if (recording_) {
        // Drawn at the end of the frame, once it is known what changed.
        frame_.begin(outputWidth(), outputHeight());
        hasViewport_ = viewportMixed_ = false;
        return;
    }
    clearLater();
}

void SdlRenderer::clearLater() {
    clearPending_ = true;
    coveredRows_.clear();
}

void SdlRenderer::settleClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    if (coveredRows_.empty()) {
        SDL_RenderClear(renderer_);
        shownRows_.forgetRows(0, outputHeight());
        return;
    }
    // Only the rows no opaque copy has drawn yet; the clear covers the whole output.
    std::sort(coveredRows_.begin(), coveredRows_.end());
    const int width = outputWidth(), height = outputHeight();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int row = 0;
    auto fillTo = [&](int end) {
        if (end <= row) return;
        const SDL_Rect band{0, row, width, end - row};
        SDL_RenderFillRect(renderer_, &band);
        shownRows_.forgetRows(row, end);
    };
    for (const auto& [top, bottom] : coveredRows_) {
        fillTo(top);
        row = std::max(row, bottom);
    }
    fillTo(height);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTriangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (recording_) {
        frame_.add(texture, vertices, vertexCount, indices, indexCount);
        current_.triangles += indexCount / 3;
        return;
    }
    drawNow(texture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::drawNow(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount) {
    if (software_ && drawDirect(texture, vertices, vertexCount, indices, indexCount)) {
        current_.triangles += indexCount / 3;
        ++current_.directQuads;
        return;
    }
    const bool softQuad = software_ && texture != nullptr && vertexCount == 4 && indexCount == 6;
    const bool turnedQuad = softQuad && std::fabs(vertices[0].position.y - vertices[1].position.y) > kStraight &&
                            texture->sdlTexture() != nullptr;
    if (softQuad && !turnedQuad && copyPrescaled(*texture, vertices)) {
        current_.triangles += 2;
        ++current_.batches;
        batchTexture_ = nullptr;
        return;
    }
    settleClear();
    if (turnedQuad) {
        flush();
        if (copyTurnedQuad(*texture, vertices)) {
            current_.triangles += 2;
            ++current_.batches;
            batchTexture_ = nullptr;
            return;
        }
    }
    if (software_ && texture != nullptr && vertexCount == 4 && indexCount == 6 && !turnedQuad &&
        hangsOverScaled(*texture, vertices) && texture->sdlTexture() != nullptr) {
        flush();
        if (copyClippedQuad(*texture, vertices)) {
            current_.triangles += 2;
            ++current_.batches;
            batchTexture_ = nullptr;
            return;
        }
    }
    if (texture != batchTexture_ && !indices_.empty()) flush();
    if (indices_.empty()) batchOpaqueColours_ = true;
    batchTexture_ = texture;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < vertexCount && batchOpaqueColours_; ++i) batchOpaqueColours_ = vertices[i].color.a == 0xff;
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    current_.triangles += indexCount / 3;
}

void SdlRenderer::flush() {
    if (indices_.empty()) return;
    SDL_Texture* sdl = batchTexture_ != nullptr ? batchTexture_->sdlTexture() : nullptr;
    // A texture whose renderer went away draws nothing rather than a white box.
    if (batchTexture_ == nullptr || sdl != nullptr) {
        // An opaque picture drawn at full opacity is copied, not blended.
        if (sdl != nullptr) setBlend(*batchTexture_, !(batchTexture_->isOpaque() && batchOpaqueColours_));
        SDL_RenderGeometry(renderer_, sdl, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++current_.batches;
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::setBlend(const Texture& texture, bool blend) {
    if (blend == texture.blending_) return;
    SDL_SetTextureBlendMode(texture.sdl_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    texture.blending_ = blend;
}

bool SdlRenderer::copyTurnedQuad(const Texture& texture, const SDL_Vertex* c) {
    // Corners top-left, top-right, bottom-right, bottom-left as the picture has them.
    int tl = 0, tr = 1, br = 2, bl = 3;
    auto at = [&](int i) { return c[i].position; };
    auto edge = [&](int from, int to) { return SDL_FPoint{at(to).x - at(from).x, at(to).y - at(from).y}; };
    SDL_FPoint across = edge(tl, tr), down = edge(tl, bl);
    // A mirrored quad (negative scale) is the same quad seen from the back: flip it.
    if (across.x * down.y - across.y * down.x < 0.0f) {
        std::swap(tl, tr);
        std::swap(bl, br);
        across = edge(tl, tr);
        down = edge(tl, bl);
    }
    const float w = std::hypot(across.x, across.y);
    const float h = std::hypot(down.x, down.y);
    if (w < kStraight || h < kStraight) return true;  // nothing to see
    if (std::fabs(across.x * down.x + across.y * down.y) > kSkewTolerance * w * h) return false;
    const SDL_FPoint uTL = c[tl].tex_coord, uTR = c[tr].tex_coord, uBL = c[bl].tex_coord;
    // A picture stored turned in its sheet runs down the texture, not across it.
    if (std::fabs(uTL.y - uTR.y) > kUvTolerance || std::fabs(uTL.x - uBL.x) > kUvTolerance) return false;
    const SDL_Color colour = c[0].color;
    for (int i = 1; i < 4; ++i)
        if (c[i].color.r != colour.r || c[i].color.g != colour.g || c[i].color.b != colour.b || c[i].color.a != colour.a)
            return false;
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const float u0 = std::min(uTL.x, uTR.x), u1 = std::max(uTL.x, uTR.x);
    const float v0 = std::min(uTL.y, uBL.y), v1 = std::max(uTL.y, uBL.y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
    const int flip = (uTL.x > uTR.x ? SDL_FLIP_HORIZONTAL : 0) | (uTL.y > uBL.y ? SDL_FLIP_VERTICAL : 0);
    const float cx = (at(tl).x + at(br).x) / 2.0f, cy = (at(tl).y + at(br).y) / 2.0f;
    const SDL_FRect dst{cx - w / 2.0f, cy - h / 2.0f, w, h};
    const double degrees = std::atan2(across.y, across.x) * 180.0 / std::numbers::pi;  // clockwise on screen
    SDL_Texture* sdl = texture.sdl_;
    setBlend(texture, !(texture.isOpaque() && colour.a == 0xff));
    SDL_SetTextureColorMod(sdl, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(sdl, colour.a);
    SDL_RenderCopyExF(renderer_, sdl, &src, &dst, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

bool SdlRenderer::hangsOverScaled(const Texture& texture, const SDL_Vertex* c) const {
    const float left = std::min(c[0].position.x, c[1].position.x), right = std::max(c[0].position.x, c[1].position.x);
    const float top = std::min(c[0].position.y, c[3].position.y), bottom = std::max(c[0].position.y, c[3].position.y);
    if (left >= 0.0f && top >= 0.0f && right <= clipWidth_ && bottom <= clipHeight_) return false;
    const float srcW = std::fabs(c[1].tex_coord.x - c[0].tex_coord.x) * static_cast<float>(texture.width());
    const float srcH = std::fabs(c[3].tex_coord.y - c[0].tex_coord.y) * static_cast<float>(texture.height());
    return std::fabs(srcW - (right - left)) > kStraight || std::fabs(srcH - (bottom - top)) > kStraight;
}

bool SdlRenderer::copyClippedQuad(const Texture& texture, const SDL_Vertex* c) {
    // Only a straight quad showing an upright part of its picture in one colour.
    if (!uprightCorners(c)) return false;
    if (std::fabs(c[0].tex_coord.y - c[1].tex_coord.y) > kUvTolerance ||
        std::fabs(c[0].tex_coord.x - c[3].tex_coord.x) > kUvTolerance)
        return false;
    const SDL_Color colour = c[0].color;
    for (int i = 1; i < 4; ++i)
        if (c[i].color.r != colour.r || c[i].color.g != colour.g || c[i].color.b != colour.b || c[i].color.a != colour.a)
            return false;
    // Along each axis the screen span maps linearly onto the texture span; only the part
    // inside the output is kept, so SDL scales straight into the screen and never through
    // a scratch surface of the whole sprite's size.
    struct Span {
        float from, to;  // visible screen range
        float u0, u1;    // the texture coordinates there
        bool flipped;
    };
    auto clip = [](float p0, float p1, float t0, float t1, float limit, Span& out) {
        if (std::fabs(p1 - p0) < kStraight) return false;
        const float lo = std::max(std::min(p0, p1), 0.0f), hi = std::min(std::max(p0, p1), limit);
        if (hi <= lo) return false;
        const float slope = (t1 - t0) / (p1 - p0);
        const float a = t0 + (lo - p0) * slope, b = t0 + (hi - p0) * slope;
        out = {lo, hi, std::min(a, b), std::max(a, b), slope < 0.0f};
        return true;
    };
    Span x{}, y{};
    if (!clip(c[0].position.x, c[1].position.x, c[0].tex_coord.x, c[1].tex_coord.x, clipWidth_, x) ||
        !clip(c[0].position.y, c[3].position.y, c[0].tex_coord.y, c[3].tex_coord.y, clipHeight_, y))
        return true;  // nothing of it on screen
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const int sx = static_cast<int>(std::lround(x.u0 * tw)), sy = static_cast<int>(std::lround(y.u0 * th));
    const SDL_Rect src{sx, sy, static_cast<int>(std::lround(x.u1 * tw)) - sx, static_cast<int>(std::lround(y.u1 * th)) - sy};
    if (src.w <= 0 || src.h <= 0) return true;
    const SDL_FRect dst{x.from, y.from, x.to - x.from, y.to - y.from};
    const int flip = (x.flipped ? SDL_FLIP_HORIZONTAL : 0) | (y.flipped ? SDL_FLIP_VERTICAL : 0);
    SDL_Texture* sdl = texture.sdl_;
    setBlend(texture, !(texture.isOpaque() && colour.a == 0xff));
    SDL_SetTextureColorMod(sdl, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(sdl, colour.a);
    if (flip == 0) SDL_RenderCopyF(renderer_, sdl, &src, &dst);
    else SDL_RenderCopyExF(renderer_, sdl, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

bool SdlRenderer::prescaledArea(const Texture& texture, const SDL_Vertex* c, SDL_Rect& src, SDL_Rect& dst,
                                bool& opaque) const {
    // An upright, unmirrored quad in one colour.
    if (!uprightCorners(c)) return false;
    if (c[1].position.x <= c[0].position.x || c[3].position.y <= c[0].position.y) return false;
    if (std::fabs(c[0].tex_coord.y - c[1].tex_coord.y) > kUvTolerance ||
        std::fabs(c[0].tex_coord.x - c[3].tex_coord.x) > kUvTolerance || c[1].tex_coord.x <= c[0].tex_coord.x ||
        c[3].tex_coord.y <= c[0].tex_coord.y)
        return false;
    const SDL_Color colour = c[0].color;
    for (int i = 1; i < 4; ++i)
        if (c[i].color.r != colour.r || c[i].color.g != colour.g || c[i].color.b != colour.b || c[i].color.a != colour.a)
            return false;
    // Whole texels only: the copy holds exactly that part of the picture.
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const float edges[4] = {c[0].tex_coord.x * tw, c[1].tex_coord.x * tw, c[0].tex_coord.y * th, c[3].tex_coord.y * th};
    for (float e : edges)
        if (std::fabs(e - std::round(e)) > kWholeTexel) return false;
    const int sx = static_cast<int>(std::lround(edges[0])), sy = static_cast<int>(std::lround(edges[2]));
    src = SDL_Rect{sx, sy, static_cast<int>(std::lround(edges[1])) - sx, static_cast<int>(std::lround(edges[3])) - sy};
    const int w = static_cast<int>(std::lround(c[1].position.x - c[0].position.x));
    const int h = static_cast<int>(std::lround(c[3].position.y - c[0].position.y));
    if (src.w <= 0 || src.h <= 0 || (w == src.w && h == src.h)) return false;  // its own size: copied as it is
    const long long drawn = static_cast<long long>(w) * h;
    if (drawn < ScaledCopies::kMinPixels || texture.sdlTexture() == nullptr) return false;
    // An opaque picture at full opacity is copied over what lies below: its copy shows the
    // very pixels scaling it would. A blended one is blended from its copy only where the
    // window's size shrinks it a lot (a 720p window takes 2/3 of each side), never at the
    // design size, where only sprites the game itself scales (and animates) differ from
    // their pictures, nor enlarged, where copies would hold several times their pictures'
    // memory.
    opaque = texture.isOpaque() && colour.a == 0xff;
    if (!opaque && drawn * ScaledCopies::kBlendedReduction > static_cast<long long>(src.w) * src.h) return false;
    dst = SDL_Rect{static_cast<int>(std::lround(c[0].position.x)), static_cast<int>(std::lround(c[0].position.y)), w, h};
    return true;
}

bool SdlRenderer::copyPrescaled(const Texture& texture, const SDL_Vertex* c) {
    SDL_Rect src{}, dst{};
    bool opaque = false;
    if (!prescaledArea(texture, c, src, dst, opaque)) return false;
    const SDL_Color colour = c[0].color;
    const int w = dst.w, h = dst.h;
    const SDL_Rect area{0, 0, static_cast<int>(clipWidth_), static_cast<int>(clipHeight_)};
    SDL_Rect visible{};
    if (!SDL_IntersectRect(&dst, &area, &visible)) return true;  // nothing of it on screen
    flush();  // what was queued before lies below it
    // An opaque copy is made in the output's format, so copying it converts nothing.
    const uint32_t format = opaque ? outputFormat() : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* copy = scaled_.copyOf(texture.serial(), texture.sdlTexture(), src, w, h, format);
    if (copy == nullptr) return false;
    // Rows an opaque copy spans whole need no clear; anything else is drawn over a clear.
    if (opaque && clearPending_ && visible.x == 0 && visible.w >= outputWidth())
        coveredRows_.emplace_back(visible.y, visible.y + visible.h);
    else
        settleClear();
    const SDL_Rect part{visible.x - dst.x, visible.y - dst.y, visible.w, visible.h};
    SDL_SetTextureBlendMode(copy, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(copy, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(copy, colour.a);
    SDL_RenderCopy(renderer_, copy, &part, &visible);
    return true;
}

SDL_Surface* SdlRenderer::directSurface() const {
    return damageWindow_ != nullptr ? SDL_GetWindowSurface(damageWindow_) : nullptr;
}

bool SdlRenderer::drawDirect(const Texture* texture, const SDL_Vertex* c, int vertexCount, const int* indices,
                             int indexCount) {
    SDL_Vertex fromCopy[4];
    const bool quad = vertexCount == 4 && indexCount == 6 && isQuadIndices(indices);
    SDL_Surface* surface = SDL_GetRenderTarget(renderer_) == nullptr ? directSurface() : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    const Uint32 outFormat = surface->format->format;
    if (outFormat != SDL_PIXELFORMAT_ARGB8888 && outFormat != SDL_PIXELFORMAT_RGB888) return false;
    QuadPicture source;
    if (texture != nullptr) {
        SDL_Texture* sdl = texture->sdlTexture();
        // A picture that could not be read, or whose renderer went away, draws nothing.
        if (sdl == nullptr) return true;
        Uint32 format = 0;
        int access = 0;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_QueryTexture(sdl, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
            access != SDL_TEXTUREACCESS_STREAMING || SDL_LockTexture(sdl, nullptr, &pixels, &pitch) != 0)
            return false;
        // The software renderer's texture is its surface: locking only hands out its pixels.
        SDL_UnlockTexture(sdl);
        source = QuadPicture{static_cast<const uint32_t*>(pixels), pitch, texture->width(), texture->height(),
                             texture->isOpaque()};
        // A picture is the same texels under its serial until written or let go (which
        // forgets every row shown); one read on demand, once all of it is read.
        if (!texture->onDemand_ || texture->whole_) source.identity = pictureIdentity(texture->serial(), nullptr, 0, 0);
        // An opaque picture drawn again and again at a size that is neither its own nor
        // double (which is gathered as fast as copied, from a quarter of the memory): from
        // a copy kept at that size, whose rows are copied as they are. A see-through one is
        // gathered as it is drawn: blending costs more than the gathering, and copies of
        // every reduced sprite would cost a 720p hub several megabytes.
        SDL_Rect src{}, dst{};
        bool opaque = false;
        if (quad && prescaledArea(*texture, c, src, dst, opaque) && opaque && !(dst.w == 2 * src.w && dst.h == 2 * src.h)) {
            SDL_Texture* copy = scaled_.copyOf(texture->serial(), sdl, src, dst.w, dst.h, SDL_PIXELFORMAT_ARGB8888);
            if (copy != nullptr && SDL_LockTexture(copy, nullptr, &pixels, &pitch) == 0) {
                SDL_UnlockTexture(copy);
                const uint64_t original = source.identity;
                source = QuadPicture{static_cast<const uint32_t*>(pixels), pitch, dst.w, dst.h, texture->isOpaque()};
                // The copy's texels follow from the picture's, its part and its size.
                if (original != 0) source.identity = pictureIdentity(texture->serial(), &src, dst.w, dst.h);
                const float x0 = static_cast<float>(dst.x), y0 = static_cast<float>(dst.y);
                const float x1 = static_cast<float>(dst.x + dst.w), y1 = static_cast<float>(dst.y + dst.h);
                fromCopy[0] = SDL_Vertex{{x0, y0}, c[0].color, {0.0f, 0.0f}};
                fromCopy[1] = SDL_Vertex{{x1, y0}, c[0].color, {1.0f, 0.0f}};
                fromCopy[2] = SDL_Vertex{{x1, y1}, c[0].color, {1.0f, 1.0f}};
                fromCopy[3] = SDL_Vertex{{x0, y1}, c[0].color, {0.0f, 1.0f}};
                c = fromCopy;
            }
        }
    }
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(renderer_, &viewport);
    clip = viewport;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect inside{};
        SDL_RenderGetClipRect(renderer_, &inside);
        inside.x += viewport.x;
        inside.y += viewport.y;
        if (!SDL_IntersectRect(&inside, &viewport, &clip)) return true;
    }
    // An opaque upright quad across the whole output covers its rows: the clear waiting
    // for the frame's first drawing leaves them be (a full-screen background).
    bool coversRows = false;
    int from = 0, to = 0;
    if (quad) {
        const bool opaque = c[0].color.a == 0xff && (texture == nullptr || texture->isOpaque());
        const bool upright = std::fabs(c[0].position.y - c[1].position.y) <= kStraight &&
                             std::fabs(c[0].position.x - c[3].position.x) <= kStraight;
        const float left = std::min(c[0].position.x, c[1].position.x) + static_cast<float>(viewport.x);
        const float right = std::max(c[0].position.x, c[1].position.x) + static_cast<float>(viewport.x);
        const float top = std::min(c[0].position.y, c[3].position.y) + static_cast<float>(viewport.y);
        const float bottom = std::max(c[0].position.y, c[3].position.y) + static_cast<float>(viewport.y);
        // Rows whose pixel centres the quad spans, within the clip.
        from = std::max(clip.y, static_cast<int>(std::ceil(top - 0.5f + 1e-3f)));
        to = std::min(clip.y + clip.h, static_cast<int>(std::ceil(bottom - 0.5f - 1e-3f)));
        coversRows = clearPending_ && opaque && upright && left <= 0.0f && right >= static_cast<float>(surface->w) &&
                     clip.x == 0 && clip.w >= surface->w;
    }
    flush();  // what was queued before lies below it
    if (!coversRows) settleClear();
    SDL_RenderFlush(renderer_);
    const QuadTarget target{static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                             outFormat == SDL_PIXELFORMAT_ARGB8888};
    const SDL_Point origin{viewport.x, viewport.y};
    // A quad that is no parallelogram is still two triangles; other shapes (a progress
    // bar's fan) are triangles anyway.
    if (!(quad && drawSoftQuad(target, clip, origin, source, c, rowsForCopies_))) {
        if (coversRows) settleClear(), SDL_RenderFlush(renderer_), coversRows = false;
        if (!drawSoftTriangles(target, clip, origin, source, c, vertexCount, indices, indexCount)) return false;
    }
    if (coversRows && to > from) coveredRows_.emplace_back(from, to);
    batchTexture_ = nullptr;
    return true;
}

uint32_t SdlRenderer::outputFormat() const {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        format = SDL_GetWindowPixelFormat(window);
    }
    // An offscreen renderer without a target draws into its ARGB surface.
    return format != SDL_PIXELFORMAT_UNKNOWN ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

void SdlRenderer::setViewport(const SDL_Rect* rect) {
    if (recording_) {
        // The frame is drawn later, in the area it was drawn for.
        if (rect == nullptr) return;
        viewportMixed_ = viewportMixed_ || (hasViewport_ && !SDL_RectEquals(rect, &viewport_));
        viewport_ = *rect;
        hasViewport_ = true;
        return;
    }
    // Triangles queued so far belong to the area they were queued for.
    settleClear();
    flush();
    SDL_RenderSetViewport(renderer_, rect);
    // What hangs over is cut at the viewport's edges (its own coordinates).
    clipWidth_ = static_cast<float>(rect != nullptr ? rect->w : outputWidth());
    clipHeight_ = static_cast<float>(rect != nullptr ? rect->h : outputHeight());
}

void SdlRenderer::endFrame() {
    if (recording_) {
        const bool partial = drawRecorded(true);
        scaled_.frameDrawn();
        last_ = current_;
        if (partial) presentDamage();
        else present();
        frame_.shown();
        return;
    }
    settleClear();
    flush();
    scaled_.frameDrawn();
    last_ = current_;
    present();
}

bool SdlRenderer::drawRecorded(bool mayBePartial) {
    recording_ = false;
    const bool sameArea = hasViewport_ == shownHadViewport_ && (!hasViewport_ || SDL_RectEquals(&viewport_, &shownViewport_));
    const auto cover = [this](const FrameDamage::Call& call, SDL_Rect& rect) { return opaqueCover(call, rect); };
    const bool partial =
        mayBePartial && sameArea && !viewportMixed_ && !outputDamaged() && frame_.damage(damageRects_, cover);
    const int triangles = current_.triangles;
    // Rows the window shows are kept track of without letterbox bars; anything else makes
    // them unknown (the window's pixels are lost, or drawn otherwise).
    const int width = outputWidth(), height = outputHeight();
    const bool keepRows = !hasViewport_ && !shownHadViewport_ && !outputDamaged() && shownRows_.knows(width, height);
    if (!keepRows) shownRows_.reset(hasViewport_ ? 0 : width, hasViewport_ ? 0 : height);
    const long long keptBefore = shownRows_.keptPixels();
    SDL_RenderSetViewport(renderer_, nullptr);
    if (!partial) {
        if (hasViewport_) {
            SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
            SDL_RenderClear(renderer_);
        } else {
            clearLater();
        }
    }
    if (hasViewport_) {
        SDL_RenderSetViewport(renderer_, &viewport_);
        clipWidth_ = static_cast<float>(viewport_.w);
        clipHeight_ = static_cast<float>(viewport_.h);
    }
    if (!partial) {
        const bool tracked = !hasViewport_;
        rowsForCopies_ = tracked ? &shownRows_ : nullptr;
        copyCalls_.clear();
        const std::vector<FrameDamage::Call>& calls = frame_.calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            const FrameDamage::Call& c = calls[i];
            const long long copiesBefore = shownRows_.copies();
            drawNow(c.texture, frame_.vertices(c), c.vertexCount, frame_.indices(c), c.indexCount);
            if (shownRows_.copies() != copiesBefore) copyCalls_.push_back(i);
            else if (tracked) shownRows_.paintedOver(c.box);
        }
        rowsForCopies_ = nullptr;
        settleClear();
        flush();
        current_.redrawnPixels = static_cast<long long>(outputWidth()) * outputHeight();
    } else {
        // A first call painting opaque pixels over a whole rectangle (the background) leaves
        // nothing of the clear to see there.
        SDL_Rect firstCover{0, 0, 0, 0};
        if (!frame_.calls().empty() && !opaqueCover(frame_.calls().front(), firstCover)) firstCover = SDL_Rect{0, 0, 0, 0};
        for (const SDL_Rect& rect : damageRects_) {
            SDL_RenderSetClipRect(renderer_, &rect);
            // The frame's background, then whatever reaches into the rectangle, in order.
            SDL_Rect coveredPart{};
            if (!SDL_IntersectRect(&rect, &firstCover, &coveredPart) || !SDL_RectEquals(&coveredPart, &rect)) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
                SDL_RenderFillRect(renderer_, &rect);
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            for (const FrameDamage::Call& c : frame_.calls())
                if (SDL_HasIntersection(&c.box, &rect))
                    drawNow(c.texture, frame_.vertices(c), c.vertexCount, frame_.indices(c), c.indexCount);
            flush();
            current_.redrawnPixels += static_cast<long long>(rect.w) * rect.h;
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        current_.partial = true;
        // A copy that changed is drawn over by its own damage from now on.
        std::erase_if(copyCalls_, [&](size_t i) { return !frame_.unchangedSinceShown(i); });
    }
    noteWhatIsOver(partial);
    current_.keptPixels = shownRows_.keptPixels() - keptBefore;
    current_.triangles = triangles;
    // The window's rectangles are in its own coordinates.
    if (hasViewport_)
        for (SDL_Rect& rect : damageRects_) rect.x += viewport_.x, rect.y += viewport_.y;
    SDL_RenderSetViewport(renderer_, nullptr);
    shownHadViewport_ = hasViewport_;
    shownViewport_ = viewport_;
    return partial;
}

void SdlRenderer::noteWhatIsOver(bool partial) {
    // Everything but the copies that keep rows is over them, and in a frame drawn in part
    // so is whatever its rectangles show now.
    over_.clear();
    const std::vector<FrameDamage::Call>& calls = frame_.calls();
    size_t copy = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (copy < copyCalls_.size() && copyCalls_[copy] == i) {
            ++copy;
            continue;
        }
        over_.push_back(calls[i].box);
    }
    if (partial) over_.insert(over_.end(), damageRects_.begin(), damageRects_.end());
    shownRows_.frameShown(over_);
}

uint64_t SdlRenderer::pictureIdentity(uint64_t serial, const SDL_Rect* part, int width, int height) {
    // Serials count up from 1; a kept copy's identity mixes in what it was made of, and its
    // top bit keeps it apart from any serial.
    if (part == nullptr) return serial;
    uint64_t h = ShownRows::hashIn(ShownRows::hashIn(ShownRows::kHashStart, static_cast<int>(serial)),
                                   static_cast<int>(serial >> 32));
    for (const int value : {part->x, part->y, part->w, part->h, width, height}) h = ShownRows::hashIn(h, value);
    return h | (uint64_t{1} << 63);
}

bool SdlRenderer::opaqueCover(const FrameDamage::Call& call, SDL_Rect& cover) {
    if (call.vertexCount != 4 || call.indexCount != 6 || !isQuadIndices(frame_.indices(call))) return false;
    const SDL_Vertex* c = frame_.vertices(call);
    if (call.texture == nullptr) return quadCover(c, nullptr, 0, 0, cover);
    const Texture& texture = *call.texture;
    const int w = texture.width(), h = texture.height();
    const int u0 = static_cast<int>(std::floor(std::min(c[0].tex_coord.x, c[2].tex_coord.x) * w));
    const int u1 = static_cast<int>(std::ceil(std::max(c[0].tex_coord.x, c[2].tex_coord.x) * w));
    const int v0 = static_cast<int>(std::floor(std::min(c[0].tex_coord.y, c[2].tex_coord.y) * h));
    const int v1 = static_cast<int>(std::ceil(std::max(c[0].tex_coord.y, c[2].tex_coord.y) * h));
    SDL_Rect part{std::max(0, u0), std::max(0, v0), std::min(w, u1) - std::max(0, u0), std::min(h, v1) - std::max(0, v0)};
    if (part.w <= 0 || part.h <= 0) return false;
    bool found = false;
    if (const SDL_Rect* known = interiors_.find(texture.serial(), part, found))
        return found && quadCover(c, known, w, h, cover);
    // Only texels decoded (and drawn) are read: decoding other parts may still go on.
    SDL_Texture* sdl = texture.sdlTexture();
    Uint32 format = 0;
    int access = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (sdl == nullptr || (texture.onDemand_ && !texture.covers(&part)) ||
        SDL_QueryTexture(sdl, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_LockTexture(sdl, nullptr, &pixels, &pitch) != 0)
        return false;
    SDL_UnlockTexture(sdl);
    SDL_Rect inner{};
    found = opaqueInterior(static_cast<const uint32_t*>(pixels), pitch, part, inner);
    interiors_.keep(texture.serial(), part, found, inner);
    return found && quadCover(c, &inner, w, h, cover);
}

void SdlRenderer::presentDamage() {
    damaged_.store(false, std::memory_order_relaxed);
    waitForRefresh();
    // The software renderer draws straight into the window's surface: its queued drawing
    // is carried out, then only the damaged rectangles go to the screen.
    SDL_RenderFlush(renderer_);
    // A frame that changed nothing is not sent: SDL would still wait for the display
    // server to answer.
    if (damageRects_.empty()) return;
    SDL_UpdateWindowSurfaceRects(damageWindow_, damageRects_.data(), static_cast<int>(damageRects_.size()));
}

bool SdlRenderer::endFrameWithScreenshot(const std::string& path) {
    if (recording_) {
        drawRecorded(false);  // a screenshot is always of the whole frame
    } else {
        settleClear();
        flush();
    }
    scaled_.frameDrawn();
    last_ = current_;
    // The picture is the whole output, bars included (SDL reads only the viewport).
    SDL_RenderSetViewport(renderer_, nullptr);
    const int w = outputWidth(), h = outputHeight();
    bool saved = false;
    // Read in the byte order the PNG writer takes (RGBA), so the frame is copied once and
    // not converted into a second full-screen copy on the way to the file.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPngPixelFormat);
    if (shot != nullptr && SDL_RenderReadPixels(renderer_, nullptr, kPngPixelFormat, shot->pixels, shot->pitch) == 0) {
        saved = savePng(shot, path);
    }
    if (!saved) log::warn("cannot save the screenshot " + path + ": " + SDL_GetError());
    if (shot != nullptr) SDL_FreeSurface(shot);
    present();
    if (damageWindow_ != nullptr) frame_.shown();
    return saved;
}

void SdlRenderer::present() {
    damaged_.store(false, std::memory_order_relaxed);
    waitForRefresh();
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::idleFrame() { waitForRefresh(); }

void SdlRenderer::waitForRefresh() {
    if (refreshPeriodSeconds_ <= 0.0) return;
    using Steady = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(refreshPeriodSeconds_));
    const auto now = Steady::now();
    // A fixed cadence, not a pause after each frame: with vsync the present itself waits
    // for the refresh, and a pause on top of it would halve the rate. A frame later than a
    // whole refresh (a stall) starts the cadence anew instead of racing to catch up.
    if (nextRefresh_ == Steady::time_point{} || now > nextRefresh_ + period) nextRefresh_ = now;
    if (now < nextRefresh_) std::this_thread::sleep_until(nextRefresh_);
    nextRefresh_ += period;
}

}  // namespace velmora
