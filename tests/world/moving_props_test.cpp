// Per-frame props: the shuttling elevator, spinning and bobbing decorations, rolling balls, labels that face
// the screen, settling debris and objects that remove themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/models/camera.h"
#include "engine/models/particle_system.h"
#include "engine/models/renderer.h"
#include "world/ball_roll_factor.h"
#include "world/delete_on_finished.h"
#include "world/disable_on_sleep.h"
#include "world/dispawn_in_seconds.h"
#include "world/elevator_script.h"
#include "world/look_at_camera_text.h"
#include "world/simple_spin.h"
#include "world/staduim_floating_arrow.h"
#include "world/world_fixture.h"

namespace citydrive::testing {
namespace {

// --- the elevator ------------------------------------------------------------------------------------------

class ElevatorTest : public PropsTest {
  protected:
    // Needs at least one point, since the platform is placed on points.front(). No frame runs
    // before the points and the speed are set.
    ElevatorScript& Elevator(std::vector<Vec3> points, float speed) {
        GameObject& platform = Object("Platform", points.front());
        auto& elevator = platform.AddComponent<ElevatorScript>();
        for (const Vec3& p : points) elevator.elevatorPoints.push_back(&Object("Point", p).transform());
        elevator.speed = speed;
        return elevator;
    }

    /// One stop of the platform: where it stood, how long it waited from coming to rest (speed below 0.01)
    /// until it headed for the next point, and which point it then headed for.
    struct Stop {
        Vec3 at;
        float waited;
        int32_t next;
    };

    // Records a stop when index changes, so a rest still going on when the time runs out is not in
    // the list. It reads currentTarget after each frame, so the elevator must have a point.
    std::vector<Stop> Run(ElevatorScript& elevator, float seconds) {
        std::vector<Stop> stops;
        float restedSince = -1.0f;
        int32_t index = elevator.index;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            Frames(1);
            const Vec3 at = elevator.transform().position();
            const bool onPoint = glm::length(at - elevator.currentTarget->position()) < 1e-4f;
            if (elevator.index != index) {
                stops.push_back({at, engine.time().elapsed() - restedSince, elevator.index});
                index = elevator.index;
                // Clears the mark so that the next arrival is timed afresh. While it is set, the
                // wait keeps counting from the first frame at rest.
                restedSince = -1.0f;
            } else if (restedSince < 0.0f && onPoint && elevator.currentSpeed < 0.01f) {
                restedSince = engine.time().elapsed();
            }
        }
        return stops;
    }
};

TEST_F(ElevatorTest, ShuttlesBetweenTwoPointsWaitingThreeSecondsAtEach) {
    const Vec3 bottom{0, 0, 0}, top{10, 0, 0};
    ElevatorScript& elevator = Elevator({bottom, top}, 5.0f);
    const std::vector<Stop> stops = Run(elevator, 80.0f);
    // Without a least number of stops the loop below would pass on an empty list.
    ASSERT_GE(stops.size(), 4u);
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(i);
        // It starts on the first point, so it waits there first and then leaves for the second.
        const bool atBottom = i % 2 == 0;
        EXPECT_NEAR(glm::length(stops[i].at - (atBottom ? bottom : top)), 0.0f, 1e-4f)
            << "never past a point";
        EXPECT_EQ(stops[i].next, atBottom ? 1 : 0);
        EXPECT_NEAR(stops[i].waited, 3.0f, 3 * kFrame);
    }
}

// With one point the index stays 0 and Run sees no stops, so the waits are counted by delay: a
// rise from one frame to the next means a new wait began. Run has used up the first 10 s, so the
// waits that end near 12, 15 and 18 s fall into the 600 frames watched here, which gives 3.
TEST_F(ElevatorTest, ASinglePointIsRetargetedAfterEveryWait) {
    ElevatorScript& elevator = Elevator({{4, 0, 4}}, 5.0f);
    const std::vector<Stop> stops = Run(elevator, 10.0f);
    EXPECT_EQ(elevator.index, 0);
    EXPECT_EQ(elevator.transform().position(), Vec3(4, 0, 4));
    int retargets = 0;
    float lastDelay = elevator.delay;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        if (elevator.delay > lastDelay) ++retargets;
        lastDelay = elevator.delay;
    }
    EXPECT_EQ(retargets, 3) << "10 s of waiting, 3 s each";
    EXPECT_TRUE(stops.empty()) << "the index never changes";
}

