#include "platform/simulated_rate_popup.h"

#include <limits>
#include <utility>

#include "platform/link_opener.h"
#include "platform/preference_store.h"

namespace citydrive {

SimulatedRatePopup::SimulatedRatePopup(PreferenceStore& store) : store_(store) {}

int32_t SimulatedRatePopup::Launches() const {
    return store_.GetInt(kLaunchesKey, 0);
}

void SimulatedRatePopup::RegisterLaunch() {
    const int32_t launches = Launches();
    // A count at the top of the range stays there instead of overflowing.
    store_.SetInt(kLaunchesKey, launches < std::numeric_limits<int32_t>::max() ? launches + 1 : launches);
}

bool SimulatedRatePopup::RulesAllow() const {
    return !visible_ && !shownThisRun_ && Launches() >= kFirstLaunchShown &&
           store_.GetInt(kRatedKey, 0) == 0 && store_.GetInt(kNeverKey, 0) == 0;
}

bool SimulatedRatePopup::ShowIfRulesAllow(std::function<void()> closed) {
    if (!RulesAllow()) return false;
    Show(std::move(closed));
    return true;
}

void SimulatedRatePopup::ShowNow(std::function<void()> closed) {
    Show(std::move(closed));
}

void SimulatedRatePopup::Show(std::function<void()> closed) {
    // A second request while the popup is open keeps the one popup; each caller hears of its closing.
    visible_ = true;
    shownThisRun_ = true;
    if (closed) closed_.push_back(std::move(closed));
}

void SimulatedRatePopup::Close() {
    if (!visible_) return;
    visible_ = false;
    auto callbacks = std::exchange(closed_, {});
    for (auto& callback : callbacks) callback();
}

void SimulatedRatePopup::Rate() {
    if (!visible_) return;
    store_.SetInt(kRatedKey, 1);
    if (opener_ && !storePage_.empty()) opener_->Open(storePage_);
    Close();
}

void SimulatedRatePopup::Later() {
    Close();
}

void SimulatedRatePopup::Never() {
    if (!visible_) return;
    store_.SetInt(kNeverKey, 1);
    Close();
}

void SimulatedRatePopup::SetStorePage(LinkOpener* opener, std::string address) {
    opener_ = opener;
    storePage_ = std::move(address);
}

}  // namespace citydrive
