/*
 * Turns snapshots of held keys into single presses and a moving focus. A key counts in the frame
 * where it is down and was up in the stored snapshot, so Step or Idle has to run each frame to
 * keep that snapshot current. The focus is kept as a button's name, so it survives a changed list
 * while that name is still in it.
 */
#include "app/overlay_keys.h"

#include <algorithm>

namespace citydrive {

bool OverlayKeys::Edge(const KeyStates& keys, Key key) const {
    const auto i = static_cast<size_t>(key);
    return keys[i] && !previous_[i];
}

std::string OverlayKeys::Step(const std::vector<std::string>& targets, const std::string& back,
                              const KeyStates& keys) {
    std::string press;
    const auto at = std::find(targets.begin(), targets.end(), focused_);
    const bool shift =
        keys[static_cast<size_t>(Key::LeftShift)] || keys[static_cast<size_t>(Key::RightShift)];
    const bool next =
        (Edge(keys, Key::Tab) && !shift) || Edge(keys, Key::RightArrow) || Edge(keys, Key::DownArrow);
    const bool previous =
        (Edge(keys, Key::Tab) && shift) || Edge(keys, Key::LeftArrow) || Edge(keys, Key::UpArrow);
    // The way out comes first, so it works without buttons or a focus.
    if (Edge(keys, Key::Escape)) {
        press = back;
    } else if (targets.empty()) {
        focused_.clear();
    } else if (at == targets.end()) {
        // The first navigation key shows the focus on the first button; it does not yet move or press.
        if (next || previous || Edge(keys, Key::Return) || Edge(keys, Key::Space)) focused_ = targets.front();
    } else if (next || previous) {
        const auto n = static_cast<long>(targets.size());
        // Adding n - 1 steps back without going negative: with three buttons, index 0 goes to 2.
        const long index = (at - targets.begin() + (next ? 1 : n - 1)) % n;
        focused_ = targets[static_cast<size_t>(index)];
    } else if (Edge(keys, Key::Return) || Edge(keys, Key::Space)) {
        press = focused_;
    }
    previous_ = keys;
    return press;
}

void OverlayKeys::Idle(const KeyStates& keys) {
    focused_.clear();
    previous_ = keys;
}

}  // namespace citydrive
