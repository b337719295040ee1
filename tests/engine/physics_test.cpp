// Physics as game scripts see it: exact trigger and collision event counts, the enable/disable rules, the
// ground-plane mapping, sleeping, constraints and queries, all with fixed 0.02 s steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/objects.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace citydrive {
namespace {

// One frame of this length makes one physics step at time scale 1, which is what lets the tests
// expect exact counts.
constexpr float kStep = 0.02f;

/// Counts the physics callbacks its object receives, with the step each came in.
class PhysicsProbe : public Component {
  public:
    // One callback: its kind, the name of the other collider, and the physics step count at the
    // time it arrived.
    struct Note {
        std::string what;
        std::string other;
        int64_t step;
    };
    std::vector<Note> notes;
    std::vector<Collision> collisions;
    Vec3 hitAt{0, 0, 0};  // own position at the last collision

    // Adds the comparison result, 0 or 1, for each note, so an unknown kind gives 0.
    int Count(const std::string& what) const {
        int n = 0;
        for (const Note& note : notes) n += note.what == what;
        return n;
    }
    // The pointer leads into notes and holds only until the next callback appends to them. Kinds
    // that never came give null.
    const Note* First(const std::string& what) const {
        for (const Note& note : notes)
            if (note.what == what) return &note;
        return nullptr;
    }

    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
    // The position is taken inside the callback because the body moves on afterwards, and the
    // contact point is later compared with where the body was at this moment.
    void OnCollisionEnter(Collision& collision) override {
        Add("collision", *collision.collider);
        collisions.push_back(collision);
        hitAt = transform().position();
    }

  private:
    void Add(const char* what, Collider& other) {
        // With a collider on a child object, other.name() gives the child's name and not that of
        // the object with the body.
        notes.push_back({what, other.name(), gameObject().scene().engine().physics().stepCount()});
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    Engine engine;
    // Bound to the engine's scene during construction, so engine must stay declared before it.
    Scene& scene = engine.activeScene();

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    int64_t stepCount() { return engine.physics().stepCount(); }

    // The position is set before the caller adds colliders or a body, so these start out in the
    // right place.
    GameObject& Make(const std::string& name, Vec3 position = {0, 0, 0}) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(position);
        return o;
    }
    /// A 2 x 2 static trigger volume at the origin.
    GameObject& Volume(Vec3 position = {0, 0, 0}) {
        // No Rigidbody is added, which makes the volume static.
        GameObject& o = Make("Volume", position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {2, 1, 2};
        box.isTrigger = true;
        o.AddComponent<PhysicsProbe>();
        return o;
    }
    // A sphere with its own body and a probe. It is dynamic unless kinematic is set, and it starts
    // at rest.
    GameObject& Ball(const std::string& name, Vec3 position, bool kinematic = false, float radius = 0.5f) {
        GameObject& o = Make(name, position);
        o.AddComponent<SphereCollider>().radius = radius;
        o.AddComponent<Rigidbody>().isKinematic = kinematic;
        o.AddComponent<PhysicsProbe>();
        return o;
    }
};

// --- triggers ---------------------------------------------------------------------------------------------

enum class Drive { DynamicVelocity, KinematicVelocity, KinematicMovePosition, TransformEveryStep };

struct PassCase {
    const char* name;
    Drive drive;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// A body crossing a volume: one enter, a stay on every step in between, one exit — for the body and for the
// volume, however the body is moved (kinematic against static is not a Box2D contact at all).
TEST_P(TriggerPassTest, OneEnterStaysBetweenOneExit) {
    GameObject& volume = Volume();
    const Drive drive = GetParam().drive;
    // Starts at z = -4, well clear of the volume, whose near side is at z = -1. The one case
    // driven by a dynamic velocity needs a dynamic body; the other three use a kinematic one.
    GameObject& ball = Ball("Ball", {0, 0.7f, -4}, drive != Drive::DynamicVelocity);
    auto& rb = *ball.GetComponent<Rigidbody>();
    const float speed = 5.0f;
    // These two drives need their speed set once. The other two are given a new place before each
    // step in the loop below.
    if (drive == Drive::DynamicVelocity || drive == Drive::KinematicVelocity) rb.SetVelocity({0, 0, speed});

    for (int i = 0; i < 120; ++i) {
        // The place the ball should have after this step: -3.9 for i = 0, then 0.1 further each
        // step up to 8 after 120 steps. All four drives thus follow the same path and can share
        // the checks.
        const float z = -4.0f + speed * kStep * static_cast<float>(i + 1);
        if (drive == Drive::KinematicMovePosition) rb.MovePosition({0, 0.7f, z});
        if (drive == Drive::TransformEveryStep) ball.transform().SetPosition({0, 0.7f, z});
        Steps(1);
    }
    EXPECT_NEAR(ball.transform().position().z, 8.0f, 0.05f);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 0.7f) << "height stays on the transform";

