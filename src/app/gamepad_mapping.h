#pragma once
// What a game controller's buttons, sticks and triggers mean to the game, as one table: each button stands
// for the key it is bound to (so every menu, the back key and the game's own key rules work alike for both),
// and the sticks and triggers become the driving and walking axes the kit reads. Free of SDL: the front end
// feeds it the pad's state, tests and the autopilot feed it theirs.
#include <array>
#include <string_view>

#include "engine/input.h"

namespace citydrive {

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };

struct PadBinding {
    PadButton button;
    Key key;
    std::string_view name;     ///< how the controls reference calls the button
    std::string_view meaning;  ///< what it does, for the controls reference
};

/// The bindings, in the order the controls reference lists them.
inline constexpr PadBinding kPadBindings[] = {
    {PadButton::A, Key::Return, "A", "press the highlighted button"},
    {PadButton::B, Key::Escape, "B", "back: close the top panel, pause"},
    {PadButton::Start, Key::Escape, "Start", "pause"},
    {PadButton::Y, Key::E, "Y", "get into or out of a vehicle"},
    {PadButton::X, Key::Space, "X", "handbrake (run on foot)"},
    {PadButton::LeftShoulder, Key::H, "LB", "horn"},
    {PadButton::RightShoulder, Key::C, "RB", "camera view"},
    {PadButton::Back, Key::M, "Back", "city map"},
    {PadButton::DpadUp, Key::UpArrow, "D-pad", "move between buttons"},
    {PadButton::DpadDown, Key::DownArrow, "D-pad", ""},
    {PadButton::DpadLeft, Key::LeftArrow, "D-pad", ""},
    {PadButton::DpadRight, Key::RightArrow, "D-pad", ""},
};

class GamepadMapping {
  public:
    /// Stick travel read as rest (worn sticks never centre exactly).
    static constexpr float kDeadZone = 0.18f;

    void SetButton(PadButton button, bool down) { buttons_[Index(button)] = down; }
    /// Sticks -1..1 (y down positive, as pads report it), triggers 0..1.
    void SetAxis(PadAxis axis, float value) { axes_[static_cast<size_t>(axis)] = value; }
    /// Everything let go (the pad was unplugged).
    void Release();

    bool Held(Key key) const;
    /// "Horizontal": the left stick; "Vertical": right trigger forward, left trigger brake and reverse, plus
    /// the left stick pushed up or down (walking); "Run": X on foot. 0 when nothing is pushed.
    float Axis(std::string_view axis) const;
    bool AnyHeld() const;

  private:
    static size_t Index(PadButton b) { return static_cast<size_t>(b); }
    float Stick(PadAxis axis) const;
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
};

}  // namespace citydrive
