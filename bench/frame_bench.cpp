// One frame of the demo city, headless: every manager, the hub, props, traffic and physics. Traffic cars and
// street pedestrians are copies of the city's own pooled ones, handed to its traffic spawner.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/objects.h"
#include "engine/scene_loader.h"
#include "kit/traffic_spawner.h"
#include "platform/preference_store.h"
#include "state/save_manager.h"

namespace citydrive {
namespace {

const std::string kCity = std::string(CITYDRIVE_ASSETS_DIR) + "/scenes/City.json";
constexpr float kFrame = 1.0f / 60.0f;

/// The city loaded and running, with `cars` traffic cars and `peds` street pedestrians kept around the
/// player.
class RunningCity {
  public:
    RunningCity(int cars, int peds) {
        engine.log().SetCapacity(256);
        SceneLoadResult loaded = SceneLoader::LoadFile(engine, kCity);
        if (!loaded.ok()) {
            error = loaded.errors.empty() ? "the city did not load" : loaded.errors.front();
            return;
        }
        engine.ChangeScene(std::move(loaded.scene));
        engine.Step(kFrame);
        spawner = engine.activeScene().FindObjectOfType<TrafficSpawner>(true);
        if (spawner == nullptr) {
            error = "the city has no traffic spawner";
            return;
        }
        Fill(spawner->carPool, cars);
        Fill(spawner->pedestrianPool, peds);
        spawner->carCount = cars;
        spawner->pedestrianCount = peds;
        // Spawn rings wide enough for the heavy cases, then let the traffic settle. The heaviest spreads its
        // agents over the whole city (its corners are some 870 m from the centre).
        spawner->maxSpawnDistance = cars + peds > 1000 ? 900.0f : 400.0f;
        spawner->despawnDistance = 2000.0f;
        spawner->minSpawnDistance = 10.0f;
        spawner->zones.clear();  // the counts as asked, wherever the player stands
        engine.StepFrames(240, kFrame);
    }

    Engine engine;
    TrafficSpawner* spawner = nullptr;
    std::string error;

  private:
    void Fill(std::vector<GameObject*>& pool, int wanted) {
        if (pool.empty()) return;
        GameObject* original = pool.front();
        while (static_cast<int>(pool.size()) < wanted) {
            GameObject* copy = Instantiate(*original);
            copy->SetActive(false);
            pool.push_back(copy);
        }
    }
};

void BM_Frame(benchmark::State& state) {
    RunningCity city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!city.error.empty()) {
        state.SkipWithError(city.error.c_str());
        return;
    }
    for (auto _ : state) city.engine.Step(kFrame);
    state.counters["activeCars"] = city.spawner->activeCars();
    state.counters["activePeds"] = city.spawner->activePedestrians();
}
BENCHMARK(BM_Frame)
    ->ArgNames({"cars", "peds"})
    ->ArgsProduct({{0, 50, 200}, {100, 400}})
    ->Args({1000, 2000})
    ->Unit(benchmark::kMicrosecond);

/// The city frame with physics steps switched off: the game logic alone, with 100 street pedestrians and no
/// traffic cars. With physics off no body moves, so a crowd of stuck cars would measure their look-ahead
/// against each other rather than a frame of the game.
void BM_FrameLogicOnly(benchmark::State& state) {
    RunningCity city(0, 100);
    if (!city.error.empty()) {
        state.SkipWithError(city.error.c_str());
        return;
    }
    city.engine.SetPhysicsEnabled(false);
    for (auto _ : state) city.engine.Step(kFrame);
}
BENCHMARK(BM_FrameLogicOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadDemoCity(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        SceneLoadResult loaded = SceneLoader::LoadFile(engine, kCity);
        if (!loaded.ok()) {
            state.SkipWithError("the city did not load");
            break;
        }
        benchmark::DoNotOptimize(loaded.scene);
    }
}
BENCHMARK(BM_LoadDemoCity)->Unit(benchmark::kMillisecond);

/// From an empty engine to the first frame of the City, with a save record in the store as a returning
/// player has it: what the player waits for after the splash.
void BM_StartToCity(benchmark::State& state) {
    std::string save;
    {
        Engine first;
        SceneLoadResult loaded = SceneLoader::LoadFile(first, kCity);
        if (!loaded.ok()) {
            state.SkipWithError("the city did not load");
            return;
        }
        first.ChangeScene(std::move(loaded.scene));
        first.StepFrames(3, kFrame);
        save = first.services().preferences().GetString(SaveManager::kSaveKey);
    }
    if (save.empty()) {
        state.SkipWithError("the city wrote no save record");
        return;
    }
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        engine->log().SetCapacity(256);
        engine->services().preferences().SetString(SaveManager::kSaveKey, save);
        SceneLoadResult loaded = SceneLoader::LoadFile(*engine, kCity);
        engine->ChangeScene(std::move(loaded.scene));
        engine->Step(kFrame);
        benchmark::DoNotOptimize(&engine->activeScene());
        state.PauseTiming();  // tearing the engine down is not part of the start
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToCity)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace citydrive
