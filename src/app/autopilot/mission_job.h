#pragma once
// Plays one level of one mission kind to its reward, the road a player takes:
//
//   vehicle   get into a vehicle the kind accepts (any car for checkpoint and collect; a van, school bus,
//             taxi or police car for the others, as the level's starter or the kind's calls require)
//   offer     drive to the starter of an unfinished level and stand in it, or, for police and taxi, ask for
//             a call with the request button (a chase call is turned down: the autopilot does not chase)
//   start     press the offer's start button
//   goals     drive through the level's goals in order, reading the current one from the level component;
//             stop in goals that need it (the kinds that require a vehicle) and wait while the game holds
//             the player (countdown, a fare or a child getting in, a police scene)
//   reward    on the finished screen press the reward button, or the double-reward button and watch the
//             video; the payment must reach the save record's money
//
// A failed level is resumed with the more-time video once; failed again, it is left for another level of
// the kind (another starter, or a call for another level), and the job gives up after five failed tries in
// all. Leaving the mission vehicle by accident means walking back to it.
#include <cstdint>
#include <set>
#include <string>

#include "app/autopilot/autopilot_job.h"
#include "app/autopilot/enter_vehicle_activity.h"
#include "app/autopilot/wait_activity.h"
#include "engine/math.h"

namespace citydrive {

class GameObject;
class MissionLevel;
class MissionManager;

class MissionJob : public AutopilotJob {
  public:
    /// A job for kind `typeKey`; `doubleReward` takes the reward through the double-reward video.
    MissionJob(std::string typeKey, bool doubleReward);
    MissionJob(const MissionJob&) = delete;
    MissionJob& operator=(const MissionJob&) = delete;

    std::string name() const override;
    std::string doing() const override;
    Status Tick(AutopilotContext& context) override;
    void SceneChanged() override;
    /// Until a level is chosen, 420 s; then the way to its vehicle and starter across the city and the time
    /// of the kind's longest level for every try the job may have (too many failures end the job before).
    double budget() const override;

    const std::string& typeKey() const { return key_; }

  private:
    enum class Phase {
        Prepare,
        Vehicle,
        ToStarter,
        RequestCall,
        Offer,
        Starting,
        Running,
        Reward,
        Watch,
        Paid
    };

    Status Prepare(AutopilotContext& context);
    Status ToStarter(AutopilotContext& context);
    Status RequestCall(AutopilotContext& context);
    Status Offer(AutopilotContext& context);
    Status Running(AutopilotContext& context);
    Status Reward(AutopilotContext& context);
    Status Watch(AutopilotContext& context);
    Status Paid(AutopilotContext& context);
    /// The hub runs a level.
    static bool InMission();
    /// The payment reached the money and the level is over.
    bool PaidAndOver(AutopilotContext& context) const;
    /// Puts a payment that did not come on record.
    void PaymentMissed(AutopilotContext& context) const;
    /// The level being played ("checkpoint level 2").
    std::string Level() const;
    GameObject* Screen(int32_t index) const;
    bool ScreenShown(int32_t index) const;
    MissionLevel* CurrentLevel() const;
    /// The vehicle type the kind needs for level `index`; empty when any vehicle will do.
    std::string VehicleFor(int32_t index) const;
    /// Picks the level to play: the unfinished level with a shown starter nearest to the player.
    int32_t ChooseLevel(AutopilotContext& context) const;
    void Enter(Phase phase, AutopilotContext& context);

    std::string key_;
    bool doubleReward_;
    MissionManager* manager_ = nullptr;
    Phase phase_ = Phase::Prepare;
    double phaseStarted_ = 0.0;
    int32_t level_ = -1;
    EnterVehicleActivity vehicle_;        ///< into a vehicle the level accepts
    EnterVehicleActivity backToVehicle_;  ///< into the mission vehicle again, when out of it
    WaitActivity started_;                ///< for the level to start after the start press
    WaitActivity paid_;                   ///< for the payment after the reward press
    int32_t goalsSeen_ = 0;
    int32_t failures_ = 0;
    int32_t levelFailures_ = 0;  ///< failed tries of the level last started
    int32_t startedLevel_ = -1;
    std::set<int32_t> avoided_;  ///< levels left after failing them kTriesPerLevel times
    int32_t declined_ = 0;
    int32_t starterRetries_ = 0;
    bool startPressed_ = false;
    bool rewardPressed_ = false;
    bool offerSaid_ = false;
    bool detouring_ = false;
    Vec3 detour_{0, 0, 0};
    std::string paymentLabel_;
    int32_t expectedPayment_ = 0;
};

}  // namespace citydrive
