#pragma once
// Keyboard and gamepad use of the UI: a visible focus on one control, moved with the arrow keys (the pad's
// d-pad) to the nearest control that way or with Tab / Shift+Tab in reading order, pressed with Enter or
// Space (the pad's A; Space only over a frozen world, since it is the handbrake). Only controls a tap at
// their centre would reach can take the focus, so a panel on top keeps it to itself and a greyed-out button
// is skipped.
//
// The focus shows once a navigation key is used, or by itself while the game's time stands still (a menu is
// up). While it shows, the navigation keys belong to the menus: the game does not see them, so the arrows
// never steer the car behind a menu. Using the pointer, a driving key, the game's time starting again (the
// menu closed), or a press over the running game (a mission's Start) hides it.
//
// While a dialog is up the focus stays inside it (its `root`), starting on the control it names first, and
// Space presses as Enter does. Up and Down go to the nearest row that way with a control in this one's column
// (their widths overlap), and in it to the control nearest across; with none in the column, to the nearest
// row. A column of rows is so visited row by row, however wide or narrow the controls in them.
#include <array>
#include <vector>

#include "app/ui_elements.h"
#include "app/ui_pointer.h"
#include "engine/input.h"

namespace citydrive {

/// The dialog that owns the focus: only controls under `root` take it, and it starts on `first`.
struct FocusScope {
    const GameObject* root = nullptr;  ///< none: every control shown may take the focus
    GameObject* first = nullptr;       ///< none: the first control in reading order
};

class MenuNavigation {
  public:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    using KeyStates = std::array<bool, kKeys>;

    /// Frames an arrow is held before it repeats, and between repeats.
    static constexpr int kRepeatDelayFrames = 24;
    static constexpr int kRepeatFrames = 8;

    /// One frame: reads the merged `keys`, moves the focus, and takes the navigation keys it used out of
    /// `keys` while the focus shows. `worldFrozen`: the game's time stands still. Returns the control to
    /// press this frame (none most frames).
    PressTarget Step(const std::vector<UiElement>& elements, KeyStates& keys, bool worldFrozen,
                     FocusScope scope = {});
    /// A frame whose keys belong to something else (an overlay of the front end): they are only noted, so a
    /// key held from there is not taken for a new press here.
    void Observe(const KeyStates& keys);
    /// `key` was let go and pressed again between two frames: its next frame down is a new press.
    void Repress(Key key) {
        previous_[static_cast<size_t>(key)] = false;
        heldFrames_[static_cast<size_t>(key)] = 0;
    }

    /// The pointer was used: the focus hides until a navigation key is pressed again.
    void PointerUsed() { showing_ = false; }
    /// Puts the focus on `object` and shows it (the autopilot's pad aims this way before it presses A). It
    /// holds only while a tap at the object's centre would reach it.
    void FocusOn(GameObject& object) {
        focused_ = &object;
        showing_ = true;
    }

    bool showing() const { return showing_ && focused_ != nullptr; }
    /// The focused control's object while the focus shows, else null.
    const GameObject* focused() const { return showing() ? focused_ : nullptr; }

  private:
    enum class Move { None, Up, Down, Left, Right, Next, Previous };
    struct Candidate {
        PressTarget target;
        RectTransform::Rect area;
    };
    std::vector<Candidate> Focusable(const std::vector<UiElement>& elements, const GameObject* root) const;
    Move Pressed(const KeyStates& keys);
    bool Edge(const KeyStates& keys, Key key);
    const Candidate* MoveFrom(const std::vector<Candidate>& all, const Candidate& from, Move move) const;
    /// Up and Down: the nearest row that way (with a control in this one's column if there is one), and in it
    /// the control nearest across.
    static const Candidate* NextRow(const std::vector<Candidate>& all, const Candidate& from, float way);

    GameObject* focused_ = nullptr;
    bool showing_ = false;
    bool wasFrozen_ = false;
    KeyStates previous_{};
    std::array<int, kKeys> heldFrames_{};
};

}  // namespace citydrive
