// One frame of a flood of touches: N fingers go down, move and lift inside one frame (a broken
// driver, a fuzzer, a recording made to hurt). Live touches are capped and finger ids are found
// in constant time, so the cost grows with the events, not with their square. Target: a frame of
// 16,000 touches (48,000 events) in under 1 ms.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/input/input_module.h"

using namespace platform;

namespace {

void BM_TouchStorm(benchmark::State& state) {
    Engine engine;
    InputModule& input = installInput(engine, InputOptions{});
    engine.replaceSceneNow(0, "Empty", {});
    const int64_t fingers = state.range(0);
    int64_t first = 0;
    for (auto _ : state) {
        ScriptedInput storm;
        for (int64_t i = 0; i < fingers; ++i) storm.touchDown(first + i, {float(i % 1280), 100});
        for (int64_t i = 0; i < fingers; ++i) storm.touchMove(first + i, {float(i % 1280), 200});
        for (int64_t i = 0; i < fingers; ++i) storm.touchUp(first + i, {float(i % 1280), 300});
        first += fingers;
        input.inject(storm);
        engine.runFrame();
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.SetItemsProcessed(state.iterations() * fingers * 3);
}
BENCHMARK(BM_TouchStorm)->Arg(16)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
