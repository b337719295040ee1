// Reading a scene file grows with its size alone, however many siblings a list holds: a file of N empty
// objects side by side, read as JSON and loaded as a scene. Run with --benchmark_filter=Siblings; the fitted
// complexity should come out as N, not N^2.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/scene_loader.h"

namespace citydrive {
namespace {

std::string SiblingObjects(int64_t count) {
    std::string text = "{\"objects\": [";
    for (int64_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + std::string("{\"name\": \"o\"}");
    return text + "]}";
}

void BM_ReadJsonSiblings(benchmark::State& state) {
    const std::string text = SiblingObjects(state.range(0));
    for (auto _ : state) {
        JsonReader::Result read = JsonReader::Parse(text, SceneLoader::kMaxDepth);
        if (!read.ok()) {
            state.SkipWithError(read.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.document);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadJsonSiblings)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_LoadSceneSiblings(benchmark::State& state) {
    const std::string text = SiblingObjects(state.range(0));
    Engine engine;
    for (auto _ : state) {
        SceneLoadResult loaded = SceneLoader::LoadText(engine, text, "Siblings.json");
        if (!loaded.ok()) {
            state.SkipWithError("the scene did not load");
            break;
        }
        benchmark::DoNotOptimize(loaded.scene);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSceneSiblings)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace citydrive
