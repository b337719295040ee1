/*
 * The constructor builds the whole scene in steps, each using pointers that earlier steps stored:
 * the hub needs its containers before the checkpoint manager can be placed in one, and the manager
 * must exist before the triggers are pointed at it. Begin then runs the first frame, and a test
 * acts on the scene by moving the player or changing vehicle and letting frames pass. Results are
 * read back through the public pointers, which refer to objects inside the engine member and end
 * with it. A level is known by one index, which serves as its MissionID and as its position in the
 * manager's lists.
 */
#pragma once
// A small game scene built in code for the hub and mission tests: save manager, sound cues, money display,
// the kit's traffic controller with its two cameras, a walking character, cars and a bike, the hub, and a
// checkpoint race manager with its screens, starters and levels. Trigger volumes are real physics sensors:
// tests move the player into and out of them and step the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/models/audio_source.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/models/waypoint_marker.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "kit/ai_driving.h"
#include "kit/bike_components.h"
#include "kit/bike_driving.h"
#include "kit/car_components.h"
#include "kit/car_driving.h"
#include "kit/character_motion.h"
#include "kit/character_user_input.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_entering.h"
#include "missions/checkpoint/check_point_mission.h"
#include "missions/checkpoint/check_point_mission_trigger.h"
#include "missions/checkpoint/checkpoint_mission_manager.h"
#include "state/audio_manager.h"
#include "state/save_manager.h"
#include "state/update_money_garage.h"

namespace citydrive::testing {

/// One checkpoint race level of the test scene.
struct CheckpointLevelPlan {
    float time = 30.0f;     ///< seconds allowed
    int32_t reward = 1500;  ///< money paid
    int checkpoints = 3;    ///< number of checkpoints
};

// The pointer members are null until the build steps in the constructor body fill them. Tests may
// read them straight after construction, but component behaviour that depends on having started
// needs Begin first.
class MissionWorld {
  public:
    static constexpr int kCheckpointGroup = 1;  ///< the checkpoint kind's container index
    // Must stay above kCheckpointGroup, because BuildCheckpointKind uses that value as an index
    // into the containers without a check.
    static constexpr int kContainers = 3;

    // Without an argument the scene gets two levels: 30 seconds, 1500 money and 3 checkpoints,
    // then 20 seconds, 750 and 2. A list passed in replaces both, and its order decides the level
    // indices.
    explicit MissionWorld(std::vector<CheckpointLevelPlan> levels = {{30.0f, 1500, 3}, {20.0f, 750, 2}})
        : scene(engine.activeScene()), levelPlans(std::move(levels)) {
        engine.MakeCurrent();
        // The order of these steps matters. BuildCheckpointKind reads the containers and the hub
        // pointer that BuildHub sets, and would index an empty vector if it ran first.
        BuildServices();
        BuildPlayerAndTraffic();
        BuildHub();
        BuildCheckpointKind();
    }

    /// Runs the first frame, so every component has started (the hub registers the levels then).
    void Begin() { engine.Step(kFrame); }

    // --- Driving the scene ---------------------------------------------------------------------------

    static constexpr float kFrame = 1.0f / 60.0f;

    // Advances n frames of dt seconds each, so Frames(12, 0.25f) covers 3 seconds while Frames(12)
    // covers a fifth of one.
    void Frames(int n, float dt = kFrame) { engine.StepFrames(n, dt); }

    /// Moves the current player onto `where` and runs frames until the physics has seen it.
    void MovePlayerTo(const Vec3& where) {
        // The hub is asked who the player is at this moment, instead of using the character
        // member, so the move applies to whatever the hub currently treats as the player.
        GameObject* player = AllMissionsManager::CurrentPlayer();
        // A fatal gtest check returns from this helper alone. The calling test carries on after
        // it, although it is marked as failed.
        ASSERT_NE(player, nullptr);
        player->transform().SetPosition(where);
        // These frames count as game time too: 3/60 = 0.05 seconds pass for timers on each move.
        Frames(3);
    }
    // Takes only the centre of the volume. The player's rotation stays as it was.
    void MovePlayerInto(GameObject& volume) { MovePlayerTo(volume.transform().position()); }
    /// Moves the player far from every volume.
    void MovePlayerAway() { MovePlayerTo({-500.0f, 0.0f, -500.0f}); }

    /// The player gets into `vehicle` (or out, with null) and the hub sees it on the next frame.
    void Drive(GameObject* vehicle) {
        if (vehicle) {
            traffic->EnterVehicle(vehicle);
        } else {
            traffic->LeaveVehicle();
        }
        Frames(1);
    }

