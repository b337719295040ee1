/*
 * Finds which field of the scene's AudioManager holds a given clip and returns that field's name,
 * or an empty string when there is no match or no live manager.
 */
#include "app/sound_cue_probe.h"

#include "state/audio_manager.h"

namespace citydrive {

std::string SoundCueOf(const AudioClipRef& clip) {
    const AudioManager* cues = AudioManager::Instance;
    // An empty clip is turned away first, as it could otherwise match a cue whose field is unset.
    if (!clip || cues == nullptr || cues->destroyed()) return {};
    struct Cue {
        const char* name;
        AudioClipRef AudioManager::*field;
    };
    static constexpr Cue kCues[] = {{"buttonClicked", &AudioManager::buttonClicked},
                                    {"checkpointCompleted", &AudioManager::checkpointCompleted},
                                    {"coinCollected", &AudioManager::coinCollected},
                                    {"missionStarter", &AudioManager::missionStarter},
                                    {"moneyCollected", &AudioManager::moneyCollected},
                                    {"timerbeep", &AudioManager::timerbeep},
                                    {"TaxiCalling", &AudioManager::TaxiCalling},
                                    {"BusStop", &AudioManager::BusStop},
                                    {"PoliceSound", &AudioManager::PoliceSound}};
    // Table order decides when two cues share a clip: the earlier name is returned.
    for (const Cue& cue : kCues)
        if (cues->*cue.field == clip) return cue.name;
    return {};
}

}  // namespace citydrive
