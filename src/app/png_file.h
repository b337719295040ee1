#pragma once
#include <SDL.h>

#include <string>

namespace citydrive {

/// Writes `surface` as a PNG file; false with the cause in `error`.
bool WritePng(SDL_Surface& surface, const std::string& path, std::string& error);

}  // namespace citydrive
