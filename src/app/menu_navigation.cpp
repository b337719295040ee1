#include "app/menu_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/ui/slider.h"

namespace citydrive {

namespace {

constexpr Key kNavigationKeys[] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow,
                                   Key::Tab,     Key::Return,    Key::Space};
/// Keys that say the player wants to drive or walk again: the focus hides.
constexpr Key kWorldKeys[] = {Key::W, Key::A, Key::S, Key::D, Key::E};
/// Controls whose centres are this close in height read as one row (Tab goes left to right along it).
constexpr float kRowTolerance = 12.0f;
/// A slider moves by this share of its range per arrow press.
constexpr float kSliderStep = 0.1f;

size_t At(Key key) {
    return static_cast<size_t>(key);
}

/// Reading order: rows from the top of the canvas (its origin is bottom-left), left to right within one.
bool ReadsBefore(const RectTransform::Rect& a, const RectTransform::Rect& b) {
    const Vec2 ca = a.center(), cb = b.center();
    if (std::fabs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
}

bool Inside(const GameObject& object, const GameObject* root) {
    if (root == nullptr) return true;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

std::vector<MenuNavigation::Candidate> MenuNavigation::Focusable(const std::vector<UiElement>& elements,
                                                                 const GameObject* root) const {
    std::vector<Candidate> out;
    for (const UiElement& e : elements) {
        if (!Inside(*e.object, root)) continue;  // behind the dialog that owns the focus
        PressTarget target = FindPressTarget(elements, e.area.center());
        if (!target || target.object != e.object) continue;  // covered, not a control, or part of one
        out.push_back({target, e.area});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Candidate& a, const Candidate& b) { return ReadsBefore(a.area, b.area); });
    return out;
}

bool MenuNavigation::Edge(const KeyStates& keys, Key key) {
    const size_t i = At(key);
    if (!keys[i]) return false;
    if (!previous_[i]) return true;
    const int held = heldFrames_[i];
    return held >= kRepeatDelayFrames && (held - kRepeatDelayFrames) % kRepeatFrames == 0;
}

MenuNavigation::Move MenuNavigation::Pressed(const KeyStates& keys) {
    const bool shift = keys[At(Key::LeftShift)] || keys[At(Key::RightShift)];
    if (Edge(keys, Key::Tab)) return shift ? Move::Previous : Move::Next;
    if (Edge(keys, Key::UpArrow)) return Move::Up;
    if (Edge(keys, Key::DownArrow)) return Move::Down;
    if (Edge(keys, Key::LeftArrow)) return Move::Left;
    if (Edge(keys, Key::RightArrow)) return Move::Right;
    return Move::None;
}

const MenuNavigation::Candidate* MenuNavigation::MoveFrom(const std::vector<Candidate>& all,
                                                          const Candidate& from, Move move) const {
    const auto index = static_cast<size_t>(&from - all.data());
    if (move == Move::Next) return &all[(index + 1) % all.size()];
    if (move == Move::Previous) return &all[(index + all.size() - 1) % all.size()];
    if (move == Move::Up) return NextRow(all, from, 1.0f);
    if (move == Move::Down) return NextRow(all, from, -1.0f);
    Vec2 way{0, 0};
    if (move == Move::Left) way = {-1, 0};
    if (move == Move::Right) way = {1, 0};
    const Vec2 start = from.area.center();
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (&c == &from) continue;
        const Vec2 d = c.area.center() - start;
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        // Straight ahead beats nearer but far to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    return best;
}

const MenuNavigation::Candidate* MenuNavigation::NextRow(const std::vector<Candidate>& all,
                                                         const Candidate& from, float way) {
    const Vec2 start = from.area.center();
    const auto along = [&](const Candidate& c) { return (c.area.center().y - start.y) * way; };
    const auto below = [&](const Candidate& c) { return &c != &from && along(c) > kRowTolerance; };
    // A control that shares this one's column (their widths overlap) is straight that way.
    const auto inColumn = [&](const Candidate& c) {
        return c.area.x < from.area.x + from.area.width && from.area.x < c.area.x + c.area.width;
    };
    bool anyInColumn = false;
    for (const Candidate& c : all) anyInColumn = anyInColumn || (below(c) && inColumn(c));
    const auto eligible = [&](const Candidate& c) { return below(c) && (!anyInColumn || inColumn(c)); };

    float nearestRow = std::numeric_limits<float>::max();
    for (const Candidate& c : all)
        if (eligible(c)) nearestRow = std::min(nearestRow, along(c));
    const Candidate* best = nullptr;
    float bestAcross = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (!eligible(c) || along(c) > nearestRow + kRowTolerance) continue;
        const float across = std::fabs(c.area.center().x - start.x);
        if (across < bestAcross) {
            bestAcross = across;
            best = &c;
        }
    }
    return best;
}

void MenuNavigation::Observe(const KeyStates& keys) {
    for (size_t i = 0; i < kKeys; ++i) heldFrames_[i] = keys[i] ? heldFrames_[i] + 1 : 0;
    previous_ = keys;
}

PressTarget MenuNavigation::Step(const std::vector<UiElement>& elements, KeyStates& keys, bool worldFrozen,
                                 FocusScope scope) {
    const Move move = Pressed(keys);
    // Space is the handbrake while the game runs; over a frozen world or in a dialog it presses like Enter.
    const bool menusOwnSpace = worldFrozen || scope.root != nullptr;
    const bool confirm = Edge(keys, Key::Return) || (showing_ && menusOwnSpace && Edge(keys, Key::Space));
    bool worldKey = false;
    for (Key k : kWorldKeys) worldKey = worldKey || Edge(keys, k);
    for (size_t i = 0; i < kKeys; ++i) heldFrames_[i] = keys[i] ? heldFrames_[i] + 1 : 0;
    previous_ = keys;
    // A menu closing lets the game run again: the keys go back to driving. A dialog keeps them.
    if ((wasFrozen_ && !worldFrozen) || (worldKey && scope.root == nullptr)) showing_ = false;
    wasFrozen_ = worldFrozen;
    // Most frames use no navigation key and show no focus: nothing to look at.
    if (!showing_ && move == Move::None && !confirm) return {};

    const std::vector<Candidate> all = Focusable(elements, scope.root);
    const auto current =
        std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.target.object == focused_; });
    const bool menuKey = move != Move::None || confirm;
    // Arrows drive the car while no menu is up: only Tab, or a menu over a frozen world or a dialog, calls
    // the focus up.
    const bool callsFocus = move == Move::Next || move == Move::Previous || (menusOwnSpace && menuKey);
    if (!showing_ && callsFocus && !all.empty()) showing_ = true;

    PressTarget press;
    if (showing_ && !all.empty()) {
        if (current == all.end()) {
            // The focused control went away (its panel closed, or a dialog came over it): the control the
            // dialog starts on, else the first control of what is shown now.
            const auto first = std::find_if(
                all.begin(), all.end(), [&](const Candidate& c) { return c.target.object == scope.first; });
            focused_ = (first != all.end() ? *first : all.front()).target.object;
        } else if (move != Move::None) {
            Slider* slider = current->target.slider;
            if (slider && (move == Move::Left || move == Move::Right)) {
                const float step = (slider->maxValue - slider->minValue) * kSliderStep;
                slider->SetValue(slider->value() + (move == Move::Right ? step : -step));
            } else if (const Candidate* next = MoveFrom(all, *current, move)) {
                focused_ = next->target.object;
            }
        } else if (confirm && !current->target.slider) {
            press = current->target;
            // A button pressed over the running game (a mission's Start) hands the keys back to driving; in
            // a dialog they stay with it.
            if (!worldFrozen && scope.root == nullptr) showing_ = false;
        }
    } else if (all.empty()) {
        focused_ = nullptr;
        showing_ = false;
    }

    if (showing_ || press)
        for (Key k : kNavigationKeys)
            if (k != Key::Space || menusOwnSpace) keys[At(k)] = false;
    return press;
}

}  // namespace citydrive
