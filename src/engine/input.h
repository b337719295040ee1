#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace citydrive {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// Key names as scripts and the front end spell them ("W", "Escape", "Space", "UpArrow", "1").
std::optional<Key> KeyFromName(std::string_view name);
std::string KeyName(Key key);

/// Input state of one frame. Real devices and scripted input both feed it through the Set* calls between
/// frames; the engine calls EndFrame after each frame so "down" and "up" last exactly one frame.
/// The escape key doubles as the phone's back key.
class Input {
  public:
    // Feeding.
    void SetKey(Key key, bool held);
    void SetPointer(Vec2 canvasPosition, bool held);
    /// On-screen controls add to an axis (e.g. the steering buttons); cleared by the feeder, not per frame.
    void SetVirtualAxis(const std::string& axis, float value);
    void SetMouseDelta(Vec2 delta) { mouseDelta_ = delta; }
    void EndFrame();

    // Reading.
    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return down_[Index(key)]; }
    bool GetKeyUp(Key key) const { return up_[Index(key)]; }
    /// Marks the key's current press as taken by one handler, so that others acting on the same press (on
    /// its key-down or on its key-up) let it pass: one press of the back key does one thing. The mark lasts
    /// until the frame in which the key is let go has ended.
    void ClaimPress(Key key);
    /// Whether the key's current press (or the release of this frame) has been claimed.
    bool PressClaimed(Key key) const { return claimed_[Index(key)]; }
    /// "Horizontal" (A/D, arrows), "Vertical" (W/S, arrows), "Mouse X", "Mouse Y"; -1..1 for the keyboard
    /// axes.
    float GetAxis(const std::string& axis) const;
    bool GetMouseButton() const { return pointerHeld_; }
    bool GetMouseButtonDown() const { return pointerDown_; }
    bool GetMouseButtonUp() const { return pointerUp_; }
    /// Pointer on the reference canvas (1280x720, origin bottom-left like the UI model).
    Vec2 pointerPosition() const { return pointer_; }
    bool anyKeyDown() const;

    /// The current engine's input.
    static Input& Current();

  private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::array<bool, kKeys> claimed_{};
    std::map<std::string, float> virtualAxes_;
    Vec2 pointer_{0, 0};
    Vec2 mouseDelta_{0, 0};
    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
};

}  // namespace citydrive
