/*
 * Paints the overlays back to front from an OverlayState, with their rectangles taken from
 * overlay_layout so that the picture matches what a press hits. A playing video suppresses the
 * banner and ends the painting early, so the popup is not drawn with it. The popup dims the whole
 * canvas, a visible banner included, before its panel is drawn. In both cases the focus frame
 * comes last, so that no button covers it.
 */
#include "app/overlay_painter.h"

#include <cmath>
#include <string>

#include "app/canvas_draw.h"
#include "app/text_painter.h"

namespace citydrive {

namespace {

constexpr float kW = RectTransform::kCanvasWidth;
constexpr float kH = RectTransform::kCanvasHeight;

void PaintButton(CanvasDraw& draw, TextPainter& text, const RectTransform::Rect& r, const char* label,
                 Color fill) {
    draw.FillRect(r, fill);
    draw.OutlineRect(r, {1, 1, 1, 0.85f}, 2.0f);
    text.DrawCentered(label, Color::White(), 24, true, r.center());
}

/// The keyboard focus, framed as the UI frames its own.
void PaintFocus(CanvasDraw& draw, const RectTransform::Rect& a) {
    // The dark frame reaches one unit further out than the yellow one and is thicker, which sets
    // the yellow line off from a bright background. It has to be drawn first, or it would cover
    // the yellow.
    draw.OutlineRect({a.x - 5, a.y - 5, a.width + 10, a.height + 10}, {0.05f, 0.05f, 0.08f, 0.9f}, 5.0f);
    draw.OutlineRect({a.x - 4, a.y - 4, a.width + 8, a.height + 8}, {1.0f, 0.85f, 0.2f, 1.0f}, 3.0f);
}

}  // namespace

void OverlayPainter::Paint(const OverlayState& state, CanvasDraw& draw, TextPainter& text) {
    if (state.bannerVisible && !state.videoPlaying) {
        const RectTransform::Rect banner = overlay_layout::Banner(state.bannerAtTop);
        draw.FillRect(banner, {0.1f, 0.2f, 0.45f, 0.95f});
        draw.OutlineRect(banner, {1.0f, 0.8f, 0.2f, 1.0f}, 2.0f);
        text.DrawCentered("AD  Simulated banner", {1.0f, 0.9f, 0.5f, 1.0f}, 22, true, banner.center());
    }
    if (state.videoPlaying) {
        draw.FillRect({0, 0, kW, kH}, {0.02f, 0.02f, 0.04f, 0.96f});
        text.DrawCentered("Rewarded video", Color::White(), 48, true, {kW * 0.5f, kH * 0.5f + 50});
        // Rounded up so that the countdown does not read 0 while time is left: 0.2 seconds shows
        // as 1, and exactly 4 shows as 4.
        const int left = static_cast<int>(std::ceil(state.videoSecondsLeft));
        text.DrawCentered("Reward in " + std::to_string(left) + " s", {1.0f, 0.85f, 0.2f, 1.0f}, 32, false,
                          {kW * 0.5f, kH * 0.5f - 20});
        PaintButton(draw, text, overlay_layout::VideoSkipButton(), "Skip", {0.45f, 0.1f, 0.1f, 0.95f});
        if (!state.focused.empty()) PaintFocus(draw, overlay_layout::ButtonOf(state.focused));
        return;
    }
    if (state.ratePopupVisible) {
        draw.FillRect({0, 0, kW, kH}, {0, 0, 0, 0.55f});
        const RectTransform::Rect panel = overlay_layout::RatePanel();
        draw.FillRect(panel, {0.13f, 0.15f, 0.2f, 0.98f});
        draw.OutlineRect(panel, {1.0f, 0.8f, 0.2f, 1.0f}, 3.0f);
        text.DrawCentered("Enjoying the game?", Color::White(), 34, true,
                          {panel.center().x, panel.y + panel.height - 60});
        // As y grows upwards, subtracting from the panel's top edge moves down: this line sits 50
        // units below the heading.
        text.DrawCentered("Tell others with a rating in the store.", {0.85f, 0.85f, 0.9f, 1.0f}, 22, false,
                          {panel.center().x, panel.y + panel.height - 110});
        // Same order as kRateLabels and RateButton, because one index picks from all three: green
        // for "Rate now", grey for "Later", red for "Never".
        const Color fills[3] = {{0.1f, 0.5f, 0.2f, 1}, {0.25f, 0.27f, 0.33f, 1}, {0.4f, 0.15f, 0.15f, 1}};
        for (int i = 0; i < 3; ++i)
            PaintButton(draw, text, overlay_layout::RateButton(i), overlay_layout::kRateLabels[i], fills[i]);
        if (!state.focused.empty()) PaintFocus(draw, overlay_layout::ButtonOf(state.focused));
    }
}

}  // namespace citydrive
