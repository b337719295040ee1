#pragma once
#include <fmt/format.h>

#include <string>

namespace citydrive {

/// A note of the window, renderer or sound output (no sound device, a sprite file that cannot be read),
/// written to standard error. These stay out of the engine's log on purpose: the log belongs to the game and
/// goes into the end-of-run snapshot, which must be the same for a session in the window and its headless
/// replay.
void FrontEndNote(const std::string& text);

template <typename... A>
void FrontEndNotef(fmt::format_string<A...> f, A&&... a) {
    FrontEndNote(fmt::format(f, std::forward<A>(a)...));
}

}  // namespace citydrive
