#include "app/audio_command.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include <fmt/format.h>

#include "app/game_runner.h"
#include "app/input_script.h"
#include "app/output_file.h"
#include "app/output_stream.h"
#include "app/run_options.h"
#include "app/sound/game_soundscape.h"
#include "app/wav_file.h"
#include "engine/audio/mixer.h"

namespace citydrive {

namespace {

constexpr int kFramesPerTick = Mixer::kSampleRate / RunOptions::kFramesPerSecond;
/// The sound that dies away after the last frame, in sample frames.
constexpr int kTailFrames = Mixer::kSampleRate / 4;
/// Samples are handed to the file in blocks of about this many bytes.
constexpr size_t kBlockBytes = 1u << 20;

/// The frames a script runs before its end (or its first quit), as the player counts them: round(s x 60)
/// for a wait, at least one for a press or a hold.
long long ScriptFrames(const InputScript& script) {
    long long frames = 0;
    for (const ScriptStep& step : script.steps) {
        const long long length = std::llround(step.seconds * RunOptions::kFramesPerSecond);
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                frames += length;
                break;
            case ScriptStep::Kind::Press:
            case ScriptStep::Kind::Hold:
                frames += std::max(1LL, length);
                break;
            case ScriptStep::Kind::Quit:
                return frames;
            default:
                break;
        }
    }
    return frames;
}

std::string LengthText(double seconds) {
    const long long minutes = std::llround(seconds / 60.0);
    return minutes >= 60 ? fmt::format("{} h {:02} min", minutes / 60, minutes % 60)
                         : fmt::format("{:.1f} s", seconds);
}

}  // namespace

int RenderAudio(RunOptions options, const std::string& outPath, std::ostream& out, std::ostream& err) {
    const double seconds = options.seconds;
    // A WAV file's sizes are 32-bit; a longer recording could not be written whole, so it is not begun.
    if (!(seconds > 0.0) && !options.scriptPath.empty()) {
        std::string error;
        if (const std::optional<InputScript> script = InputScript::Load(options.scriptPath, error)) {
            const double scriptSeconds =
                static_cast<double>(ScriptFrames(*script)) / RunOptions::kFramesPerSecond;
            if (scriptSeconds > kMaxAudioSeconds) {
                err << "citydrive: " << options.scriptPath << " runs " << LengthText(scriptSeconds)
                    << "; a recording is at most " << LengthText(kMaxAudioSeconds)
                    << " long (a WAV file's sizes are 32-bit); nothing was written\n";
                return 1;
            }
        }
    }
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
    // Checked once the store is open, so a name that is one of its files is known for what it is. The
    // samples go to the file as they come (an hour is 600 MB of them), and it is put in place whole at the
    // end.
    const OutputFile output(outPath, runner.services().prefsPath);
    std::unique_ptr<OutputStream> stream = OutputStream::Open(output, error);
    if (!stream || !stream->Append(WavFile::StereoHeader(0, Mixer::kSampleRate), error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    auto mixer = std::make_unique<Mixer>();
    GameSoundscape soundscape(*mixer);
    const long long limit = seconds > 0.0 ? std::llround(seconds * RunOptions::kFramesPerSecond) : -1;
    const long long maxTicks = static_cast<long long>(kMaxAudioSeconds) * RunOptions::kFramesPerSecond;
    std::vector<float> block;
    uint64_t sampleFrames = 0;
    float peak = 0.0f;
    const auto flush = [&]() {
        for (float s : block) peak = std::max(peak, std::isfinite(s) ? std::fabs(s) : 0.0f);
        sampleFrames += block.size() / 2;
        const bool written = stream->Append(WavFile::Pcm16(block.data(), block.size()), error);
        block.clear();
        return written;
    };
    const auto render = [&](int frames) {
        const size_t at = block.size();
        block.resize(at + 2 * static_cast<size_t>(frames));
        mixer->Render(block.data() + at, frames);
        return block.size() * sizeof(int16_t) < kBlockBytes || flush();
    };
    bool written = true;
    while (written && !runner.finished() && (limit < 0 || runner.framesRun() < limit)) {
        if (runner.framesRun() >= maxTicks) {
            err << "citydrive: the run goes on past " << LengthText(kMaxAudioSeconds)
                << ", the longest a recording may be (a WAV file's sizes are 32-bit); nothing was written\n";
            return 1;
        }
        runner.RunFrame();
        soundscape.Update(runner.engine(), GameRunner::kFrameSeconds);
        written = render(kFramesPerTick);
    }
    // Let what is still sounding die away, as it would after the last frame.
    soundscape.StopAll();
    written = written && render(kTailFrames) && flush();
    const uint64_t dataBytes = sampleFrames * 2 * sizeof(int16_t);
    // A pipe cannot be written over: its reader gets the header as it was first written.
    if (written)
        stream->Overwrite(0, WavFile::StereoHeader(static_cast<uint32_t>(dataBytes), Mixer::kSampleRate));
    if (!written || !stream->Commit(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    const double length = static_cast<double>(sampleFrames) / Mixer::kSampleRate;
    out << fmt::format(
        "wrote {} ({:.2f} s, stereo, {} Hz, peak {}, after {} frames of {})\n", outPath, length,
        Mixer::kSampleRate,
        peak > 0.0f ? fmt::format("{:.1f} dBFS", 20.0 * std::log10(peak)) : std::string("silent"),
        runner.framesRun(), runner.engine().activeScene().name());
    return runner.Finish();
}

}  // namespace citydrive
