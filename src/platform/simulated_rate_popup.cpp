#include "platform/simulated_rate_popup.h"

#include <limits>
#include <utility>

#include "platform/link_opener.h"
#include "platform/preference_store.h"

namespace citydrive {

SimulatedRatePopup::SimulatedRatePopup(PreferenceStore& store) : store_(store) {}

// The popup's counts only time a courtesy: a store that cannot read or write them costs the popup, never the
// game. It then stays away, as for a player who has not yet launched three times.

int32_t SimulatedRatePopup::Launches() const {
    try {
        return store_.GetInt(kLaunchesKey, 0);
    } catch (const PreferenceStoreError&) {
        return 0;
    }
}

void SimulatedRatePopup::RegisterLaunch() {
    const int32_t launches = Launches();
    // A count at the top of the range stays there instead of overflowing.
    Store(kLaunchesKey, launches < std::numeric_limits<int32_t>::max() ? launches + 1 : launches);
}

bool SimulatedRatePopup::RulesAllow() const {
    if (visible_ || shownThisRun_ || Launches() < kFirstLaunchShown) return false;
    try {
        return store_.GetInt(kRatedKey, 0) == 0 && store_.GetInt(kNeverKey, 0) == 0;
    } catch (const PreferenceStoreError&) {
        return false;
    }
}

bool SimulatedRatePopup::Store(const char* key, int32_t value) {
    try {
        store_.SetInt(key, value);
        return true;
    } catch (const PreferenceStoreError&) {
        return false;
    }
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
    Store(kRatedKey, 1);
    if (opener_ && !storePage_.empty()) opener_->Open(storePage_);
    Close();
}

void SimulatedRatePopup::Later() {
    Close();
}

void SimulatedRatePopup::Never() {
    if (!visible_) return;
    Store(kNeverKey, 1);
    Close();
}

void SimulatedRatePopup::SetStorePage(LinkOpener* opener, std::string address) {
    opener_ = opener;
    storePage_ = std::move(address);
}

}  // namespace citydrive
