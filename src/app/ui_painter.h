#pragma once
#include <vector>

#include "app/ui_element_list.h"

namespace citydrive {

class CanvasDraw;
class SpriteCache;
class TextPainter;

/// Draws the UI canvas, back to front: images (sprite or flat panel, tinted, filled by `fillAmount`), texts,
/// sliders and toggles. Buttons show a pressed look for a few frames after a press and a greyed look while
/// they cannot be pressed; their labels follow. The hovered control is lighter, the focused one framed.
class UiPainter {
  public:
    /// Frames the pressed look lasts after a press.
    static constexpr int kPressedFrames = 8;

    /// The control under the mouse (drawn lighter) and the keyboard/gamepad focus (drawn with a frame); both
    /// may be null.
    struct Highlights {
        const GameObject* hovered = nullptr;
        const GameObject* focused = nullptr;
    };
    void SetHighlights(Highlights highlights) { highlights_ = highlights; }

    void Paint(const UiElementList& list, int frame, CanvasDraw& draw, TextPainter& text,
               SpriteCache& sprites);

  private:
    Highlights highlights_;
};

}  // namespace citydrive
