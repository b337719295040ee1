/*
 * Lays out and paints text from a cache of rendered words. Draw splits the runs into words and
 * spaces, measures them through Word, breaks them into lines and then paints line by line through
 * CanvasDraw. Word renders in white at the target's pixel size and stores sizes in canvas units,
 * so colour and opacity are applied at paint time and one texture serves them all. Changing the
 * pixel scale or word format empties the word cache, and EndFrame drops words left unused.
 */
#include "app/text_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/canvas_draw.h"
#include "app/front_end_notes.h"

namespace citydrive {

namespace {

constexpr int kMinSize = 4;
constexpr int kMaxSize = 200;
constexpr long long kForgetAfterFrames = 120;

// Smallest unit of layout. `run` points into the run list of the Draw call in progress, so a piece
// must not outlive that call.
struct Piece {
    std::string text;  ///< a word, or the spaces between words
    const RichTextRun* run = nullptr;
    bool space = false;
    float width = 0;
};

struct LineOut {
    std::vector<Piece> pieces;
    float width = 0;
};

}  // namespace

// The environment variable replaces the regular face only; bold is looked up among the DejaVu
// folders regardless.
std::string TextPainter::FindFont(bool bold) {
    if (const char* env = std::getenv("CITYDRIVE_FONT"); env && *env && !bold && std::filesystem::exists(env))
        return env;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                            "/usr/share/fonts/TTF", "/usr/local/share/fonts"}) {
        const std::string path = std::string(dir) + "/" + file;
        if (std::filesystem::exists(path)) return path;
    }
    return {};
}

TextPainter::TextPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf is started only if nobody has done so yet, and `ttfStarted_` records that this
    // object must shut it down.
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            FrontEndNotef("Texts are not drawn: SDL_ttf cannot start: {}", TTF_GetError());
            return;
        }
        ttfStarted_ = true;
    }
    regularPath_ = FindFont(false);
    boldPath_ = FindFont(true);
    // Without a bold file, bold text is drawn in the regular face rather than left out.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty())
        FrontEndNote("Texts are not drawn: DejaVu Sans was not found (install fonts-dejavu-core)");
}

TextPainter::~TextPainter() {
    for (auto& [key, r] : words_) SDL_DestroyTexture(r.texture);
    // Fonts must be closed before TTF_Quit, which ends the library they belong to.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

// `size` is in target pixels here and is clamped before it becomes the key, so sizes 250 and 200
// share one font. A failed open is cached as null and not tried again.
TTF_Font* TextPainter::Font(int size, bool bold) {
    size = std::clamp(size, kMinSize, kMaxSize);
    const auto key = std::make_pair(size, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), size);
    if (!font) FrontEndNotef("Cannot open the font at size {}: {}", size, TTF_GetError());
    fonts_[key] = font;
    return font;
}

TTF_Font* TextPainter::ScaledFont(int size, bool bold) {
    // Canvas size 14 at scale 1.5 opens the font at 21 pixels.
    return Font(static_cast<int>(std::lround(static_cast<float>(size) * pixelScale_)), bold);
}

void TextPainter::SetPixelScale(float scale) {
    scale = std::clamp(scale, 0.1f, 16.0f);
    if (scale == pixelScale_) return;
    pixelScale_ = scale;
    // Cached words carry pixels and measurements made at the old scale. Fonts can stay, as they
    // are keyed by pixel size.
    for (auto& [key, r] : words_) SDL_DestroyTexture(r.texture);
    forgotten_ += words_.size();
    words_.clear();
}

void TextPainter::SetTargetFormat(Uint32 format) {
    // SDL blends a picture onto one of the same byte order with a quicker rounding that lands a level or
    // two off the general one; words kept in the other byte order look the same on every target.
    const Uint32 word =
        format == SDL_PIXELFORMAT_ARGB8888 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    if (word == wordFormat_) return;
    wordFormat_ = word;
    // Words already rendered are in the old byte order, so they are dropped and rendered again
    // when next drawn.
    for (auto& [key, r] : words_) SDL_DestroyTexture(r.texture);
    forgotten_ += words_.size();
    words_.clear();
}

// Returns the cached word, rendering it on first use, or null when the font cannot be opened. The
// pointer survives later insertions, since std::map does not move its entries, but not EndFrame,
// SetPixelScale or SetTargetFormat.
const TextPainter::Rendered* TextPainter::Word(const std::string& word, int size, bool bold) {
    auto key = std::make_tuple(word, size, bold);
    if (auto it = words_.find(key); it != words_.end()) {
        // Marks the word as used this frame, which keeps EndFrame from dropping it.
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = ScaledFont(size, bold);
    if (!font) return nullptr;
    Rendered r;
    r.lastUsed = frame_;
    if (word.find_first_not_of(' ') == std::string::npos) {
        // Spaces have a width but nothing to draw.
        int w = 0, h = 0;
        TTF_SizeUTF8(font, word.c_str(), &w, &h);
        r.width = static_cast<float>(w) / pixelScale_;
        r.height = static_cast<float>(h) / pixelScale_;
    } else if (SDL_Surface* surface =
                   TTF_RenderUTF8_Blended(font, word.c_str(), SDL_Color{255, 255, 255, 255})) {
        if (surface->format->format != wordFormat_) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, wordFormat_, 0);
            SDL_FreeSurface(surface);
            surface = converted;
        }
        r.texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        if (surface) {
            r.width = static_cast<float>(surface->w) / pixelScale_;
            r.height = static_cast<float>(surface->h) / pixelScale_;
            SDL_FreeSurface(surface);
        }
        if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    }
    // A word that failed to render is stored as well, with no texture and zero width, so it is not
    // attempted on each draw.
    return &words_.emplace(std::move(key), r).first->second;
}

