#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "app/canvas_recording.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace citydrive {

/// Draws texts with DejaVu Sans (fonts-dejavu-core): rich-text runs in their colours, bold, links
/// underlined; lines break at "\n" and wrap at spaces inside the rectangle; the block is centred vertically
/// and each line placed by the alignment (the same layout rules the link lookup assumes). Rendered words are
/// cached between frames.
class TextPainter {
  public:
    explicit TextPainter(SDL_Renderer* renderer);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    /// False when the font could not be opened (texts are then left out; a warning is logged once).
    bool ready() const { return !regularPath_.empty(); }

    /// Draws `text` inside `area` (canvas coordinates); `opacity` multiplies every run's alpha.
    void Draw(const std::string& text, bool richText, Color base, int fontSize, TextAlignment alignment,
              const RectTransform::Rect& area, float opacity = 1.0f);
    /// One plain line centred on `center`.
    void DrawCentered(const std::string& text, Color color, int fontSize, bool bold, Vec2 center);

    /// Target pixels per canvas unit: words are rendered at their shown size and laid out in canvas units,
    /// so texts stay sharp on a scaled target. Default 1.
    void SetPixelScale(float scale);
    /// The pixel format of the renderer's target (SDL_PIXELFORMAT_RGBA32 unless told).
    void SetTargetFormat(Uint32 format);
    /// Where texts go to be painted later (null: painted at once).
    void SetRecording(CanvasRecording* recording) { recording_ = recording; }
    /// Counts the rendered words destroyed so far (a word drawn later may get a destroyed one's texture).
    uint64_t forgotten() const { return forgotten_; }
    /// Forgets rendered words not used for a while; call once per painted frame.
    void EndFrame();

    /// The first font file found: $CITYDRIVE_FONT, then DejaVu Sans in the usual folders; empty when none.
    static std::string FindFont(bool bold);

  private:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        float width = 0;  ///< canvas units
        float height = 0;
        long long lastUsed = 0;
    };
    TTF_Font* Font(int size, bool bold);
    /// The font at a canvas size, opened at the target's pixel size.
    TTF_Font* ScaledFont(int size, bool bold);
    const Rendered* Word(const std::string& word, int size, bool bold);

    SDL_Renderer* renderer_;
    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool>, Rendered> words_;
    long long frame_ = 0;
    float pixelScale_ = 1.0f;
    Uint32 wordFormat_ = SDL_PIXELFORMAT_ARGB8888;
    CanvasRecording* recording_ = nullptr;
    uint64_t forgotten_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace citydrive
