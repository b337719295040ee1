#include "hub/rewarded_video_guard.h"

#include <utility>

#include "engine/component.h"
#include "engine/log.h"

namespace citydrive {

void RewardedVideoGuard::Open() {
    ++state_->offer;
    state_->paid = false;
}

bool RewardedVideoGuard::TryClaim() {
    if (state_->offer == 0 || state_->paid) return false;
    state_->paid = true;
    return true;
}

std::function<void(bool)> RewardedVideoGuard::Callback(const Component& owner,
                                                       std::function<void(bool)> handler) const {
    // The state lives as long as the owner's memory: a callback that outlives both finds it expired and
    // never touches the owner.
    std::weak_ptr<State> weak = state_;
    const int64_t offer = state_->offer;
    const Component* who = &owner;
    return [weak, offer, who, handler = std::move(handler)](bool completed) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state || who->destroyed()) {
            Log::Info("Rewarded video finished after its offer's scene had gone; nothing is paid");
            return;
        }
        if (state->offer != offer) {
            Log::Info("Rewarded video finished for an offer that is no longer open; nothing is paid");
            return;
        }
        handler(completed);
    };
}

}  // namespace citydrive
