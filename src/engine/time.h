#pragma once
#include <cstdint>

namespace citydrive {

class Engine;

/// Frame and physics time of the current engine. Scaled values follow the time scale: at 0 every countdown,
/// timer and physics step stands still while the unscaled values keep running. The engine advances the
/// clock; everyone else reads it, sets its scale, or (tests) the longest frame it counts.
class Time {
  public:
    // Static access to the current engine's clock, as scripts read it.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();

    // One engine's clock.
    /// Scaled seconds of this frame (the physics step's inside FixedUpdate).
    float delta() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of this frame, clamped.
    float unscaledDelta() const { return unscaledDeltaTime_; }
    /// Seconds per physics step, default 0.02.
    float fixedDelta() const { return fixedDeltaTime_; }
    /// Scaled seconds since start.
    float elapsed() const { return time_; }
    /// Real seconds since start.
    float unscaledElapsed() const { return unscaledTime_; }
    /// 0 stops scaled time, default 1.
    float scale() const { return timeScale_; }
    /// Sets the scale (at most 100); a negative or NaN one is refused with a warning.
    void SetScale(float scale);
    /// Frames stepped so far.
    int frames() const { return frameCount_; }
    /// A long frame counts as at most this many seconds, default 1/3 s.
    void SetMaximumDelta(float seconds) { maximumDeltaTime_ = seconds; }

  private:
    friend class Engine;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float time_ = 0.0f;
    float unscaledTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    float fixedAccumulator_ = 0.0f;  ///< scaled time not yet taken by physics steps
    bool inFixedStep_ = false;       ///< deltaTime reads fixedDeltaTime inside FixedUpdate
    int frameCount_ = 0;
};

}  // namespace citydrive
