#pragma once
#include <SDL.h>

#include <optional>
#include <string>

namespace citydrive {

/// `surface` encoded as a PNG file's bytes, or nothing with the cause in `error`. Encoded in memory so the
/// file itself is written (and checked) as one piece by OutputFile.
std::optional<std::string> EncodePng(SDL_Surface& surface, std::string& error);

}  // namespace citydrive
