/*
 * Runs one police chase from setup to end, advanced in the physics step. SetupTarget resets the
 * car, and a first ram or StartChase sets missionStarted; from then on StepChase turns the
 * player's distance into a progress value between -1 and +1. Rams take health through
 * OnCollisionEnter, HitCar and GetDamage. A bust, a destroyed car and a take-over set
 * isFinishingLevel and leave the rest to the countdown in StepFinishing, while an escape quits
 * directly. SetupTarget has to run before each chase, because the flags, health and progress of
 * the last one stay behind.
 */
#include "missions/target_car.h"

#include <array>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/physics/collider.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frontend/notification_window.h"
#include "hub/all_missions_manager.h"
#include "kit/ai_driving.h"
#include "kit/car_driving.h"
#include "missions/police/police_mission.h"
#include "missions/police/police_missions_manager.h"
#include "state/audio_manager.h"

namespace citydrive {

namespace {

float MoveTowards(float current, float target, float maxDelta) {
    if (target - current <= maxDelta && current - target <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

void Notify(const char* text) {
    if (NotificationWindow::instance == nullptr) {
        Log::Infof("TargetCar: no notification window for \"{}\"", text);
        return;
    }
    NotificationWindow::instance->StartNotification(text);
}

void PlayPoliceStop() {
    if (AudioManager::Instance == nullptr) {
        Log::Info("TargetCar: no audio manager for the police-stop cue");
        return;
    }
    AudioManager::Instance->PlaySoundPoliceStop();
}

}  // namespace

// The first band whose lowest speed is reached wins, so the table must stay sorted from fast to
// slow: 72 misses 100, matches 70 and costs 20 health. Below 10 a ram costs nothing.
int32_t TargetCar::RamDamage(float speed) {
    // Lowest speed of each band, fastest first.
    static constexpr std::array<std::pair<float, int32_t>, 5> kBands{{
        {100.0f, 25},
        {70.0f, 20},
        {50.0f, 15},
        {30.0f, 10},
        {10.0f, 5},
    }};
    for (const auto& [from, damage] : kBands)
        if (speed >= from) return damage;
    return 0;
}

// Without a manager this logs what the caller needed it for and returns null, so callers must test
// the result; they skip that one action and carry on.
PoliceMissionsManager* TargetCar::police(const char* need) {
    if (PoliceMissionsManager::instance == nullptr)
        Log::Infof("TargetCar: no police missions manager to {}", need);
    return PoliceMissionsManager::instance;
}

AiDriving* TargetCar::driver() const {
    return GetComponent<AiDriving>();
}

GameObject* TargetCar::entryTrigger() const {
    AiDriving* ai = driver();
    return ai != nullptr ? ai->entryTrigger : nullptr;
}

bool TargetCar::TakeStartPose() {
    PoliceMissionsManager* manager = PoliceMissionsManager::instance;
    PoliceMission* level = manager != nullptr ? manager->SelectedPoliceLevel() : nullptr;
    if (level == nullptr) return false;
    originalPosition = level->GetStartingPosition();
    originalRotation = level->GetStartingRotation();
    return true;
}

void TargetCar::Awake() {
    // The police manager publishes itself when it starts, after every Awake of the scene: a target car woken
    // with the scene finds none and keeps the pose it was placed in. SetupTarget takes the level's pose
    // anyway.
    if (!TakeStartPose()) {
        Log::Infof("TargetCar on \"{}\": no police level yet; starting from where it stands", name());
        originalPosition = transform().position();
        originalRotation = transform().rotation();
    }
    if (driver() == nullptr)
        Log::Warningf("TargetCar on \"{}\": no AiDriving on the car; it will not drive its route", name());
}

void TargetCar::SetupTarget(std::vector<GameObject*> toList) {
    isHittingPossible = true;
    ChangeCarToMission();
    // ChangeCarToNormal deactivates the object after a chase without a take-over, so a new chase
    // has to switch it on again.
    gameObject().SetActive(true);
    if (FullHealth <= 0.0f)
        Log::Warningf("TargetCar on \"{}\": FullHealth is {}; it must be above 0", name(), FullHealth);
    currentHealth = FullHealth;
    AiDriving* ai = driver();
    if (ai != nullptr) ai->AssignRoute(toList);
    bustingProgressSpeed = 0.0f;
    if (smoke1 != nullptr) smoke1->SetActive(false);
    if (smoke2 != nullptr) smoke2->SetActive(false);
    if (bustedBarContainer != nullptr) bustedBarContainer->SetActive(true);
    vehicleStatus = MissionVehicleStatus::OnHold;
    if (ai != nullptr) ai->vehicleStatus = VehicleStatus::MissionAi;
    hittingInterval = kHitCooldown;
    isFinishingLevel = false;
    finishingTimer = kFinishingSeconds;
    missionStarted = false;
    // A new chase starts with the car not taken over: a take-over from an earlier chase must not keep this
    // chase's car in the world (still on its route, health bar shown) when the chase is quit.
    keepVehicle = false;
    // If no level is selected, the pose keeps its earlier values and the car is placed there.
    TakeStartPose();
    PoliceMissionsManager* manager = police("read the level's AI speed");
    PoliceMission* level = manager != nullptr ? manager->SelectedPoliceLevel() : nullptr;
    // This comes after ChangeCarToMission so that the level's own speed is the last one written to
    // cruisingSpeed.
    if (ai != nullptr && level != nullptr) ai->cruisingSpeed = level->GetAiCarSpeed();
    // A bust in an earlier chase switched the entry trigger off; the player needs it back for a
    // take-over.
    if (GameObject* trigger = entryTrigger()) trigger->SetActive(true);
    transform().SetPositionAndRotation(originalPosition, originalRotation);
    // Takes no health and serves to repaint the bar. Health and isFinishingLevel must be set
    // before it, because a health of 0 here would start the destroyed ending at once.
    GetDamage(0);
}

void TargetCar::ChangeCarToMission() {
    if (healthBarContainer != nullptr) healthBarContainer->SetActive(true);
    if (AiDriving* ai = driver()) ai->SetSpeedAndStatus(missionVehicleSpeed, VehicleStatus::MissionAi);
}

void TargetCar::ChangeCarToNormal(bool /*keepingVehicle*/) {
    if (AiDriving* ai = driver()) {
        // A car the player has taken over is still driven by the player; only a car nobody drives is parked.
        const bool driven = ai->vehicleStatus == VehicleStatus::Player;
        ai->SetSpeedAndStatus(normalVehicleSpeed, driven ? VehicleStatus::Player : VehicleStatus::EmptyOff);
    }
    if (healthBarContainer != nullptr) healthBarContainer->SetActive(false);
    // After a take-over the AI status stays Player while StepFinishing clears isFinishingLevel. A
    // component still enabled would see that status in StepTakeOver and start a second ending, so
    // it is disabled and the car itself stays.
    if (keepVehicle) {
        SetEnabled(false);
    } else {
        gameObject().SetActive(false);
    }
}

void TargetCar::StartChase() {
    missionStarted = true;
}

// Health is clamped at 0, and each call restarts the ram cooldown and repaints the bar, even for
// an amount of 0.
void TargetCar::GetDamage(int32_t amount) {
    currentHealth -= static_cast<float>(amount);
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        if (AiDriving* ai = driver()) ai->vehicleStatus = VehicleStatus::EmptyOn;
        vehicleStatus = MissionVehicleStatus::Broken;
        // A ram can still land during the countdown of another ending. The test keeps that first
        // ending, its keepVehicle and its timer.
        if (!isFinishingLevel) {
            keepVehicle = false;
            if (PoliceMissionsManager* manager = police("hide the arrow")) manager->HideWapointArrow();
            isFinishingLevel = true;
            finishingTimer = kFinishingSeconds;
            PlayEffects("broken");
        }
    }
    hittingInterval = kHitCooldown;

    const float h = GetHealthPer();
    Renderer* bar = carHealthBar != nullptr ? carHealthBar->gameObject().GetComponent<Renderer>() : nullptr;
    if (bar != nullptr) {
        // The bands are tested from the top, so each needs only its lower limit: 60 of 100 health
        // is 0.6, which fails 0.75 and takes healthbar75perc.
        if (h >= 0.75f) {
            bar->color = healthbarFull;
        } else if (h >= 0.5f) {
            bar->color = healthbar75perc;
        } else if (h >= 0.25f) {
            bar->color = healthbar50perc;
        } else if (h >= 0.1f) {
            bar->color = healthbar25perc;
        } else {
            bar->color = healthbar10perc;
        }
    }
    // At 35 of 100 health the first smoke shows, at 15 both do. They stay on until SetupTarget
    // hides them.
    if (h < 0.4f) AddSmoke1();
    if (h < 0.2f) AddSmoke2();
}

// Does no damage when the hub reports the player in another vehicle, or when the player object has
// no CarDriving, as there is then no car speed to judge the ram by.
void TargetCar::HitCar() {
    AllMissionsManager* hub = AllMissionsManager::instance;
    if (hub != nullptr && hub->IsPlayerInAnotherVehicle()) return;
    GameObject* player = AllMissionsManager::CurrentPlayer();
    CarDriving* car = player != nullptr ? player->GetComponent<CarDriving>() : nullptr;
    if (car == nullptr) return;
    GetDamage(RamDamage(car->currentSpeed));
}

void TargetCar::OnCollisionEnter(Collision& collision) {
    if (!isHittingPossible || collision.collider == nullptr) return;
    GameObject* player = AllMissionsManager::CurrentPlayer();
    // Comparing the root object lets a hit by a child part of the player's car count as a hit by
    // the car.
    if (player == nullptr || &collision.transform().root().gameObject() != player) return;
    // The cooldown is spent even if HitCar then does no damage.
    isHittingPossible = false;
    hittingInterval = kHitCooldown;
    HitCar();
    // Tested after the damage: a first ram that destroys the car has already set Broken, so the
    // chase logic does not start and only the countdown runs.
    if (vehicleStatus == MissionVehicleStatus::OnHold) missionStarted = true;
}

void TargetCar::PlayEffects(std::string toCase) {
    if (PoliceMissionsManager* manager = police("announce the end of the chase")) {
        manager->CloseMissionScreens();
        // This stops the manager's level time but not the engine's time scale, so physics steps go
        // on and StepFinishing can count down.
        manager->PauseTime();
    }
    if (bustedBarContainer != nullptr) bustedBarContainer->SetActive(false);
    if (toCase == "busted") {
        Notify("Busted!");
        PlayPoliceStop();
    } else if (toCase == "escaped") {
        Notify("Target has escaped!");
    } else if (toCase == "broken") {
        PlayPoliceStop();
        Notify("target destroyed!");
    }
}

void TargetCar::AddSmoke1() {
    if (smoke1 != nullptr && !smoke1->activeInHierarchy()) smoke1->SetActive(true);
}

void TargetCar::AddSmoke2() {
    if (smoke2 != nullptr && !smoke2->activeInHierarchy()) smoke2->SetActive(true);
}

// A FullHealth of 0 or less gives 0 instead of a division by zero.
float TargetCar::GetHealthPer() {
    return FullHealth > 0.0f ? currentHealth / FullHealth : 0.0f;
}

float TargetCar::GetPlayerDistance() {
    GameObject* player = AllMissionsManager::CurrentPlayer();
    if (player == nullptr) return std::numeric_limits<float>::infinity();
    return glm::distance(player->transform().position(), transform().position());
}

void TargetCar::FixedUpdate() {
    const float t = Time::fixedDeltaTime();
    StepHealthBar();
    // The take-over and the countdown stay outside this test: the player may get into the car
    // before any ram, and a car destroyed by the first ram still has to finish the level.
    if (missionStarted && !isFinishingLevel) {
        StepChase(t);
        StepRamCooldown(t);
    }
    StepTakeOver();
    StepBustedBar();
    StepFinishing(t);
}

void TargetCar::StepHealthBar() {
    if (carHealthBar == nullptr) return;
    carHealthBar->SetLocalScale({GetHealthPer(), 1.0f, 1.0f});
    // Seen from above, facing the camera means lying in its view: the bar keeps the camera's heading
    // whichever way the car turns.
    Camera* camera = Camera::Main();
    if (camera != nullptr && carHealthBar->parent() != nullptr)
        carHealthBar->parent()->SetRotation(camera->transform().rotation());
}

void TargetCar::StepChase(float t) {
    // Without a player the distance is infinite and would count as escaping; returning here leaves
    // the progress as it was.
    if (AllMissionsManager::CurrentPlayer() == nullptr) return;
    const float d = GetPlayerDistance();
    // A bustingSpeed of 20 moves the progress by 0.2 a second, so going from 0 to either end takes
    // 5 seconds.
    const float r = bustingSpeed / 100.0f * t;

    auto escapeStep = [&] {
        bustingProgressSpeed = MoveTowards(bustingProgressSpeed, 1.0f, r);
        if (bustingProgressSpeed < 1.0f) return;
        // isFinishingLevel is not set on this path, so StepFinishing does not also finish the
        // level that is being quit.
        PlayEffects("escaped");
        ChangeCarToNormal(false);
        missionStarted = false;
        isFinishingLevel = false;
        if (PoliceMissionsManager* manager = police("quit after the escape")) manager->QuitMission();
    };
    auto neutralStep = [&] { bustingProgressSpeed = MoveTowards(bustingProgressSpeed, 0.0f, r); };
    auto bustingStep = [&] {
        AiDriving* ai = driver();
        // A target that is too fast holds the progress where it is; being close does not win it
        // back.
        if (ai != nullptr && ai->currentSpeed < enemyVehicleBustSpeed)
            bustingProgressSpeed = MoveTowards(bustingProgressSpeed, -1.0f, r);
        if (bustingProgressSpeed > -1.0f) return;
        vehicleStatus = MissionVehicleStatus::Broken;
        if (ai != nullptr) ai->vehicleStatus = VehicleStatus::EmptyOn;
        if (isFinishingLevel) return;
        if (GameObject* trigger = entryTrigger()) trigger->SetActive(false);
        keepVehicle = false;
        if (PoliceMissionsManager* manager = police("hide the arrow")) manager->HideWapointArrow();
        isFinishingLevel = true;
        PlayEffects("busted");
        finishingTimer = kFinishingSeconds;
    };

    // With distances of 10 and 60, a player 75 away lets the target escape, 35 drifts the progress
    // back to 0 and 5 busts; exactly 10 is still neutral.
    if (d > distanceToEscape) {
        vehicleStatus = MissionVehicleStatus::Escaping;
        escapeStep();
    } else if (d >= distanceToBust && d < distanceToEscape) {
        vehicleStatus = MissionVehicleStatus::NutralRange;
        neutralStep();
    } else if (d < distanceToBust) {
        vehicleStatus = MissionVehicleStatus::Busting;
        bustingStep();
    } else {
        // Exactly at the escape distance: the band it was in goes on.
        switch (vehicleStatus) {
            case MissionVehicleStatus::Escaping:
                escapeStep();
                break;
            case MissionVehicleStatus::NutralRange:
                neutralStep();
                break;
            case MissionVehicleStatus::Busting:
                bustingStep();
                break;
            case MissionVehicleStatus::OnHold:
            case MissionVehicleStatus::Broken:
                break;
        }
    }
}

// Runs only during the chase, so after an ending a spent ram is not given back until SetupTarget.
void TargetCar::StepRamCooldown(float t) {
    if (isHittingPossible) return;
    hittingInterval -= t;
    if (hittingInterval <= 0.0f) isHittingPossible = true;
}

// The player getting in is noticed by polling the AI status. keepVehicle must be set before the
// countdown ends, since both FinishLevel and ChangeCarToNormal depend on it.
void TargetCar::StepTakeOver() {
    AiDriving* ai = driver();
    if (ai == nullptr || ai->vehicleStatus != VehicleStatus::Player || isFinishingLevel) return;
    keepVehicle = true;
    if (PoliceMissionsManager* manager = police("hide the arrow")) manager->HideWapointArrow();
    isFinishingLevel = true;
    PlayEffects("busted");
    finishingTimer = kFinishingSeconds;
}

void TargetCar::StepBustedBar() {
    if (bustedBar == nullptr) return;
    if (Image* fill = bustedBar->gameObject().GetComponent<Image>())
        fill->color = bustingProgressSpeed > 0.0f ? escapingColor : bustingColor;
    // A negative progress mirrors the fill, so busting and escaping grow to opposite sides of its
    // pivot.
    bustedBar->transform().SetLocalScale({bustingProgressSpeed, 1.0f, 1.0f});
}

void TargetCar::StepFinishing(float t) {
    if (!isFinishingLevel) return;
    finishingTimer -= t;
    if (finishingTimer > 0.0f) return;
    if (PoliceMissionsManager* manager = police("finish the level")) manager->FinishLevel(false, keepVehicle);
    ChangeCarToNormal(false);
    // Both flags are cleared together; with missionStarted left on, the next step would run the
    // chase again.
    isFinishingLevel = false;
    missionStarted = false;
}

CITYDRIVE_COMPONENT(TargetCar) {
    using T = TargetCar;
    type.Field("vehicleStatus", &T::vehicleStatus)
        .Field("FullHealth", &T::FullHealth)
        .Field("healthBarContainer", &T::healthBarContainer)
        .Field("carHealthBar", &T::carHealthBar)
        .Field("healthbarFull", &T::healthbarFull)
        .Field("healthbar75perc", &T::healthbar75perc)
        .Field("healthbar50perc", &T::healthbar50perc)
        .Field("healthbar25perc", &T::healthbar25perc)
        .Field("healthbar10perc", &T::healthbar10perc)
        .Field("smoke1", &T::smoke1)
        .Field("smoke2", &T::smoke2)
        .Field("bustedBarContainer", &T::bustedBarContainer)
        .Field("bustedBar", &T::bustedBar)
        .Field("bustingColor", &T::bustingColor)
        .Field("escapingColor", &T::escapingColor)
        .Field("distanceToEscape", &T::distanceToEscape)
        .Field("distanceToBust", &T::distanceToBust)
        .Field("bustingSpeed", &T::bustingSpeed)
        .Field("enemyVehicleBustSpeed", &T::enemyVehicleBustSpeed)
        .Field("missionVehicleSpeed", &T::missionVehicleSpeed)
        .Field("normalVehicleSpeed", &T::normalVehicleSpeed)
        .Field("bustingProgressSpeed", &T::bustingProgressSpeed)
        .Field("currentHealth", &T::currentHealth)
        .Field("missionStarted", &T::missionStarted)
        .Field("originalPosition", &T::originalPosition)
        .Field("originalRotation", &T::originalRotation)
        .Field("isFinishingLevel", &T::isFinishingLevel)
        .Field("finishingTimer", &T::finishingTimer)
        .Field("keepVehicle", &T::keepVehicle)
        .Field("isHittingPossible", &T::isHittingPossible)
        .Field("hittingInterval", &T::hittingInterval)
        .Operation("ChangeCarToMission", &T::ChangeCarToMission)
        .Operation("ChangeCarToNormal", &T::ChangeCarToNormal)
        .Operation("StartChase", &T::StartChase)
        .Operation("GetDamage", &T::GetDamage)
        .Operation("HitCar", &T::HitCar)
        .Operation("PlayEffects", &T::PlayEffects)
        .Operation("AddSmoke1", &T::AddSmoke1)
        .Operation("AddSmoke2", &T::AddSmoke2)
        .Operation("GetHealthPer", &T::GetHealthPer)
        .Operation("GetPlayerDistance", &T::GetPlayerDistance);
}

}  // namespace citydrive
