#pragma once
#include <SDL.h>

#include <optional>

#include "engine/input.h"

namespace citydrive {

/// The engine key of an SDL key, or nothing for keys the game does not read.
std::optional<Key> KeyFromSdl(SDL_Keycode key);

}  // namespace citydrive
