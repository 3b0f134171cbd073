// Loading the thirteen sprite sheets of start-up from the generated art: into the
// software renderer (frame lists read, pictures queued for the decoding workers), the
// same until every texture exists (the decoding done side by side), and into the null
// renderer (sizes from the PNG headers only). Start-up pays the first before its first
// frame; a screen waits only for the pictures it shows.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/resource_root.h"
#include "platform/headless_renderer.h"
#include "platform/null_renderer.h"

namespace {

constexpr const char* kSheets[] = {"plist/main/main",   "plist/gameLayer/gameLayer", "plist/dialog/dialog",
                                   "plist/weapon/weapon", "plist/alien/alien",        "plist/item/item",
                                   "plist/new3/new3",     "plist/tvnew/tvnew",        "plist/suggest/suggest",
                                   "plist/setmeal/setmeal", "plist/sign/sign",        "plist/bullet/bullet",
                                   "plist/effect/effect"};

bool haveArt(benchmark::State& state) {
    if (std::filesystem::exists(velmora::resources::fullPath("plist/main/main.plist"))) return true;
    state.SkipWithError("no generated art under the resource root");
    return false;
}

void LoadSheets(benchmark::State& state, velmora::Renderer& renderer, bool untilDrawable) {
    if (!haveArt(state)) return;
    for (auto _ : state) {
        velmora::Director director(renderer);
        int frames = 0;
        for (const char* sheet : kSheets)
            frames += director.getSpriteFrameCache().addSpriteFramesWithFile(std::string(sheet) + ".plist");
        if (untilDrawable) {
            for (const char* sheet : kSheets) {
                auto texture = director.getTextureCache().getTextureForKey(std::string(sheet) + ".png");
                if (texture) benchmark::DoNotOptimize(texture->sdlTexture());
            }
        }
        benchmark::DoNotOptimize(frames);
    }
}

void SheetsIntoSoftwareRenderer(benchmark::State& state) {
    auto renderer = velmora::HeadlessRenderer::create(1920, 1080);
    LoadSheets(state, *renderer, false);
}
BENCHMARK(SheetsIntoSoftwareRenderer)->Unit(benchmark::kMillisecond);

void SheetsIntoSoftwareRendererUntilDrawable(benchmark::State& state) {
    auto renderer = velmora::HeadlessRenderer::create(1920, 1080);
    LoadSheets(state, *renderer, true);
}
BENCHMARK(SheetsIntoSoftwareRendererUntilDrawable)->Unit(benchmark::kMillisecond)->UseRealTime();

void SheetsIntoNullRenderer(benchmark::State& state) {
    velmora::NullRenderer renderer;
    LoadSheets(state, renderer, false);
}
BENCHMARK(SheetsIntoNullRenderer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
