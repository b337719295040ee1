// The mixer's cost: one second of sound with 32 voices sounding at once (the budget is 20 ms of one core,
// 2 % of the time it plays). The voices are the game's busiest mix: engines of every kind, tyres, horns,
// sirens and cues, each with its filter and wobbles, rendered in the SDL callback's 512-frame pieces.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/mixer.h"

namespace citydrive {
namespace {

void BM_Mixer32Voices(benchmark::State& state) {
    constexpr const char* kSounds[] = {"engineCar",    "engineBike", "engineVan", "engineBus",
                                       "engineSports", "screech",    "horn",      "siren"};
    constexpr int kVoices = 32;
    constexpr int kCallback = 512;
    auto mixer = std::make_unique<Mixer>();
    std::vector<uint32_t> loops;
    for (int i = 0; i < kVoices; ++i) {
        VoiceControls c;
        c.pitch = 1.0f + 0.05f * static_cast<float>(i);
        c.pan = -1.0f + 2.0f * static_cast<float>(i) / kVoices;
        c.gain = 0.1f;
        loops.push_back(mixer->Play(*SoundPatch::Find(kSounds[i % 8]), c));
    }
    std::vector<float> out(2 * kCallback);
    mixer->Render(out.data(), kCallback);
    for (auto _ : state) {
        for (int done = 0; done < Mixer::kSampleRate; done += kCallback)
            mixer->Render(out.data(), std::min(kCallback, Mixer::kSampleRate - done));
        benchmark::DoNotOptimize(out.data());
    }
    if (mixer->activeVoices() != kVoices) state.SkipWithError("voices ended");
    state.counters["voices"] = mixer->activeVoices();
}
BENCHMARK(BM_Mixer32Voices)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace citydrive
