// Intersections: traffic lights show each approach green, amber and red in turn from their cycle, traffic
// stops at red and drives on at green, a car turning left waits for the oncoming traffic sharing its green, a
// give-way junction lets one car through at a time, and the player's car may run a red light.
#include <gtest/gtest.h>

#include "kit/ai_driving.h"
#include "kit/give_way_junction.h"
#include "kit/lane_node.h"
#include "kit/traffic_light.h"
#include "kit/vehicle_driving.h"
#include "kit_world.h"

namespace citydrive {
namespace {
using kittest::KitWorld;

TEST(TrafficLightCycle, EachApproachGetsGreenAmberThenRedInTurn) {
    KitWorld world;
    auto& light = world.scene.CreateObject("Lights").AddComponent<TrafficLight>();
    light.greenTime = 5.0f;
    light.amberTime = 2.0f;
    light.clearanceTime = 1.0f;  // a slot of 8 s, a cycle of 32 s
    light.offset = 3.0f;
    ASSERT_FLOAT_EQ(light.cycleLength(), 32.0f);
    struct Case {
        int32_t phase;
        float time;
        SignalState state;
    };
    const Case cases[] = {
        {0, -3.0f, SignalState::Green}, {0, 1.9f, SignalState::Green},  {0, 2.1f, SignalState::Amber},
        {0, 4.1f, SignalState::Red},    {1, 4.1f, SignalState::Red},    {1, 5.1f, SignalState::Green},
        {1, 10.1f, SignalState::Amber}, {3, 24.0f, SignalState::Green}, {3, 27.0f, SignalState::Amber},
        {0, 29.0f, SignalState::Green}, {2, 15.0f, SignalState::Green}, {4, 15.0f, SignalState::Red},
        {-1, 0.0f, SignalState::Red},
    };
    for (const Case& c : cases)
        EXPECT_EQ(light.StateAt(c.phase, c.time), c.state) << "phase " << c.phase << " at " << c.time;
}

/// A road north into an intersection at the origin: the exit node 7 m before it names the junction, the
/// entry beyond it leads on north.
struct Crossing {
    KitWorld world;
    LaneNode* exit = nullptr;
    LaneNode* beyond = nullptr;
    GameObject* intersection = nullptr;

