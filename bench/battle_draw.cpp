// Drawing the busiest battle at 1920x1080 into SDL's software renderer, side by side in
// one run with a plain SDL2 loop that draws the same sprites (the same textures, source
// rectangles, sizes and turns: one SDL_RenderCopyF each, SDL_RenderCopyExF for a turned
// one) on the same renderer. Goal:
// the battle's frame within 1.25 times the plain loop's. Prints both and their spread.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "battle_bench_scene.h"
#include "platform/headless_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFrames = 600;
constexpr double kStraight = 0.01;  // degrees: below this a sprite counts as not turned

// One sprite as the engine handed it to the renderer: a texture and its four corners.
struct Quad {
    SDL_Texture* texture = nullptr;
    SDL_Vertex corner[4];
};

// Passes everything to the offscreen renderer and keeps the quads of the frame.
class CapturingRenderer : public velmora::Renderer {
public:
    explicit CapturingRenderer(velmora::Renderer& inner) : inner_(inner) {}
    int outputWidth() const override { return inner_.outputWidth(); }
    int outputHeight() const override { return inner_.outputHeight(); }
    std::shared_ptr<velmora::Texture> loadTexture(const std::string& path) override { return inner_.loadTexture(path); }
    std::shared_ptr<velmora::Texture> loadTextureOnDemand(const std::string& path) override {
        return inner_.loadTextureOnDemand(path);
    }
    std::shared_ptr<velmora::Texture> createTexture(SDL_Surface* s, const std::string& name) override {
        return inner_.createTexture(s, name);
    }
    void beginFrame(SDL_Color clear) override {
        quads_.clear();
        others_ = 0;
        inner_.beginFrame(clear);
    }
    void drawTriangles(const velmora::Texture* texture, const SDL_Vertex* v, int vertexCount, const int* indices,
                       int indexCount) override {
        if (vertexCount == 4 && indexCount == 6 && texture != nullptr) {
            Quad q;
            q.texture = texture->sdlTexture();
            std::copy(v, v + 4, q.corner);
            quads_.push_back(q);
        } else {
            ++others_;
        }
        inner_.drawTriangles(texture, v, vertexCount, indices, indexCount);
    }
    void endFrame() override { inner_.endFrame(); }
    bool endFrameWithScreenshot(const std::string& path) override { return inner_.endFrameWithScreenshot(path); }
    bool drawsPixels() const override { return inner_.drawsPixels(); }
    velmora::RenderStats lastFrameStats() const override { return inner_.lastFrameStats(); }

    const std::vector<Quad>& quads() const { return quads_; }
    int others() const { return others_; }

private:
    velmora::Renderer& inner_;
    std::vector<Quad> quads_;
    int others_ = 0;
};

// The plain program's frame: clear, one RenderCopyExF per sprite, present.
void drawPlain(SDL_Renderer* sdl, const std::vector<Quad>& quads) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const Quad& q : quads) {
        int tw = 0, th = 0;
        SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
        const SDL_Vertex* c = q.corner;
        const float u0 = std::min({c[0].tex_coord.x, c[1].tex_coord.x, c[2].tex_coord.x});
        const float v0 = std::min({c[0].tex_coord.y, c[1].tex_coord.y, c[2].tex_coord.y});
        const float u1 = std::max({c[0].tex_coord.x, c[1].tex_coord.x, c[2].tex_coord.x});
        const float v1 = std::max({c[0].tex_coord.y, c[1].tex_coord.y, c[2].tex_coord.y});
        const SDL_Rect src{static_cast<int>(u0 * tw), static_cast<int>(v0 * th), static_cast<int>((u1 - u0) * tw),
                           static_cast<int>((v1 - v0) * th)};
        const float w = std::hypot(c[1].position.x - c[0].position.x, c[1].position.y - c[0].position.y);
        const float h = std::hypot(c[3].position.x - c[0].position.x, c[3].position.y - c[0].position.y);
        const float cx = (c[0].position.x + c[2].position.x) / 2, cy = (c[0].position.y + c[2].position.y) / 2;
        const double angle = std::atan2(c[1].position.y - c[0].position.y, c[1].position.x - c[0].position.x) *
                             180.0 / std::numbers::pi;
        const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        // As a plain program would: a straight copy unless the sprite is turned.
        if (std::fabs(angle) < kStraight) SDL_RenderCopyF(sdl, q.texture, &src, &dst);
        else SDL_RenderCopyExF(sdl, q.texture, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(sdl);
}

struct Spread {
    double mean, p5, median, p95, worst;
};

Spread spreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const auto at = [&](double share) { return ms[static_cast<size_t>(share * (ms.size() - 1))]; };
    return {sum / ms.size(), at(0.05), at(0.5), at(0.95), ms.back()};
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    auto offscreen = velmora::HeadlessRenderer::create(kWidth, kHeight);
    if (!offscreen) {
        std::fprintf(stderr, "bench_battle_draw: no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    CapturingRenderer capture(*offscreen);
    velmora::bench::BusiestBattle battle(capture);
    battle.director().setFrameSize(kWidth, kHeight);
    SDL_Renderer* sdl = offscreen->sdl();

    std::vector<double> engineMs, plainMs;
    size_t sprites = 0, others = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        battle.step();
        // Alternate which goes first, so neither always finds the caches warm.
        const bool engineFirst = frame % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == engineFirst) {
                const auto start = Clock::now();
                battle.director().render();
                engineMs.push_back(msSince(start));
            } else {
                const std::vector<Quad> quads = capture.quads();
                const auto start = Clock::now();
                drawPlain(sdl, quads);
                plainMs.push_back(msSince(start));
            }
        }
        sprites += capture.quads().size();
        others += static_cast<size_t>(capture.others());
    }
    const Spread e = spreadOf(engineMs), p = spreadOf(plainMs);
    std::printf("busiest battle at %dx%d, software renderer, %d frames, %.1f sprites a frame on average\n", kWidth,
                kHeight, kFrames, static_cast<double>(sprites) / kFrames);
    std::printf("(plus %.1f non-rectangular shapes a frame, bar and ring cut-outs, drawn by the battle only)\n",
                static_cast<double>(others) / kFrames);
    std::printf("%-14s %8s %8s %8s %8s %8s %8s\n", "ms per frame", "mean", "p5", "median", "p95", "worst", "fps");
    std::printf("%-14s %8.3f %8.3f %8.3f %8.3f %8.3f %8.1f\n", "battle", e.mean, e.p5, e.median, e.p95, e.worst,
                1000 / e.mean);
    std::printf("%-14s %8.3f %8.3f %8.3f %8.3f %8.3f %8.1f\n", "plain SDL2", p.mean, p.p5, p.median, p.p95, p.worst,
                1000 / p.mean);
    std::printf("battle / plain: %.3f (mean), %.3f (median); goal at most 1.25\n", e.mean / p.mean, e.median / p.median);
    return 0;
}
