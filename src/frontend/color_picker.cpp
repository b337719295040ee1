/*
 * Builds a hue and brightness picture in memory and reads a colour from it while the pointer is
 * held over its screen area. Awake fixes the sizes and fills the pixels; Update then runs OnGUI,
 * which places the area, tests the pointer and converts its position into a pixel. GetPixel wraps
 * coordinates, which the negative row numbers from OnGUI depend on.
 */
#include "frontend/color_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/models/renderer.h"
#include "engine/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace citydrive {

namespace {

// The % operator keeps the sign of `v`, so a negative remainder is shifted up: -156 with n 256
// becomes 100. `n` must be positive.
int32_t Wrap(int32_t v, int32_t n) {
    const int32_t r = v % n;
    return r < 0 ? r + n : r;
}

// Maps 0..1 round the colour wheel through three clamped ramps. At 0 the ramps give 2, 0 and -2,
// clamped to red; at 0.5 they give -1, 1 and 1, which is cyan.
Color Hue(float h) {
    const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

}  // namespace

Color PixelImage::GetPixel(int32_t x, int32_t y) const {
    // Besides covering the empty picture, this keeps Wrap from dividing by zero and the index
    // inside `pixels`.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return Color::White();
    return pixels[static_cast<size_t>(Wrap(y, height)) * static_cast<size_t>(width) +
                  static_cast<size_t>(Wrap(x, width))];
}

void ColorPicker::Awake() {
    if (Renderer* look = GetComponent<Renderer>(); look && colorPicker)
        look->material.SetTexture("_MainTex", colorPicker);
    displayPicker = colorPicker;
    // Sizes come from scene data; at least 1 keeps the divisions below valid and gives the picture
    // a pixel.
    textureWidth = std::max(textureWidth, 1);
    textureHeight = std::max(textureHeight, 1);
    const Color tint = colorPicker ? colorPicker->color : Color::White();

    picker = {textureWidth, textureHeight, {}};
    picker.pixels.reserve(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight));
    for (int32_t y = 0; y < textureHeight; ++y) {
        // Row 0 is black, and the top row stops just short of full brightness: 255 / 256 for a
        // height of 256.
        const float brightness = static_cast<float>(y) / static_cast<float>(textureHeight);
        for (int32_t x = 0; x < textureWidth; ++x) {
            const Color h = Hue(static_cast<float>(x) / static_cast<float>(textureWidth));
            picker.pixels.push_back(
                {h.r * brightness * tint.r, h.g * brightness * tint.g, h.b * brightness * tint.b, 1.0f});
        }
    }

    saturationTexture = {kSaturationWidth, textureHeight, {}};
    saturationTexture.pixels.reserve(static_cast<size_t>(kSaturationWidth) *
                                     static_cast<size_t>(textureHeight));
    for (int32_t y = 0; y < textureHeight; ++y) {
        // Each row is a single grey, rising from black at the bottom; row 64 of 256 is 0.25.
        const float grey = static_cast<float>(y) / static_cast<float>(textureHeight);
        for (int32_t x = 0; x < kSaturationWidth; ++x)
            saturationTexture.pixels.push_back({grey, grey, grey, 1.0f});
    }
}

void ColorPicker::Update() {
    OnGUI();
}

void ColorPicker::OnGUI() {
    // The UI canvas is the screen the pointer is measured on (origin bottom-left).
    const auto screenWidth = static_cast<int32_t>(RectTransform::kCanvasWidth);
    const auto screenHeight = static_cast<int32_t>(RectTransform::kCanvasHeight);
    // Set before the visibility check, so the position stays current while the picker is hidden.
    positionLeft = screenWidth - textureWidth;
    positionTop = screenHeight - textureHeight;
    if (!showPicker) return;

    const Input& input = Input::Current();
    if (!input.GetMouseButton()) return;
    const Vec2 pointer = input.pointerPosition();
    // The picker covers x in [positionLeft, screen width] and, counted from the bottom, y in [0, height].
    const bool over = pointer.x >= static_cast<float>(positionLeft) &&
                      pointer.x <= static_cast<float>(screenWidth) && pointer.y >= 0.0f &&
                      pointer.y <= static_cast<float>(textureHeight);
    if (!over) return;
    clickDown = true;
    const auto column = static_cast<int32_t>(std::floor(pointer.x)) - positionLeft;
    // The screen height cancels out, leaving the pointer's y minus textureHeight. For y 100 and
    // height 256 the row is -156, which GetPixel wraps back to 100, counted from the bottom.
    const auto row = static_cast<int32_t>(std::floor(pointer.y)) + positionTop - screenHeight;
    setColor = picker.GetPixel(column, row);
    // Both colours are rewritten on each frame the pointer is held over the picker, so dragging
    // keeps updating them.
    lastSetColor = setColor;
}

CITYDRIVE_COMPONENT(ColorPicker) {
    type.Field("showPicker", &ColorPicker::showPicker)
        .Field("setColor", &ColorPicker::setColor)
        .Field("lastSetColor", &ColorPicker::lastSetColor)
        .Field("colorPicker", &ColorPicker::colorPicker)
        .Field("textureWidth", &ColorPicker::textureWidth)
        .Field("textureHeight", &ColorPicker::textureHeight);
}

}  // namespace citydrive
