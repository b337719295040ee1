#pragma once
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"

namespace citydrive {

/// Plays named clips (the legacy animation component): one clip at a time, observable by name and time.
class AnimationPlayer : public Component {
  public:
    std::vector<AnimationClipRef> clips;  ///< clips it can play
    AnimationClipRef clip;                ///< default clip, played when enabled if `playAutomatically`
    bool playAutomatically = false;       ///< default false

    /// Plays the clip of that name; false when it has none.
    bool Play(const std::string& name);
    bool Play();
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const { return isPlaying() && current_ == name; }
    const std::string& currentClip() const { return current_; }

    void OnEnable() override;
    void Update() override;

  private:
    std::string current_;
    float elapsed_ = 0.0f;
    float length_ = 0.0f;
    bool loop_ = false;
    bool playing_ = false;
};

}  // namespace citydrive
