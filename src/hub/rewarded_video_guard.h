#pragma once
// One payment per rewarded-video offer. An ads package may report a showing more than once, or late (after
// the offer was closed, a new one was opened, or the scene that asked for it has gone). The guard numbers
// the offers: a completion pays only when it belongs to the offer open now, that offer has not paid yet,
// and the component that asked is still alive.
#include <cstdint>
#include <functional>
#include <memory>

namespace citydrive {

class Component;

class RewardedVideoGuard {
  public:
    RewardedVideoGuard() : state_(std::make_shared<State>()) {}

    /// A new offer is shown: its first completed video may pay.
    void Open();
    /// Takes the payment of the open offer: true once per offer, false before the first Open.
    bool TryClaim();
    /// Whether the open offer has paid.
    bool paid() const { return state_->paid; }
    /// Number of offers opened so far.
    int64_t offers() const { return state_->offer; }

    /// A completion callback for the package: it hands `completed` to `handler` only while `owner` is alive
    /// (not destroyed, memory kept) and the offer open when this was made is still the open one. Whether
    /// that pays is `handler`'s business (it calls TryClaim).
    std::function<void(bool)> Callback(const Component& owner, std::function<void(bool)> handler) const;

  private:
    struct State {
        int64_t offer = 0;  ///< serial of the open offer; 0 before any
        bool paid = false;  ///< the open offer has paid
    };
    std::shared_ptr<State> state_;
};

}  // namespace citydrive
