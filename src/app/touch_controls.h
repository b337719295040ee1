#pragma once
// On-screen driving and walking controls for a touch screen, laid out for a phone held in landscape: steer
// left and right under the left thumb, gas and brake under the right, and the door button above them. They
// drive the same axes and key the keyboard and the pad do ("Horizontal", "Vertical", E). Several fingers
// count at once (steer while holding the gas). Free of SDL: the window feeds fingers (and, for testing on
// a desktop, the mouse) as points on the reference canvas.
#include <map>
#include <string_view>

#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace citydrive {

class TouchControls {
  public:
    enum class Pad { SteerLeft, SteerRight, Gas, Brake, Door, Count };
    struct Layout {
        Pad pad;
        RectTransform::Rect area;  ///< canvas rectangle, origin bottom-left
        std::string_view label;
    };
    /// Where each control sits on the 1280x720 canvas.
    static const Layout kLayout[static_cast<size_t>(Pad::Count)];

    /// Finger `id` is down at `canvas` (or moved there); true when it landed on one of the controls and
    /// belongs to them from now on.
    bool FingerDown(long long id, Vec2 canvas);
    /// Finger `id` moved: it presses whatever control it is over now (slides from gas to brake work).
    void FingerMoved(long long id, Vec2 canvas);
    void FingerUp(long long id);
    /// Every finger lifted (the window lost focus).
    void Release() { fingers_.clear(); }
    /// True when the controls are shown and `canvas` lies on one of them.
    bool HitsControl(Vec2 canvas) const { return visible && At(canvas) != nullptr; }
    /// True when finger `id` is one of the controls'.
    bool Owns(long long id) const { return fingers_.count(id) != 0; }

    bool Pressed(Pad pad) const;
    /// -1..1: steer buttons; gas forward, brake back (brakes first, then reverses, like the pedals).
    float Axis(std::string_view axis) const;

    bool visible = false;  ///< shown on a touch device or with --touch, default false

  private:
    static const Layout* At(Vec2 canvas);
    std::map<long long, const Layout*> fingers_;
};

}  // namespace citydrive
