/*
 * Turns a tagged string into runs of text that each share one colour, boldness and link.
 * ParseRichText scans once, keeping the open colours and links on stacks and the open bold tags in
 * a counter, and closes the current run whenever a recognised tag changes that state.
 * ParseColorName decides whether a colour tag is recognised, and StripRichText joins the run texts
 * to drop the tags.
 */
#include "engine/ui/text.h"

#include <cstdlib>
#include <vector>

#include "engine/type_registry.h"

namespace citydrive {

// Tries the hex forms first, then the table of names, which is case-sensitive. `out` is written
// only on success.
bool ParseColorName(const std::string& colorText, Color& out) {
    if (!colorText.empty() && colorText[0] == '#' && (colorText.size() == 7 || colorText.size() == 9)) {
        // Reads two characters as one channel: "80" gives 128 / 255, about 0.502. Parsing must
        // consume both, so "4g" stops after one and returns -1, which the caller takes as failure.
        auto byte = [&](size_t at) {
            char buf[3] = {colorText[at], colorText[at + 1], 0};
            char* end = nullptr;
            const long v = std::strtol(buf, &end, 16);
            return end == buf + 2 ? static_cast<float>(v) / 255.0f : -1.0f;
        };
        const float r = byte(1), g = byte(3), b = byte(5), a = colorText.size() == 9 ? byte(7) : 1.0f;
        if (r < 0 || g < 0 || b < 0 || a < 0) return false;
        out = {r, g, b, a};
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNamed[] = {
        {"white", Color::White()},       {"black", Color::Black()},      {"red", Color::Red()},
        {"green", {0, 0.5f, 0, 1}},      {"lime", Color::Green()},       {"blue", Color::Blue()},
        {"yellow", {1, 1, 0, 1}},        {"orange", {1, 0.65f, 0, 1}},   {"cyan", {0, 1, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& n : kNamed)
        if (colorText == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<RichTextRun> ParseRichText(const std::string& text, Color base) {
    std::vector<RichTextRun> runs;
    // The base colour stays at the bottom of the stack: "/color" pops only while there is more
    // than one entry, so back() is always valid.
    std::vector<Color> colors{base};
    int bold = 0;
    std::vector<std::string> links;
    std::string current;
    // Must run before a tag changes the state, so that the text gathered so far keeps its old
    // look. Empty text yields no run, so "<b></b>" adds nothing.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({current, colors.back(), bold > 0, links.empty() ? std::string() : links.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    std::string colorText = tag.substr(6);
                    // The length check keeps a lone quote from counting as both the opening and
                    // the closing one.
                    if (colorText.size() >= 2 && colorText.front() == '"' && colorText.back() == '"')
                        colorText = colorText.substr(1, colorText.size() - 2);
                    if (ParseColorName(colorText, c)) {
                        flush();
                        colors.push_back(c);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color" && colors.size() > 1) {
                    flush();
                    colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    flush();
                    --bold;
                } else if (tag.rfind("link=", 0) == 0) {
                    flush();
                    std::string id = tag.substr(5);
                    if (id.size() >= 2 && id.front() == '"' && id.back() == '"')
                        id = id.substr(1, id.size() - 2);
                    links.push_back(id);
                } else if (tag == "/link" && !links.empty()) {
                    flush();
                    links.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a tag that was not handled, only the "<" is copied and the scan moves on by one
        // character. In "1 < 2 <b>x</b>" the first "<" pairs with the ">" of "<b>" and fails, yet
        // "<b>" is still recognised when the scan reaches it.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(const std::string& text) {
    std::string out;
    // The base colour is arbitrary here, since only the text of the runs is used.
    for (const auto& run : ParseRichText(text, Color::White())) out += run.text;
    return out;
}

CITYDRIVE_COMPONENT(Text) {
    type.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("richText", &Text::richText);
}

}  // namespace citydrive
