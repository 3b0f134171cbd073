// How fast the battle simulates without drawing frames, on one core: simulated seconds per
// wall-clock second and microseconds a tick. Labels do their real work (the renderer keeps
// pixels, so a changed life or gold number is laid out and drawn into its glyphs; only
// frames are not drawn). Cases: the busiest battle (three undying aliens soaking up the
// fire), the busy battle a player sees (aliens die, explode, split and drop items), and
// the busiest battle with 30 to 1000 bullets in flight. Goal: at least 2000 times real time.
#include <benchmark/benchmark.h>

#include "battle_bench_scene.h"
#include "platform/headless_renderer.h"

namespace {

void run(benchmark::State& state, velmora::bench::BattleSetup setup) {
    auto renderer = velmora::HeadlessRenderer::create(1920, 1080);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    velmora::bench::BusiestBattle battle(*renderer, setup);
    long long ticks = 0;
    double bullets = 0;
    for (auto _ : state) {
        battle.step();
        ++ticks;
        if ((ticks & 63) == 0) bullets += battle.countTagged(velmora::BULLET_TYPE);
    }
    state.counters["sim_x_realtime"] =
        benchmark::Counter(static_cast<double>(ticks) * velmora::bench::kTick, benchmark::Counter::kIsRate);
    state.counters["bullets"] = ticks >= 64 ? bullets / static_cast<double>(ticks / 64) : 0;
    state.counters["aliens"] = battle.countTagged(velmora::ALIEN_TYPE);
    state.counters["nodes"] = static_cast<double>(battle.layer().getChildrenCount());
}

void BM_BusiestBattle(benchmark::State& state) { run(state, {}); }
void BM_BusyBattleAliensDie(benchmark::State& state) { run(state, {true, 0}); }
void BM_Bullets(benchmark::State& state) { run(state, {false, static_cast<int>(state.range(0))}); }

BENCHMARK(BM_BusiestBattle)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyBattleAliensDie)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bullets)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
