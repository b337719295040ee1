// A checkpoint race level played through in a scene built from a scene file, as a level designer wires it:
// every reference, button and template comes from the file.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "kit/car_driving.h"
#include "kit/traffic_controller.h"
#include "missions/checkpoint/check_point_mission.h"
#include "missions/checkpoint/checkpoint_mission_manager.h"
#include "state/save_manager.h"

namespace citydrive {
namespace {

// Each test gets its own Engine and loads the scene file anew. The helpers find objects by the ids
// written in that file, so renaming an id there breaks the tests here.
class CheckpointRaceScene : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneLoadResult loaded =
            SceneLoader::LoadFile(engine, std::string(CITYDRIVE_TEST_DATA) + "/scenes/checkpoint_race.json");
        // Every loader error is reported before the assertion below ends SetUp, so one run shows
        // all that is wrong with the file. After a fatal failure in SetUp the test body does not
        // run.
        for (const std::string& e : loaded.errors) ADD_FAILURE() << e;
        ASSERT_TRUE(loaded.ok());
        engine.ChangeScene(std::move(loaded.scene));
        // The test bodies read the singletons straight away, so the scene is stepped once before
        // they begin.
        engine.Step(kFrame);
    }

    GameObject& Object(const char* id) {
        // An object may sit in either scene. The active one is asked first, so an id present in
        // both resolves to the active scene's object.
        GameObject* o = engine.activeScene().FindById(id);
        if (o == nullptr) o = engine.persistentScene().FindById(id);
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
    std::string TextOf(const char* id) { return Object(id).GetComponent<Text>()->text; }
    bool Shown(const char* id) { return Object(id).activeSelf(); }
    // Expectations on this are running totals over the whole test, not counts since the last
    // check. Entries without a clip are skipped.
    int Played(const char* clip) {
        int n = 0;
        for (const PlayedSound& s : engine.audio().played())
            if (s.clip && s.clip->name == clip) ++n;
        return n;
    }
    void MoveInto(const char* id) {
        // Places the current player, here the car, on the object instead of driving it there.
        // Three frames make 0.05 s, which gives the trigger volume time to notice the arrival.
        AllMissionsManager::CurrentPlayer()->transform().SetPosition(Object(id).transform().position());
        engine.StepFrames(3, kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
};

TEST_F(CheckpointRaceScene, ALevelIsOfferedCountedDownDrivenThroughAndPaid) {
    ASSERT_NE(MissionHub(), nullptr);
    ASSERT_NE(checkpointMissionManager::instance, nullptr);
    ASSERT_NE(SaveManager::Instance, nullptr);
    GameObject& car = Object("car");
    TrafficController::instance->EnterVehicle(&car);
    engine.Step(kFrame);
    EXPECT_EQ(MissionHub()->drivingCarType, "normalCar");
    EXPECT_TRUE(Shown("starter0"));
    EXPECT_FALSE(Shown("offer"));

    MoveInto("starter0");
    EXPECT_TRUE(Shown("offer"));
    EXPECT_EQ(TextOf("offerTitle"), "Checkpoints Mission 1");
    EXPECT_EQ(TextOf("offerReward"), "Reward: $ 1,500");
    EXPECT_EQ(TextOf("offerDescription"), "Drive through the checkpoints before time runs out!");
    EXPECT_EQ(Played("starter"), 1);

    // No frame is stepped between this click and the checks after it, so the freeze, the move to
    // start0 and the reward texts must all happen within the click itself.
    ASSERT_TRUE(Object("startButton").GetComponent<Button>()->Click());
    EXPECT_TRUE(Shown("countdown"));
    EXPECT_FALSE(Shown("offer"));
    EXPECT_TRUE(car.GetComponent<Rigidbody>()->freezePosition);
    EXPECT_FALSE(car.GetComponent<CarDriving>()->enabled());
    EXPECT_FALSE(Shown("drive"));
    EXPECT_EQ(car.transform().position(), Object("start0").transform().position());
    EXPECT_EQ(TextOf("rewardAmount"), "$ 1,500");
    EXPECT_EQ(TextOf("doubleAmount"), "$ 3,000");

    // The countdown, a quarter second per frame: each figure for one second.
    std::string figures;
    // The countdown starts at 3 and loses 0.25 per frame. Sampling at i = 0, 4, 8, 12 and 16 reads
    // it at 2.75, 1.75, 0.75, -0.25 and -1.25, hence "GO" twice. At i = 15 it stands at exactly -1
    // and the car is still held; only i = 16 releases it.
    for (int i = 0; i < 17; ++i) {
        engine.Step(0.25f);
        if (i % 4 == 0) figures += TextOf("countdownFigure") + " ";
        if (i < 16) {
            EXPECT_TRUE(car.GetComponent<Rigidbody>()->freezePosition) << i;
        }
    }
    EXPECT_EQ(figures, "3 2 1 GO GO ");
    EXPECT_TRUE(Shown("running"));
    EXPECT_FALSE(car.GetComponent<Rigidbody>()->freezePosition);
    EXPECT_TRUE(car.GetComponent<CarDriving>()->enabled());
    EXPECT_TRUE(Shown("drive"));
    EXPECT_TRUE(Shown("arrow"));
    EXPECT_EQ(TextOf("goal"), "0 / 3");

    MoveInto("cp2");  // not the current one
    EXPECT_EQ(TextOf("goal"), "0 / 3");
    MoveInto("cp0");
    EXPECT_EQ(TextOf("goal"), "1 / 3");
    MoveInto("cp1");
    EXPECT_EQ(TextOf("goal"), "2 / 3");
    // Two plays, for cp0 and cp1: the early visit to cp2 made no sound.
    EXPECT_EQ(Played("checkpoint"), 2);
    MoveInto("cp2");

    EXPECT_TRUE(Shown("finished"));
    EXPECT_FALSE(Shown("running"));
    EXPECT_EQ(TextOf("goal"), "3 / 3");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The level is already recorded here, before the reward button is clicked.
    EXPECT_EQ((*SaveManager::Instance->state.checkpointsMissionsList)[0], 1);
    for (const char* cp : {"cp0", "cp1", "cp2"}) EXPECT_FALSE(Shown(cp)) << cp;

    ASSERT_TRUE(Object("rewardButton").GetComponent<Button>()->Click());
    EXPECT_EQ(SaveManager::Instance->state.money, 1500);
    EXPECT_EQ(TextOf("money"), "$ 1,500");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("finished"));
    EXPECT_FALSE(Shown("starter0"));
    EXPECT_FALSE(MissionHub()->inMission);
}

TEST_F(CheckpointRaceScene, RunningOutOfTimeFailsAndRetryStartsAgainWithFullTime) {
    TrafficController::instance->EnterVehicle(&Object("car"));
    engine.Step(kFrame);
    MoveInto("starter0");
    Object("startButton").GetComponent<Button>()->Click();
    // The 17th frame ends the countdown and already takes 0.25 s off the 30 s, so 119 more frames
    // reach zero. The 120th is a spare and changes nothing, as the time scale is 0 by then.
    engine.StepFrames(17 + 120, 0.25f);
    EXPECT_TRUE(Shown("failed"));
    EXPECT_EQ(TextOf("timer"), "00:00:00");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Object("retryButton").GetComponent<Button>()->Click());
    EXPECT_TRUE(Shown("countdown"));
    // Exactly the full 30 s, because no frame has run since the click.
    EXPECT_EQ(checkpointMissionManager::instance->currentLevelTime, 30.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace citydrive