// The first 5 s outlast the opening wait of 3 s, so the platform has already left x = 0 when time
// stops. Position and delay are then compared exactly, since with no time passing neither may
// change at all.
TEST_F(ElevatorTest, StandsStillAtTimeScaleZero) {
    ElevatorScript& elevator = Elevator({{0, 0, 0}, {10, 0, 0}}, 5.0f);
    RunFor(5.0f);
    const Vec3 at = elevator.transform().position();
    ASSERT_GT(at.x, 0.0f);
    const float delay = elevator.delay;
    engine.time().SetScale(0.0f);
    RunFor(3.0f);
    EXPECT_EQ(elevator.transform().position(), at);
    EXPECT_EQ(elevator.delay, delay);
}

// Sets the component up by hand, because Elevator() takes the first of its points and Run reads a
// current target, and here there is neither.
TEST_F(ElevatorTest, NoPointsLeavesThePlatformAlone) {
    GameObject& platform = Object("Platform", {1, 2, 3});
    platform.AddComponent<ElevatorScript>().speed = 5;
    RunFor(1.0f);
    EXPECT_EQ(platform.transform().position(), Vec3(1, 2, 3));
    EXPECT_TRUE(engine.log().Contains("elevatorPoints is empty", LogLevel::Warning));
}

// --- spinning, bobbing and facing --------------------------------------------------------------------------

class DecorationTest : public PropsTest {
  protected:
    // The view height decides what counts as on screen in these tests: with 40, an object at (5,
    // 0, 5) is seen and one at x = 500 is not.
    void SetUp() override {
        Camera& camera = Object("Camera").AddComponent<Camera>();
        camera.viewHeight = 40;
    }
    SimpleSpin& Spinner(Vec3 position) {
        GameObject& o = Object("Spinner", position);
        o.AddComponent<Renderer>();
        auto& spin = o.AddComponent<SimpleSpin>();
        spin.speed = 90;
        spin.useY = true;
        return spin;
    }
};

// 60 frames make one second, so 90 degrees a second gives 90 degrees. The spinner out of view is
// compared with exactly 0, as it must not turn at all.
TEST_F(DecorationTest, SpinTurnsAQuarterTurnPerSecondOnlyWhileOnScreen) {
    SimpleSpin& seen = Spinner({5, 0, 5});
    SimpleSpin& offScreen = Spinner({500, 0, 0});
    Frames(60);
    EXPECT_NEAR(YawOf(seen.transform().rotation()), 90.0f, 0.01f);
    EXPECT_EQ(YawOf(offScreen.transform().rotation()), 0.0f);
}

// Half a second at 90 degrees a second is 45 degrees, and with useY off it all goes to Z.
TEST_F(DecorationTest, SpinAboutZLeavesTheHeadingAlone) {
    SimpleSpin& spin = Spinner({0, 0, 0});
    spin.useY = false;
    Frames(30);
    EXPECT_NEAR(YawOf(spin.transform().rotation()), 0.0f, 1e-3f);
    EXPECT_NEAR(spin.transform().localEulerAngles().z, 45.0f, 0.01f);
}

TEST_F(DecorationTest, RigidBodySpinAppliesTheFrameTimeTwice) {
    SimpleSpin& spin = Spinner({0, 0, 0});
    spin.useRigidBody = true;
    spin.gameObject().AddComponent<BoxCollider>();
    spin.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Frames(60);
    const float yaw = YawOf(spin.transform().rotation());
    // Each frame adds 90 / 3600 = 0.025 degrees, so 60 frames come to about 1.5. The lower bound
    // rules out a body that does not turn, the upper one a single use of the frame time, which
    // would give 90.
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 1.6f) << "about 90 x (1/60) x (1/60) degrees a frame, not 90 a second";
}

TEST_F(DecorationTest, FloatingArrowBobsBetweenItsHeightsAndSettlesOnItsAxis) {
    GameObject& arrow = Object("Arrow", {5, 0, 0});
    arrow.AddComponent<StaduimFloatingArrow>().speed = 2.0f;
    float low = 100, high = -100;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const Vec3 p = arrow.transform().localPosition();
        EXPECT_FLOAT_EQ(p.z, -48.0f);
        EXPECT_NEAR(p.y, 0.12f * (std::sin(engine.time().elapsed() * 2.0f) + 10.0f), 1e-5f);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // The sine runs from -1 to 1, so the height lies between 0.12 x 9 = 1.08 and 0.12 x 11 = 1.32.
    // One bob takes about 3.14 s at speed 2, so the 10 s watched reach both ends.
    EXPECT_NEAR(low, 1.08f, 1e-3f);
    EXPECT_NEAR(high, 1.32f, 1e-3f);
    EXPECT_NEAR(arrow.transform().localPosition().x, 0.0f, 1e-6f);
}

