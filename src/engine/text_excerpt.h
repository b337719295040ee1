#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace citydrive {

/// `text` as a message may quote it: whole when it has at most `maxBytes` bytes, otherwise its start cut
/// between two UTF-8 characters (never inside one, so the message stays valid text in a JSON log) followed
/// by "...". Messages quote values from files the player gives us, which may be megabytes long.
std::string TextExcerpt(std::string_view text, size_t maxBytes);

}  // namespace citydrive
