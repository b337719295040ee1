#pragma once
#include <cstdint>

namespace citydrive {

/// Frame and physics time of the current engine. Scaled values follow `timeScale`: at 0 every countdown,
/// timer and physics step stands still while the unscaled values keep running.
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

    // The clock itself (one per engine).
    float deltaTime_ = 0.0f;                ///< scaled seconds of this frame
    float unscaledDeltaTime_ = 0.0f;        ///< real seconds of this frame, clamped
    float fixedDeltaTime_ = 0.02f;          ///< seconds per physics step, default 0.02
    float time_ = 0.0f;                     ///< scaled seconds since start
    float unscaledTime_ = 0.0f;             ///< real seconds since start
    float timeScale_ = 1.0f;                ///< 0 stops scaled time, default 1
    float maximumDeltaTime_ = 1.0f / 3.0f;  ///< a long frame counts as at most this, default 1/3 s
    float fixedAccumulator_ = 0.0f;         ///< scaled time not yet taken by physics steps
    bool inFixedStep_ = false;              ///< deltaTime reads fixedDeltaTime inside FixedUpdate
    int frameCount_ = 0;                    ///< frames stepped so far
};

}  // namespace citydrive
