#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// A particle effect as a model: emitting for `duration`, alive until its last particle (`startLifetime`)
/// fades. The front end draws puffs from it.
class ParticleSystem : public Component {
  public:
    float duration = 1.0f;              ///< seconds of emission, default 1
    float startLifetime = 1.0f;         ///< seconds a particle lives, default 1
    float startSize = 1.0f;             ///< world units, default 1
    float startSpeed = 1.0f;            ///< units/s, default 1
    Color startColor = Color::White();  ///< default white
    bool loop = false;                  ///< emits forever, default false
    bool playOnAwake = true;            ///< plays when enabled, default true

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || elapsed_ < duration); }
    bool IsAlive() const { return playing_ && (loop || elapsed_ < duration + startLifetime); }
    float elapsed() const { return elapsed_; }

    void OnEnable() override;
    void Update() override;

  private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace citydrive
