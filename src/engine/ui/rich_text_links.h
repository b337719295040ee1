#pragma once
// Finding the rich-text link under a point of the canvas, for texts whose links are clickable.
//
// The layout is an approximation of what the front end draws, good enough to hit a link with a finger:
// every character (code point) advances `kGlyphAdvance` x the font size, lines are `kLineHeight` x the font
// size apart, lines break at "\n" and wrap at the last space that keeps them inside the text's rectangle,
// each line is placed by the text's alignment, and the block of lines is centred vertically.
#include <string>

#include "engine/math.h"

namespace citydrive {

class Text;

/// Width of one character as a share of the font size.
inline constexpr float kGlyphAdvance = 0.5f;
/// Distance between lines as a share of the font size.
inline constexpr float kLineHeight = 1.2f;

/// The id of the `<link=...>` under `canvasPoint` in `text`, laid out in its object's RectTransform; empty
/// when the point is on no link, or the text is inactive, has no RectTransform or does not draw rich text.
std::string FindLinkAt(const Text& text, Vec2 canvasPoint);

}  // namespace citydrive
