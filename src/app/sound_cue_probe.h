#pragma once
#include <string>

#include "engine/assets.h"

namespace citydrive {

/// The name of the sound cue (the sound-cue player's clip field: "buttonClicked", "checkpointCompleted",
/// "timerbeep", ...) that plays `clip` in the current scene, or "" when no cue plays it (or the scene has no
/// sound-cue player). The only place in the front end that knows the sound-cue player's class.
std::string SoundCueOf(const AudioClipRef& clip);

}  // namespace citydrive
