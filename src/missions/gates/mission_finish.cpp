/*
 * Ends a gate mission by offering a reward on contact and paying it when one of the two reward
 * operations is called. Awake reads the running mission's number from the preferences and Start
 * looks up the money counter; Pay needs both, but has a fallback for each. The reward and the
 * mission's done mark go to the store together, and only a successful write closes the reward
 * screen and brings the start gates back. Until then the player can touch the gate or press again.
 */
#include "missions/gates/mission_finish.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/models/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "missions/gates/mission_start.h"
#include "missions/optional_refs.h"
#include "platform/preference_batch.h"
#include "platform/preference_store.h"
#include "state/guarded_preferences.h"
#include "state/money_math.h"
#include "state/money_system.h"

namespace citydrive {

namespace {
using optional_refs::SetActive;

}  // namespace

void MissionFinish::Awake() {
    // An empty result means the read failed, which differs from a key that was never stored: that
    // one yields the default 0 and counts as known.
    const std::optional<int32_t> number = GuardedPreferences::ReadInt(
        gameObject().scene().engine().services(), MissionStart::kActiveMissionKey, 0);
    activeMissionNumber = number.value_or(0);
    missionNumberUnknown_ = !number;
}

void MissionFinish::Start() {
    GameObject* canvas = gameObject().scene().Find("Canvas");
    // Replaces whatever the scene put in the field, with null too when the lookup fails.
    Money_System_Script = canvas != nullptr ? canvas->GetComponent<Money_System>() : nullptr;
    if (Money_System_Script == nullptr)
        Log::Warningf(
            "MissionFinish on \"{}\": no Money_System on an object named \"Canvas\"; rewards go "
            "straight to \"{}\"",
            name(), Money_System::kTotalMoneyKey);
    SetActive(waypointArrow, true);
}

int32_t MissionFinish::DoubleReward() const {
    // Saturates: 1500000000 doubled gives 2147483647, not a negative reward.
    return SaturatingAdd(moneyForThisMission, moneyForThisMission);
}

std::string MissionFinish::RewardLine() const {
    return "Get Reward: \n $ " + std::to_string(moneyForThisMission);
}

std::string MissionFinish::DoubleRewardLine() const {
    return "Double Reward: \n $ " + std::to_string(DoubleReward());
}

void MissionFinish::OnTriggerEnter(Collider& other) {
    // Before payment each new contact opens the screen again with fresh texts; once paid, contacts
    // are ignored.
    if (paid_ || (!other.CompareTag("Player") && !other.CompareTag("Vehicle"))) return;
    SetActive(missionCompletedGUI, true);
    if (rewardText != nullptr) rewardText->text = RewardLine();
    if (doubleRewardText != nullptr) doubleRewardText->text = DoubleRewardLine();
    if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
    SetActive(waypointController, false);
    SetActive(waypointArrow, false);
    SetActive(checkpointsGUIText, false);
}

void MissionFinish::Pay(int32_t amount) {
    if (paid_) {
        Log::Infof("MissionFinish on \"{}\": the reward was already paid", name());
        return;
    }
    Services& services = gameObject().scene().engine().services();
    // With the number still unknown, the mark would land on "Mission_0". If this second read fails
    // as well, nothing is paid and the next press tries again.
    if (missionNumberUnknown_) {
        const std::optional<int32_t> number =
            GuardedPreferences::ReadInt(services, MissionStart::kActiveMissionKey, 0);
        if (!number) return;
        activeMissionNumber = *number;
        missionNumberUnknown_ = false;
    }
    // For mission 4 this holds "Mission_4" = 3. Sharing one write with the money keeps a mission
    // from being marked without pay, or paid without its mark.
    PreferenceBatch doneMark;
    doneMark.SetInt(kMissionKeyPrefix + std::to_string(activeMissionNumber), MissionStart::kFinished);
    bool paid;
    // The pointer dates from Start, so the counter may have been destroyed since.
    if (Money_System_Script != nullptr && !Money_System_Script->destroyed()) {
        paid = Money_System_Script->SetMoneyWith(amount, doneMark);
    } else {
        // The player has earned it: without the counter's display the total is still kept.
        const std::optional<int32_t> total =
            GuardedPreferences::ReadInt(services, Money_System::kTotalMoneyKey, 0);
        // An unreadable total stops here, before Commit; writing regardless would replace the
        // player's savings with this reward alone.
        paid = total &&
               GuardedPreferences::Commit(
                   services, doneMark.SetInt(Money_System::kTotalMoneyKey, SaturatingAdd(*total, amount)),
                   "The gate reward");
    }
    if (!paid) return;
    // Set only after the write succeeded, so a refused payment does not use up the reward.
    paid_ = true;
    SetActive(missionCompletedGUI, false);
    SetActive(finishLine, false);
    SetActive(missionStarters, true);
}

void MissionFinish::GetMissionReward() {
    Pay(moneyForThisMission);
}

void MissionFinish::GetDoubleReward() {
    Pay(DoubleReward());
}

CITYDRIVE_COMPONENT(MissionFinish) {
    type.Field("Money_System_Script", &MissionFinish::Money_System_Script)
        .Field("moneyForThisMission", &MissionFinish::moneyForThisMission)
        .Field("missionStarters", &MissionFinish::missionStarters)
        .Field("rewardText", &MissionFinish::rewardText)
        .Field("doubleRewardText", &MissionFinish::doubleRewardText)
        .Field("missionCompletedGUI", &MissionFinish::missionCompletedGUI)
        .Field("waypointController", &MissionFinish::waypointController)
        .Field("waypointArrow", &MissionFinish::waypointArrow)
        .Field("checkpointsGUIText", &MissionFinish::checkpointsGUIText)
        .Field("finishLine", &MissionFinish::finishLine)
        .Field("activeMissionNumber", &MissionFinish::activeMissionNumber)
        .Operation("GetMissionReward", &MissionFinish::GetMissionReward)
        .Operation("GetDoubleReward", &MissionFinish::GetDoubleReward);
}

}  // namespace citydrive
