// The self-contained gate missions: offer, start, finish and the two rewards, paid into the older money
// counter "PlayerTotalMoney" only, and the finished mark that hides the start gate in later runs.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/models/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "missions/gates/mission_finish.h"
#include "missions/gates/mission_start.h"
#include "platform/memory_preference_store.h"
#include "state/helper.h"
#include "state/money_system.h"
#include "state/save_manager.h"
#include "test_case_names.h"

namespace citydrive::testing {
namespace {

// Each test gets its own in-memory store and its own engine. BuildScene makes the scene and fills
// the pointers below, which are null until then. Tests call the gates' trigger handlers and button
// methods directly, so where a toucher stands doesn't matter.
class MissionGatesTest : public ::testing::Test {
  protected:
    // The store is set before any object exists, so every component created later reads and writes
    // this one.
    MissionGatesTest() { engine.services().SetPreferences(store); }

    GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
        return engine.activeScene().CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    // Makes a new object on each call, and its tag is what the gates judge it by. The collider is
    // only an argument for the handlers.
    Collider& Toucher(const std::string& tag) {
        GameObject& o = Object(tag + " toucher");
        o.SetTag(tag);
        return o.AddComponent<BoxCollider>();
    }

    /// One gate mission numbered 4 as a scene wires it: the course (with its finish gate inside the
    /// checkpoint sequence, so the finish wakes only when the mission starts), the panels and the counter.
    void BuildScene(const std::string& missionName = "Mission_4") {
        save = &Object("SaveManager").AddComponent<SaveManager>();
        GameObject& canvas = Object("Canvas");
        counter = &canvas.AddComponent<Money_System>();
        counter->totalMoneyTextUI = &canvas.AddComponent<Text>();

        starters = &Object("Starters");
        GameObject& gate = Object("Gate 4", starters);
        start = &gate.AddComponent<MissionStart>();
        gate.AddComponent<AudioSource>().clip =
            std::make_shared<AudioClip>(AudioClip{"gate", "", 0.3f, 880.0f, ""});
        // The course and the waypoints are switched off separately. An offer turns on the course
        // alone, so the finish gate under the waypoints stays asleep until StartMission turns on
        // both.
        course = &Object("Course");
        course->SetActive(false);
        waypoints = &Object("Waypoints", course);
        waypoints->SetActive(false);
        arrow = &Object("Arrow");
        arrow->SetActive(false);
        checkpoints = &Object("Checkpoints");
        checkpoints->SetActive(false);
        // This name is the preference key that can hide the gate in a later run. It is independent
        // of activeMissionNumber, so the two must agree: number 4 goes with "Mission_4".
        start->missionName = missionName;
        start->activeMissionNumber = 4;
        start->missionStarters = starters;
        start->thisMissionStart = &gate;
        start->missionToActivate = course;
        start->thisMissionStartGUI = &Object("Offer");
        start->thisMissionStartGUI->SetActive(false);
        start->waypointController = waypoints;
        start->waypointArrow = arrow;
        start->checkpointsGUIText = checkpoints;

        GameObject& finishGate = Object("Finish", waypoints);
        finish = &finishGate.AddComponent<MissionFinish>();
        finish->moneyForThisMission = 1500;
        finish->missionStarters = starters;
        finish->rewardText = &Object("Reward").AddComponent<Text>();
        finish->doubleRewardText = &Object("DoubleReward").AddComponent<Text>();
        finish->missionCompletedGUI = &Object("Completed");
        finish->missionCompletedGUI->SetActive(false);
        finish->waypointController = waypoints;
        finish->waypointArrow = arrow;
        finish->checkpointsGUIText = checkpoints;
        finish->finishLine = &Object("Line", &finishGate);
        // The first frame starts what is active. The finish gate is still under inactive parents,
        // so it has not yet read a mission number.
        engine.Step(1.0f / 60.0f);
    }

