// The shipped City's world as the player meets it: the gate runs lie off the traffic's lanes (passing cars
// neither offer nor finish one), a walker run over lies where it was hit, the construction site's crates
// stand in a car's way until they are knocked over, a warehouse door opens for its delivery, and a rolling
// ball keeps its speed through a pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "kit/lane_node.h"
#include "kit/street_pedestrian.h"
#include "kit/traffic_spawner.h"
#include "missions/van/van_missions_manager.h"
#include "scenes/city_play.h"
#include "world/pedestrian_manager.h"

namespace citydrive::testing {
namespace {

class CityWorld : public CityPlay {
  protected:
    Vec3 At(const std::string& id) { return Object(id).transform().position(); }
    static float Ground(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

    /// The player drives `vehicle` from `from` along `way` (in the ground plane), at `speed` and with the
    /// throttle held, until `done` or `seconds` have passed; the throttle is let go after.
    template <class F>
    bool DriveAt(const std::string& vehicle, Vec3 from, Vec3 way, float speed, F done, float seconds) {
        Drive(vehicle);
        const Vec3 ahead = glm::normalize(Vec3{way.x, 0, way.z});
        GameObject& car = Object(vehicle);
        car.transform().SetPositionAndRotation(from,
                                               glm::angleAxis(std::atan2(ahead.x, ahead.z), Vec3{0, 1, 0}));
        car.GetComponent<Rigidbody>()->SetVelocity(ahead * speed);
        engine.input().SetKey(Key::W, true);
        const bool reached = StepUntil(done, seconds);
        engine.input().SetKey(Key::W, false);
        return reached;
    }
};

// --- The gate runs ----------------------------------------------------------------------------------------

/// Distance in the ground plane from `p` to the rectangle from `low` to `high` (0 inside it).
float ToRectangle(Vec2 p, Vec2 low, Vec2 high) {
    const float dx = std::max({low.x - p.x, 0.0f, p.x - high.x});
    const float dz = std::max({low.y - p.y, 0.0f, p.y - high.y});
    return std::hypot(dx, dz);
}

/// Least distance in the ground plane from the segment a-b to the rectangle, to a few centimetres.
float SegmentToRectangle(Vec3 a, Vec3 b, Vec2 low, Vec2 high) {
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.05f));
    float best = 1e9f;
    for (int i = 0; i <= steps; ++i) {
        const Vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        best = std::min(best, ToRectangle({p.x, p.z}, low, high));
    }
    return best;
}

TEST_F(CityWorld, NoGateVolumeOrCourseMarkerLiesOnATrafficLane) {
    // Traffic drives from each lane node to the next ones, in lanes 6 wide (3 each side of that line).
    constexpr float kHalfLane = 3.0f;
    std::vector<std::pair<Vec3, Vec3>> lanes;
    for (LaneNode* node : Object("lanes").GetComponentsInChildren<LaneNode>())
        for (const LaneNode* next : node->next)
            if (next != nullptr) lanes.push_back({node->position(), next->position()});
    ASSERT_GT(lanes.size(), 500u);

    struct Area {
        std::string id;
        Vec2 low, high;
    };
    std::vector<Area> areas;
    for (const char* gate : {"gate1", "gate2"}) {
        for (const std::string part : {"Start", "Finish"}) {
            const std::string id = gate + part;
            const auto* box = Object(id).GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << id;
            ASSERT_TRUE(box->isTrigger) << id;
            const Vec3 c = At(id);
            areas.push_back({id,
                             {c.x - box->size.x / 2, c.z - box->size.z / 2},
                             {c.x + box->size.x / 2, c.z + box->size.z / 2}});
        }
        // The course markers as drawn (3 across), on the course and among the waypoints.
        for (const std::string group : {"Course", "Waypoints"})
            for (const Transform* child : Object(gate + group).transform().children()) {
                if (child->gameObject().GetComponent<Collider>() != nullptr) continue;  // the finish
                const Vec3 c = child->position();
                areas.push_back(
                    {child->gameObject().id(), {c.x - 1.5f, c.z - 1.5f}, {c.x + 1.5f, c.z + 1.5f}});
            }
    }
    ASSERT_EQ(areas.size(), 12u) << "two gates, each a start, a finish and two points twice";
    for (const Area& area : areas) {
        float nearest = 1e9f;
        for (const auto& [a, b] : lanes)
            nearest = std::min(nearest, SegmentToRectangle(a, b, area.low, area.high));
        EXPECT_GT(nearest, kHalfLane + 1.0f) << area.id << " reaches into a lane";
    }
}

TEST_F(CityWorld, StandingStillInAStartedGateRunTrafficNeverFinishesIt) {
    StandAt("gate1Start");
    ASSERT_TRUE(Shown("gate1OfferPanel"));
    ASSERT_TRUE(Click("gate1StartButton"));
    ASSERT_TRUE(Shown("gate1Finish"));
    for (int second = 0; second < 40; ++second) {
        StandAt(At("player"), 60);
        ASSERT_FALSE(Shown("gate1RewardPanel")) << "finished by traffic after " << second << " s";
    }
    StandAt("gate1Finish");
    EXPECT_TRUE(Shown("gate1RewardPanel")) << "the player's own arrival still finishes it";
}

TEST_F(CityWorld, TheWidestVehicleDrivingItsLanePastAGateStartIsOfferedNothing) {
    for (const char* gate : {"gate1", "gate2"}) {
        SCOPED_TRACE(gate);
        const std::string id = gate;
        const Vec3 start = At(id + "Start");
        // The lane that passes nearest, driven from end to end by the school bus (the widest of all).
        const LaneNode* from = nullptr;
        const LaneNode* to = nullptr;
        float nearest = 1e9f;
        for (LaneNode* node : Object("lanes").GetComponentsInChildren<LaneNode>())
            for (const LaneNode* next : node->next) {
                const float d = SegmentToRectangle(node->position(), next->position(), {start.x, start.z},
                                                   {start.x, start.z});
                if (d < nearest) nearest = d, from = node, to = next;
            }
        ASSERT_NE(from, nullptr);
        Drive("schoolBus1");
        GameObject& bus = Object("schoolBus1");
        const Vec3 a = from->position(), b = to->position();
        const Vec3 way = glm::normalize(b - a);
        const Quat heading = glm::angleAxis(std::atan2(way.x, way.z), Vec3{0, 1, 0});
        constexpr float kSpeed = 8.0f;
        for (float t = 0; t * kSpeed < glm::length(b - a); t += kFrame) {
            bus.transform().SetPositionAndRotation(a + way * (t * kSpeed), heading);
            bus.GetComponent<Rigidbody>()->SetVelocity(way * kSpeed);
            engine.Step(kFrame);
            ASSERT_FALSE(Shown(id + "OfferPanel"))
                << "offered to a bus in its lane " << t * kSpeed << " m on";
        }
        GetOut();
    }
}

// --- A walker run over ------------------------------------------------------------------------------------

TEST_F(CityWorld, AWalkerRunOverLiesWhereItWasHitAndStaysDown) {
    StepSeconds(2.0f);  // the traffic spawner fills the streets round the player
    // The nearest walker on its feet, walking on its body, with nothing in the 12 m ahead of it.
    const Vec3 player = At("player");
    StreetPedestrian* walker = nullptr;
    for (GameObject* o : Object("traffic").GetComponent<TrafficSpawner>()->pedestrianPool) {
        auto* p = o->GetComponent<StreetPedestrian>();
        if (!o->activeInHierarchy() || p == nullptr || p->simplified() || p->runOver) continue;
        const QueryFilter others{false, &o->transform()};
        if (engine.physics().Raycast(o->transform().position(), o->transform().forward(), 12.0f, others))
            continue;
        if (!walker ||
            Ground(o->transform().position(), player) < Ground(walker->transform().position(), player))
            walker = p;
    }
    ASSERT_NE(walker, nullptr);
    auto* manager = walker->GetComponent<PedestrianManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->ragdollBody, nullptr);
    GameObject* ragdoll = manager->ragdollBody;
    ASSERT_FALSE(ragdoll->activeSelf());