    // The result is a running total over the list the engine keeps, not the plays since the last
    // call. To show that a step was silent, a test expects the same number before and after it.
    int PlayCount(const AudioClipRef& clip) {
        int n = 0;
        for (const PlayedSound& s : engine.audio().played())
            if (s.clip == clip) ++n;
        return n;
    }

    /// Index of the one active mission screen, -1 when none, -2 when several are.
    int ShownScreen() const {
        // The first active screen stores its index and a further one turns the result into -2,
        // where it stays. With screens 1 and 3 active the value goes from -1 to 1 to -2. Only each
        // screen's own flag is read, so an inactive parent makes no difference.
        int shown = -1;
        for (size_t i = 0; i < screens.size(); ++i)
            if (screens[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }

    // Both flags are required because the walking character has its rotation frozen from the
    // start, so that flag alone says nothing. An object without a Rigidbody counts as not frozen.
    bool Frozen(const GameObject& object) const {
        const auto* body = object.GetComponent<Rigidbody>();
        return body && body->freezePosition && body->freezeRotation;
    }

    // --- The scene -----------------------------------------------------------------------------------

    Engine engine;
    // Bound to a scene inside engine, so it must stay declared after it: members are initialised
    // in declaration order.
    Scene& scene;
    std::vector<CheckpointLevelPlan> levelPlans;

    SaveManager* saves = nullptr;
    AudioManager* sounds = nullptr;
    // The same clips that the AudioManager holds, kept here so that tests can pass them to
    // PlayCount.
    AudioClipRef beep, checkpointCue, starterCue;
    Text* moneyText = nullptr;

    TrafficController* traffic = nullptr;
    Camera* vehicleCamera = nullptr;
    Camera* playerCamera = nullptr;
    GameObject* character = nullptr;
    GameObject* car = nullptr;       ///< "normalCar"
    GameObject* otherCar = nullptr;  ///< "normalCar"
    GameObject* taxi = nullptr;      ///< "taxi"
    GameObject* bike = nullptr;      ///< "moto"

    AllMissionsManager* hub = nullptr;
    GameObject* playerControls = nullptr;
    GameObject* vehicleControls = nullptr;
    // The position in this vector is the mission group ID, so the checkpoint kind lives in
    // containers[1].
    std::vector<GameObject*> containers;
    GameObject* taxiCallUi = nullptr;
    GameObject* policeCallUi = nullptr;

    checkpointMissionManager* manager = nullptr;
    std::vector<GameObject*> screens;
    Text* title = nullptr;
    Text* rewardLine = nullptr;
    Text* description = nullptr;
    Button* startButton = nullptr;
    Text* countdown = nullptr;
    Text* timer = nullptr;
    Text* goal = nullptr;
    Image* goalIcon = nullptr;
    SpriteRef checkpointSprite;
    // This and the next member are the texts showing the amounts on the finish screen, not Button
    // components.
    Text* rewardButton = nullptr;
    Text* doubleRewardButton = nullptr;
    GameObject* arrow = nullptr;
    // Filled by BuildLevel together with levels, so starters[i], levels[i] and levelPlans[i]
    // belong to the same race.
    std::vector<GameObject*> starters;
    std::vector<CheckPointMission*> levels;

  private:
    // Creates an object, adds one component to it and returns that component. A null parent puts
    // the object at the root of the scene. Nothing here is tied to screens, and the cameras are
    // made with it as well.
    template <class T>
    T& Ui(const std::string& name, GameObject* parent) {
        return scene.CreateObject(name, parent ? &parent->transform() : nullptr).AddComponent<T>();
    }

    static AudioClipRef Clip(const std::string& name) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        return clip;
    }

    void BuildServices() {
        saves = &scene.CreateObject("SaveManager").AddComponent<SaveManager>();
        GameObject& audio = scene.CreateObject("Audio");
        audio.AddComponent<AudioSource>();
        sounds = &audio.AddComponent<AudioManager>();
        // One clip goes both to the manager's field and to the member of this class. Two separate
        // Clip("beep") calls would give two different clip objects.
        beep = sounds->timerbeep = Clip("beep");
        checkpointCue = sounds->checkpointCompleted = Clip("checkpoint");
        starterCue = sounds->missionStarter = Clip("starter");
        GameObject& money = scene.CreateObject("Money");
        moneyText = &money.AddComponent<Text>();
        money.AddComponent<UpdateMoneyGarage>().totalMoneyTextUI = moneyText;
    }

    // Cars and bikes share the body, the box and AiDriving. They differ in the driving and
    // components classes, and `type` ends up in carType of whichever components class was added.
    GameObject& Vehicle(const std::string& name, const std::string& type, bool isBike, const Vec3& at) {
        GameObject& v = scene.CreateObject(name);
        v.transform().SetPosition(at);
        v.AddComponent<Rigidbody>().mass = 1200.0f;
        v.AddComponent<BoxCollider>().size = {2, 1, 4};
        if (isBike) {
            v.AddComponent<BikeDriving>();
            v.AddComponent<BikeComponents>().carType = type;
        } else {
            v.AddComponent<CarDriving>();
            v.AddComponent<CarComponents>().carType = type;
        }
        v.AddComponent<AiDriving>();
        return v;
    }

    // The player and vehicles stand in a row at z = -100, 20 units apart, while starters lie at z
    // = 0 and checkpoints at z = 60. Nobody therefore begins inside a trigger volume.
    void BuildPlayerAndTraffic() {
        character = &scene.CreateObject("Player");
        character->SetTag("Player");
        character->transform().SetPosition({0, 0, -100});
        character->AddComponent<Rigidbody>().freezeRotation = true;
        character->AddComponent<BoxCollider>().size = {0.6f, 1, 0.6f};
        character->AddComponent<CharacterUserInput>();
        character->AddComponent<CharacterMotion>();
        character->AddComponent<VehicleEntering>();

        car = &Vehicle("Car", "normalCar", false, {20, 0, -100});
        otherCar = &Vehicle("Other car", "normalCar", false, {40, 0, -100});
        taxi = &Vehicle("Taxi", "taxi", false, {60, 0, -100});
        bike = &Vehicle("Bike", "moto", true, {80, 0, -100});

        GameObject& cams = scene.CreateObject("Cameras");
        vehicleCamera = &Ui<Camera>("VehicleCamera", &cams);
        // The player begins on foot, so the camera for vehicles starts disabled and the other one
        // follows the character.
        vehicleCamera->SetEnabled(false);
        playerCamera = &Ui<Camera>("PlayerCamera", &cams);
        playerCamera->target = &character->transform();
        traffic = &cams.AddComponent<TrafficController>();
        traffic->vehicleCamera = vehicleCamera;
        traffic->playerCamera = playerCamera;
        traffic->player = character;
    }

    void BuildHub() {
        GameObject& hubObject = scene.CreateObject("Missions");
        hub = &hubObject.AddComponent<AllMissionsManager>();
        for (int i = 0; i < kContainers; ++i)
            containers.push_back(
                &scene.CreateObject("Container " + std::to_string(i), &hubObject.transform()));
        hub->MissionsContainers = containers;
        taxiCallUi = &scene.CreateObject("Taxi calls");
        policeCallUi = &scene.CreateObject("Police calls");
        // The order is part of the setup: taxi at index 0, police at index 1.
        hub->SpecialMissionsContainer = {taxiCallUi, policeCallUi};
        playerControls = &scene.CreateObject("Walk controls");
        vehicleControls = &scene.CreateObject("Drive controls");
        hub->PlayerControls = playerControls;
        hub->VehicleContols = vehicleControls;
    }

    void BuildCheckpointKind() {
        GameObject* container = containers[kCheckpointGroup];
        GameObject& managerObject = scene.CreateObject("Checkpoint missions", &container->transform());
        manager = &managerObject.AddComponent<checkpointMissionManager>();
        hub->checkpointsMissionManager = manager;
        manager->missionsType = "checkpoint";
        // Must equal the index of the container chosen above, since the hub finds the manager's
        // group by this number.
        manager->missionGroupID = kCheckpointGroup;

        GameObject& canvas = scene.CreateObject("Canvas");
        // The order gives the indices that ShownScreen returns: 0 offer, 1 countdown, 2 running, 3
        // finished, 4 failed.
        for (const char* name : {"Offer", "Countdown", "Running", "Finished", "Failed"})
            screens.push_back(&scene.CreateObject(name, &canvas.transform()));
        manager->missionScreens = screens;
        title = &Ui<Text>("Title", screens[0]);
        rewardLine = &Ui<Text>("Reward", screens[0]);
        description = &Ui<Text>("Description", screens[0]);
        startButton = &Ui<Button>("Start", screens[0]);
        // The click is bound by target object and operation name, as in saved scenes. Renaming
        // StartMission breaks this at run time, not when compiling.
        startButton->onClick.persistent.push_back({hub, "StartMission", {}});
        countdown = &Ui<Text>("Countdown", screens[1]);
        timer = &Ui<Text>("Timer", screens[2]);
        goal = &Ui<Text>("Goal", screens[2]);
        goalIcon = &Ui<Image>("Goal icon", screens[2]);
        rewardButton = &Ui<Text>("Reward amount", screens[3]);
        doubleRewardButton = &Ui<Text>("Double reward amount", screens[3]);
        arrow = &scene.CreateObject("Arrow");
        arrow->SetActive(false);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "flag";
        checkpointSprite = sprite;
        manager->MissionTitleTxt = title;
        manager->MissionRewardTxt = rewardLine;
        manager->MissionDescriptionTxt = description;
        manager->MissionStartbutton = startButton;
        manager->countDownTimer = countdown;
        manager->timerText = timer;
        manager->goalText = goal;
        manager->countDownCheckpointImage = goalIcon;
        manager->missionCheckpointSprite = checkpointSprite;
        manager->rewardButtonText = rewardButton;
        manager->doubleRewardButtonText = doubleRewardButton;
        manager->waypointArrow = arrow;

        // Runs last because BuildLevel hands the manager to the triggers and appends to its lists.
        for (size_t l = 0; l < levelPlans.size(); ++l) BuildLevel(*container, l);
    }

    void BuildLevel(GameObject& container, size_t l) {
        const CheckpointLevelPlan& plan = levelPlans[l];
        // Levels lie 100 units apart along x and checkpoints 20 apart. Level 1 has its starter at
        // x = 100 and its checkpoints at 120 and 140. A sixth checkpoint in level 0 would also
        // land on 120, at the same spot as the first of level 1.
        const float x = 100.0f * static_cast<float>(l);
        GameObject& starter = scene.CreateObject("Starter " + std::to_string(l), &container.transform());
        starter.transform().SetPosition({x, 0, 0});
        starter.AddComponent<BoxCollider>().isTrigger = true;
        starter.GetComponent<BoxCollider>()->size = {6, 1, 6};
        auto& starterTrigger = starter.AddComponent<CheckPointMissionTrigger>();
        starterTrigger.TriggerType = "starter";
        // This number selects the level, so it has to match the position at which the lists at the
        // end of this method receive their entries.
        starterTrigger.MissionID = static_cast<int32_t>(l);
        starterTrigger.checkpointManager = manager;
        starters.push_back(&starter);

        GameObject& levelObject = scene.CreateObject("Level " + std::to_string(l), &container.transform());
        auto& level = levelObject.AddComponent<CheckPointMission>();
        levels.push_back(&level);
        GameObject& start = scene.CreateObject("Start", &levelObject.transform());
        start.transform().SetPositionAndRotation({x, 0, 30}, YawDegrees(90));
        level.startingPoint = &start;
        for (int c = 0; c < plan.checkpoints; ++c) {
            GameObject& cp = scene.CreateObject("Checkpoint " + std::to_string(c), &levelObject.transform());
            cp.transform().SetPosition({x + 20.0f * static_cast<float>(c + 1), 0, 60});
            auto& volume = cp.AddComponent<BoxCollider>();
            volume.isTrigger = true;
            volume.size = {6, 1, 6};
            auto& trigger = cp.AddComponent<CheckPointMissionTrigger>();
            // A waypoint trigger points at its level through checkPointMission, whereas a starter
            // names its level by MissionID.
            trigger.TriggerType = "waypoint";
            trigger.checkpointManager = manager;
            trigger.checkPointMission = &level;
            cp.AddComponent<WaypointMarker>();
            // Both lists grow once per checkpoint, so checkpointsSprites[c] is the renderer of
            // checkpoints[c].
            level.checkpoints.push_back(&cp);
            level.checkpointsSprites.push_back(&cp.AddComponent<Renderer>());
        }
        levelObject.SetActive(false);  // levels are shown only while they run
        // These four lists are parallel. Each level adds one entry to every list, and leaving one
        // out would pair later levels with the wrong time or reward.
        manager->missionStarters.push_back(&starter);
        manager->missionsList.push_back(&levelObject);
        manager->missionsTime.push_back(plan.time);
        manager->missionReward.push_back(plan.reward);
    }
};

}  // namespace citydrive::testing