    /// Start, drive to the finish gate.
    void RunToTheFinish() {
        // The order matters: StartMission stores the number and reveals the waypoints, the frame
        // after it lets the finish gate read that number, and only then is the gate entered.
        Collider& car = Toucher("Vehicle");
        start->OnTriggerEnter(car);
        start->StartMission();
        engine.Step(1.0f / 60.0f);  // the finish gate wakes and starts
        finish->OnTriggerEnter(car);
    }

    // Shared with the engine, so a test can put keys in before BuildScene and read back what the
    // components wrote.
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    Engine engine;
    SaveManager* save = nullptr;
    Money_System* counter = nullptr;
    MissionStart* start = nullptr;
    MissionFinish* finish = nullptr;
    GameObject* starters = nullptr;
    GameObject* course = nullptr;
    GameObject* waypoints = nullptr;
    GameObject* arrow = nullptr;
    GameObject* checkpoints = nullptr;
};

TEST_F(MissionGatesTest, EnteringOffersTheMissionAndLeavingWithdrawsIt) {
    BuildScene();
    // Counts from here, so a sound made during the scene's first frame cannot disturb the total.
    // Two entries add two sounds and the exits add none.
    const size_t soundsBefore = engine.audio().played().size();
    for (const char* tag : {"Player", "Vehicle"}) {
        SCOPED_TRACE(tag);
        Collider& who = Toucher(tag);
        start->OnTriggerEnter(who);
        EXPECT_TRUE(course->activeSelf());
        EXPECT_TRUE(start->thisMissionStartGUI->activeSelf());
        start->OnTriggerExit(who);
        EXPECT_FALSE(course->activeSelf());
        EXPECT_FALSE(start->thisMissionStartGUI->activeSelf());
    }
    EXPECT_EQ(engine.audio().played().size(), soundsBefore + 2) << "the gate's sound, once per entry";
    start->OnTriggerEnter(Toucher("Untagged"));
    EXPECT_FALSE(course->activeSelf());
}

TEST_F(MissionGatesTest, StartingRevealsTheCourseAndStoresTheMissionNumber) {
    BuildScene();
    // Called without an entry first, so StartMission has to turn on the course itself and cannot
    // lean on the offer having done it.
    start->StartMission();
    EXPECT_EQ(store->GetInt(MissionStart::kActiveMissionKey), 4);
    EXPECT_FALSE(starters->activeSelf());
    EXPECT_FALSE(start->thisMissionStartGUI->activeSelf());
    for (GameObject* o : {course, waypoints, arrow, checkpoints}) EXPECT_TRUE(o->activeSelf()) << o->name();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(finish->activeMissionNumber, 4) << "read when the finish gate first wakes";
}

TEST_F(MissionGatesTest, TheFinishShowsTheTwoRewardLines) {
    BuildScene();
    RunToTheFinish();
    EXPECT_TRUE(finish->missionCompletedGUI->activeSelf());
    // The amounts come from moneyForThisMission: 1500 as it stands and 2 x 1500 = 3000. Spaces and
    // line break are part of the expected text.
    EXPECT_EQ(finish->rewardText->text, "Get Reward: \n $ 1500");
    EXPECT_EQ(finish->doubleRewardText->text, "Double Reward: \n $ 3000");
    // The finish gate is a child of the waypoints, so hiding them also takes the gate out of the
    // active hierarchy. Its reward methods still have to work when called after that.
    for (GameObject* o : {waypoints, arrow, checkpoints}) EXPECT_FALSE(o->activeSelf()) << o->name();
}

// Both rewards go into the older counter at once; the save record's money never moves.
struct RewardCase {
    const char* what;
    bool doubled;  // which of the two buttons is pressed
    // Expected increase of the older counter, not its final value.
    int32_t paid;
};

class GateRewardTest : public MissionGatesTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(GateRewardTest, IsPaidIntoPlayerTotalMoneyOnly) {
    // Both stored values go in before BuildScene, so the components find them when they start. The
    // results are then 250 + 1500 = 1750 or 250 + 3000 = 3250.
    store->SetInt(Money_System::kTotalMoneyKey, 250);
    SaveState record;
    // A value unlike any reward or total here, so a payment into the wrong place would show. It is
    // checked both in memory and in the stored text.
    record.money = 777;
    store->SetString(SaveManager::kSaveKey, Helper<SaveState>::Serialize(record));
    BuildScene();
    RunToTheFinish();
    if (GetParam().doubled) {
        finish->GetDoubleReward();
    } else {
        finish->GetMissionReward();
    }

