/*
 * Builds a complete playable scene in one constructor, then lets tests step it and look at the
 * result. The shared parts, both cars and the cameras come first, and then each mission kind is
 * built: its manager is hooked to the hub, its screens are wired, and every plan becomes a starter
 * volume plus an inactive level. A level's index ties together its plan, its starter's MissionID
 * and its entry in each of the manager's lists. Tests move the player with StopIn, let time pass
 * with FramesUntil, and read the outcome through the public pointers, KindUi::Shown and Notified.
 * Those raw pointers refer to objects in the scene and are valid only while these exist.
 */
#pragma once
// The mission test scene with the two kinds offered as calls added: a police car and the police missions
// (robbery, assistance and chase levels; a chase's goal is a target car standing in the world), the taxi's
// seats, passenger point and door and the taxi fares, the scene and game cameras, the notification line and
// the hub's skin lists. Goals are real physics sensors: tests drive the player into them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/models/animation_player.h"
#include "engine/physics/collider.h"
#include "engine/ui/rect_transform.h"
#include "frontend/notification_window.h"
#include "missions/mission_test_world.h"
#include "missions/police/police_mission.h"
#include "missions/police/police_mission_trigger.h"
#include "missions/police/police_missions_manager.h"
#include "missions/target_car.h"
#include "missions/taxi/taxi_mission.h"
#include "missions/taxi/taxi_mission_manager.h"
#include "missions/taxi/taxi_mission_trigger.h"
#include "world/pedestrian_controller.h"
#include "world/pedestrians_skin_manager.h"

namespace citydrive::testing {

/// Checks that component type `type` is registered with every field and operation named (scenes and
/// buttons reach them by these names).
inline void ExpectRegistered(const char* type, std::initializer_list<const char*> fields,
                             std::initializer_list<const char*> operations) {
    // A missing type ends this function here, because info is dereferenced below. The fatal
    // assertion leaves only this helper, so the calling test carries on with its next statement.
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    ASSERT_NE(info, nullptr) << type;
    for (const char* field : fields) EXPECT_NE(info->FindField(field), nullptr) << type << "." << field;
    // Fields and operations use non-fatal checks, so a single run reports every missing name of
    // the type.
    for (const char* op : operations)
        EXPECT_NE(info->FindOperation(op), nullptr) << type << "." << op << "()";
}

/// One police level of the test scene.
struct PoliceLevelPlan {
    // Picks the builder as well as the level's missionType: exactly "chase" goes to BuildChase,
    // and every other string gets the row of stopping places.
    std::string type = "robbery";  ///< "chase", "robbery" or anything else
    float time = 60.0f;            ///< seconds allowed
    int32_t reward = 2000;         ///< money paid
    // Not read for a chase. Zero in another level leaves its checkpoint list empty.
    int goals = 2;                 ///< places to stop at (a chase has its target car as its one goal)
};

/// One taxi level of the test scene.
struct TaxiLevelPlan {
    float time = 60.0f;     ///< seconds allowed
    int32_t reward = 900;   ///< money paid
    // The last goal is the destination, so 3 means two pickups and a destination, and 1 means a
    // destination alone.
    int goals = 2;          ///< pickups, then the destination
    bool inversed = false;  ///< the second set of goal texts
};

/// The screens of one manager, by index, and its texts.
struct KindUi {
    // The order is set by the name list in BuildUi: 0 offer, 1 countdown, 2 running, 3 finished, 4
    // failed, 5 vehicle required, 6 out of vehicle. Shown returns these indices.
    std::vector<GameObject*> screens;
    Text* title = nullptr;
    Text* rewardLine = nullptr;
    Text* description = nullptr;
    Button* startButton = nullptr;
    Button* rejectButton = nullptr;
    // Stands outside the screens, so switching screens does not hide it. The manager gets its
    // object as inTaxiMissionButton.
    Button* requestButton = nullptr;
    Text* countdown = nullptr;
    Text* timer = nullptr;
    Text* goal = nullptr;
    Image* goalIcon = nullptr;
    Text* rewardButton = nullptr;
    Text* doubleRewardButton = nullptr;
    Text* notAllowed = nullptr;
    Text* warning = nullptr;
    Text* warningTimer = nullptr;
    GameObject* arrow = nullptr;

