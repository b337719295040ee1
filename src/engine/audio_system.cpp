#include "engine/audio_system.h"

namespace citydrive {

void AudioSystem::Record(PlayedSound sound) {
    // Bounded history: a long soak run must not grow without end.
    if (played_.size() >= 4096) {
        const size_t drop = played_.size() / 2;
        played_.erase(played_.begin(), played_.begin() + static_cast<long>(drop));
        drained_ = drained_ > drop ? drained_ - drop : 0;
    }
    played_.push_back(std::move(sound));
}

std::vector<PlayedSound> AudioSystem::TakeNew() {
    std::vector<PlayedSound> out(played_.begin() + static_cast<long>(drained_), played_.end());
    drained_ = played_.size();
    return out;
}

}  // namespace citydrive
