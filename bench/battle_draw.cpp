// Drawing a busy battle (aliens that die, explode, split and drop items) at 1280x720,
// 1920x1080 and 3840x2160 into SDL's software renderer, side by side in one run with a
// plain SDL2 loop that draws the same sprites (the same textures, source rectangles,
// sizes and turns: one SDL_RenderCopyF each, SDL_RenderCopyExF for a turned one) on the
// same renderer. The tick is timed too, since labels change there. Median, p95 and worst
// frame are reported apart from the first (which reads the sheets). Goal: the battle's
// drawing within 1.25 times the plain loop's.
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
constexpr int kFrames = 400;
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
    double mean, median, p95, worst;
};

// The first frame (textures made, sheets read) is reported on its own, not in the spread.
Spread spreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const auto at = [&](double share) { return ms[static_cast<size_t>(share * static_cast<double>(ms.size() - 1))]; };
    return {sum / static_cast<double>(ms.size()), at(0.5), at(0.95), ms.back()};
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void printRow(const char* what, const Spread& s, double first) {
    std::printf("  %-24s %8.3f %8.3f %8.3f %8.3f %8.3f\n", what, s.median, s.p95, s.worst, s.mean, first);
}

bool benchSize(int width, int height) {
    auto offscreen = velmora::HeadlessRenderer::create(width, height);
    if (!offscreen) {
        std::fprintf(stderr, "bench_battle_draw: no software renderer: %s\n", SDL_GetError());
        return false;
    }
    CapturingRenderer capture(*offscreen);
    velmora::bench::BusiestBattle battle(capture, {true, 0});
    SDL_Renderer* sdl = offscreen->sdl();

    std::vector<double> stepMs, drawMs, frameMs, plainMs;
    double firstStep = 0, firstDraw = 0, firstPlain = 0;
    size_t sprites = 0, others = 0, aliens = 0, bullets = 0, nodes = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // The tick (life and gold labels change here) and the drawing are both timed.
        auto start = Clock::now();
        battle.step();
        const double step = msSince(start);
        // Alternate which goes first, so neither always finds the caches warm.
        const bool engineFirst = frame % 2 == 0;
        double draw = 0, plain = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == engineFirst) {
                start = Clock::now();
                battle.director().render();
                draw = msSince(start);
            } else {
                const std::vector<Quad> quads = capture.quads();
                start = Clock::now();
                drawPlain(sdl, quads);
                plain = msSince(start);
            }
        }
        if (frame == 0) {
            firstStep = step, firstDraw = draw, firstPlain = plain;
            continue;
        }
        stepMs.push_back(step);
        drawMs.push_back(draw);
        frameMs.push_back(step + draw);
        plainMs.push_back(plain);
        sprites += capture.quads().size();
        others += static_cast<size_t>(capture.others());
        aliens += static_cast<size_t>(battle.countTagged(velmora::ALIEN_TYPE));
        bullets += static_cast<size_t>(battle.countTagged(velmora::BULLET_TYPE));
        nodes += battle.layer().getChildrenCount();
    }
    const double n = static_cast<double>(kFrames - 1);
    std::printf("%dx%d: busy battle (aliens die, split, drop items), %d frames; a frame on average: %.0f sprites, "
                "%.1f other shapes, %.1f aliens, %.0f bullets, %.0f nodes\n",
                width, height, kFrames, static_cast<double>(sprites) / n, static_cast<double>(others) / n,
                static_cast<double>(aliens) / n, static_cast<double>(bullets) / n, static_cast<double>(nodes) / n);
    std::printf("  %-24s %8s %8s %8s %8s %8s\n", "ms", "median", "p95", "worst", "mean", "first");
    const Spread frame = spreadOf(frameMs), draw = spreadOf(drawMs), plain = spreadOf(plainMs);
    printRow("tick + draw (engine)", frame, firstStep + firstDraw);
    printRow("tick (labels included)", spreadOf(stepMs), firstStep);
    printRow("draw (engine)", draw, firstDraw);
    printRow("draw (plain SDL2)", plain, firstPlain);
    std::printf("  engine draw / plain: %.3f (median), %.3f (p95); goal at most 1.25. "
                "Frame budget at 60 Hz: 16.7 ms, 25 %% of a core: 4.2 ms\n",
                draw.median / plain.median, draw.p95 / plain.p95);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Sizes may be given as WxH arguments; by default the three the game is judged at.
    std::vector<std::pair<int, int>> sizes{{1280, 720}, {1920, 1080}, {3840, 2160}};
    if (argc > 1) sizes.clear();
    for (int i = 1; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.emplace_back(w, h);
    }
    std::printf("the battle drawn into SDL's software renderer beside a plain SDL2 loop of the same sprites\n");
    for (const auto& [w, h] : sizes)
        if (!benchSize(w, h)) return 1;
    return 0;
}
