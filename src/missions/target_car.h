#pragma once
// The car a chase level is about. It drives its mission route while the player, in a police car, tries to
// stop it; the chase ends in one of four ways:
//
//   busted     the player stays within `distanceToBust` while the target is slower than
//              `enemyVehicleBustSpeed` until the progress reaches -1;
//   destroyed  rams bring its health to 0 (damage by the player's speed, one ram per cooldown);
//   taken over the player gets into it (the kit sets its AI status to Player); the car stays in the world;
//   escaped    the player stays beyond `distanceToEscape` until the progress reaches +1.
//
// The first three close the screens, stop the level time and finish the level 3 seconds later; an escape
// quits the mission at once. Only the first end counts. Everything runs in the physics step.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "missions/mission_vehicle_status.h"

namespace citydrive {

class AiDriving;
class PoliceMission;
class PoliceMissionsManager;
class RectTransform;

class TargetCar : public Component {
  public:
    /// Seconds between an end of the chase and the finished screen.
    static constexpr float kFinishingSeconds = 3.0f;
    /// Seconds after a ram before the next one counts.
    static constexpr float kHitCooldown = 0.5f;

    MissionVehicleStatus vehicleStatus =
        MissionVehicleStatus::OnHold;          ///< chase state; OnHold at construction
    float FullHealth = 100.0f;                 ///< health at the start of a chase; scene data, default 100
    GameObject* healthBarContainer = nullptr;  ///< the health bar above the car
    Transform* carHealthBar = nullptr;     ///< the bar: x scale = health share, Renderer colour = health band
    Color healthbarFull = Color::Green();  ///< bar colour at 75 % health and above
    Color healthbar75perc = Color::Green();    ///< bar colour from 50 % to below 75 %
    Color healthbar50perc = Color::Yellow();   ///< bar colour from 25 % to below 50 %
    Color healthbar25perc = Color::Red();      ///< bar colour from 10 % to below 25 %
    Color healthbar10perc = Color::Red();      ///< bar colour below 10 %
    GameObject* smoke1 = nullptr;              ///< smoke shown below 40 % health
    GameObject* smoke2 = nullptr;              ///< smoke shown below 20 % health
    GameObject* bustedBarContainer = nullptr;  ///< the on-screen progress bar
    RectTransform* bustedBar = nullptr;   ///< the bar fill: x scale = progress, its Image colour = the side
    Color bustingColor = Color::Blue();   ///< fill colour while the progress is at or below 0
    Color escapingColor = Color::Red();   ///< fill colour while the progress is above 0
    float distanceToEscape = 60.0f;       ///< world units beyond which the target gains escape progress
    float distanceToBust = 10.0f;         ///< world units within which the player busts the target
    float bustingSpeed = 0.2f;            ///< progress per second × 100; 0.2 at construction
    float enemyVehicleBustSpeed = 20.0f;  ///< the target must be slower than this (km/h) to be busted
    float missionVehicleSpeed = 4.0f;     ///< AI speed while it is a mission car; 4 at construction
    float normalVehicleSpeed = 1.0f;      ///< AI speed once the chase is over; 1 at construction
    float bustingProgressSpeed = 0.0f;    ///< chase progress: -1 busted, 0 neutral, +1 escaped
    float currentHealth = 0.0f;           ///< health now, never below 0
    bool missionStarted = false;          ///< the chase logic runs
    Vec3 originalPosition{0, 0, 0};       ///< where the target starts
    Quat originalRotation{1, 0, 0, 0};    ///< which way it faces at the start
    bool isFinishingLevel = false;        ///< an end was reached and the finishing timer runs
    float finishingTimer = kFinishingSeconds;  ///< seconds until the level is finished; 3 at construction
    bool keepVehicle = false;                  ///< taken over: the car stays in the world after the chase
    bool isHittingPossible = false;            ///< the next ram counts
    float hittingInterval = kHitCooldown;      ///< seconds of ram cooldown left; 0.5 at construction

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;

    /// Prepares a chase on the route `toList`: full health, no smoke, progress 0, at the level's start pose.
    void SetupTarget(std::vector<GameObject*> toList);
    /// Shows the health bar and hands the car to its mission route.
    void ChangeCarToMission();
    /// Hands the car back to the traffic as a parked car, and removes it unless it was taken over.
    void ChangeCarToNormal(bool keepingVehicle);
    /// Starts the chase logic without waiting for the first ram.
    void StartChase();
    /// Takes `amount` of health and repaints the bar; an empty health destroys the target.
    void GetDamage(int32_t amount);
    /// A ram by the player: damage by the player's car speed.
    void HitCar();
    /// Closes the mission screens, stops the level time and announces the end `toCase`.
    void PlayEffects(std::string toCase);
    void AddSmoke1();
    void AddSmoke2();
    /// Health share, currentHealth / FullHealth.
    float GetHealthPer();
    /// Distance from the player (vehicle or character) to the car, world units.
    float GetPlayerDistance();

    /// Damage of a ram at the player's car speed `speed` (km/h).
    static int32_t RamDamage(float speed);

  private:
    // The physics step, in order.
    void StepHealthBar();
    void StepChase(float t);
    void StepRamCooldown(float t);
    void StepTakeOver();
    void StepBustedBar();
    void StepFinishing(float t);

    /// Starts the 3 seconds before the finished screen after an end.
    void BeginFinishing(const char* effect);
    /// The start pose of the police level now selected; false (pose untouched) without a manager or level.
    bool TakeStartPose();
    AiDriving* driver() const;
    GameObject* entryTrigger() const;
    static PoliceMissionsManager* police(const char* need);
};

}  // namespace citydrive
