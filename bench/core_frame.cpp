// A frame of the engine core at scale: 10,000 objects with a per-frame component and 10,000
// timed sequences waiting frames. Target: at most 0.5 ms per frame on one core.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

using namespace platform;

namespace {

struct Spinner : ComponentOf<Spinner> {
    float angle = 0.0f;
    void onUpdate() override { angle += 90.0f * time().deltaTime(); }
};

struct Ticker : ComponentOf<Ticker> {
    int ticks = 0;
    Sequence tick() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
};

void BM_CoreFrame(benchmark::State& state) {
    Engine engine;
    engine.replaceSceneNow(1, "Bench", {[](Scene& scene) {
                               for (int i = 0; i < 10000; ++i) {
                                   Object& o = scene.createObject("spinner");
                                   o.addComponent<Spinner>();
                               }
                               for (int i = 0; i < 100; ++i) scene.createObject("ticker").addComponent<Ticker>();
                           }});
    auto tickers = engine.scene().findObjectsOfType<Ticker>();
    for (Ticker* t : tickers) {
        for (int i = 0; i < 100; ++i) t->startSequence(t->tick());
    }
    engine.runFrames(2);
    for (auto _ : state) engine.runFrame();
    state.counters["sequences"] = double(engine.scheduler().liveSequences());
    state.counters["objects"] = double(engine.scene().objectCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMillisecond);

}  // namespace