// The camera is set explicitly because SetUp has already put another one in the scene. The label
// stands off to the side, so turning towards the camera's position would give a different forward.
// Up is checked too, since forward alone leaves the roll open.
TEST_F(DecorationTest, LabelLooksAlongTheCamerasForwardWithItsUp) {
    Camera& camera = Object("Turned camera", {3, 30, 3}).AddComponent<Camera>();
    camera.transform().SetRotation(EulerDegrees({70, 40, 0}));
    GameObject& label = Object("Label", {-20, 2, 9});
    label.AddComponent<LookAtCameraText>().myCamera = &camera;
    Frames(1);
    EXPECT_NEAR(glm::length(label.transform().forward() - camera.transform().forward()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(label.transform().up() - camera.transform().up()), 0.0f, 1e-4f);
}

// --- rolling balls and settling debris ---------------------------------------------------------------------

TEST_F(PropsTest, RollingBallLosesAboutFortyFivePercentIn600Frames) {
    GameObject& ball = Object("Ball");
    ball.AddComponent<BoxCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<BallRollFactor>();
    body.SetVelocity({10, 0, 0});
    Frames(600);
    // 0.999 a frame over 600 frames leaves 0.549 of the speed, about 5.49 of the 10.
    EXPECT_NEAR(glm::length(body.velocity()), 10.0f * std::pow(0.999f, 600.0f), 0.01f);
}

TEST_F(PropsTest, RollingBallKeepsItsSpeedWhileTimeIsStopped) {
    GameObject& ball = Object("Ball");
    ball.AddComponent<BoxCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<BallRollFactor>();
    body.SetVelocity({10, 0, 0});
    Frames(60);
    const float before = glm::length(body.velocity());
    engine.time().SetScale(0.0f);
    // Applied per frame regardless of time, the factor would cut about 9.42 to 5.17 here.
    Frames(600);
    EXPECT_FLOAT_EQ(glm::length(body.velocity()), before) << "ten seconds of stopped time slow nothing";
    engine.time().SetScale(1.0f);
    Frames(60);
    EXPECT_NEAR(glm::length(body.velocity()), before * std::pow(0.999f, 60.0f), 0.01f) << "and it rolls on";
}

class DebrisTest : public PropsTest {
  protected:
    // Builds two pieces 3 units apart along x, of which only the first gets `flung`; the second is
    // left at rest for comparison. DisableOnSleep is added while there are no pieces yet, so it
    // cannot count on finding them at that moment.
    GameObject& Debris(const std::string& name, Vec3 at, Vec3 flung) {
        GameObject& debris = Object(name, at);
        debris.AddComponent<DisableOnSleep>();
        for (int i = 0; i < 2; ++i) {
            GameObject& piece = Object("Piece", at + Vec3(3.0f * static_cast<float>(i), 0, 0), &debris);
            piece.AddComponent<BoxCollider>();
            piece.AddComponent<Rigidbody>().SetVelocity(i == 0 ? flung : Vec3(0, 0, 0));
        }
        return debris;
    }
};

TEST_F(DebrisTest, PiecesThatMovedAndCameToRestFreezeAndStopColliding) {
    // One piece knocked (it slides, slows and settles), its neighbour placed at rest and never touched.
    GameObject& debris = Debris("Debris", {0, 0, 0}, {0, 0, 3});
    // Relies on the pieces coming back in the order they were created: 0 is the knocked one, 1 its
    // neighbour.
    std::vector<Rigidbody*> pieces = debris.GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(pieces.size(), 2u);
    for (Rigidbody* body : pieces) body->drag = 3.0f;
    RunFor(4.0f);
    ASSERT_TRUE(debris.activeSelf());
    ASSERT_GT(pieces[0]->transform().position().z, 0.5f) << "the knocked piece slid";
    EXPECT_TRUE(pieces[0]->isKinematic);
    EXPECT_FALSE(pieces[0]->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(pieces[1]->IsSleeping()) << "left alone, the resting piece sleeps";
    EXPECT_FALSE(pieces[1]->isKinematic) << "a piece placed at rest is not frozen by its sleep";
    EXPECT_TRUE(pieces[1]->GetComponent<Collider>()->enabled());
}

TEST_F(DebrisTest, APiecePlacedAtRestCanStillBeKnockedOverLongAfterItFellAsleep) {
    GameObject& debris = Debris("Debris", {0, 0, 0}, {0, 0, 0});
    Rigidbody& piece = *debris.GetComponentsInChildren<Rigidbody>().front();
    piece.drag = 3.0f;
    RunFor(3.0f);
    // The knock must meet a piece that is asleep with its collider still on, or the rest would not
    // show that a sleeping piece can be pushed.
    ASSERT_TRUE(piece.IsSleeping());
    ASSERT_TRUE(piece.GetComponent<Collider>()->enabled());

    // A heavy body driven into it from the south, as a car into a crate.
    GameObject& ram = Object("Ram", {0, 0, -2});
    ram.AddComponent<BoxCollider>();
    auto& ramBody = ram.AddComponent<Rigidbody>();
    ramBody.mass = 50.0f;
    ramBody.drag = 3.0f;
    ramBody.SetVelocity({0, 0, 12.5f});
    RunFor(0.5f);
    EXPECT_GT(piece.transform().position().z, 0.5f) << "the crate was pushed, not passed through";
    EXPECT_FALSE(piece.isKinematic) << "still moving: not frozen yet";
    // Freezing waits until the piece has come to rest after the knock, so the check that was false
    // after 0.5 s turns true within these 6 s.
    RunFor(6.0f);
    EXPECT_TRUE(piece.isKinematic) << "knocked over and come to rest, it settles for good";
    EXPECT_FALSE(piece.GetComponent<Collider>()->enabled());
}

// The limit lies between the two: 120 is over 100 and 90 is not. One piece over it is enough to
// switch off the whole parent, its resting neighbour included, and this shows after a single
// frame.
TEST_F(DebrisTest, APieceFlungFasterThan100TakesTheDebrisAway) {
    GameObject& flung = Debris("Flung", {0, 0, 0}, {0, 0, 120});
    GameObject& slow = Debris("Slow", {50, 0, 0}, {0, 0, 90});
    Frames(1);
    EXPECT_FALSE(flung.activeSelf());
    EXPECT_TRUE(slow.activeSelf());
}

// --- self-removal ------------------------------------------------------------------------------------------

TEST_F(PropsTest, DispawnInSecondsCountsGameTime) {
    GameObject& spark = Object("Spark");
    spark.AddComponent<DispawnInSeconds>().dispawnIn = 2.0f;
    RunFor(1.9f);
    EXPECT_FALSE(spark.destroyed());
    engine.time().SetScale(0.0f);
    RunFor(5.0f);
    EXPECT_FALSE(spark.destroyed()) << "frozen time does not count";
    engine.time().SetScale(1.0f);
    // 1.9 s before the freeze and 0.15 s after it make 2.05 s, just past the 2 s set.
    RunFor(0.15f);
    EXPECT_TRUE(spark.destroyed());
}

// Puff lasts 1 s, so it is still there at 0.9 s and gone at 1.1 s. Smoke and Bare must stay
// through all 6.1 s.
TEST_F(PropsTest, DeleteOnFinishedWaitsForTheEffectToStopEmitting) {
    GameObject& puff = Object("Puff");
    auto& effect = puff.AddComponent<ParticleSystem>();
    effect.duration = 1.0f;
    puff.AddComponent<DeleteOnFinished>();
    GameObject& smoke = Object("Smoke");
    smoke.AddComponent<ParticleSystem>().loop = true;
    smoke.AddComponent<DeleteOnFinished>();
    GameObject& bare = Object("Bare");
    bare.AddComponent<DeleteOnFinished>();

    RunFor(0.9f);
    EXPECT_FALSE(puff.destroyed());
    RunFor(0.2f);
    EXPECT_TRUE(puff.destroyed());
    RunFor(5.0f);
    EXPECT_FALSE(smoke.destroyed()) << "a looping effect never finishes";
    EXPECT_FALSE(bare.destroyed()) << "without an effect there is nothing to wait for";
    const auto& lines = engine.log().lines();
    // Bare lives through some 366 frames, so a message written on each of them would be counted
    // hundreds of times.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const LogLine& l) { return l.text.find("no ParticleSystem") != std::string::npos; }),
        1)
        << "said once";
}

}  // namespace
}  // namespace citydrive::testing