    /// Index of the one active screen, -1 when none, -2 when several are.
    int Shown() const {
        // The first active screen stores its index and any further one turns the result into -2,
        // which then sticks because it is no longer -1. With screens 0, 5 and 6 active the value
        // goes -1, 0, -2, -2.
        int shown = -1;
        for (size_t i = 0; i < screens.size(); ++i)
            if (screens[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
};

// Relies on the base class having already made the scene, engine, hub, sounds, taxi and group
// containers, since the constructor uses them straight away.
class CallMissionWorld : public MissionWorld {
  public:
    // Each group number is used both as the index into containers and as the manager's
    // missionGroupID, so the two uses have to change together.
    static constexpr int kPoliceGroup = 0;
    static constexpr int kTaxiGroup = 2;
    // Shortest and longest order wait in seconds, given to both managers. Tests that wait for a
    // call should allow for the longer one.
    static constexpr float kCallWaitMin = 2.0f;
    static constexpr float kCallWaitMax = 4.0f;

    // The default {{}} is a list holding one plan with default values, so a plain world has one
    // robbery and one taxi fare. Passing an empty list still builds that kind's manager and
    // screens, but without levels.
    explicit CallMissionWorld(std::vector<PoliceLevelPlan> police = {{}},
                              std::vector<TaxiLevelPlan> taxis = {{}})
        : policePlans(std::move(police)), taxiPlans(std::move(taxis)) {
        // Three separately named textures let a test tell which skin was picked. The male list
        // below holds a different one, so a pick from the wrong list shows.
        for (int i = 0; i < 3; ++i) skins.push_back(Skin("skin " + std::to_string(i)));
        hub->PedestrianTextureList = skins;
        hub->PedestrianMalesTextureList = {Skin("male skin")};
        // The same clip goes to the sound list and to the test's field, so a test can compare what
        // was played with policeSound.
        policeSound = sounds->PoliceSound = ClipNamed("police");
        GameObject& note = scene.CreateObject("Notification");
        notification = &note.AddComponent<NotificationWindow>();
        notification->notificationText = &scene.CreateObject("Line", &note.transform()).AddComponent<Text>();
        // The cameras must exist before the two kinds are built, because each manager copies these
        // pointers and would otherwise keep null. The game camera starts on and the scene camera
        // off.
        mainCamera = &scene.CreateObject("Game camera");
        starterCamera = &scene.CreateObject("Scene camera");
        starterCamera->SetActive(false);
        BuildPoliceCar();
        BuildTaxiParts();
        BuildPoliceKind();
        BuildTaxiKind();
    }

    // --- Driving the scene ---------------------------------------------------------------------------

    /// Frames of `dt` until `done` holds or `seconds` have passed; whether it held.
    template <class F>
    bool FramesUntil(F done, float seconds, float dt = kFrame) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no frame, and one met by the final step still counts. With seconds 1
        // and dt 0.25 there are four steps and up to five tests. dt must be above zero, or time
        // never advances and only the condition can end the loop.
        for (float t = 0.0f; t < seconds; t += dt) {
            if (done()) return true;
            engine.Step(dt);
        }
        return done();
    }

    /// Puts the player's vehicle into `goal` standing still (or rolling forward at `speed` units/s, set again
    /// before each frame) and runs `frames` frames.
    void StopIn(GameObject& goal, float speed = 0.0f, int frames = 3) {
        // Whatever the manager class regards as the current player is moved, so the player must
        // already be in the right vehicle. A null player fails the test and returns from this
        // helper only.
        GameObject* player = AllMissionsManager::CurrentPlayer();
        ASSERT_NE(player, nullptr);
        // Only the position changes. The vehicle keeps its heading, and that heading sets the
        // direction in which it rolls when speed is not zero.
        player->transform().SetPosition(goal.transform().position());
        // The goal can notice the vehicle only when the engine steps, so frames = 0 just moves it.
        // The velocity is set anew before each step, which stops gravity, contacts or driving code
        // from building up motion between frames. A vehicle without a Rigidbody is placed and
        // stepped, but speed has no effect on it.
        for (int i = 0; i < frames; ++i) {
            if (auto* body = player->GetComponent<Rigidbody>())
                body->SetVelocity(player->transform().forward() * speed);
            engine.Step(kFrame);
        }
    }

    // Needs the window to be showing as well as an exact text match, so a line left in a hidden
    // window does not count.
    bool Notified(const std::string& line) const {
        return notification->showing && notification->notificationText->text == line;
    }

    // --- The scene -----------------------------------------------------------------------------------

    std::vector<PoliceLevelPlan> policePlans;
    // Kept after construction so tests can compare times, rewards and goal counts with what they
    // asked for.
    std::vector<TaxiLevelPlan> taxiPlans;
    std::vector<TextureRef> skins;
    AudioClipRef policeSound;
    NotificationWindow* notification = nullptr;
    GameObject* mainCamera = nullptr;
    GameObject* starterCamera = nullptr;

    GameObject* policeCar = nullptr;
    std::vector<GameObject*> taxiSeats;
    std::vector<Renderer*> taxiSeatMeshes;
    Transform* passengerPoint = nullptr;
    Transform* taxiDoor = nullptr;

    PoliceMissionsManager* police = nullptr;
    KindUi policeUi;
    // The same sprites the manager holds, so a test can tell by comparison which goal icon is on
    // screen.
    SpriteRef robberySprite, stationSprite;
    GameObject* bustedBarUi = nullptr;
    // Entry l belongs to policePlans[l], as does entry l of policeProps.
    std::vector<PoliceMission*> policeLevels;
    std::vector<GameObject*> policeProps;
    GameObject* targetObject = nullptr;  ///< the chase level's target car (the last chase built)
    // This and the other chase pointers stay null when no plan is a chase. With several chases
    // they describe the last one; an earlier target car is still reachable as the only checkpoint
    // of its level.
    TargetCar* target = nullptr;
    AiDriving* targetDriver = nullptr;
    GameObject* targetEntry = nullptr;
    Renderer* healthBar = nullptr;
    GameObject* smoke1 = nullptr;
    GameObject* smoke2 = nullptr;
    GameObject* bustedBarContainer = nullptr;
    RectTransform* bustedBar = nullptr;

    TaxiMissionManager* taxiManager = nullptr;
    KindUi taxiUi;
    SpriteRef destinationSprite;
    std::vector<TaxiMission*> taxiLevels;

  private:
    template <class T>
    T& Make(const std::string& name, GameObject* parent) {
        // A null parent puts the object at the top of the scene. The component is returned, and
        // its object can be reached through gameObject().
        return scene.CreateObject(name, parent ? &parent->transform() : nullptr).AddComponent<T>();
    }

    // A texture with nothing but a name. Each call makes a new object, so two skins differ by
    // identity even when their names match.
    static TextureRef Skin(const std::string& name) {
        auto t = std::make_shared<Texture>();
        t->name = name;
        return t;
    }
    static SpriteRef SpriteNamed(const std::string& name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return s;
    }
    static AudioClipRef ClipNamed(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        return c;
    }
    // Clips are marked as looping and carry only a name, which is how a test can recognise the
    // motion being played.
    static AnimationClipRef Motion(const std::string& name) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->loop = true;
        return c;
    }

    // A box sensor that vehicles drive through instead of hitting. The position is in world space
    // even when there is a parent, and size covers x and z while the height stays 1.
    GameObject& Volume(const std::string& name, GameObject* parent, const Vec3& at, float size) {
        GameObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {size, 1, size};
        return o;
    }

    /// A mission pedestrian with its animation player and mesh.
    PedestrianController& Pedestrian(const std::string& name, GameObject* parent, const Vec3& at) {
        // The pedestrian gets no collider or body here, so it neither blocks a vehicle nor sets
        // off a goal it stands in.
        GameObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        o.transform().SetPosition(at);
        auto& player = o.AddComponent<AnimationPlayer>();
        auto& figure = o.AddComponent<PedestrianController>();
        figure.pedestrianAnimaition = {&player};
        figure.idleAnimation = Motion("idle");
        figure.walkAnimation = Motion("walk");
        figure.waveAnimation = Motion("wave");
        // The mesh is a child object of its own, so the figure can be hidden or given another skin
        // without touching the object that carries the controller.
        GameObject& mesh = scene.CreateObject("Mesh", &o.transform());
        mesh.AddComponent<Renderer>();
        figure.passangerMat = &mesh;
        return figure;
    }

    // Stands well away from the starters and goals, so no mission begins until a test moves the
    // car.
    void BuildPoliceCar() {
        policeCar = &scene.CreateObject("Police car");
        policeCar->transform().SetPosition({100, 0, -100});
        policeCar->AddComponent<Rigidbody>().mass = 1200.0f;
        policeCar->AddComponent<BoxCollider>().size = {2, 1, 4};
        policeCar->AddComponent<CarDriving>();
        // Must equal the carTypeAllowed of the police triggers, which are given the same string.
        policeCar->AddComponent<CarComponents>().carType = "police";
        policeCar->AddComponent<AiDriving>();
    }

    void BuildTaxiParts() {
        // The taxi comes from the base class and is used without a null check, so it must already
        // have its CarComponents.
        auto* parts = taxi->GetComponent<CarComponents>();
        for (int i = 0; i < 2; ++i) {
            GameObject& seat = scene.CreateObject("Seat " + std::to_string(i), &taxi->transform());
            GameObject& mesh = scene.CreateObject("Seat mesh", &seat.transform());
            taxiSeatMeshes.push_back(&mesh.AddComponent<Renderer>());
            seat.AddComponent<PedestriansSkinManager>().passangerMat = &mesh;
            // Seats start switched off, which means an empty taxi; an active seat object stands
            // for a passenger on board.
            seat.SetActive(false);
            taxiSeats.push_back(&seat);
        }
        parts->passangers = taxiSeats;
        GameObject& point = scene.CreateObject("Passenger point", &taxi->transform());
        // Local coordinates, so the point stays 2.5 units to the taxi's negative x side wherever
        // the taxi is driven or turned.
        point.transform().SetLocalPosition({-2.5f, 0, 0});
        point.transform().SetLocalRotation(YawDegrees(-90.0f));
        passengerPoint = &point.transform();
        parts->passangerPoint = passengerPoint;
        taxiDoor = &scene.CreateObject("Door", &taxi->transform()).transform();
        parts->passangerDoor = taxiDoor;
    }

    /// Screens 0..6, the offer's buttons and the texts a call kind uses, wired to `manager`.
    void BuildUi(MissionManager& manager, KindUi& ui, const std::string& kind) {
        GameObject& canvas = scene.CreateObject(kind + " canvas");
        // The order here defines the screen indices. The texts and buttons below are attached by
        // number, for example the vehicle warning to screen 6, so a name inserted in the middle
        // would shift them all.
        for (const char* name :
             {"Offer", "Countdown", "Running", "Finished", "Failed", "Vehicle required", "Out of vehicle"})
            ui.screens.push_back(&scene.CreateObject(name, &canvas.transform()));
        manager.missionScreens = ui.screens;
        ui.title = &Make<Text>("Title", ui.screens[0]);
        ui.rewardLine = &Make<Text>("Reward", ui.screens[0]);
        ui.description = &Make<Text>("Description", ui.screens[0]);
        ui.startButton = &Make<Button>("Start", ui.screens[0]);
        // Clicks go to the hub by operation name and not to this manager, so both kinds share the
        // same three operations. Renaming one of them still compiles, and only the click stops
        // finding it.
        ui.startButton->onClick.persistent.push_back({hub, "StartMission", {}});
        ui.rejectButton = &Make<Button>("Reject", ui.screens[0]);
        ui.rejectButton->onClick.persistent.push_back({hub, "RejectSpecialMission", {}});
        ui.requestButton = &Make<Button>("Request", nullptr);
        ui.requestButton->onClick.persistent.push_back({hub, "StartSpecialMission", {}});
        ui.countdown = &Make<Text>("Countdown", ui.screens[1]);
        ui.timer = &Make<Text>("Timer", ui.screens[2]);
        ui.goal = &Make<Text>("Goal", ui.screens[2]);
        ui.goalIcon = &Make<Image>("Goal icon", ui.screens[2]);
        ui.rewardButton = &Make<Text>("Reward amount", ui.screens[3]);
        ui.doubleRewardButton = &Make<Text>("Double reward amount", ui.screens[3]);
        ui.notAllowed = &Make<Text>("Not allowed", ui.screens[5]);
        ui.warning = &Make<Text>("Warning", ui.screens[6]);
        ui.warningTimer = &Make<Text>("Warning timer", ui.screens[6]);
        ui.arrow = &scene.CreateObject(kind + " arrow");
        ui.arrow->SetActive(false);
        manager.MissionTitleTxt = ui.title;
        manager.MissionRewardTxt = ui.rewardLine;
        manager.MissionDescriptionTxt = ui.description;
        manager.MissionStartbutton = ui.startButton;
        // The manager takes the reject button's object here, but the start button as a component.
        manager.rejectMissionButton = &ui.rejectButton->gameObject();
        manager.countDownTimer = ui.countdown;
        manager.timerText = ui.timer;
        manager.goalText = ui.goal;
        manager.countDownCheckpointImage = ui.goalIcon;
        manager.missionCheckpointSprite = SpriteNamed(kind + " goal");
        manager.rewardButtonText = ui.rewardButton;
        manager.doubleRewardButtonText = ui.doubleRewardButton;
        manager.notAllowedVehicleText = ui.notAllowed;
        manager.warningDescription = ui.warning;
        manager.warningTimer = ui.warningTimer;
        manager.waypointArrow = ui.arrow;
    }

    void BuildPoliceKind() {
        GameObject* container = containers[kPoliceGroup];
        police = &Make<PoliceMissionsManager>("Police missions", container);
        // The hub needs this pointer to reach the police missions; the taxi kind sets its own
        // counterpart.
        hub->policeMissionsManager = police;
        police->missionGroupID = kPoliceGroup;
        // Has to run before the next line, which dereferences the request button created in it.
        BuildUi(*police, policeUi, "police");
        police->inTaxiMissionButton = &policeUi.requestButton->gameObject();
        police->starterCamera = starterCamera;
        police->mainCamera = mainCamera;
        police->minOrderWaitInSeconds = kCallWaitMin;
        police->maxOrderWaitInSeconds = kCallWaitMax;
        robberySprite = police->missionCheckpointSpriteRobbery = SpriteNamed("robbery");
        stationSprite = police->missionCheckpointSpritePoliceStation = SpriteNamed("station");
        // The panel must be made before the levels, because BuildChase hangs its busted bar under
        // it.
        bustedBarUi = &scene.CreateObject("Busted bar panel");
        bustedBarUi->SetActive(false);
        police->bustedBarUi = bustedBarUi;
        for (size_t l = 0; l < policePlans.size(); ++l) BuildPoliceLevel(*container, l);
    }

    void BuildPoliceLevel(GameObject& container, size_t l) {
        const PoliceLevelPlan& plan = policePlans[l];
        // Levels lie 200 units apart along x and goals 40 apart, so level 0 has goals at 300, 340
        // and so on, and level 1 starts at 500. A sixth goal in level 0 would land on level 1's
        // first goal.
        const float x = 300.0f + 200.0f * static_cast<float>(l);
        // The starter hangs under the container and not the level, since the level is inactive
        // until it runs and would take the starter with it. At z -50 it is clear of the goals at z
        // 0.
        GameObject& starter = Volume("Police starter " + std::to_string(l), &container, {x, 0, -50}, 6);
        auto& starterTrigger = starter.AddComponent<PoliceMissionTrigger>();
        starterTrigger.TriggerType = "starter";
        starterTrigger.carTypeAllowed = "police";
        // The level's index in the manager's lists, which holds because levels are built and
        // appended in rising order.
        starterTrigger.MissionID = static_cast<int32_t>(l);

        GameObject& levelObject =
            scene.CreateObject("Police level " + std::to_string(l), &container.transform());
        auto& level = levelObject.AddComponent<PoliceMission>();
        level.missionType = plan.type;
        level.missionDescription = plan.type + " call " + std::to_string(l);
        policeLevels.push_back(&level);
        GameObject& props = scene.CreateObject("Props " + std::to_string(l), &container.transform());
        props.SetActive(false);
        policeProps.push_back(&props);
        if (plan.type == "chase") {
            BuildChase(level, x);
        } else {
            for (int g = 0; g < plan.goals; ++g) {
                GameObject& goal = Volume("Goal " + std::to_string(g), &levelObject,
                                          {x + 40.0f * static_cast<float>(g), 0, 0}, 8);
                auto& trigger = goal.AddComponent<PoliceMissionTrigger>();
                trigger.TriggerType = "waypoint";
                trigger.carTypeAllowed = "police";
                // Gives the goal the level it belongs to; starters carry a MissionID instead.
                trigger.policeMission = &level;
                GameObject& cameraPoint = scene.CreateObject("Camera point", &goal.transform());
                cameraPoint.transform().SetPositionAndRotation(goal.transform().position() + Vec3{0, 20, -5},
                                                               YawDegrees(30.0f));
                trigger.cameraPoint = &cameraPoint.transform();
                // The witness stands 3 units from the centre of a goal 8 units wide, so a car
                // placed by StopIn ends up right beside it.
                trigger.pedestrian =
                    &Pedestrian("Witness", &goal, goal.transform().position() + Vec3{3, 0, 0}).gameObject();
                level.checkpoints.push_back(&goal);
            }
        }
        // The level is switched off once it is filled. Then exactly one entry is appended to each
        // of the five lists, which keeps index l pointing at the same level in all of them;
        // skipping one would shift every later level.
        levelObject.SetActive(false);
        police->missionStarters.push_back(&starter);
        police->missionsList.push_back(&levelObject);
        police->missionsTime.push_back(plan.time);
        police->missionReward.push_back(plan.reward);
        police->missionPropsContainers.push_back(&props);
    }

    void BuildChase(PoliceMission& level, float x) {
        GameObject& start = scene.CreateObject("Chase start", &level.transform());
        // The start is at x, turned by 90 degrees, with the route leading on along positive x. For
        // level 0 that is a start at 300 and route points at 400, 500 and 600.
        start.transform().SetPositionAndRotation({x, 0, 0}, YawDegrees(90.0f));
        level.startingPoint = &start;
        level.aiCarSpeed = 55.0f;
        for (int p = 0; p < 3; ++p) {
            GameObject& point = scene.CreateObject("Route " + std::to_string(p), &level.transform());
            point.transform().SetPosition({x + 100.0f * static_cast<float>(p + 1), 0, 0});
            level.MissionAiWaypoints.push_back(&point);
        }
        // The target car stands in the world, not inside the level, so a car taken over stays after it.
        targetObject = &scene.CreateObject("Target car");
        // Parked 50 units back and 80 to the side of the chase start, so a test can see whether
        // the car has been moved there.
        targetObject->transform().SetPosition({x - 50.0f, 0, 80});
        targetObject->AddComponent<Rigidbody>().mass = 1200.0f;
        targetObject->AddComponent<BoxCollider>().size = {2, 1, 4};
        targetObject->AddComponent<CarDriving>();
        targetObject->AddComponent<CarComponents>().carType = "normalCar";
        targetDriver = &targetObject->AddComponent<AiDriving>();
        targetEntry = &scene.CreateObject("Entry", &targetObject->transform());
        // The entry object starts off, so the target car offers no way in until something enables
        // it.
        targetEntry->SetActive(false);
        targetDriver->entryTrigger = targetEntry;
        target = &targetObject->AddComponent<TargetCar>();
        target->FullHealth = 40.0f;
        // The bust distance is well below the escape distance, leaving a band from 10 to 50 units
        // that belongs to neither.
        target->distanceToBust = 10.0f;
        target->distanceToEscape = 50.0f;
        target->enemyVehicleBustSpeed = 20.0f;
        // Five different colours, one for each health step, so the bar's colour alone shows which
        // step is in use.
        target->healthbarFull = Color::Green();
        target->healthbar75perc = {0.5f, 1, 0, 1};
        target->healthbar50perc = Color::Yellow();
        target->healthbar25perc = {1, 0.5f, 0, 1};
        target->healthbar10perc = Color::Red();
        GameObject& barContainer = scene.CreateObject("Health bar", &targetObject->transform());
        barContainer.SetActive(false);
        target->healthBarContainer = &barContainer;
        GameObject& bar = scene.CreateObject("Bar", &barContainer.transform());
        healthBar = &bar.AddComponent<Renderer>();
        target->carHealthBar = &bar.transform();
        smoke1 = &scene.CreateObject("Smoke 1", &targetObject->transform());
        smoke2 = &scene.CreateObject("Smoke 2", &targetObject->transform());
        target->smoke1 = smoke1;
        target->smoke2 = smoke2;
        // Hangs under the shared panel, so it is visible only while both the panel and this
        // container are active.
        bustedBarContainer = &scene.CreateObject("Busted bar", &bustedBarUi->transform());
        target->bustedBarContainer = bustedBarContainer;
        GameObject& fill = scene.CreateObject("Fill", &bustedBarContainer->transform());
        bustedBar = &fill.AddComponent<RectTransform>();
        fill.AddComponent<Image>();
        target->bustedBar = bustedBar;
        target->bustingColor = Color::Blue();
        target->escapingColor = Color::Red();
        // There are two separate switches: the TargetCar component is disabled and the whole
        // object is inactive. Both must be turned on before the target's own logic runs.
        target->SetEnabled(false);
        targetObject->SetActive(false);
        // The car itself is the level's single checkpoint, and it has no waypoint trigger like the
        // goals of other levels.
        level.checkpoints.push_back(targetObject);
    }

    void BuildTaxiKind() {
        GameObject* container = containers[kTaxiGroup];
        taxiManager = &Make<TaxiMissionManager>("Taxi missions", container);
        // Follows the same order as the police kind: hub link, screens, request button, then the
        // levels.
        hub->taxiMissionManager = taxiManager;
        taxiManager->missionGroupID = kTaxiGroup;
        BuildUi(*taxiManager, taxiUi, "taxi");
        taxiManager->inTaxiMissionButton = &taxiUi.requestButton->gameObject();
        taxiManager->starterCamera = starterCamera;
        taxiManager->mainCamera = mainCamera;
        taxiManager->minOrderWaitInSeconds = kCallWaitMin;
        taxiManager->maxOrderWaitInSeconds = kCallWaitMax;
        // A second goal icon beside the "taxi goal" sprite set in BuildUi, kept so tests can tell
        // a destination from a pickup.
        destinationSprite = taxiManager->missionCheckpointSprite2 = SpriteNamed("destination");
        for (size_t l = 0; l < taxiPlans.size(); ++l) BuildTaxiLevel(*container, l);
    }

    void BuildTaxiLevel(GameObject& container, size_t l) {
        const TaxiLevelPlan& plan = taxiPlans[l];
        // Taxi levels are spaced along z from 300 upwards with their goals along x, which keeps
        // them clear of the police levels near z 0. The starter at x -50 lies well outside the
        // first goal, which reaches 5 units from x 0.
        const float z = 300.0f + 200.0f * static_cast<float>(l);
        GameObject& starter = Volume("Taxi starter " + std::to_string(l), &container, {-50, 0, z}, 6);
        auto& starterTrigger = starter.AddComponent<TaxiMissionTrigger>();
        starterTrigger.TriggerType = "starter";
        starterTrigger.carTypeAllowed = "taxi";
        starterTrigger.MissionID = static_cast<int32_t>(l);

        GameObject& levelObject =
            scene.CreateObject("Taxi level " + std::to_string(l), &container.transform());
        auto& level = levelObject.AddComponent<TaxiMission>();
        level.isInversed = plan.inversed;
        level.missionDescription = "fare " + std::to_string(l);
        taxiLevels.push_back(&level);
        // Added before the goals because the last goal takes pedestrains[0]. The fare waits at x
        // 10, just outside the first goal, and belongs to the level, so it is hidden until the
        // level is active.
        level.pedestrains.push_back(&Pedestrian("Fare", &levelObject, {10, 0, z}).gameObject());
        for (int g = 0; g < plan.goals; ++g) {
            GameObject& goal = Volume("Taxi goal " + std::to_string(g), &levelObject,
                                      {40.0f * static_cast<float>(g), 0, z}, 10);
            auto& trigger = goal.AddComponent<TaxiMissionTrigger>();
            trigger.TriggerType = "waypoint";
            trigger.carTypeAllowed = "taxi";
            trigger.taxiMission = &level;
            GameObject& cameraPoint = scene.CreateObject("Camera point", &goal.transform());
            cameraPoint.transform().SetPositionAndRotation(goal.transform().position() + Vec3{0, 15, 0},
                                                           YawDegrees(45.0f));
            trigger.cameraPoint = &cameraPoint.transform();
            // Every goal has its own marker object, so a test can check that reaching one goal
            // hides that marker and leaves the others.
            trigger.objectsToDisableOnTrigger.push_back(&scene.CreateObject("Marker", &goal.transform()));
            // The fare gets out at the destination again.
            if (g == plan.goals - 1) trigger.pedestrian = level.pedestrains[0];
            level.checkpoints.push_back(&goal);
        }
        // One entry goes into each of four lists, again at index l. Taxi levels have no props
        // container, so that list is left alone.
        levelObject.SetActive(false);
        taxiManager->missionStarters.push_back(&starter);
        taxiManager->missionsList.push_back(&levelObject);
        taxiManager->missionsTime.push_back(plan.time);
        taxiManager->missionReward.push_back(plan.reward);
    }
};

}  // namespace citydrive::testing
