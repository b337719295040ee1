#include "app/audio_output.h"

#include "app/front_end_notes.h"
#include "app/sound/game_soundscape.h"
#include "engine/audio/mixer.h"
#include "engine/engine.h"

namespace citydrive {

AudioOutput::AudioOutput()
    : mixer_(std::make_unique<Mixer>()), soundscape_(std::make_unique<GameSoundscape>(*mixer_)) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            FrontEndNotef("No sound: SDL audio cannot start: {}", SDL_GetError());
            return;
        }
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: a crash is heard with the frame that shows it
    want.callback = &AudioOutput::Render;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to what the device takes; the callback always gets this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        FrontEndNotef("No sound: no audio device: {}", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // The audio thread stops before the mixer and the samples it reads go.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Update(Engine& engine, float seconds) {
    if (!ready()) {
        engine.audio().TakeNew();  // nothing will play them
        return;
    }
    soundscape_->Update(engine, seconds);
}

void AudioOutput::Render(void* self, Uint8* stream, int bytes) {
    auto& out = *static_cast<AudioOutput*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    out.mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace citydrive
