#pragma once
// The keys while an overlay of the front end (the rewarded video, the rating popup) covers the game: they are
// the overlay's alone. Tab and the arrows move a focus along its buttons, Enter or Space presses the focused
// one, and the back key does what the overlay's way out does (the video's Skip, the popup's Later). The
// game sees none of them.
#include <array>
#include <string>
#include <vector>

#include "engine/input.h"

namespace citydrive {

class OverlayKeys {
  public:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    using KeyStates = std::array<bool, kKeys>;

    /// One frame over an overlay whose buttons are `targets` (left to right) and whose way out is `back`.
    /// Returns the overlay button to press this frame ("" most frames).
    std::string Step(const std::vector<std::string>& targets, const std::string& back, const KeyStates& keys);
    /// A frame without an overlay: the focus goes, and the keys are noted so a key held from the game is not
    /// taken for a press when one opens.
    void Idle(const KeyStates& keys);
    /// `key` was let go and pressed again between two frames: its next frame down is a new press.
    void Repress(Key key) { previous_[static_cast<size_t>(key)] = false; }

    /// The focused overlay button while the focus shows, else "".
    const std::string& focused() const { return focused_; }

  private:
    bool Edge(const KeyStates& keys, Key key) const;

    std::string focused_;
    KeyStates previous_{};
};

}  // namespace citydrive
