/*
 * Drives the panel that tells the player what a rewarded video gives. ShowScreen opens it and
 * picks the wording, while the other operations only switch the panel or its cash window on or
 * off. These pass through SetPanel, SetCashWindow and SetAmountText, which log a warning and do
 * nothing when their scene reference is not set. Only texts are set here; no reward is paid.
 */
#include "frontend/ad_consensus_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"

namespace citydrive {

namespace {

// Twice a reward, without the int32 overflow a huge scene reward would otherwise cause.
std::string DoubledAmount(int32_t reward) {
    // Widening comes before the multiplication: 1500000000 doubles to 3000000000, above the int32
    // maximum of 2147483647.
    return std::to_string(static_cast<int64_t>(reward) * 2);
}

}  // namespace

void AdConsensusManager::Start() {
    PublishInstance(Instance);
    SetPanel(false);
}

void AdConsensusManager::ShowScreen(int32_t num) {
    // Hidden first so that a number without a case does not leave the previous offer's amount
    // showing.
    SetCashWindow(false);
    SetPanel(true);
    switch (num) {
        case 0:
            SetCashWindow(true);
            // Display text only, so changing this number does not change what is granted.
            SetAmountText(std::to_string(1000) + " $");
            break;
        case 1:
            SetCashWindow(true);
            SetAmountText("+ 60 seconds");
            break;
        case 2: {
            SetCashWindow(true);
            int32_t reward = 0;
            // The reward is read when the screen opens, so the text does not follow later changes.
            // Without a hub it reads "0 $".
            if (AllMissionsManager* hub = MissionHub()) {
                reward = hub->GetCurrentMissionReward();
            } else {
                Log::Warning("AdConsensusManager: no AllMissionsManager; the doubled reward shows as 0");
            }
            SetAmountText(DoubledAmount(reward) + " $");
            break;
        }
        default:
            break;
    }
}

void AdConsensusManager::HideAdConsensus() {
    SetPanel(false);
}

// Leaves the cash window and its text as they were last set; ShowScreen is the way to open a
// particular offer.
void AdConsensusManager::ShowAdConsensus() {
    SetPanel(true);
}

// Hides the cash window alone; the panel keeps its state.
void AdConsensusManager::CloseAllWindows() {
    SetCashWindow(false);
}

void AdConsensusManager::SetPanel(bool active) {
    if (adConsensusPanel == nullptr) {
        Log::Warningf("AdConsensusManager on \"{}\": adConsensusPanel is not set", name());
        return;
    }
    adConsensusPanel->SetActive(active);
}

void AdConsensusManager::SetCashWindow(bool active) {
    if (cashWindow == nullptr) {
        Log::Warningf("AdConsensusManager on \"{}\": cashWindow is not set", name());
        return;
    }
    cashWindow->SetActive(active);
}

void AdConsensusManager::SetAmountText(const std::string& text) {
    if (rewardAmountText == nullptr) {
        Log::Warningf("AdConsensusManager on \"{}\": rewardAmountText is not set", name());
        return;
    }
    rewardAmountText->text = text;
}

CITYDRIVE_COMPONENT(AdConsensusManager) {
    type.Field("adConsensusPanel", &AdConsensusManager::adConsensusPanel)
        .Field("cashWindow", &AdConsensusManager::cashWindow)
        .Field("rewardAmountText", &AdConsensusManager::rewardAmountText)
        .Field("cancelButton", &AdConsensusManager::cancelButton)
        .Field("watchButton", &AdConsensusManager::watchButton)
        .Operation("ShowScreen", &AdConsensusManager::ShowScreen)
        .Operation("HideAdConsensus", &AdConsensusManager::HideAdConsensus)
        .Operation("ShowAdConsensus", &AdConsensusManager::ShowAdConsensus)
        .Operation("CloseAllWindows", &AdConsensusManager::CloseAllWindows);
}

}  // namespace citydrive
