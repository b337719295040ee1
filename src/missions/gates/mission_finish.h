#pragma once
// The finish gate of a gate mission: reaching it shows the reward screen with a normal and a double reward,
// both paid at once into the older money counter ("PlayerTotalMoney"), never into the save record; no
// advert is shown for the double reward. The mission's number is read when the gate first wakes, so the
// scene activates the gate only after the start gate has stored it.
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace citydrive {

class Money_System;
class Text;

class MissionFinish : public Component {
  public:
    /// Prefix of the preference key marking a mission number as finished ("Mission_4").
    static constexpr const char* kMissionKeyPrefix = "Mission_";

    /// The counter that pays; looked up on the object named "Canvas" at start. Default none.
    Money_System* Money_System_Script = nullptr;
    int32_t moneyForThisMission = 0;            ///< the reward; scene data, default 0
    GameObject* missionStarters = nullptr;      ///< every start gate; default none
    Text* rewardText = nullptr;                 ///< normal reward line; default none
    Text* doubleRewardText = nullptr;           ///< double reward line; default none
    GameObject* missionCompletedGUI = nullptr;  ///< reward screen with the two buttons; default none
    GameObject* waypointController = nullptr;   ///< the course's checkpoint sequence; default none
    GameObject* waypointArrow = nullptr;        ///< arrow to the next checkpoint; default none
    GameObject* checkpointsGUIText = nullptr;   ///< checkpoint counter on screen; default none
    GameObject* finishLine = nullptr;           ///< the gate's visible line; default none
    int32_t activeMissionNumber = 0;  ///< number of the mission being run, read when it wakes; default 0

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void GetMissionReward();
    /// Pays twice the reward (held at the int32 limit).
    void GetDoubleReward();

    /// The reward lines as the screen shows them.
    std::string RewardLine() const;
    std::string DoubleRewardLine() const;

  private:
    int32_t DoubleReward() const;
    /// Pays `amount` and stores the done mark in one transaction; when the store refuses, nothing is paid and
    /// the reward screen stays open for another try.
    void Pay(int32_t amount);

    // A gate pays once: entering it again (or a second press) after the reward was taken shows nothing and
    // pays nothing. Only scene wiring kept this before (the gate's course is hidden once paid).
    bool paid_ = false;
    /// The wake-time read of the mission number failed; Pay reads it again.
    bool missionNumberUnknown_ = false;
};

}  // namespace citydrive
