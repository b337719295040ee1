// An object's place animated by a state machine: it slides to its posed place while the Animator is in one
// of its states and back when it leaves them, in scaled time, finding the Animator up its hierarchy.
#include "engine/models/state_pose.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/models/animator.h"

namespace citydrive {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class StatePoseTest : public ::testing::Test {
  protected:
    StatePoseTest() {
        // Built inactive, as a scene file builds it: the state machine reads its table when it wakes.
        GameObject& shed = engine.activeScene().CreateObject("Shed");
        shed.SetActive(false);
        shed.transform().SetPosition({100, 0, 50});
        animator = &shed.AddComponent<Animator>();
        animator->defaultState = "closed";
        animator->transitions = {"closed>open>opened", "opened>close>closed"};
        door = &engine.activeScene().CreateObject("Door", &shed.transform());
        door->transform().SetLocalPosition({0, 0, 3});
        pose = &door->AddComponent<StatePose>();
        pose->states = {"opened"};
        pose->offset = {4, 0, 0};
        pose->seconds = 2.0f;
        shed.SetActive(true);
        engine.Step(kFrame);
    }
    void RunFor(float seconds) { engine.StepFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    Vec3 At() const { return door->transform().localPosition(); }

    Engine engine;
    Animator* animator = nullptr;
    GameObject* door = nullptr;
    StatePose* pose = nullptr;
};

TEST_F(StatePoseTest, SlidesToItsPosedPlaceInItsTimeAndBackWhenTheStateEnds) {
    EXPECT_EQ(pose->animator, animator) << "found on the parent";
    RunFor(1.0f);
    EXPECT_EQ(At(), Vec3(0, 0, 3)) << "at rest while closed";

    animator->SetTrigger("open");
    RunFor(1.0f);
    EXPECT_NEAR(At().x, 2.0f, 0.1f) << "half way after half its time";
    EXPECT_TRUE(pose->posed());
    RunFor(1.5f);
    EXPECT_EQ(At(), Vec3(4, 0, 3)) << "there, and no farther";
    EXPECT_EQ(door->transform().position(), Vec3(104, 0, 53));

    animator->SetTrigger("close");
    RunFor(2.1f);
    EXPECT_EQ(At(), Vec3(0, 0, 3));
    EXPECT_FALSE(pose->posed());
}

TEST_F(StatePoseTest, StandsStillWhileTimeIsStopped) {
    animator->SetTrigger("open");
    RunFor(0.5f);
    const Vec3 halted = At();
    engine.time().SetScale(0.0f);
    RunFor(3.0f);
    EXPECT_EQ(At(), halted);
    engine.time().SetScale(1.0f);
    RunFor(2.0f);
    EXPECT_EQ(At(), Vec3(4, 0, 3));
}

TEST_F(StatePoseTest, NoTimeJumpsAtOnce) {
    pose->seconds = 0.0f;
    animator->SetTrigger("open");
    engine.Step(kFrame);
    EXPECT_EQ(At(), Vec3(4, 0, 3));
}

}  // namespace
}  // namespace citydrive