    EXPECT_EQ(store->GetInt(Money_System::kTotalMoneyKey), 250 + GetParam().paid);
    EXPECT_EQ(counter->totalMoney, 250 + GetParam().paid);
    EXPECT_EQ(save->state.money, 777);
    EXPECT_EQ(Helper<SaveState>::Deserialize(store->GetString(SaveManager::kSaveKey))->money, 777);
    // The finish builds this key from the stored number 4, not from the start gate's missionName.
    EXPECT_EQ(store->GetInt("Mission_4"), MissionStart::kFinished);
    EXPECT_FALSE(finish->missionCompletedGUI->activeSelf());
    EXPECT_FALSE(finish->finishLine->activeSelf());
    EXPECT_TRUE(starters->activeSelf());

    // The gate pays once: entering it again (its volume is still there) and pressing both buttons change
    // nothing.
    finish->OnTriggerEnter(Toucher("Vehicle"));
    EXPECT_FALSE(finish->missionCompletedGUI->activeSelf());
    finish->GetMissionReward();
    finish->GetDoubleReward();
    // Had the later presses paid, the total would be 4500 higher.
    EXPECT_EQ(store->GetInt(Money_System::kTotalMoneyKey), 250 + GetParam().paid);
}

// The paid amounts follow from the 1500 set in BuildScene, so they have to change together with
// it.
INSTANTIATE_TEST_SUITE_P(Buttons, GateRewardTest,
                         ::testing::Values(RewardCase{"reward", false, 1500},
                                           RewardCase{"double reward", true, 3000}),
                         NamedBy<&RewardCase::what>());

// The finished mark hides a start gate in later runs only when the gate's key is the one the finish writes.
TEST(MissionGateRuns, APaidMissionsStartGateIsHiddenInTheNextRun) {
    struct Case {
        const char* missionName;
        bool shownNextRun;
    };
    // With active number 4 the finish writes "Mission_4". "Mission 4" differs only by a space and
    // "Mission_5" by its number, so neither finds the mark and both gates stay visible.
    for (const Case& c : {Case{"Mission_4", false}, Case{"Mission 4", true}, Case{"Mission_5", true}}) {
        SCOPED_TRACE(c.missionName);
        // One store per case outlives the first engine and carries the mark into the second, as
        // saved preferences do between runs.
        auto store = std::make_shared<MemoryPreferenceStore>();
        {
            Engine run;
            run.services().SetPreferences(store);
            // Takes the place of a start gate in this run. It must be stored before the frame
            // below, in which the finish gate wakes and reads it.
            store->SetInt(MissionStart::kActiveMissionKey, 4);
            GameObject& gate = run.activeScene().CreateObject("Finish");
            gate.AddComponent<MissionFinish>().moneyForThisMission = 1500;
            run.Step(1.0f / 60.0f);
            gate.GetComponent<MissionFinish>()->GetDoubleReward();
        }
        Engine nextRun;
        nextRun.services().SetPreferences(store);
        // The scene is filled before it becomes active, so the gate already has its key and its
        // target object when ChangeScene wakes it. The check follows without a further frame.
        auto scene = std::make_unique<Scene>(nextRun, "Game");
        GameObject& gate = scene->CreateObject("Gate");
        auto& start = gate.AddComponent<MissionStart>();
        start.missionName = c.missionName;
        start.thisMissionStart = &gate;
        nextRun.ChangeScene(std::move(scene));
        EXPECT_EQ(gate.activeSelf(), c.shownNextRun);
        EXPECT_EQ(store->GetInt(Money_System::kTotalMoneyKey), 3000) << "paid without a counter in the scene";
    }
}

}  // namespace
}  // namespace citydrive::testing
