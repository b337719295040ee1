#pragma once
#include <cstdint>
#include <vector>

namespace citydrive {

class Engine;

/// Frame and physics time of the current engine. Scaled values follow the time scale: at 0 every countdown,
/// timer and physics step stands still while the unscaled values keep running. The engine advances the
/// clock; everyone else reads it, sets its scale, or (tests) the longest frame it counts.
///
/// Holds stop the time on top of the scale: whatever covers the game (the pause screen, a dialog, an advert,
/// a window without focus) holds it for as long as it is up. While any hold is kept the time scale reads 0;
/// the scale the game sets meanwhile (a reward paid by a video that ended under the pause) is kept and
/// comes back when the last hold goes, so nothing that ends under a cover can start the time behind it.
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
    /// Holds and releases the current engine's time for `holder` (see Hold).
    static void HoldTime(const void* holder);
    static void ReleaseTime(const void* holder);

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
    /// The scale time runs at: 0 while a hold is kept, else the one set; default 1.
    float scale() const { return holders_.empty() ? timeScale_ : 0.0f; }
    /// The scale as set, whatever the holds.
    float setScale() const { return timeScale_; }
    /// Sets the scale (at most 100); a negative or NaN one is refused with a warning. Under a hold it takes
    /// effect when the last hold goes.
    void SetScale(float scale);
    /// Stops the time for `holder` until it releases it; holding again for the same holder changes nothing.
    /// A holder is a name of something that covers the game; it must release before it goes away.
    void Hold(const void* holder);
    void Release(const void* holder);
    /// Whether anything holds the time now.
    bool held() const { return !holders_.empty(); }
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
    std::vector<const void*> holders_;  ///< only ever searched, never ordered: no address decides anything
    float maximumDeltaTime_ = 1.0f / 3.0f;
    float fixedAccumulator_ = 0.0f;  ///< scaled time not yet taken by physics steps
    bool inFixedStep_ = false;       ///< deltaTime reads fixedDeltaTime inside FixedUpdate
    int frameCount_ = 0;
};

}  // namespace citydrive
