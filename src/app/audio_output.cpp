#include "app/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "app/front_end_notes.h"
#include "app/sprite_cache.h"
#include "platform/assets_directory.h"

namespace citydrive {

AudioOutput::AudioOutput() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            FrontEndNotef("No sound: SDL audio cannot start: {}", SDL_GetError());
            return;
        }
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOutput::Mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        FrontEndNotef("No sound: no audio device: {}", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<float> AudioOutput::Tone(float hz, float seconds) {
    hz = std::clamp(std::isfinite(hz) ? hz : 880.0f, 20.0f, 20000.0f);
    seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.3f, 0.02f, 5.0f);
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    const float attack = 0.005f * kSampleRate;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float envelope = std::min(1.0f, static_cast<float>(i) / attack) *
                               std::exp(-3.0f * static_cast<float>(i) / static_cast<float>(n));
        out[i] = 0.35f * envelope * std::sin(6.2831853f * hz * t);
    }
    return out;
}

std::shared_ptr<const std::vector<float>> AudioOutput::LoadWav(const std::string& file) {
    if (!SpriteCache::IsSafeAssetPath(file)) {
        FrontEndNotef("Sound file \"{}\" is not a path inside assets/; a tone plays instead", file);
        return nullptr;
    }
    const std::string path = (AssetsDirectory() / file).string();
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &length)) {
        FrontEndNotef("Sound file {} cannot be read ({}); a tone plays instead", path, SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    std::shared_ptr<std::vector<float>> samples;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 1,
                          kSampleRate) >= 0) {
        std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) == 0) {
            samples = std::make_shared<std::vector<float>>(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
            std::memcpy(samples->data(), work.data(), samples->size() * sizeof(float));
        }
    }
    SDL_FreeWAV(buffer);
    if (!samples) FrontEndNotef("Sound file {} cannot be converted; a tone plays instead", path);
    return samples;
}

std::shared_ptr<const std::vector<float>> AudioOutput::Samples(const AudioClip& clip) {
    const std::string key = fmt::format("{}|{}|{}|{}", clip.name, clip.file, clip.tone, clip.length);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::shared_ptr<const std::vector<float>> samples;
    if (!clip.file.empty()) samples = LoadWav(clip.file);
    if (!samples) samples = std::make_shared<const std::vector<float>>(Tone(clip.tone, clip.length));
    clips_[key] = samples;
    return samples;
}

void AudioOutput::Play(const PlayedSound& sound) {
    if (!ready() || !sound.clip) return;
    Voice voice{Samples(*sound.clip), 0, std::clamp(sound.volume, 0.0f, 1.0f)};
    SDL_LockAudioDevice(device_);
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back(std::move(voice));
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::SetPaused(bool paused) {
    if (!ready() || paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::Mix(void* self, Uint8* stream, int bytes) {
    auto& out = *static_cast<AudioOutput*>(self);
    float* samples = reinterpret_cast<float*>(stream);
    const size_t n = static_cast<size_t>(bytes) / sizeof(float);
    std::fill(samples, samples + n, 0.0f);
    for (Voice& v : out.voices_) {
        const std::vector<float>& clip = *v.samples;
        for (size_t i = 0; i < n && v.position < clip.size(); ++i, ++v.position)
            samples[i] += clip[v.position] * v.volume;
    }
    std::erase_if(out.voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
    for (size_t i = 0; i < n; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

}  // namespace citydrive