    // A car driven at it head-on from 10 m ahead of it, at 50 km/h.
    const Vec3 from = walker->transform().position();
    const Vec3 facing = walker->transform().forward();
    const Vec3 ahead = glm::normalize(Vec3{facing.x, 0, facing.z});
    ASSERT_TRUE(DriveAt(
        "car2", from + ahead * 10.0f, -ahead, 14.0f, [&] { return walker->runOver; }, 2.0f))
        << "the car missed the walker";
    engine.Step(kFrame);

    EXPECT_TRUE(manager->dead);
    EXPECT_FALSE(walker->gameObject().activeSelf());
    ASSERT_TRUE(ragdoll->activeInHierarchy());
    const Vec3 down = ragdoll->transform().position();
    EXPECT_LT(Ground(down, from), 3.0f)
        << "hit at " << from.x << ", " << from.z << "; lies at " << down.x << ", " << down.z;
    EXPECT_LT(Ground(down, walker->transform().position()), 0.01f) << "on the figure's last place";

    StepSeconds(10.0f);
    EXPECT_TRUE(ragdoll->activeInHierarchy()) << "it stays down";
    EXPECT_EQ(ragdoll->transform().position(), down);
    EXPECT_FALSE(walker->gameObject().activeSelf()) << "and nobody walks on in its place";
}

