/*
 * Moves a named state along a transition table as triggers arrive. Awake parses the table,
 * SetTrigger tries its trigger at once, and Update retries those still pending, since Play may
 * have changed the state. Bools and floats are stored and read back but steer no transition.
 */
#include "engine/models/animator.h"

#include "engine/type_registry.h"

namespace citydrive {

void Animator::Awake() {
    state_ = defaultState;
    for (const auto& t : transitions) {
        const size_t a = t.find('>');
        const size_t b = a == std::string::npos ? a : t.find('>', a + 1);
        // Entries with fewer than two '>' are skipped; "idle>wave>waving" splits at 4 and 9.
        if (b == std::string::npos) continue;
        parsed_.push_back({t.substr(0, a), t.substr(a + 1, b - a - 1), t.substr(b + 1)});
    }
}

void Animator::SetTrigger(const std::string& name) {
    history_.push_back(name);
    // The 257th entry drops the oldest 128, leaving 129.
    if (history_.size() > 256) history_.erase(history_.begin(), history_.begin() + 128);
    pendingTriggers_[name] = true;
    ApplyTriggers();
}

void Animator::ApplyTriggers() {
    if (parsed_.empty()) {
        // Without a transition table a trigger names the state it starts, the common case for simple figures.
        for (const auto& [name, set] : pendingTriggers_) state_ = name;
        pendingTriggers_.clear();
        return;
    }
    // One pass in table order: a later entry can fire from the state just entered, while earlier
    // ones wait for the next call.
    for (const auto& t : parsed_) {
        if ((t.from == "*" || t.from == state_) && pendingTriggers_.count(t.trigger)) {
            pendingTriggers_.erase(t.trigger);
            state_ = t.to;
        }
    }
}

void Animator::Update() {
    if (!pendingTriggers_.empty()) ApplyTriggers();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

CITYDRIVE_COMPONENT(Animator) {
    type.Field("defaultState", &Animator::defaultState)
        .Field("transitions", &Animator::transitions)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("Play", &Animator::Play);
}

}  // namespace citydrive
