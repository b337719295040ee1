// One 3D frame of the shipped city with its traffic, drawn offscreen on Mesa's software rasteriser (or
// whatever OpenGL ES 3.0 driver EGL gives): the scene read, the instance lists made, every pass drawn, the 2D
// layer laid over it, and the driver waited for; between frames the game steps one frame, untimed, so
// traffic, walkers and the map move as in play. BM_RenderCity draws with the samples the game chooses for
// the driver (one on a software rasteriser), BM_RenderCity4xMultisampled with four whatever the driver,
// BM_RenderCityAtNight as the first at ten at night.
// Counters: the renderer's own CPU time per frame (reading the scene and making the instance lists, before
// the driver takes over), the 2D layer's, samples, draw calls and instances.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/overlay_layout.h"
#include "app/player_locator.h"
#include "app/render3d/gl_frame_painter.h"
#include "app/render3d/offscreen_gl_context.h"
#include "app/render3d/offscreen_target.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"

namespace citydrive {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The city as shipped, run until its traffic has spawned round the player.
struct CityToDraw {
    CityToDraw() {
        engine.log().SetCapacity(256);
        if (!engine.sceneManager().LoadScene("City")) {
            error = "the city did not load";
            return;
        }
        engine.StepFrames(300, kFrame);
    }
    Engine engine;
    std::string error;
};

/// Draws frames of the city; `samples` 0 keeps the game's own choice; `hour` fixes the time of day (none: the
/// game's clock, a little past eight in the morning here).
void RenderCity(benchmark::State& state, int samples, std::optional<float> hour = std::nullopt) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    OffscreenGlContext context;
    if (!context.ready()) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + context.error()).c_str());
        return;
    }
    static CityToDraw* city = new CityToDraw();  // loaded once for every size
    if (!city->error.empty()) {
        state.SkipWithError(city->error.c_str());
        return;
    }
    GlFramePainter painter;
    std::string error;
    if (!painter.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (samples > 0) painter.SetSamples(samples);
    painter.SetHour(hour);
    OffscreenTarget target(width, height);
    const GameObject* player = FindPlayerObject(city->engine);
    // The first frames build the still city and let the driver compile its shaders.
    for (int i = 0; i < 3; ++i)
        painter.Paint(city->engine, OverlayState{}, player, width, height, target.framebuffer(), kFrame);
    glFinish();
    double cpuMicros = 0, overlayMicros = 0;
    for (auto _ : state) {
        // The game moves on between frames (traffic, walkers, the map), as in play; that step is not timed.
        state.PauseTiming();
        city->engine.StepFrames(1, kFrame);
        state.ResumeTiming();
        painter.Paint(city->engine, OverlayState{}, player, width, height, target.framebuffer(), kFrame);
        glFinish();
        cpuMicros += painter.worldCpuMicros();
        overlayMicros += painter.overlayCpuMicros();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["renderer_cpu_ms"] = cpuMicros / frames / 1000.0;
    state.counters["overlay_cpu_ms"] = overlayMicros / frames / 1000.0;
    state.counters["samples"] = painter.samples();
    state.counters["draw_calls"] = painter.stats().drawCalls;
    state.counters["instances"] = painter.stats().instances;
    state.counters["still_rebuilds"] = painter.stats().stillRebuilds;
    state.counters["still_triangles"] = static_cast<double>(painter.stats().stillTriangles);
}
void BM_RenderCity(benchmark::State& state) {
    RenderCity(state, 0);
}
BENCHMARK(BM_RenderCity)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// At ten at night: the street lamps' light on the ground, lit windows and lamps.
void BM_RenderCityAtNight(benchmark::State& state) {
    RenderCity(state, 0, 22.0f);
}
BENCHMARK(BM_RenderCityAtNight)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCity4xMultisampled(benchmark::State& state) {
    RenderCity(state, 4);
}
BENCHMARK(BM_RenderCity4xMultisampled)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace citydrive
