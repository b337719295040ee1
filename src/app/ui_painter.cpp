/*
 * Paints the listed elements in order, so later ones cover earlier ones. For each element LookOf
 * first settles one look from the button it belongs to, and that look then tints its images and
 * fades its texts. Sliders and toggles ignore the look and dim by their own interactable flag. A
 * second pass adds the focus frame. The list must be refreshed beforehand, because Paint reads its
 * elements and parts as they stand.
 */
#include "app/ui_painter.h"

#include <algorithm>

#include "app/canvas_draw.h"
#include "app/sprite_cache.h"
#include "app/text_painter.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace citydrive {

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

enum class Look { Normal, Hovered, Pressed, Disabled };

/// The look of the button an element is part of (its own or an ancestor's).
Look LookOf(const Button* button, int frame, const GameObject* hovered) {
    if (!button) return Look::Normal;
    // The order of the tests is the priority: a button that cannot be pressed looks disabled even
    // just after a press, and a fresh press wins over hovering.
    if (!button->CanBePressed()) return Look::Disabled;
    // A negative lastPressFrame means no press to show. With a press at frame 100, frames 100 to
    // 107 look pressed and 108 does not.
    if (button->lastPressFrame >= 0 && frame - button->lastPressFrame < UiPainter::kPressedFrames)
        return Look::Pressed;
    // The comparison is with the button's object, so its label and icon lighten together with it.
    if (hovered && &button->gameObject() == hovered) return Look::Hovered;
    return Look::Normal;
}

Color ButtonLook(Look look, Color c) {
    switch (look) {
        case Look::Disabled: {
            // Half the luminance plus 0.25 squeezes the result into 0.25 to 0.75 for colours
            // within 0 to 1: black becomes 0.25 and white 0.75, so neither stays at full contrast.
            const float grey = 0.5f * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) + 0.25f;
            return {grey, grey, grey, c.a * 0.6f};
        }
        case Look::Pressed:
            return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
        case Look::Hovered:
            // The added 0.06 lightens black too, which scaling alone would leave unchanged; 0.5
            // becomes 0.65, and bright channels stop at 1.
            return {std::min(1.0f, c.r * 1.18f + 0.06f), std::min(1.0f, c.g * 1.18f + 0.06f),
                    std::min(1.0f, c.b * 1.18f + 0.06f), c.a};
        case Look::Normal:
            break;
    }
    return c;
}

void PaintImage(const UiElement& e, const Image& image, Look look, CanvasDraw& draw, SpriteCache& sprites) {
    Color color = image.sprite ? Multiply(image.color, image.sprite->color) : image.color;
    color = ButtonLook(look, color);
    RectTransform::Rect area = e.area;
    // The fill shrinks the width from the right and keeps the left edge: 0.25 of a 200 wide area
    // leaves 50.
    area.width *= std::clamp(image.fillAmount, 0.0f, 1.0f);
    SDL_Texture* texture = image.sprite ? sprites.Get(image.sprite->image) : nullptr;
    // Without a sprite, or when the cache gives no texture, the area is still drawn as a flat
    // panel in the same tint.
    if (!texture) {
        draw.FillRect(area, color);
        return;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // The source is cut by the same fraction as the target, so a partly filled picture is cropped,
    // not squeezed. At 0.25 a 64 pixel wide texture gives its left 16 pixels.
    const SDL_Rect src{0, 0, static_cast<int>(w * std::clamp(image.fillAmount, 0.0f, 1.0f)), h};
    draw.Copy(texture, &src, area, CanvasDraw::ToSdl(color));
}

void PaintSlider(const UiElement& e, const Slider& slider, CanvasDraw& draw) {
    const RectTransform::Rect& a = e.area;
    // A 40 high area gives a bar 12 high, set 14 below the area's y to centre it, and a knob of
    // radius 18. The minimums keep both visible in very flat areas.
    const float barHeight = std::max(4.0f, a.height * 0.3f);
    const float y = a.y + (a.height - barHeight) * 0.5f;
    const float t = slider.normalizedValue();
    const float dim = slider.interactable ? 1.0f : 0.5f;
    draw.FillRect({a.x, y, a.width, barHeight}, {0.15f, 0.15f, 0.18f, 0.9f});
    draw.FillRect({a.x, y, a.width * t, barHeight}, {0.25f * dim, 0.65f * dim, 1.0f * dim, 1.0f});
    // The knob's centre runs from edge to edge, so at either end half of it reaches outside the
    // area.
    draw.FillCircle({a.x + a.width * t, a.y + a.height * 0.5f}, std::max(6.0f, a.height * 0.45f),
                    {0.95f * dim, 0.95f * dim, 0.95f * dim, 1.0f});
}

void PaintToggle(const UiElement& e, const Toggle& toggle, CanvasDraw& draw) {
    const RectTransform::Rect& a = e.area;
    // The box is at most 28 on a side and sits at the left, centred vertically: in a 40 high area
    // it starts 6 in from the area's y.
    const float side = std::min(a.height, 28.0f);
    const RectTransform::Rect box{a.x, a.y + (a.height - side) * 0.5f, side, side};
    const float dim = toggle.interactable ? 1.0f : 0.5f;
    draw.FillRect(box, {0.95f * dim, 0.95f * dim, 0.95f * dim, 1.0f});
    draw.OutlineRect(box, {0.2f, 0.2f, 0.25f, 1.0f});
    if (toggle.isOn()) {
        // The mark leaves 22% free on each side, so a 28 box holds a mark of about 15.7.
        const float inset = side * 0.22f;
        draw.FillRect({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset},
                      {0.15f * dim, 0.6f * dim, 0.25f * dim, 1.0f});
    }
}

}  // namespace

void UiPainter::Paint(const UiElementList& list, int frame, CanvasDraw& draw, TextPainter& text,
                      SpriteCache& sprites) {
    const std::vector<UiElement>& elements = list.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        const UiElementParts& parts = list.parts(i);
        const Look look = LookOf(parts.button, frame, highlights_.hovered);
        for (const Image* image : parts.images)
            if (image->enabled()) PaintImage(e, *image, look, draw, sprites);
        if (parts.slider && parts.slider->enabled()) PaintSlider(e, *parts.slider, draw);
        if (parts.toggle && parts.toggle->enabled()) PaintToggle(e, *parts.toggle, draw);
        for (const Text* t : parts.texts) {
            if (!t->enabled()) continue;
            // Text keeps its colour and only loses opacity; hovering leaves it as it is.
            const float opacity = look == Look::Disabled ? 0.55f : look == Look::Pressed ? 0.8f : 1.0f;
            text.Draw(t->text, t->richText, t->color, t->fontSize, t->alignment, e.area, opacity);
        }
    }
    // The focus frame goes over everything, so a label or a neighbour never hides it.
    for (const UiElement& e : elements) {
        // A null focus matches nothing, since listed elements have an object.
        if (e.object != highlights_.focused) continue;
        const RectTransform::Rect& a = e.area;
        // The dark frame is drawn first, one unit further out, so the yellow one keeps a dark rim
        // that stands out on bright backgrounds.
        draw.OutlineRect({a.x - 5, a.y - 5, a.width + 10, a.height + 10}, {0.05f, 0.05f, 0.08f, 0.9f}, 5.0f);
        draw.OutlineRect({a.x - 4, a.y - 4, a.width + 8, a.height + 8}, {1.0f, 0.85f, 0.2f, 1.0f}, 3.0f);
    }
}

}  // namespace citydrive
