#include "app/audio_command.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include <fmt/format.h>

#include "app/game_runner.h"
#include "app/output_file.h"
#include "app/run_options.h"
#include "app/sound/game_soundscape.h"
#include "app/wav_file.h"
#include "engine/audio/mixer.h"

namespace citydrive {

int RenderAudio(RunOptions options, const std::string& outPath, std::ostream& out, std::ostream& err) {
    const double seconds = options.seconds;
    options.headless = true;
    options.echoLog = false;
    // A recording leaves no trace in the player's own store unless a store is named.
    options.memoryPrefs = options.prefsPath.empty();
    if (options.sceneName.empty() && options.sceneFile.empty()) options.sceneName = kAudioFirstScene;
    GameRunner runner(options, err);
    std::string error;
    if (!runner.Start(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    // Checked once the store is open, so a name that is one of its files is known for what it is; written
    // whole at the end.
    const OutputFile output(outPath, runner.services().prefsPath);
    if (!output.Check(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    auto mixer = std::make_unique<Mixer>();
    GameSoundscape soundscape(*mixer);
    constexpr int kFramesPerTick = Mixer::kSampleRate / RunOptions::kFramesPerSecond;
    const long long limit = seconds > 0.0 ? std::llround(seconds * RunOptions::kFramesPerSecond) : -1;
    std::vector<float> pcm;
    while (!runner.finished() && (limit < 0 || runner.framesRun() < limit)) {
        runner.RunFrame();
        soundscape.Update(runner.engine(), GameRunner::kFrameSeconds);
        const size_t at = pcm.size();
        pcm.resize(at + 2 * kFramesPerTick);
        mixer->Render(pcm.data() + at, kFramesPerTick);
    }
    // Let what is still sounding die away, as it would after the last frame.
    soundscape.StopAll();
    const size_t at = pcm.size();
    pcm.resize(at + 2 * static_cast<size_t>(Mixer::kSampleRate / 4));
    mixer->Render(pcm.data() + at, Mixer::kSampleRate / 4);

    const std::string wav = StereoWavBytes(pcm, Mixer::kSampleRate);
    if (wav.empty()) {
        err << "citydrive: " << outPath << ": too much sound for one WAV file\n";
        return 1;
    }
    if (!output.Write(wav, error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    float peak = 0.0f;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    const double length = static_cast<double>(pcm.size() / 2) / Mixer::kSampleRate;
    out << fmt::format(
        "wrote {} ({:.2f} s, stereo, {} Hz, peak {}, after {} frames of {})\n", outPath, length,
        Mixer::kSampleRate,
        peak > 0.0f ? fmt::format("{:.1f} dBFS", 20.0 * std::log10(peak)) : std::string("silent"),
        runner.framesRun(), runner.engine().activeScene().name());
    return runner.Finish();
}

}  // namespace citydrive
