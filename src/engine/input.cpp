/*
 * Collects key, pointer and axis input and answers queries about it. The setters store what is
 * held and raise a down or up flag when that changes; the flags last until EndFrame, which must
 * therefore run after the frame's readers. Claims mark a key's current press as taken and outlive
 * the frame.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/engine.h"

namespace citydrive {

namespace {
struct NamedKey {
    const char* name;
    Key key;
};
// Serves both lookups, so a name from KeyName reads back as the same key. Matching is
// case-sensitive, and "None" is not listed.
constexpr NamedKey kNames[] = {
    {"A", Key::A},
    {"B", Key::B},
    {"C", Key::C},
    {"D", Key::D},
    {"E", Key::E},
    {"F", Key::F},
    {"G", Key::G},
    {"H", Key::H},
    {"I", Key::I},
    {"J", Key::J},
    {"K", Key::K},
    {"L", Key::L},
    {"M", Key::M},
    {"N", Key::N},
    {"O", Key::O},
    {"P", Key::P},
    {"Q", Key::Q},
    {"R", Key::R},
    {"S", Key::S},
    {"T", Key::T},
    {"U", Key::U},
    {"V", Key::V},
    {"W", Key::W},
    {"X", Key::X},
    {"Y", Key::Y},
    {"Z", Key::Z},
    {"0", Key::Alpha0},
    {"1", Key::Alpha1},
    {"2", Key::Alpha2},
    {"3", Key::Alpha3},
    {"4", Key::Alpha4},
    {"5", Key::Alpha5},
    {"6", Key::Alpha6},
    {"7", Key::Alpha7},
    {"8", Key::Alpha8},
    {"9", Key::Alpha9},
    {"Space", Key::Space},
    {"Return", Key::Return},
    {"Escape", Key::Escape},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
    {"LeftControl", Key::LeftControl},
    {"RightControl", Key::RightControl},
    {"UpArrow", Key::UpArrow},
    {"DownArrow", Key::DownArrow},
    {"LeftArrow", Key::LeftArrow},
    {"RightArrow", Key::RightArrow},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& k : kNames)
        if (name == k.name) return k.key;
    return std::nullopt;
}

std::string KeyName(Key key) {
    for (const auto& k : kNames)
        if (k.key == key) return k.name;
    return "None";
}

void Input::SetKey(Key key, bool held) {
    const size_t i = Index(key);
    // Index 0 and indices past the arrays are ignored.
    if (i == 0 || i >= kKeys) return;
    // Only a change raises a flag, so repeated reports of a held key do not count as new presses.
    // A press and release within one frame leave both `down_` and `up_` set.
    if (held && !held_[i]) {
        down_[i] = true;
        claimed_[i] = false;  // a new press
    }
    if (!held && held_[i]) up_[i] = true;
    held_[i] = held;
}

void Input::SetPointer(Vec2 canvasPosition, bool held) {
    pointer_ = canvasPosition;
    if (held && !pointerHeld_) pointerDown_ = true;
    if (!held && pointerHeld_) pointerUp_ = true;
    pointerHeld_ = held;
}

void Input::SetVirtualAxis(const std::string& axis, float value) {
    // Stays in force until set again; EndFrame does not reset it.
    virtualAxes_[axis] = value;
}

void Input::ClaimPress(Key key) {
    const size_t i = Index(key);
    if (i == 0 || i >= kKeys) return;
    // `up_` is included so that a press can still be claimed in the frame of its release.
    if (held_[i] || down_[i] || up_[i]) claimed_[i] = true;
}

void Input::EndFrame() {
    // Claims end with the frame of the release. This must come before `up_` is cleared, and a key
    // pressed again in the same frame is left alone.
    for (size_t i = 0; i < kKeys; ++i)
        if (up_[i] && !held_[i]) claimed_[i] = false;
    down_.fill(false);
    up_.fill(false);
    pointerDown_ = pointerUp_ = false;
    mouseDelta_ = {0, 0};
}

float Input::GetAxis(const std::string& axis) const {
    float v = 0.0f;
    if (axis == "Horizontal") {
        v += (GetKey(Key::D) || GetKey(Key::RightArrow)) ? 1.0f : 0.0f;
        v -= (GetKey(Key::A) || GetKey(Key::LeftArrow)) ? 1.0f : 0.0f;
    } else if (axis == "Vertical") {
        v += (GetKey(Key::W) || GetKey(Key::UpArrow)) ? 1.0f : 0.0f;
        v -= (GetKey(Key::S) || GetKey(Key::DownArrow)) ? 1.0f : 0.0f;
    } else if (axis == "Mouse X") {
        // Mouse movement is returned as it is, without the virtual axis or the clamp.
        return mouseDelta_.x;
    } else if (axis == "Mouse Y") {
        return mouseDelta_.y;
    }
    // Keys and virtual axis add up: D with a virtual 0.5 gives 1.5, clamped to 1, while A and D
    // together cancel out. An unknown axis without a virtual value gives 0.
    if (auto it = virtualAxes_.find(axis); it != virtualAxes_.end()) v += it->second;
    return std::clamp(v, -1.0f, 1.0f);
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) || pointerDown_;
}

Input& Input::Current() {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->input();
    // Without an engine, callers share this one instance, so the returned reference is still
    // valid.
    static Input fallback;
    return fallback;
}

}  // namespace citydrive
