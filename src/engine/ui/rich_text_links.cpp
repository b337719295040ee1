/*
 * Works out which link of a rich text lies under a canvas point by laying the text out again in a
 * fixed-width approximation. FindLinkAt parses the text into runs, Glyphs flattens them into one
 * entry per character, and Lines wraps those entries to the rectangle's width. The point's height
 * then picks a row and its x a column. Glyph entries point at the link strings inside the runs, so
 * the runs must outlive both the entries and the lines.
 */
#include "engine/ui/rich_text_links.h"

#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace citydrive {

namespace {

struct Glyph {
    bool space = false;
    bool newline = false;
    const std::string* link = nullptr;  // into the runs, empty string for none
};

// Characters of the runs, one per code point (continuation bytes of UTF-8 do not advance).
std::vector<Glyph> Glyphs(const std::vector<RichTextRun>& runs) {
    std::vector<Glyph> out;
    for (const RichTextRun& run : runs)
        for (const char c : run.text) {
            if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
            out.push_back({c == ' ', c == '\n', &run.link});
        }
    return out;
}

// Splits the characters into lines that fit `width` (a line never holds less than one word).
std::vector<std::vector<Glyph>> Lines(const std::vector<Glyph>& glyphs, float advance, float width) {
    // Starting with one empty line keeps lines.back() valid. A trailing newline also leaves an
    // empty last line, which counts when the block is centred.
    std::vector<std::vector<Glyph>> lines(1);
    for (const Glyph& g : glyphs) {
        std::vector<Glyph>& line = lines.back();
        if (g.newline) {
            lines.emplace_back();
            continue;
        }
        line.push_back(g);
        // A space never triggers a wrap, even past the width; the next other character does.
        if (static_cast<float>(line.size()) * advance <= width || g.space) continue;
        size_t lastSpace = line.size();
        for (size_t i = line.size(); i-- > 0;)
            if (line[i].space) {
                lastSpace = i;
                break;
            }
        if (lastSpace == line.size()) continue;  // one long word: let it run over
        // With room for 5 characters, "ab cde" overflows at "e": the last space is at index 2, so
        // the lines become "ab" and "cde" and that space is dropped. The tail is copied before the
        // resize cuts it off, and the push comes last because it may invalidate `line`.
        std::vector<Glyph> rest(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
        line.resize(lastSpace);
        lines.push_back(std::move(rest));
    }
    return lines;
}

}  // namespace

std::string FindLinkAt(const Text& text, Vec2 canvasPoint) {
    if (!text.isActiveAndEnabled() || !text.richText || text.fontSize <= 0) return {};
    const RectTransform* layout = text.GetComponent<RectTransform>();
    if (layout == nullptr) return {};
    const RectTransform::Rect rect = layout->CanvasRect();
    const float size = static_cast<float>(text.fontSize);
    const float advance = kGlyphAdvance * size;
    const float lineHeight = kLineHeight * size;

    const std::vector<RichTextRun> runs = ParseRichText(text.text, text.color);
    const auto lines = Lines(Glyphs(runs), advance, rect.width);
    const float top = rect.y + 0.5f * rect.height + 0.5f * lineHeight * static_cast<float>(lines.size());
    for (size_t row = 0; row < lines.size(); ++row) {
        const float lineTop = top - lineHeight * static_cast<float>(row);
        if (canvasPoint.y > lineTop || canvasPoint.y < lineTop - lineHeight) continue;
        const auto& line = lines[row];
        const float lineWidth = advance * static_cast<float>(line.size());
        float left = rect.x;
        if (text.alignment == TextAlignment::Center) left += 0.5f * (rect.width - lineWidth);
        if (text.alignment == TextAlignment::Right) left += rect.width - lineWidth;
        // An empty line has zero width and always ends here.
        if (canvasPoint.x < left || canvasPoint.x >= left + lineWidth) return {};
        const auto column = static_cast<size_t>((canvasPoint.x - left) / advance);
        // Guards the index against float rounding near the right edge.
        if (column >= line.size()) return {};
        return *line[column].link;
    }
    return {};
}

}  // namespace citydrive
