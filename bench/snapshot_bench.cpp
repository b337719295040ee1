// The snapshot `--dump` writes: every object with an id has an entry in its transforms section, so its cost
// follows the scene's size. It must grow in proportion (it once grew with the square: 20k objects 0.3 s,
// 80k 4.4 s, 320k 57 s); compare the per-object figure across the sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "app/session_snapshot.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace citydrive {
namespace {

/// `count` objects with ids, in rows of ten under a parent each (the parents have ids too), some inactive.
void FillScene(Engine& engine, int count) {
    Scene& scene = engine.activeScene();
    Transform* row = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            GameObject& parent = scene.CreateObject("row");
            parent.SetId("row" + std::to_string(i / 10));
            row = &parent.transform();
            ++i;
        }
        GameObject& object = scene.CreateObject("prop", row);
        object.SetId("prop" + std::to_string(i));
        if (i % 7 == 0) object.SetActive(false);
    }
}

void BM_SessionSnapshot(benchmark::State& state) {
    Engine engine;
    FillScene(engine, static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const nlohmann::ordered_json snapshot = TakeSessionSnapshot(engine);
        const std::string text = snapshot.dump(2);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SessionSnapshot)->Arg(20000)->Arg(80000)->Arg(320000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace citydrive