    template <class J>
    J& Build(int32_t phase = 0) {
        intersection = &world.scene.CreateObject("Intersection");
        J& junction = intersection->AddComponent<J>();
        exit = &world.Node("Exit", {0, 0, -7});
        beyond = &world.Node("Beyond", {0, 0, 7});
        LaneNode& far = world.Node("Far", {0, 0, 80});
        exit->next = {beyond};
        exit->junction = &junction;
        exit->signalPhase = phase;
        beyond->next = {&far};
        return junction;
    }
    AiDriving& Car(const std::string& name, float z) {
        GameObject& car = world.Car(name, {0, 0, z}, 0.0f, VehicleStatus::AI);
        auto& ai = *car.GetComponent<AiDriving>();
        ai.targetNode = exit;
        return ai;
    }
};

TEST(TrafficLightStop, TrafficWaitsAtRedBeforeTheLineAndGoesAtGreen) {
    Crossing crossing;
    auto& light = crossing.Build<TrafficLight>(1);  // phase 1: red for the first slot
    light.greenTime = 6.0f;
    light.amberTime = 2.0f;
    light.clearanceTime = 1.0f;
    AiDriving& car = crossing.Car("Traffic", -40.0f);
    crossing.world.Seconds(8.5f);  // the first slot (phase 0) and its amber are over, the clearance runs
    const float z = car.transform().position().z;
    EXPECT_LT(car.currentSpeed, 1.0f);
    EXPECT_LT(z, -7.0f - 2.0f) << "its nose stops before the line";
    EXPECT_GT(z, -7.0f - 6.0f) << "close to the line";
    EXPECT_EQ(car.targetNode, crossing.exit);
    crossing.world.Seconds(4.0f);  // green for phase 1
    EXPECT_GT(car.transform().position().z, 0.0f) << "it drove on at green";
}

TEST(TrafficLightStop, OncomingTrafficAndACarTurningLeftAcrossItAreNeverInTogether) {
    KitWorld world;
    auto& light = world.scene.CreateObject("Lights").AddComponent<TrafficLight>();
    light.phaseCount = 2;
    light.greenTime = 120.0f;  // north- and southbound green (phase 0) all the while
    // Northbound on the lane 3 m east of the centre line, turning left (west); southbound straight on, 3 m
    // west of it.
    LaneNode& northExit = world.Node("NorthboundExit", {3, 0, -7});
    LaneNode& westEntry = world.Node("WestEntry", {-7, 0, 3});
    LaneNode& west = world.Node("West", {-80, 0, 3});
    LaneNode& southExit = world.Node("SouthboundExit", {-3, 0, 7});
    southExit.transform().SetRotation(YawDegrees(180.0f));
    LaneNode& southEntry = world.Node("SouthEntry", {-3, 0, -7});
    LaneNode& south = world.Node("South", {-3, 0, -80});
    northExit.next = {&westEntry};
    westEntry.next = {&west};
    southExit.next = {&southEntry};
    southEntry.next = {&south};
    for (LaneNode* exit : {&northExit, &southExit}) {
        exit->junction = &light;
        exit->signalPhase = 0;
    }
    GameObject& turning = world.Car("Turning", {3, 0, -25}, 0.0f, VehicleStatus::AI);
    turning.GetComponent<AiDriving>()->targetNode = &northExit;
    GameObject& oncoming = world.Car("Oncoming", {-3, 0, 30}, 180.0f, VehicleStatus::AI);
    oncoming.GetComponent<AiDriving>()->targetNode = &southExit;
    size_t most = 0;
    for (int step = 0; step < 1500; ++step) {
        world.Steps(1);
        most = std::max(most, light.CarsInside());
    }
    EXPECT_EQ(most, 1u) << "both were in the intersection at once";
    EXPECT_LT(turning.transform().position().x, -20.0f) << "the car turning left got through";
    EXPECT_LT(oncoming.transform().position().z, -20.0f) << "the oncoming car got through";
}

TEST(TrafficLightStop, ThePlayersCarRunsTheRed) {
    Crossing crossing;
    crossing.Build<TrafficLight>(3);  // red for a long while
    GameObject& car = crossing.world.Car("Mine", {0, 0, -40}, 0.0f, VehicleStatus::Player);
    auto* driving = car.GetComponent<VehicleDriving>();
    for (int i = 0; i < 300; ++i) {
        driving->SetInputs(1.0f, 0.0f, 0.0f);
        crossing.world.Steps(1);
    }
    EXPECT_GT(car.transform().position().z, 10.0f);
}

TEST(GiveWay, OneCarAtATimeAndTheNextOnceItIsThrough) {
    KitWorld world;
    auto& junction = world.scene.CreateObject("Junction").AddComponent<GiveWayJunction>();
    GameObject& a = world.Car("A", {0, 0, -9}, 0.0f, VehicleStatus::AI);
    GameObject& b = world.Car("B", {-9, 0, 0}, 90.0f, VehicleStatus::AI);
    auto& first = *a.GetComponent<AiDriving>();
    auto& second = *b.GetComponent<AiDriving>();
    world.Steps(1);
    EXPECT_EQ(junction.MayEnter(first, 0, 6.0f, 0.0f), JunctionAnswer::Wait) << "not yet at its line";
    EXPECT_EQ(junction.MayEnter(first, 0, 1.0f, 0.0f), JunctionAnswer::Entered);
    EXPECT_EQ(junction.MayEnter(second, 1, 1.0f, 0.0f), JunctionAnswer::Wait) << "the intersection is taken";
    junction.Leave(first);
    EXPECT_EQ(junction.MayEnter(second, 1, 1.0f, 0.0f), JunctionAnswer::Entered);
    // A holder taken away without leaving no longer counts.
    b.SetActive(false);
    EXPECT_EQ(junction.CarsInside(), 0u);
    EXPECT_EQ(junction.MayEnter(first, 0, 1.0f, 0.0f), JunctionAnswer::Entered);
}

TEST(GiveWay, TwoCarsMeetingThereBothGetThrough) {
    Crossing crossing;
    crossing.Build<GiveWayJunction>();
    // A second road from the west into the same intersection, on to the east.
    LaneNode& westExit = crossing.world.Node("WestExit", {-7, 0, 0});
    LaneNode& eastEntry = crossing.world.Node("EastEntry", {7, 0, 0});
    LaneNode& east = crossing.world.Node("East", {80, 0, 0});
    westExit.next = {&eastEntry};
    westExit.junction = crossing.exit->junction;
    eastEntry.next = {&east};
    AiDriving& north = crossing.Car("North", -30.0f);
    GameObject& other = crossing.world.Car("East", {-30, 0, 0}, 90.0f, VehicleStatus::AI);
    other.GetComponent<AiDriving>()->targetNode = &westExit;
    crossing.world.Seconds(20.0f);
    EXPECT_GT(north.transform().position().z, 20.0f);
    EXPECT_GT(other.transform().position().x, 20.0f);
}

}  // namespace
}  // namespace citydrive
