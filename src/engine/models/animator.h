#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"

namespace citydrive {

/// An animation state machine driven by named triggers, bools and floats. Transitions are scene data:
/// "from" state ("*" for any), the trigger that fires it, the state it goes to. A trigger with no matching
/// transition stays set until one matches, as state machines keep them.
class Animator : public Component {
  public:
    struct Transition {
        std::string from;     ///< state name or "*"
        std::string trigger;  ///< trigger name
        std::string to;       ///< state entered
    };
    std::string defaultState = "idle";     ///< state entered when enabled, default "idle"
    std::vector<std::string> transitions;  ///< "from>trigger>to" entries from the scene file

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { pendingTriggers_.erase(name); }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    const std::string& state() const { return state_; }
    /// Every trigger set so far, in order (tests read it).
    const std::vector<std::string>& triggerHistory() const { return history_; }
    /// Forces a state (e.g. "Play(\"wave\")").
    void Play(const std::string& state) { state_ = state; }

    void Awake() override;
    void Update() override;

  private:
    void ApplyTriggers();
    std::vector<Transition> parsed_;
    std::map<std::string, bool> pendingTriggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::vector<std::string> history_;
    std::string state_;
};

}  // namespace citydrive
