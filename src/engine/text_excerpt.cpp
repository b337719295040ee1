/*
 * Shortens over-long text at a UTF-8 character boundary.
 */
#include "engine/text_excerpt.h"

namespace citydrive {

std::string TextExcerpt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // Continuation bytes look like 10xxxxxx: limit 2 in "aé" (61 C3 A9) backs up to 1.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace citydrive