// --- The construction site's crates ------------------------------------------------------------------------

TEST_F(CityWorld, ACarDrivenIntoTheRestingCratesKnocksThemAndTheySettleLater) {
    std::vector<Rigidbody*> crates = Object("debrisPile").GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(crates.size(), 6u);
    StepSeconds(3.0f);  // long enough for every untouched crate to fall asleep
    for (Rigidbody* crate : crates) {
        EXPECT_TRUE(crate->IsSleeping());
        EXPECT_FALSE(crate->isKinematic) << "placed at rest, not settled";
        EXPECT_TRUE(crate->GetComponent<Collider>()->enabled());
    }

    // The middle column of crates, hit from the north at 45 km/h.
    float northmost = -1e9f;
    for (Rigidbody* crate : crates) northmost = std::max(northmost, crate->transform().position().z);
    std::vector<Vec3> before;
    for (Rigidbody* crate : crates) before.push_back(crate->transform().position());
    std::vector<float> xs;
    for (const Vec3& p : before) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    const float column = xs[xs.size() / 2];
    DriveAt(
        "car2", {column, 0, northmost + 10.0f}, {0, 0, -1}, 12.5f, [] { return false; }, 1.0f);
    int knocked = 0;
    for (size_t i = 0; i < crates.size(); ++i)
        knocked += Ground(crates[i]->transform().position(), before[i]) > 0.5f;
    EXPECT_GE(knocked, 1) << "the car drove through the crates";
    EXPECT_LT(knocked, 6) << "only the column in its way";

    // Knocked about, the crates come to rest and settle; those never touched stay as they stood.
    StepSeconds(15.0f);
    for (size_t i = 0; i < crates.size(); ++i) {
        SCOPED_TRACE(i);
        const bool moved = Ground(crates[i]->transform().position(), before[i]) > 0.5f;
        EXPECT_EQ(crates[i]->isKinematic, moved);
        EXPECT_EQ(crates[i]->GetComponent<Collider>()->enabled(), !moved);
    }
}

// --- A warehouse door -------------------------------------------------------------------------------------

TEST_F(CityWorld, TheWarehouseDoorOpensWhenAVanLevelStartsAndStaysOpenThroughARetry) {
    Drive("van1");
    StandAt("vanStarter1");
    engine.Step(kFrame);
    ASSERT_TRUE(Click("vanStartButton"));
    auto& van = static_cast<VanMissionsManager&>(Manager("van"));
    const std::string door = "warehouse" + std::to_string(van.selectedWarehouse) + "Door";
    const Vec3 closed = At(door);
    const auto* panel = Object(door).GetComponent<BoxCollider>();
    ASSERT_NE(panel, nullptr) << "the door is a solid panel";
    const float width = panel->size.x;
    ASSERT_TRUE(StepUntil([&] { return van.counting; }, 6.0f));
    StepSeconds(2.0f);
    EXPECT_GE(Ground(At(door), At(door + "way")), width * 0.99f) << "the door slid aside, out of its doorway";
    EXPECT_LT(std::abs(At(door).z - closed.z), 0.01f) << "along its wall";

    // The level run out of time and tried again from its failed screen.
    const Vec3 open = At(door);
    ASSERT_TRUE(StepUntil([&] { return Shown("vanFailedScreen"); }, 400.0f));
    ASSERT_TRUE(Click("vanRetryButton"));
    ASSERT_TRUE(StepUntil([&] { return van.counting; }, 6.0f));
    StepSeconds(2.0f);
    EXPECT_LT(Ground(At(door), open), 0.01f) << "open it stays";
}

// --- The stadium ball -------------------------------------------------------------------------------------

TEST_F(CityWorld, TheStadiumBallKeepsItsSpeedThroughAPause) {
    Rigidbody& ball = *Object("stadiumBall").GetComponent<Rigidbody>();
    ball.SetVelocity({6, 0, 0});
    engine.StepFrames(10, kFrame);
    const float rolling = glm::length(ball.velocity());
    ASSERT_GT(rolling, 4.0f);

    ASSERT_TRUE(Click("pauseButton"));
    engine.Step(kFrame);
    ASSERT_TRUE(Shown("pauseScreen"));
    ASSERT_EQ(Time::timeScale(), 0.0f);
    StepSeconds(10.0f);
    EXPECT_NEAR(glm::length(ball.velocity()), rolling, 1e-4f) << "ten seconds of pause slowed the ball";
    ASSERT_TRUE(Click("resumeButton"));
    engine.Step(kFrame);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_LT(glm::length(ball.velocity()), rolling) << "it slows again as it rolls";
}

}  // namespace
}  // namespace citydrive::testing
