// How fast the battle simulates, headless and without drawing: the busiest case, in
// simulated seconds per wall-clock second on one core. Goal: at least 2000 times.
#include <benchmark/benchmark.h>

#include "battle_bench_scene.h"
#include "platform/null_renderer.h"

namespace {

void BM_BusiestBattleSimulation(benchmark::State& state) {
    velmora::NullRenderer renderer(1920, 1080);
    velmora::bench::BusiestBattle battle(renderer);
    long long ticks = 0;
    for (auto _ : state) {
        battle.step();
        ++ticks;
    }
    state.counters["sim_x_realtime"] =
        benchmark::Counter(static_cast<double>(ticks) * velmora::bench::kTick, benchmark::Counter::kIsRate);
    state.counters["bullets"] = battle.countTagged(velmora::BULLET_TYPE);
    state.counters["aliens"] = battle.countTagged(velmora::ALIEN_TYPE);
    state.counters["nodes"] = static_cast<double>(battle.layer().getChildrenCount());
}

BENCHMARK(BM_BusiestBattleSimulation)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
