#pragma once
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

enum class TextAlignment { Left, Center, Right };

/// A UI text. The string keeps its rich-text tags (<color=#rrggbb> or <color=name>, <b>, <link=id>); the
/// front end draws them and `StripRichText` gives the plain text for measuring.
class Text : public Component {
  public:
    std::string text;                                 ///< content with rich-text tags
    Color color = Color::White();                     ///< base colour, default white
    int fontSize = 24;                                ///< canvas units, default 24
    TextAlignment alignment = TextAlignment::Center;  ///< default centred
    bool richText = true;                             ///< tags are drawn, not shown, default true
};

/// The text without its rich-text tags.
std::string StripRichText(const std::string& text);

/// One run of text with the look its tags give it.
struct RichTextRun {
    std::string text;
    Color color;
    bool bold = false;
    std::string link;  ///< id of the enclosing <link=...>, or empty
};
/// Splits rich text into runs; unknown or unbalanced tags are kept as plain text.
std::vector<RichTextRun> ParseRichText(const std::string& text, Color base);
/// Parses "#rrggbb", "#rrggbbaa" or a colour name ("red", "yellow", ...); false when unknown.
bool ParseColorName(const std::string& colorText, Color& out);

}  // namespace citydrive