    // Both parties must see the same history, so the same checks run on each probe.
    for (GameObject* side : {&volume, &ball}) {
        SCOPED_TRACE(side->name());
        const auto& probe = *side->GetComponent<PhysicsProbe>();
        ASSERT_EQ(probe.Count("enter"), 1);
        ASSERT_EQ(probe.Count("exit"), 1);
        const int64_t enterStep = probe.First("enter")->step;
        const int64_t exitStep = probe.First("exit")->step;
        // The enter step and the exit step carry no stay of their own. An enter at step 5 and an
        // exit at step 35, for example, leave 29 stays.
        EXPECT_EQ(probe.Count("stay"), exitStep - enterStep - 1);
        for (const auto& note : probe.notes)
            if (note.what == "stay") {
                EXPECT_TRUE(note.step > enterStep && note.step < exitStep);
            }
        // Overlap lasts 3 units (2 of box + 1 of ball) at 0.1 units a step: about 30 steps.
        EXPECT_NEAR(static_cast<double>(exitStep - enterStep), 30.0, 2.0);
        // A trigger overlap must not be reported as a solid hit as well.
        EXPECT_EQ(probe.Count("collision"), 0);
    }
    EXPECT_EQ(volume.GetComponent<PhysicsProbe>()->First("enter")->other, "Ball");
    EXPECT_EQ(ball.GetComponent<PhysicsProbe>()->First("enter")->other, "Volume");
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         ::testing::Values(PassCase{"DynamicVelocity", Drive::DynamicVelocity},
                                           PassCase{"KinematicVelocity", Drive::KinematicVelocity},
                                           PassCase{"KinematicMovePosition", Drive::KinematicMovePosition},
                                           PassCase{"TransformEveryStep", Drive::TransformEveryStep}),
                         [](const auto& param) { return std::string(param.param.name); });

enum class Leave { DeactivateMover, DisableMoverCollider, DeactivateVolume, DisableVolumeCollider };

struct LeaveCase {
    const char* name;
    Leave how;
};

class TriggerLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Switching either party off inside the volume ends the contact with no exit; switching it back on while it
// still overlaps reports a fresh enter on the next step.
TEST_P(TriggerLeaveTest, NoExitWhenSwitchedOffAndEnterAgainWhenBack) {
    GameObject& volume = Volume();
    GameObject& ball = Ball("Ball", {0, 0, 0}, /*kinematic=*/true);
    // The ball is placed inside the volume, so the first step reports the enter and the next two
    // report stays.
    Steps(3);
    auto& volumeProbe = *volume.GetComponent<PhysicsProbe>();
    auto& ballProbe = *ball.GetComponent<PhysicsProbe>();
    ASSERT_EQ(volumeProbe.Count("enter"), 1);

    // Switches one party, either its whole object or just its collider. With the mover's collider
    // off, its body stays in place without a shape.
    auto toggle = [&](bool on) {
        switch (GetParam().how) {
            case Leave::DeactivateMover:
                ball.SetActive(on);
                break;
            case Leave::DisableMoverCollider:
                ball.GetComponent<SphereCollider>()->SetEnabled(on);
                break;
            case Leave::DeactivateVolume:
                volume.SetActive(on);
                break;
            case Leave::DisableVolumeCollider:
                volume.GetComponent<BoxCollider>()->SetEnabled(on);
                break;
        }
    };
    toggle(false);
    Steps(5);
    EXPECT_EQ(volumeProbe.Count("exit"), 0);
    EXPECT_EQ(ballProbe.Count("exit"), 0);
    // Taken as the base for the last check, so the stays from before the switch do not count
    // there.
    const int staysWhileOff = volumeProbe.Count("stay");

    toggle(true);
    EXPECT_EQ(volumeProbe.Count("enter"), 1) << "nothing is reported before the next step";
    Steps(1);
    EXPECT_EQ(volumeProbe.Count("enter"), 2);
    EXPECT_EQ(ballProbe.Count("enter"), 2);
    EXPECT_EQ(volumeProbe.Count("exit"), 0);
    // The step with the fresh enter brings no stay, so these two steps add exactly two.
    Steps(2);
    EXPECT_EQ(volumeProbe.Count("stay"), staysWhileOff + 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeaveTest,
                         ::testing::Values(LeaveCase{"DeactivateMover", Leave::DeactivateMover},
                                           LeaveCase{"DisableMoverCollider", Leave::DisableMoverCollider},
                                           LeaveCase{"DeactivateVolume", Leave::DeactivateVolume},
                                           LeaveCase{"DisableVolumeCollider", Leave::DisableVolumeCollider}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, DestroyedInsideGivesNoExitAndLeavesTheWorld) {
    GameObject& volume = Volume();
    GameObject& ball = Ball("Ball", {0, 0, 0});
    Steps(2);
    // Counted while both colliders are in the world, to show later that the destroyed ball took
    // its own out.
    const size_t colliders = engine.physics().colliderCount();
    Destroy(&ball);
    Steps(3);
    const auto& probe = *volume.GetComponent<PhysicsProbe>();
    EXPECT_EQ(probe.Count("enter"), 1);
    EXPECT_EQ(probe.Count("exit"), 0);
    EXPECT_EQ(engine.physics().colliderCount(), colliders - 1);
}

// A callback that deactivates the other party stops the rest of that party's deliveries.
TEST_F(PhysicsTest, CallbackThatDeactivatesTheOtherPartyIsSafe) {
    // Switches the other object off in the middle of event delivery, before that object has
    // received its own enter.
    struct Killer : Component {
        void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
    };
    GameObject& volume = Volume();
    volume.AddComponent<Killer>();
    GameObject& ball = Ball("Ball", {0, 0, 0});
    Steps(3);
    EXPECT_FALSE(ball.activeSelf());
    // The volume's callbacks ran first and switched the ball off, so the ball's own enter is
    // dropped. No stay follows for the volume, as the ball's shape has left the world.
    EXPECT_EQ(ball.GetComponent<PhysicsProbe>()->Count("enter"), 0);
    EXPECT_EQ(volume.GetComponent<PhysicsProbe>()->Count("enter"), 1);
    EXPECT_EQ(volume.GetComponent<PhysicsProbe>()->Count("stay"), 0);
}

// A static volume that code moves follows its transform, even onto a body that has gone to sleep.
TEST_F(PhysicsTest, StaticTriggerMovedByItsTransformFollows) {
    GameObject& volume = Volume({20, 0, 0});
    GameObject& ball = Ball("Ball", {0, 0, 0});
    // 60 steps are 1.2 s at rest, more than the half second Box2D needs before it lets a body
    // sleep.
    Steps(60);
    ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    auto& probe = *volume.GetComponent<PhysicsProbe>();
    EXPECT_EQ(probe.Count("enter"), 0);

    // Nothing touches the ball here. The moved volume alone must bring about the enter, although
    // the body it now covers is asleep.
    volume.transform().SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(probe.Count("enter"), 1);
    volume.transform().SetPosition({-20, 0, 0});
    Steps(1);
    EXPECT_EQ(probe.Count("exit"), 1);
    EXPECT_EQ(ball.GetComponent<PhysicsProbe>()->Count("exit"), 1);
}

// A collider on a child object belongs to the ancestor's body: it moves with it, sits at its local offset,
// and its events also reach the body's object.
TEST_F(PhysicsTest, ChildColliderIsPartOfTheAncestorsBody) {
    // The volume covers x from 2 to 4, right in the path of the bumper at x = 3. The car's own
    // centre passes at x = 0 and the car has no collider itself, so any event it gets comes
    // through the bumper.
    GameObject& volume = Volume({3, 0, 0});
    GameObject& car = Make("Car", {0, 0, -6});
    auto& rb = car.AddComponent<Rigidbody>();
    car.AddComponent<PhysicsProbe>();
    GameObject& bumper = scene.CreateObject("Bumper", &car.transform());
    bumper.transform().SetLocalPosition({3, 0, 0});
    bumper.AddComponent<SphereCollider>().radius = 0.25f;
    bumper.AddComponent<PhysicsProbe>();
    rb.SetVelocity({0, 0, 10});
    // 60 steps at 0.2 units each take the car from z = -6 to z = 6, all the way through the
    // volume.
    Steps(60);
    EXPECT_EQ(bumper.GetComponent<SphereCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(volume.GetComponent<PhysicsProbe>()->Count("enter"), 1);
    // The volume is told about the collider that touched it, not about the object that holds the
    // body.
    EXPECT_EQ(volume.GetComponent<PhysicsProbe>()->First("enter")->other, "Bumper");
    EXPECT_EQ(bumper.GetComponent<PhysicsProbe>()->Count("enter"), 1);
    EXPECT_EQ(car.GetComponent<PhysicsProbe>()->Count("enter"), 1);
    EXPECT_NEAR(bumper.transform().position().x, 3.0f, 1e-4f);

    // Turning, the child's offset is recomputed every step; rounding alone must not rebuild its fixture.
    const int64_t builds = engine.physics().fixtureBuildCount();
    rb.SetVelocity({0, 0, 0});
    rb.angularDrag = 0.0f;
    // 200 steps at 77 degrees a second turn the car by 308 degrees. The bumper's world position
    // changes at each step while its offset from the body does not, apart from rounding.
    rb.SetAngularVelocityY(77.0f);
    Steps(200);
    EXPECT_EQ(engine.physics().fixtureBuildCount(), builds);
    bumper.transform().SetLocalPosition({2, 0, 0});  // a real change does
    Steps(1);
    // One changed offset costs exactly one rebuilt fixture.
    EXPECT_EQ(engine.physics().fixtureBuildCount(), builds + 1);
}

// --- collisions -------------------------------------------------------------------------------------------

struct HitCase {
    const char* name;
    float speedA;  // ball A moves along +z toward B
    float speedB;  // ball B moves along +z too (negative: toward A)
    bool bStatic;  // B is a static wall
};

class CollisionTest : public PhysicsTest, public ::testing::WithParamInterface<HitCase> {};

// First touch reports once, to both parties, with the relative velocity before the solver took it away.
TEST_P(CollisionTest, EnterCarriesRelativeVelocityOnce) {
    const HitCase& c = GetParam();
    // The ball's front is at z = -2.5 and the box's near face at z = 2.5, so they meet after 5
    // units. Closing at 10 that takes about 25 steps, closing at 7 about 36, so 150 steps cover
    // all rows.
    GameObject& a = Ball("A", {0, 0, -3});
    a.GetComponent<Rigidbody>()->SetVelocity({0, 0, c.speedA});
    GameObject& b = Make("B", {0, 0, 3});
    b.AddComponent<BoxCollider>().size = {4, 1, 1};
    b.AddComponent<PhysicsProbe>();
    // A wall is simply a collider without a Rigidbody; its row has speedB = 0, so the closing
    // speed below holds for it too.
    if (!c.bStatic) b.AddComponent<Rigidbody>().SetVelocity({0, 0, c.speedB});

    Steps(150);
    const auto& pa = *a.GetComponent<PhysicsProbe>();
    const auto& pb = *b.GetComponent<PhysicsProbe>();
    ASSERT_EQ(pa.Count("collision"), 1);
    ASSERT_EQ(pb.Count("collision"), 1);
    // Each side receives the other's velocity minus its own. In RearEnd, A at 9 follows B at 2:
    // closing is 7, A reads 2 - 9 = -7 and B reads +7.
    const float closing = c.speedA - c.speedB;
    EXPECT_NEAR(pa.collisions[0].relativeVelocity.z, -closing, 0.05f) << "B as A sees it";
    EXPECT_NEAR(pb.collisions[0].relativeVelocity.z, closing, 0.05f) << "A as B sees it";
    EXPECT_NEAR(glm::length(pa.collisions[0].relativeVelocity), std::fabs(closing), 0.05f);
    EXPECT_EQ(&pa.collisions[0].gameObject(), &b);
    // Against the static wall both sides of this comparison are null.
    EXPECT_EQ(pa.collisions[0].rigidbody, b.GetComponent<Rigidbody>());
    EXPECT_EQ(pb.collisions[0].rigidbody, a.GetComponent<Rigidbody>());
    // The front of the ball lies one radius, 0.5, ahead of its centre at the time of the hit.
    EXPECT_NEAR(pa.collisions[0].contactPoint.z, pa.hitAt.z + 0.5f, 0.3f) << "at A's front";
    EXPECT_EQ(pa.Count("enter"), 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, CollisionTest,
                         ::testing::Values(HitCase{"IntoWall", 10.0f, 0.0f, true},
                                           HitCase{"HeadOn", 5.0f, -5.0f, false},
                                           HitCase{"RearEnd", 9.0f, 2.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, RestingContactDoesNotRepeatEnter) {
    GameObject& a = Ball("A", {0, 0, 0});
    // The wall's near face is at z = 0.5, just where the ball's surface ends, so the two touch
    // from the start.
    GameObject& wall = Make("Wall", {0, 0, 1.0f});
    wall.AddComponent<BoxCollider>().size = {4, 1, 1};
    wall.AddComponent<PhysicsProbe>();
    auto& rb = *a.GetComponent<Rigidbody>();
    for (int i = 0; i < 100; ++i) {
        // A force acts for one step only, so it is given again before each one.
        rb.AddForce({0, 0, 20});  // kept pressed against the wall
        Steps(1);
    }
    EXPECT_EQ(a.GetComponent<PhysicsProbe>()->Count("collision"), 1);
    EXPECT_EQ(wall.GetComponent<PhysicsProbe>()->Count("collision"), 1);
}

// --- the step and the clock -------------------------------------------------------------------------------

TEST_F(PhysicsTest, TimeScaleZeroTakesNoStep) {
    GameObject& volume = Volume();
    GameObject& ball = Ball("Ball", {0, 0, -1});
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
    // The ball already overlaps the volume at z = -1, so stays are being counted before the clock
    // stops.
    Steps(2);
    const int64_t before = stepCount();
    const Vec3 at = ball.transform().position();
    const int stays = volume.GetComponent<PhysicsProbe>()->Count("stay");
    Time::SetTimeScale(0.0f);
    // Frames go on but physics does not: the step count, the ball's place and the number of stays
    // must all stand still.
    Steps(50);
    EXPECT_EQ(stepCount(), before);
    EXPECT_EQ(ball.transform().position(), at);
    EXPECT_EQ(volume.GetComponent<PhysicsProbe>()->Count("stay"), stays);
    Time::SetTimeScale(1.0f);
    Steps(1);
    // The first frame at normal speed makes one step. The 50 frames at scale 0 have left no
    // backlog to catch up on.
    EXPECT_EQ(stepCount(), before + 1);
}

TEST_F(PhysicsTest, BodiesAtRestFallAsleepAndWake) {
    GameObject& ball = Ball("Ball", {0, 0, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetVelocity({0, 0, 1});
    Steps(5);
    EXPECT_FALSE(rb.IsSleeping());
    rb.SetVelocity({0, 0, 0});
    // 20 steps are 0.4 s at rest, still short of the half second. The next 20 bring it to 0.8 s.
    Steps(20);
    EXPECT_FALSE(rb.IsSleeping()) << "Box2D waits half a second at rest";
    Steps(20);
    EXPECT_TRUE(rb.IsSleeping());
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    rb.SetVelocity({2, 0, 0});
    Steps(1);
    EXPECT_FALSE(rb.IsSleeping());
    // Sleep takes effect at once and drops the speed of 2 set above, so the body does not drift on
    // when it is woken again.
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(rb.velocity(), Vec3(0, 0, 0));
    const Vec3 at = ball.transform().position();
    Steps(5);
    EXPECT_EQ(ball.transform().position(), at);
    rb.AddForce({10, 0, 0});
    EXPECT_FALSE(rb.IsSleeping()) << "a push wakes it";
}

// --- the ground plane -------------------------------------------------------------------------------------

// Positive yaw turns +z toward +x in both directions of the mapping.
TEST_F(PhysicsTest, YawMapsBothWays) {
    GameObject& spinner = Ball("Spinner", {0, 0, 0});
    auto& rb = *spinner.GetComponent<Rigidbody>();
    // Without angular drag the spin stays at 90 degrees a second, so 50 steps, or one second, make
    // a quarter turn.
    rb.angularDrag = 0.0f;
    rb.SetAngularVelocityY(90.0f);
    Steps(50);
    EXPECT_NEAR(YawOf(spinner.transform().rotation()), 90.0f, 0.5f);
    EXPECT_NEAR(spinner.transform().forward().x, 1.0f, 1e-2f);
    EXPECT_NEAR(rb.angularVelocityY(), 90.0f, 1e-3f);

    // A long box turned by its transform: its length now lies along x.
    GameObject& beam = Make("Beam", {0, 0, 0});
    beam.transform().SetPosition({20, 0, 0});
    beam.transform().SetRotation(YawDegrees(90.0f));
    beam.AddComponent<BoxCollider>().size = {1, 1, 6};
    // There is no step between adding the box and this ray, so the query itself must see new
    // colliders. Turned by 90 degrees, the 6 units of length run from x = 17 to x = 23.
    auto alongX = engine.physics().Raycast({10, 0, 0}, {1, 0, 0}, 20.0f);
    ASSERT_TRUE(alongX);
    EXPECT_NEAR(alongX->point.x, 17.0f, 1e-3f);
    // Across the beam the box is 1 unit wide, so a ray along +z meets it at z = -0.5.
    auto alongZ = engine.physics().Raycast({20, 0, -10}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(alongZ);
    EXPECT_NEAR(alongZ->point.z, -0.5f, 1e-3f);

    // A shape ahead of a turned body lies the way the body faces, and turns with it.
    GameObject& turned = Make("Turned", {0, 0, -40});
    turned.transform().SetRotation(YawDegrees(90.0f));
    auto& turnedBody = turned.AddComponent<Rigidbody>();
    turnedBody.isKinematic = true;
    GameObject& nose = scene.CreateObject("Nose", &turned.transform());
    // Three units ahead of a body that faces +x: the nose stands at x = 3, z = -40, and a ray
    // coming from x = 10 meets its surface at 3.5.
    nose.transform().SetLocalPosition({0, 0, 3});
    nose.AddComponent<SphereCollider>().radius = 0.5f;
    Steps(1);
    auto ahead = engine.physics().Raycast({10, 0, -40}, {-1, 0, 0}, 20.0f);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->collider->name(), "Nose");
    EXPECT_NEAR(ahead->point.x, 3.5f, 1e-3f);
    turnedBody.SetAngularVelocityY(90.0f);
    // One second at 90 degrees brings the yaw to 180, so the nose now points to -z and sits at z =
    // -43. Its far side, half a unit on, is what the ray from z = -50 meets first.
    Steps(50);
    turnedBody.SetAngularVelocityY(0.0f);
    EXPECT_NEAR(nose.transform().position().z, -43.0f, 0.05f);
    auto behind = engine.physics().Raycast({0, 0, -50}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(behind);
    EXPECT_NEAR(behind->point.z, -43.5f, 0.05f);

    // A body placed with a yaw keeps it, and a push along its forward moves it that way.
    GameObject& car = Ball("Car", {0, 0, 40});
    car.transform().SetRotation(YawDegrees(30.0f));
    auto& carBody = *car.GetComponent<Rigidbody>();
    carBody.AddRelativeForce({0, 0, 50}, ForceMode::Impulse);
    Steps(1);
    const Vec3 v = carBody.velocity();
    // Yaw is measured from +z toward +x, so x goes first into atan2. The direction does not depend
    // on the body's mass.
    EXPECT_NEAR(std::atan2(v.x, v.z), glm::radians(30.0f), 1e-3f);
    EXPECT_NEAR(YawOf(car.transform().rotation()), 30.0f, 1e-3f);
}

TEST_F(PhysicsTest, WriteBackKeepsHeightAndTilt) {
    GameObject& ball = Ball("Ball", {0, 2.5f, 0});
    // Physics works with x, z and yaw alone. The tilt about x and the height exist only on the
    // transform, and writing the pose back must not flatten them.
    ball.transform().SetRotation(EulerDegrees({10, 0, 0}));
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetVelocity({3, 0, 0});
    rb.SetAngularVelocityY(45.0f);
    Steps(10);
    const Transform& t = ball.transform();
    EXPECT_FLOAT_EQ(t.position().y, 2.5f);
    // 10 steps are 0.2 s, which at 3 units a second makes 0.6.
    EXPECT_NEAR(t.position().x, 0.6f, 1e-3f);
    EXPECT_NEAR(ToEulerDegrees(t.rotation()).x, 10.0f, 1e-2f);
}

// --- body settings ----------------------------------------------------------------------------------------

TEST_F(PhysicsTest, MassDragAndConstraints) {
    GameObject& heavy = Ball("Heavy", {0, 0, 0});
    auto& h = *heavy.GetComponent<Rigidbody>();
    h.mass = 4.0f;
    for (int i = 0; i < 50; ++i) {
        h.AddForce({0, 0, 8});
        Steps(1);
    }
    // 8 N on 4 kg accelerate by 2 units per second squared, and 50 steps last one second.
    EXPECT_NEAR(h.velocity().z, 2.0f, 1e-3f) << "8 N for 1 s on 4 kg";

    GameObject& slowed = Ball("Slowed", {10, 0, 0});
    auto& s = *slowed.GetComponent<Rigidbody>();
    // A smooth decay from 10 with drag 2 would leave 10 * e^-2, about 1.35, after one second. The
    // wide bounds leave room for the way the solver applies drag in steps.
    s.drag = 2.0f;
    s.SetVelocity({0, 0, 10});
    Steps(50);
    EXPECT_LT(s.velocity().z, 2.0f);
    EXPECT_GT(s.velocity().z, 0.5f);

    GameObject& pinned = Ball("Pinned", {20, 0, 0});
    auto& p = *pinned.GetComponent<Rigidbody>();
    p.freezePosition = true;
    p.freezeRotation = true;
    for (int i = 0; i < 20; ++i) {
        // The force acts half a unit beside the centre, so it would both push and turn the body;
        // each of the two freezes has something to hold.
        p.AddForceAtPosition({0, 0, 100}, {20.5f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(pinned.transform().position(), Vec3(20, 0, 0));
    EXPECT_NEAR(YawOf(pinned.transform().rotation()), 0.0f, 1e-4f);

    // A kinematic body is not pushed by a dynamic one.
    GameObject& wall = Ball("KinematicWall", {30, 0, 2}, /*kinematic=*/true, 1.0f);
    GameObject& bullet = Ball("Bullet", {30, 0, -2});
    // Unhindered, the bullet would reach z = 8 in 50 steps. The wall's near side is at z = 1, so
    // the bullet's centre must stay short of that.
    bullet.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    Steps(50);
    EXPECT_EQ(wall.transform().position(), Vec3(30, 0, 2));
    EXPECT_LT(bullet.transform().position().z, 1.0f);
}

TEST_F(PhysicsTest, TeleportByTransformMovesTheBody) {
    GameObject& ball = Ball("Ball", {0, 0, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetVelocity({1, 0, 0});
    Steps(10);
    ball.transform().SetPosition({50, 1, 50});
    Steps(1);
    // The teleport keeps the velocity: the one step after it adds 1 * 0.02 to x.
    EXPECT_NEAR(ball.transform().position().x, 50.02f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().z, 50.0f, 1e-4f);
    // The ray runs at height 0 while the ball, with radius 0.5, is centred at height 1. It still
    // hits, because queries work on the ground plane and ignore height.
    auto hit = engine.physics().Raycast({50, 0, 40}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Ball");
}

// A pose changed anywhere up the hierarchy reaches Box2D, though the object's own transform was not touched:
// a moved parent carries a static shape and teleports a body; re-parenting a shape onto another body, or
// scaling an ancestor, rebuilds it there.
TEST_F(PhysicsTest, ChangesUpTheHierarchyReachTheWorld) {
    // Names the first collider within 4 units along +z from the given point, so each check below
    // can ask what stands there.
    auto found = [&](Vec3 from) {
        auto hit = engine.physics().Raycast(from, {0, 0, 1}, 4.0f);
        return hit ? hit->collider->gameObject().name() : std::string("nothing");
    };
    GameObject& holder = Make("Holder", {0, 0, 0});
    GameObject& post = scene.CreateObject("Post", &holder.transform());
    post.AddComponent<BoxCollider>().size = {1, 1, 1};
    GameObject& rig = Make("Rig", {0, 0, 20});
    GameObject& ball = Ball("Ball", {0, 0, 0});
    // With false the local pose is kept, so the ball's local origin moves to the rig's place at z
    // = 20.
    ball.transform().SetParent(&rig.transform(), false);
    Steps(2);
    ASSERT_EQ(found({0, 0, -2}), "Post");
    ASSERT_EQ(found({0, 0, 18}), "Ball");

    // Only the two parents are moved. The checks after the step ask whether the post and the ball
    // arrived with them.
    holder.transform().SetPosition({30, 0, 0});
    rig.transform().SetPosition({-30, 0, 20});
    Steps(1);
    EXPECT_EQ(found({0, 0, -2}), "nothing");
    EXPECT_EQ(found({30, 0, -2}), "Post");
    EXPECT_EQ(found({-30, 0, 18}), "Ball");

    // The post moves onto the ball's body and travels with it.
    post.transform().SetParent(&ball.transform(), false);
    // Three units ahead of the ball, so the post is a second shape on the ball's body at a fixed
    // offset.
    post.transform().SetLocalPosition({0, 0, 3});
    ball.GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
    // One second at 10 units a second takes the ball, and the post with it, from x = -30 to x =
    // -20.
    Steps(50);
    EXPECT_EQ(post.GetComponent<BoxCollider>()->attachedRigidbody(), ball.GetComponent<Rigidbody>());
    const Vec3 at = post.transform().position();
    EXPECT_NEAR(at.x, -20.0f, 0.5f);
    // The ray starts 2 units before the post and thus 1 unit past the ball's centre, so it cannot
    // hit the ball, whose radius is 0.5.
    EXPECT_EQ(found({at.x, 0, at.z - 2}), "Post");

    // A scaled ancestor scales the shape: a ray beside the post hits once the rig is three times as large.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Steps(1);
    // The post is half a unit wide to each side, so a ray 1.2 units beside its centre misses.
    // Scaled by 3 it reaches 1.5 units, and the same ray hits.
    const Vec3 beside = post.transform().position() + Vec3{1.2f, 0, -3};
    EXPECT_EQ(found(beside), "nothing");
    rig.transform().SetLocalScale({3, 1, 3});
    Steps(1);
    // The position is read again because scaling the rig also moves what hangs below it.
    EXPECT_EQ(found(post.transform().position() + Vec3{1.2f, 0, -3}), "Post");
}

// --- queries ----------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastAndOverlapFindWhatIsThere) {
    Volume({0, 0, 5});  // a trigger in the way
    GameObject& near = Make("Near", {0, 0, 10});
    near.AddComponent<BoxCollider>().size = {2, 1, 2};
    GameObject& far = Make("Far", {0, 0, 20});
    far.AddComponent<BoxCollider>().size = {2, 1, 2};
    // The rays from the origin below start inside this ball, so they need to be told to ignore it.
    GameObject& self = Ball("Self", {0, 0, 0});

    auto& physics = engine.physics();
    // The options hold whether triggers count and a transform whose colliders are skipped. The
    // direction has length 2, yet the distance comes out as 9 units: it is normalised first.
    auto first = physics.Raycast({0, 0, 0}, {0, 0, 2}, 50.0f, {false, &self.transform()});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->name(), "Near");
    EXPECT_NEAR(first->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(first->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(first->rigidbody(), nullptr);

    // With the default options nothing is skipped, so the ball at the origin is the first hit, and
    // its body is reported too.
    auto fromBehind = physics.Raycast({0, 0, -5}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(fromBehind);
    EXPECT_EQ(fromBehind->collider->name(), "Self");
    EXPECT_EQ(fromBehind->rigidbody(), self.GetComponent<Rigidbody>());
    auto ignoring = physics.Raycast({0, 0, -5}, {0, 0, 1}, 50.0f, {false, &self.transform()});
    ASSERT_TRUE(ignoring);
    EXPECT_EQ(ignoring->collider->name(), "Near");

    // With triggers included, the hits come ordered by distance: 4, 9 and 19 units.
    auto all = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 50.0f, {true, &self.transform()});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "Volume");
    EXPECT_EQ(all[1].collider->name(), "Near");
    EXPECT_EQ(all[2].collider->name(), "Far");

    // The nearest solid box begins 9 units away, just out of reach of a ray of 8.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 8.0f, {false, &self.transform()}));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 8.0f)) << "no direction, no hit";

    // The circle reaches from z = 5.5 to z = 9.5, so it cuts the volume, which ends at 6, and
    // Near, which begins at 9, but neither the ball nor Far.
    auto around = physics.OverlapCircle({0, 0, 7.5f}, 2.0f, {true, nullptr});
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0]->name(), "Volume");
    EXPECT_EQ(around[1]->name(), "Near");
    // By default triggers are left out, so only Near remains.
    EXPECT_EQ(physics.OverlapCircle({0, 0, 7.5f}, 2.0f).size(), 1u);
    // A negative radius is taken as covering nothing.
    EXPECT_TRUE(physics.OverlapCircle({0, 0, 7.5f}, -1.0f).empty());
}

// A body whose collider set changes keeps one body and its mass.
TEST_F(PhysicsTest, ColliderAddedAfterTheBodyJoinsIt) {
    GameObject& car = Make("Car", {0, 0, 0});
    auto& rb = car.AddComponent<Rigidbody>();
    // The mass is set while the body has no shape at all. The later box must not replace it with a
    // mass of its own.
    rb.mass = 2.0f;
    Steps(1);
    car.AddComponent<BoxCollider>().size = {2, 1, 4};
    Steps(1);
    EXPECT_EQ(car.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    rb.AddForce({0, 0, 100}, ForceMode::Impulse);
    Steps(1);
    // An impulse of 100 on a mass of 2 gives a speed of 50, which shows that the mass set before
    // the collider still counts.
    EXPECT_NEAR(rb.velocity().z, 50.0f, 1e-3f);
    // Only the body is destroyed. Its collider has to be released from it, or it would go on
    // pointing at a destroyed component.
    Destroy(&rb);
    Steps(1);
    EXPECT_EQ(car.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(engine.physics().Raycast({0, 0, -10}, {0, 0, 1}, 20.0f))
        << "the collider stays, as a static one";
}

}  // namespace
}  // namespace citydrive
