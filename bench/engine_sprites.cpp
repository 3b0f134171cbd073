// The engine's draw path at the battle's load: 200 sprites (turned, tinted, half of them
// see-through) from one sheet, a few labels and a radial timer, 1920x1080 through SDL's
// software renderer offscreen. Reports time per frame; a frame must not allocate, so the
// per-frame allocation count is shown too. An idle screen's frame is measured beside it.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include "platform/png_file.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/resource_root.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "platform/headless_renderer.h"

namespace {

std::atomic<long long> g_allocations{0};

constexpr int kSprites = 200;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::string writeSheet() {
    const auto dir = std::filesystem::temp_directory_path() / "velmora_bench_engine";
    std::filesystem::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < 16; ++i) {
        SDL_Rect r{(i % 4) * 64 + 4, (i / 4) * 64 + 4, 56, 56};
        SDL_FillRect(s, &r, 0xff000000u | static_cast<Uint32>(0x102030 * (i + 1)));
    }
    velmora::savePng(s, (dir / "sheet.png").string());
    SDL_FreeSurface(s);
    return dir.string();
}

void buildBattleLoad(velmora::Scene& scene) {
    auto background = velmora::Sprite::create("sheet.png");
    background->setScale(7.5f);
    background->setPosition(960, 540);
    scene.addChild(background, -10);
    for (int i = 0; i < kSprites; ++i) {
        auto s = velmora::Sprite::create("sheet.png");
        s->setScale(0.25f);
        s->setPosition(static_cast<float>((i * 97) % kWidth), static_cast<float>((i * 53) % kHeight));
        s->setRotation(static_cast<float>(i % 3 == 0 ? i * 7 : 0));
        if (i % 2 == 0) s->setOpacity(160);
        if (i % 5 == 0) s->setColor({255, 120, 120});
        scene.addChild(s, i % 4);
    }
    for (int i = 0; i < 4; ++i) {
        auto label = velmora::Label::createWithSystemFont("外星人: 37%", "Arial", 36);
        label->enableOutline(velmora::Color4B(235, 175, 86, 255), 1);
        label->setPosition(300.0f + 400.0f * i, 1000);
        scene.addChild(label, 10);
    }
    auto timer = velmora::ProgressTimer::create(velmora::Sprite::create("sheet.png"));
    timer->setPercentage(63);
    timer->setPosition(1800, 500);
    scene.addChild(timer, 10);
}

void DrawBattleLoad(benchmark::State& state) {
    const std::string dir = writeSheet();
    velmora::resources::setRoot(dir);
    auto renderer = velmora::HeadlessRenderer::create(kWidth, kHeight);
    velmora::Director director(*renderer);
    director.setSkipUnchangedFrames(false);  // the same scene drawn again and again
    auto scene = velmora::Scene::create();
    director.runWithScene(scene);
    buildBattleLoad(*scene);

    director.render();  // first frame warms the buffers
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        director.render();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["batches"] = renderer->lastFrameStats().batches;
}
BENCHMARK(DrawBattleLoad)->Unit(benchmark::kMillisecond);

// The same screen standing still (a paused battle, a guide page): a tick and a frame
// whose drawing is skipped, next to a tick and a frame drawn in full as before.
void IdleFrame(benchmark::State& state) {
    const bool skip = state.range(0) != 0;
    const std::string dir = writeSheet();
    velmora::resources::setRoot(dir);
    auto renderer = velmora::HeadlessRenderer::create(kWidth, kHeight);
    velmora::Director director(*renderer);
    director.setSkipUnchangedFrames(skip);
    auto scene = velmora::Scene::create();
    director.runWithScene(scene);
    buildBattleLoad(*scene);
    director.render();
    const long long drawnBefore = director.getFramesDrawn();
    for (auto _ : state) {
        director.step(1.0f / 60.0f);
        director.render();
    }
    state.counters["frames_drawn"] = static_cast<double>(director.getFramesDrawn() - drawnBefore);
    state.SetLabel(skip ? "unchanged frames skipped" : "every frame drawn");
}
BENCHMARK(IdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counts every allocation of the process, for the draw path's no-allocation goal. GCC
// takes the free() of a replaced operator delete for a mismatch; here it is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

BENCHMARK_MAIN();