void TextPainter::Draw(const std::string& text, bool richText, Color base, int fontSize,
                       TextAlignment alignment, const RectTransform::Rect& area, float opacity) {
    if (!ready() || text.empty()) return;
    const int size = std::clamp(fontSize, kMinSize, kMaxSize);
    const std::vector<RichTextRun> runs =
        richText ? ParseRichText(text, base) : std::vector<RichTextRun>{{text, base, false, {}}};

    // Words and spaces, each with its run; "\n" ends a line.
    std::vector<LineOut> lines(1);
    // A rectangle without width means no wrapping: only "\n" ends a line.
    const float maxWidth = area.width > 0 ? area.width : 1e9f;
    auto place = [&](Piece piece) {
        LineOut& line = lines.back();
        // With a limit of 100, a line of 70 that ends in a 5 wide space and a word of 40, 110 is
        // too wide: the space goes, leaving 65, and the word opens a new line. The `line.width >
        // 0` test lets a word wider than the whole area stand alone on its line instead of
        // wrapping for ever onto empty ones. Dropping the trailing spaces makes centred and
        // right-aligned lines fit their visible text.
        if (!piece.space && line.width > 0 && line.width + piece.width > maxWidth) {
            while (!line.pieces.empty() && line.pieces.back().space) {
                line.width -= line.pieces.back().width;
                line.pieces.pop_back();
            }
            lines.emplace_back();
        }
        // Spaces right after a "\n" are dropped as well; only the first line keeps its indent.
        if (piece.space && lines.back().pieces.empty() && lines.size() > 1)
            return;  // no leading space on a wrap
        lines.back().width += piece.width;
        lines.back().pieces.push_back(std::move(piece));
    };
    for (const RichTextRun& run : runs) {
        size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n') {
                lines.emplace_back();
                ++i;
                continue;
            }
            const bool space = c == ' ';
            size_t j = i;
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
            Piece piece{run.text.substr(i, j - i), &run, space, 0};
            if (const Rendered* r = Word(piece.text, size, run.bold)) piece.width = r->width;
            place(std::move(piece));
            i = j;
        }
    }

    TTF_Font* font = ScaledFont(size, false);
    if (!font) return;
    // Line spacing comes from the regular font, so lines with bold words are spaced the same.
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font)) / pixelScale_;
    CanvasDraw draw(renderer_, recording_);
    // An area at y 100, 40 high, with two lines of 20 puts the first top at 100 + 20 + 20 = 140
    // and the second at 120. Taller blocks spill evenly over both edges.
    const float blockHeight = lineSkip * static_cast<float>(lines.size());
    // Canvas y of the top of the first line.
    float top = area.y + area.height * 0.5f + blockHeight * 0.5f;
    for (const LineOut& line : lines) {
        float x = area.x;
        if (alignment == TextAlignment::Center) x = area.x + (area.width - line.width) * 0.5f;
        if (alignment == TextAlignment::Right) x = area.x + area.width - line.width;
        for (const Piece& piece : line.pieces) {
            const Rendered* r = Word(piece.text, size, piece.run->bold);
            if (!r) continue;
            if (r->texture) {
                SDL_Color c = CanvasDraw::ToSdl(piece.run->color);
                c.a = static_cast<Uint8>(std::lround(c.a * std::clamp(opacity, 0.0f, 1.0f)));
                // Layout counts y upwards from the bottom, while CopyToTarget is given the
                // distance from the top, hence the subtraction.
                draw.CopyToTarget(r->texture, nullptr,
                                  {x, RectTransform::kCanvasHeight - top, r->width, r->height}, c);
            }
            // Spaces are skipped, so a link of several words is underlined word by word. The line
            // is size / 14 thick, 2 units at size 28, and at least 1.
            if (!piece.run->link.empty() && !piece.space) {
                Color c = piece.run->color;
                c.a *= opacity;
                draw.FillRect({x, top - lineSkip + 2.0f, r->width, std::max(1.0f, size / 14.0f)}, c);
            }
            // Spaces have no texture but still move x on.
            x += r->width;
        }
        top -= lineSkip;
    }
}

void TextPainter::DrawCentered(const std::string& text, Color color, int fontSize, bool bold, Vec2 center) {
    // Bold is requested through a tag, so bold text is parsed as rich text while plain text is
    // shown literally.
    const std::string shown = bold ? "<b>" + text + "</b>" : text;
    constexpr float kWide = 2000.0f;
    // The box is centred on `center` in both directions; its height affects only placement, as
    // nothing is clipped to it.
    Draw(shown, bold, color, fontSize, TextAlignment::Center,
         {center.x - kWide * 0.5f, center.y - fontSize, kWide, 2.0f * fontSize});
}

void TextPainter::EndFrame() {
    ++frame_;
    for (auto it = words_.begin(); it != words_.end();) {
        // A word last used in frame 10 goes once the counter reaches 131, the first time the gap
        // exceeds 120.
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            ++forgotten_;
            it = words_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace citydrive
