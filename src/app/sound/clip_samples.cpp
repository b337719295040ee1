/*
 * Turns a WAV file under assets/ into mono float samples at the mixer's rate and remembers the
 * outcome by file name. A first request goes through the path check, the size-limited read, SDL's
 * WAV decoder and SDL's converter; later ones are answered from the map. A step that fails leaves
 * a note and yields null.
 */
#include "app/sound/clip_samples.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/front_end_notes.h"
#include "app/sprite_cache.h"
#include "engine/audio/mixer.h"
#include "platform/assets_directory.h"
#include "platform/input_file.h"

namespace citydrive {

const std::vector<float>* ClipSamples::Of(const std::string& file) {
    auto it = files_.find(file);
    // A failed load is stored as a null entry, so the file is neither read nor noted again.
    if (it == files_.end()) it = files_.emplace(file, Load(file)).first;
    return it->second.get();
}

std::unique_ptr<std::vector<float>> ClipSamples::Load(const std::string& file) {
    if (!SpriteCache::IsSafeAssetPath(file)) {
        FrontEndNotef("Sound file \"{}\" is not a path inside assets/; its clip's own sound plays instead",
                      file);
        return nullptr;
    }
    const std::string path = (AssetsDirectory() / file).string();
    // Read whole first, within a limit: a sound file of gigabytes (or a FIFO) is refused before the decoder
    // sees it.
    std::string why;
    const std::optional<std::string> bytes = InputFile::Read(path, kMaxFileBytes, why);
    if (!bytes) {
        FrontEndNotef("Sound file {} is refused: it {}; its clip's own sound plays instead", path, why);
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream; the memory it reads still belongs to `bytes`. On success
    // `buffer` is SDL's allocation.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, &wavFormat,
                        &buffer, &length)) {
        FrontEndNotef("Sound file {} cannot be read ({}); its clip's own sound plays instead", path,
                      SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<std::vector<float>> samples;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 1,
                          Mixer::kSampleRate) >= 0) {
        // SDL converts in place, so the buffer needs room for growth: 1000 bytes of 16-bit mono at
        // the mixer's rate have len_mult 2, giving 2000 bytes, or 500 floats.
        std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) == 0) {
            samples = std::make_unique<std::vector<float>>(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
            std::memcpy(samples->data(), work.data(), samples->size() * sizeof(float));
        }
    }
    SDL_FreeWAV(buffer);
    if (!samples)
        FrontEndNotef("Sound file {} cannot be converted; its clip's own sound plays instead", path);
    return samples;
}

}  // namespace citydrive
