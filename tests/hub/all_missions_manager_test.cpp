/*
 * Runs the mission hub and the checkpoint manager inside a small built world and checks the
 * effects: which objects are active, which screen shows, what the log says and what reaches the
 * saved text. A test first sets up what start-up is meant to read, then calls Begin, and only then
 * steers the hub by its methods, by driving vehicles or by moving the player into a starter. The
 * hub picks a manager by a text key or by the vehicle being driven, so many tests are tables of
 * such texts. The list of finished levels can be one object held by both the manager and the save
 * record, and the registration tests depend on that.
 */
#include "hub/all_missions_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/type_registry.h"
#include "missions/mission_test_world.h"
#include "platform/preference_store.h"
#include "state/helper.h"
#include "state/test_vectors.h"

namespace citydrive {
namespace {

using testing::CheckpointLevelPlan;
using testing::MissionWorld;

// --- Registering the levels at start-up ----------------------------------------------------------------

struct RegistrationCase {
    // Becomes part of the test's name, with spaces turned into underscores.
    const char* name;
    // No value leaves the record untouched before the start, which differs from an empty list.
    std::optional<std::vector<int32_t>>
        stored;  // the record's checkpoint list before the start; none = absent
    // When true, start-up throws the stored progress away: the "testing" case stores {1, 1} and
    // expects {0, 0}.
    bool isTesting;
    // The number of levels the world is built with. The expected list needs at least this many
    // entries, because the test indexes it by level.
    int levels;
    std::vector<int32_t> expected;  // the manager's and the record's list after the start
    bool shared;                    // the manager holds the record's very list
};

// Carries no state of its own. Each case builds its world in the test body, because the number of
// levels is needed at construction.
class HubRegistration : public ::testing::TestWithParam<RegistrationCase> {};

// Checks the whole path of one start: the stored list is fitted to the number of levels, handed to
// the manager, shown by the starters and written to the preferences.
TEST_P(HubRegistration, BuildsTheFinishedListAndShowsOnlyOpenStarters) {
    const RegistrationCase& c = GetParam();
    // The plans are default-made, as only their count matters here.
    MissionWorld world(std::vector<CheckpointLevelPlan>(static_cast<size_t>(c.levels)));
    world.hub->isTesting = c.isTesting;
    // The case's list is copied into a new shared list, so finishing a level later changes the
    // record and not the test parameter. It has to be in place before Begin, which reads it.
    if (c.stored)
        world.saves->state.checkpointsMissionsList = std::make_shared<std::vector<int32_t>>(*c.stored);
    world.Begin();

    // A reference to the record's own pointer, so the identity check below compares the list the
    // record really holds.
    const SharedIntList& record = world.saves->state.checkpointsMissionsList;
    ASSERT_NE(record, nullptr);
    ASSERT_NE(world.manager->missionFinished, nullptr);
    EXPECT_EQ(*world.manager->missionFinished, c.expected);
    EXPECT_EQ(*record, c.expected);
    // Compares the pointers, not the contents. In the "same length" case both lists read {0, 1}
    // and are still two separate lists.
    EXPECT_EQ(world.manager->missionFinished == record, c.shared);
    // An entry of 1 means finished, and such a level's starter is hidden. For {0, 1} starter 0 is
    // active and starter 1 is not.
    for (int i = 0; i < c.levels; ++i)
        EXPECT_EQ(world.starters[static_cast<size_t>(i)]->activeSelf(),
                  c.expected[static_cast<size_t>(i)] != 1)
            << i;

    // A level finished through the save manager shows in the manager's list only when they share it.
    world.saves->FinishCheckpointMission(0);
    // In the "same length" case the lists are separate and entry 0 began as 0, so the manager
    // still reads 0 after the finish. In the other cases the write to the record is seen through
    // the shared list.
    EXPECT_EQ((*world.manager->missionFinished)[0] == 1, c.shared || c.expected[0] == 1);

    // What was registered is in the stored text.
    const std::string text = world.engine.services().preferences().GetString(SaveManager::kSaveKey);
    // The text is parsed back instead of compared as a string, so the check does not depend on how
    // the state is laid out in the text.
    std::optional<SaveState> stored = Helper<SaveState>::Deserialize(text);
    // These checks must be fatal, since the lines after them dereference the results.
    ASSERT_TRUE(stored.has_value());
    ASSERT_NE(stored->checkpointsMissionsList, nullptr);
    EXPECT_EQ(stored->checkpointsMissionsList->size(), static_cast<size_t>(c.levels));
}

// A list that is too short is padded with zeros, {1} becoming {1, 0, 0} for three levels. One that
// is too long is cut, {0, 1, 1, 1} becoming {0, 1} for two. Only a stored list that already fits
// leaves manager and record with separate lists.
INSTANTIATE_TEST_SUITE_P(
    Cases, HubRegistration,
    ::testing::Values(RegistrationCase{"fresh", std::nullopt, false, 2, {0, 0}, true},
                      RegistrationCase{"testing", std::vector<int32_t>{1, 1}, true, 2, {0, 0}, true},
                      RegistrationCase{"same length", std::vector<int32_t>{0, 1}, false, 2, {0, 1}, false},
                      RegistrationCase{"shorter", std::vector<int32_t>{1}, false, 3, {1, 0, 0}, true},
                      RegistrationCase{"longer", std::vector<int32_t>{0, 1, 1, 1}, false, 2, {0, 1}, true}),
    [](const auto& suite) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "same length"
        // has to become "same_length".
        std::string n = suite.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The vehicle type and the containers are first put in the wrong state, so the checks can pass
// only if start-up itself corrects them.
TEST(Hub, StartUpOpensEveryContainerAndSetsThePlayerOnFoot) {
    MissionWorld world;
    world.hub->drivingCarType = "taxi";
    for (GameObject* container : world.containers) container->SetActive(false);
    world.Begin();
    EXPECT_EQ(MissionHub(), world.hub);
    EXPECT_EQ(world.hub->drivingCarType, "none");
    for (GameObject* container : world.containers) EXPECT_TRUE(container->activeSelf());
    // A missing police manager is reported in the log and does not stop the start-up.
    EXPECT_TRUE(world.engine.log().Contains("no PoliceMissionsManager is set"));
}

// --- Dispatch ------------------------------------------------------------------------------------------

TEST(Hub, KeysThatNameNoManagerDoNothing) {
    // "Checkpoint" and "checkpoint " are near misses of a valid key and show that the match is
    // exact, with no folding of case or trimming of spaces.
    for (const char* key : {"", "none", "normalCar", "moto", "Checkpoint", "checkpoint ", "bogus"}) {
        SCOPED_TRACE(std::string("key \"") + key + "\"");
        // A new world for each key, so that nothing one key sets can hide a failure of the next.
        MissionWorld world;
        world.Begin();
        world.hub->missionTypeSelected = key;
        world.hub->StartMission();
        EXPECT_TRUE(world.hub->inMission);  // set even when no manager matches
        EXPECT_EQ(world.ShownScreen(), -1);
        EXPECT_FALSE(world.manager->isCountingDown);
        EXPECT_EQ(world.hub->GetCurrentMissionReward(), 0);
        // With no manager to pass them to, these calls must fall through quietly. The unchanged
        // money and the clock that is not counting prove it.
        world.hub->GetReward();
        world.hub->GetDoubleReward();
        world.hub->GetMoreTime();
        world.hub->ResetMissionButton();
        EXPECT_EQ(world.saves->state.money, 0);
        EXPECT_FALSE(world.manager->counting);
        // Quitting has to clear the flag even when no manager matched, or the hub would stay in a
        // mission that never began.
        world.hub->QuitMissionButton();
        EXPECT_FALSE(world.hub->inMission);
    }
}

TEST(Hub, CurrentMissionRewardIsTheOfferedLevelsReward) {
    MissionWorld world;
    world.Begin();
    EXPECT_EQ(world.hub->GetCurrentMissionReward(), 0);  // nothing offered yet
    // Moving into the starter is enough to offer level 1. The reward is read from the offer,
    // before any start or countdown.
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[1]);
    EXPECT_EQ(world.hub->GetCurrentMissionReward(), 750);
}

// The same reset call is made twice, first with the player busy and then free, so the busy flag is
// the only thing that can explain the different outcome.
TEST(Hub, ResetIsIgnoredWhileThePlayerIsBusy) {
    MissionWorld world;
    world.Begin();
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[0]);
    world.startButton->Click();
    // 30 frames of 0.25 s are 7.5 s, enough to get past the countdown and into the running level.
    world.Frames(30, 0.25f);
    ASSERT_EQ(world.ShownScreen(), 2);
    const float left = world.manager->currentLevelTime;
    world.hub->SetPlayerBusy(true);
    EXPECT_TRUE(world.engine.log().Contains("Setting to: True"));
    world.hub->ResetMissionButton();
    EXPECT_EQ(world.ShownScreen(), 2);
    // No frame runs between the two readings, so the time left must be exactly equal. A reset that
    // got through would have changed the screen as well.
    EXPECT_EQ(world.manager->currentLevelTime, left);
    // The start button follows the busy flag as well.
    world.Frames(1);
    // The button is brought in line during a frame, not by SetPlayerBusy itself, so one frame has
    // to pass before each check.
    EXPECT_FALSE(world.startButton->interactable);
    world.hub->SetPlayerBusy(false);
    world.Frames(1);
    EXPECT_TRUE(world.startButton->interactable);
    world.hub->ResetMissionButton();
    // The accepted reset goes from screen 2, the running level, back to screen 1.
    EXPECT_EQ(world.ShownScreen(), 1);
}

// A manager of a kind offered as calls, counting what the hub asks of it.
class CallsManager : public MissionManager {
  public:
    // The kind is passed straight to the base class, so one class can stand in for both the taxi
    // and the police manager.
    explicit CallsManager(const MissionKind& kind) : MissionManager(kind) {}
    void RequestRandomMission() override { ++requests; }
    void CancelRandomMission() override { ++cancels; }
    void StartChoosenMission() override { ++starts; }
    int requests = 0;
    int cancels = 0;
    int starts = 0;
};

// A mission world whose hub also has a taxi and a police manager, so tests can count the requests
// and cancels that reach each.
struct CallsWorld : MissionWorld {
    // Runs after the base world is built and before a test calls Begin, so both managers are
    // already set when start-up looks for them.
    CallsWorld() {
        GameObject& calls = scene.CreateObject("Calls");
        taxiCalls = &calls.AddComponent<CallsManager>(MissionKinds::taxi);
        policeCalls = &calls.AddComponent<CallsManager>(MissionKinds::police);
        hub->taxiMissionManager = taxiCalls;
        hub->policeMissionsManager = policeCalls;
    }
    // Not owned: both managers are components of the "Calls" object in the scene.
    CallsManager* taxiCalls;
    CallsManager* policeCalls;
};

// The vehicle type is written straight into the hub, so the choice is tested apart from the act of
// getting in.
TEST(HubSpecialMissions, TheVehicleDecidesWhichCallInterfaceShows) {
    struct Case {
        const char* vehicle;
        bool taxiUi, policeUi;
        int taxiRequests, policeRequests;
    };
    // Each row names the one interface and the one request that its vehicle leads to. The last two
    // rows lead to neither.
    const Case cases[] = {
        {"taxi", true, false, 1, 0},
        {"police", false, true, 0, 1},
        {"none", false, false, 0, 0},
        {"normalCar", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        CallsWorld world;
        world.Begin();
        // Both interfaces start hidden, so one that is active later was shown by
        // StartSpecialMission.
        world.taxiCallUi->SetActive(false);
        world.policeCallUi->SetActive(false);
        world.manager->isCanceling = true;
        world.hub->drivingCarType = c.vehicle;
        world.hub->StartSpecialMission();
        EXPECT_FALSE(world.manager->isCanceling);  // every kind's offer closing stops
        EXPECT_EQ(world.taxiCallUi->activeSelf(), c.taxiUi);
        EXPECT_EQ(world.policeCallUi->activeSelf(), c.policeUi);
        EXPECT_EQ(world.taxiCalls->requests, c.taxiRequests);
        EXPECT_EQ(world.policeCalls->requests, c.policeRequests);

        // Rejecting reaches the same manager that was asked, so the number of cancels must equal
        // the number of requests in the row.
        world.hub->RejectSpecialMission();
        EXPECT_EQ(world.taxiCalls->cancels, c.taxiRequests);
        EXPECT_EQ(world.policeCalls->cancels, c.policeRequests);
        world.hub->ResetSpecialMissionStarterUI();  // both, whatever the vehicle
        // The counters keep adding up. In the taxi row the taxi manager has 1 cancel from the
        // reject and 1 from the reset, and the police manager has only the 1 from the reset.
        EXPECT_EQ(world.taxiCalls->cancels, c.taxiRequests + 1);
        EXPECT_EQ(world.policeCalls->cancels, c.policeRequests + 1);
    }
}

TEST(HubSpecialMissions, CallsKeepTheirInterfaceOpenOtherMissionsCloseIt) {
    struct Case {
        const char* key;
        bool stillOpen;
    };
    // The interface is opened first in each case, so only the mission key decides whether
    // StartMission closes it.
    for (const Case& c : {Case{"taxi", true}, Case{"police", true}, Case{"checkpoint", false}}) {
        SCOPED_TRACE(c.key);
        CallsWorld world;
        world.Begin();
        world.taxiCallUi->SetActive(true);
        world.hub->missionTypeSelected = c.key;
        world.hub->StartMission();
        EXPECT_EQ(world.taxiCallUi->activeSelf(), c.stillOpen);
    }
}

// The taxi is entered twice, first outside a mission and then with the mission flag set. Leaving
// in between is needed so that the second entry counts as a change.
TEST(HubSpecialMissions, EnteringACallVehicleOutsideAMissionShowsItsInterfaceInsideOnlyTheTypeChanges) {
    CallsWorld world;
    world.Begin();
    world.taxiCallUi->SetActive(false);
    // Set opposite to the expected result, to show that entering a taxi also closes the police
    // interface.
    world.policeCallUi->SetActive(true);
    world.Drive(world.taxi);
    EXPECT_EQ(world.hub->drivingCarType, "taxi");
    EXPECT_TRUE(world.taxiCallUi->activeSelf());
    EXPECT_FALSE(world.policeCallUi->activeSelf());

    world.Drive(nullptr);
    world.taxiCallUi->SetActive(false);
    // The flag alone is set, with no mission started, so the difference comes from it and not from
    // a manager.
    world.hub->inMission = true;
    // Entering outside a mission switches the containers on, so one that stays off shows that this
    // step was skipped.
    world.containers[0]->SetActive(false);
    world.Drive(world.taxi);
    EXPECT_EQ(world.hub->drivingCarType, "taxi");
    EXPECT_FALSE(world.taxiCallUi->activeSelf());
    EXPECT_FALSE(world.containers[0]->activeSelf());
}

// --- Containers and time -------------------------------------------------------------------------------

TEST(Hub, OnlyTheActiveKindsContainerStaysOn) {
    MissionWorld world;
    world.Begin();
    // The calls follow one another in one world, so choosing 2 must also switch off 0. An index
    // that matches no container, such as -1, leaves them all off.
    for (int to : {0, 2, -1, 7}) {
        world.hub->EnableOnlyActiveMissions(to);
        for (int i = 0; i < MissionWorld::kContainers; ++i)
            EXPECT_EQ(world.containers[static_cast<size_t>(i)]->activeSelf(), i == to)
                << "to " << to << ", entry " << i;
    }
}

TEST(Hub, PauseTimeStopsAndRestartsTime) {
    MissionWorld world;
    world.Begin();
    EXPECT_FALSE(world.hub->gamePaused());
    world.hub->PauseTime(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(world.hub->gamePaused());
    world.hub->PauseTime(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The pause is judged from the time scale and not from a flag kept by PauseTime, so half speed
    // set directly also counts as paused.
    Time::SetTimeScale(0.5f);
    EXPECT_TRUE(world.hub->gamePaused());
}

TEST(Hub, FormatTimeMatchesEveryReferenceVectorFromItsFloatBits) {
    for (const auto& v : testing::LoadVectorList("format-vectors.json", "formatTime")) {
        // Built from the bit pattern so that no decimal conversion can shift the value before it
        // is formatted.
        const float time = testing::FloatFromBits(v.at("bits"));
        EXPECT_EQ(AllMissionsManager::FormatTime(time), v.at("text").get<std::string>()) << v.at("time");
        EXPECT_EQ(AllMissionsManager::FormatTimeShort(time), v.at("short").get<std::string>())
            << v.at("time");
    }
    // The fields are minutes, seconds and hundredths, so 75.5 gives 01:15:50. For 9.996 the
    // hundredths show 00 while the seconds stay at 9: rounding up does not carry.
    EXPECT_EQ(AllMissionsManager::FormatTime(9.996f), "00:09:00");
    EXPECT_EQ(AllMissionsManager::FormatTime(75.5f), "01:15:50");
}

// --- Registration by name ------------------------------------------------------------------------------

TEST(Hub, ButtonsReachEveryOperationByName) {
    // The names are looked up as text, so the compiler cannot catch a renamed or dropped
    // registration. The spellings below must match the registered ones exactly, odd ones such as
    // "VehicleContols" included.
    const TypeInfo* hub = TypeRegistry::Instance().Find("AllMissionsManager");
    ASSERT_NE(hub, nullptr);
    for (const char* op : {"StartMission",
                           "QuitMissionButton",
                           "ResetMissionButton",
                           "GetReward",
                           "GetDoubleReward",
                           "GetMoreTime",
                           "GetCurrentMissionReward",
                           "DisableMissions",
                           "EnableCarMission",
                           "EnableOnlyActiveMissions",
                           "InitiateMissions",
                           "EnableSpecialMissions",
                           "CloseSpecialMissions",
                           "StartSpecialMission",
                           "RejectSpecialMission",
                           "ResetSpecialMissionStarterUI",
                           "PauseTime",
                           "ChangePlayerStatus",
                           "SetPlayerBusy",
                           "SetFreezeInOutVehicle",
                           "RegisterMissionStartVehicle",
                           "ResetMissionVehicleState"})
        EXPECT_NE(hub->FindOperation(op), nullptr) << op;
    for (const char* field :
         {"isTesting", "MissionsContainers", "SpecialMissionsContainer", "checkpointsMissionManager",
          "PlayerControls", "VehicleContols", "PedestrianTextureList", "PedestrianMalesTextureList"})
        EXPECT_NE(hub->FindField(field), nullptr) << field;

    const TypeInfo* manager = TypeRegistry::Instance().Find("checkpointMissionManager");
    // The lookups below go through this pointer, so the test has to end here when the type is not
    // registered.
    ASSERT_NE(manager, nullptr);
    for (const char* op :
         {"StartChoosenMission", "PromoteMissionStart", "CancelPromotMissionStart", "QuitMission",
          "GetReward", "GetDoubleReward", "GetMoreTime", "ResetMission", "EnableMissionStarters"})
        EXPECT_NE(manager->FindOperation(op), nullptr) << op;
    EXPECT_EQ(manager->FindField("notAllowedVehicleText"), nullptr);  // the race needs no vehicle
    EXPECT_NE(manager->FindField("missionsTime"), nullptr);
    const TypeInfo* trigger = TypeRegistry::Instance().Find("CheckPointMissionTrigger");
    ASSERT_NE(trigger, nullptr);
    for (const char* field :
         {"TriggerType", "MissionID", "effectUsed", "checkpointManager", "checkPointMission"})
        EXPECT_NE(trigger->FindField(field), nullptr) << field;
}

}  // namespace
}  // namespace citydrive
