// School bus runs played through in a scene built from scene files: the to-school and from-school levels,
// the stop sequence's timing (door, children, passengers on board, cameras, the frozen bus), the goal line,
// the vehicle rule, and what a reset or a quit leaves on board.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "kit/car_driving.h"
#include "missions/bus/bus_mission.h"
#include "missions/bus/bus_mission_manager.h"
#include "missions/kind_scene.h"
#include "world/pedestrian_controller.h"

namespace citydrive {
namespace {

class BusRun : public testing::KindScene {
  protected:
    void SetUp() override {
        Load({"bus_run.json"});
        ASSERT_NE(BusMissionManager::instance, nullptr);
        Drive("bus");
        ASSERT_EQ(hub().drivingCarType, "bus");
    }

    BusMissionManager& bus() { return *BusMissionManager::instance; }

    /// Offers the level of `starter` and presses the start button.
    void StartLevel(const std::string& starter) {
        StopIn(starter);
        ASSERT_TRUE(Shown("offer"));
        ASSERT_TRUE(Click("startButton"));
    }

    /// Halts the bus in goal `id` and runs frames until its stop has begun (that frame included).
    void HaltIn(const std::string& id) {
        GameObject& vehicle = Object("bus");
        vehicle.transform().SetPosition(Object(id).transform().position());
        vehicle.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
        ASSERT_GE(SecondsUntil([&] { return bus().AtStop(); }, 0.2f), 0.0f) << "no stop at " << id;
    }

    /// Seconds since the stop began at which `value` changed, and when the stop was over.
    struct StopTimes {
        std::vector<float> changes;
        float over = -1.0f;
    };
    StopTimes RunStop(const std::function<int()>& value, float since = kFrame) {
        StopTimes times;
        int last = value();
        float t = since;  // by default the frame the stop began in has run
        while (bus().AtStop() && t < 10.0f) {
            engine.Step(kFrame);
            t += kFrame;
            if (value() != last) {
                times.changes.push_back(t);
                last = value();
            }
        }
        times.over = t;
        return times;
    }

    int OnBoard() { return hub().passangerAmount; }
    int SeatsShown() {
        int n = 0;
        for (const char* seat : {"seat0", "seat1", "seat2"}) n += Object(seat).activeSelf() ? 1 : 0;
        return n;
    }
    PedestrianController& Kid(const std::string& id) { return Get<PedestrianController>(id); }
    Transform& DoorPoint() { return Object("busDoorPoint").transform(); }
    bool BusFrozen() { return Get<Rigidbody>("bus").freezePosition; }
};

TEST_F(BusRun, ToSchoolPicksUpOneChildPerStopAndDropsThemAllAtTheSchool) {
    StartLevel("starter0");
    EXPECT_EQ(TextOf("offerTitle"), "School Bus Mission 1");
    EXPECT_EQ(TextOf("offerDescription"), "Drive the kids to school!");
    EXPECT_EQ(TextOf("offerReward"), "Reward: $ 2,500");
    // No countdown: the running screen and the controls at once.
    EXPECT_TRUE(Shown("running"));
    EXPECT_FALSE(Shown("countdown"));
    EXPECT_EQ(TextOf("countdownFigure"), "");
    EXPECT_FALSE(BusFrozen());
    EXPECT_TRUE(Get<CarDriving>("bus").enabled());
    EXPECT_EQ(Object("bus").transform().position(), Object("tsStart").transform().position());
    for (const char* kid : {"kidA", "kidB", "kidC"}) {
        EXPECT_TRUE(Shown(kid)) << kid;
        EXPECT_EQ(Kid(kid).currentAnimtion, "wave") << kid;
    }
    Frames(1);
    ASSERT_NE(Get<Image>("goalIcon").sprite, nullptr);
    EXPECT_EQ(Get<Image>("goalIcon").sprite->name, "stopIcon");

    const std::vector<std::string> stops = {"ts0", "ts1", "ts2"};
    const std::vector<std::string> kids = {"kidA", "kidB", "kidC"};
    const std::vector<std::string> goalAfter = {"1 / 3", "2 / 3", "Drive to School"};
    for (size_t k = 0; k < stops.size(); ++k) {
        SCOPED_TRACE(stops[k]);
        EXPECT_EQ(TextOf("goal"), std::to_string(k) + " / 3");
        EXPECT_TRUE(Shown(stops[k]));
        HaltIn(stops[k]);
        const float timeAtHalt = bus().currentLevelTime;
        // The goal line moves on at once; the game takes over behind the stop camera.
        EXPECT_EQ(TextOf("goal"), goalAfter[k]);
        EXPECT_TRUE(Shown("stopCam"));
        EXPECT_FALSE(Shown("gameCam"));
        EXPECT_EQ(Object("stopCam").transform().position(),
                  Object(stops[k]).transform().Find("Camera point")->position());
        EXPECT_TRUE(hub().IsPlayerBusy);
        EXPECT_TRUE(hub().InOutOfCarFrozen);
        EXPECT_FALSE(Get<Button>("quitButton").interactable);
        EXPECT_TRUE(BusFrozen());
        EXPECT_EQ(Kid(kids[k]).currentAnimtion, "walk");
        EXPECT_LT(glm::length(Object(kids[k]).transform().position() - DoorPoint().position()), 0.1f);

        // The door is open after 0.15 s.
        Frames(9);
        EXPECT_NEAR(YawOf(Object("busDoor").transform().localRotation()), -45.0f, 0.5f);

        const StopTimes times = RunStop([&] { return OnBoard(); }, 10 * kFrame);
        ASSERT_EQ(times.changes.size(), 1u);
        EXPECT_NEAR(times.changes[0], 1.0f, 0.05f);
        EXPECT_NEAR(times.over, 2.5f, 0.05f);
        EXPECT_EQ(OnBoard(), static_cast<int>(k) + 1);
        EXPECT_EQ(SeatsShown(), static_cast<int>(k) + 1);
        EXPECT_FALSE(Shown(kids[k]));
        EXPECT_EQ(Kid(kids[k]).currentAnimtion, "");
        // Control is back; the level time stood still meanwhile.
        EXPECT_NEAR(bus().currentLevelTime, timeAtHalt, 2.0f * kFrame);
        EXPECT_FALSE(hub().IsPlayerBusy);
        EXPECT_FALSE(hub().InOutOfCarFrozen);
        EXPECT_TRUE(Shown("gameCam"));
        EXPECT_FALSE(Shown("stopCam"));
        EXPECT_FALSE(BusFrozen());
        EXPECT_NEAR(YawOf(Object("busDoor").transform().localRotation()), 0.0f, 0.01f);
        EXPECT_FALSE(Shown(stops[k]));
        Frames(1);
        EXPECT_TRUE(Get<Button>("quitButton").interactable);
    }
    EXPECT_TRUE(Shown("tsSchool"));
    EXPECT_EQ(Get<Image>("goalIcon").sprite->name, "schoolIcon");

    HaltIn("tsSchool");
    // The school stays the goal shown while the children get off.
    EXPECT_EQ(TextOf("goal"), "Drive to School");
    float since = kFrame;
    const std::vector<std::vector<const char*>> outAfterEach = {
        {"kidC"}, {"kidC", "kidB"}, {"kidC", "kidB", "kidA"}};
    for (int out = 1; out <= 3; ++out) {
        since += SecondsUntil([&] { return OnBoard() == 3 - out; }, 1.5f);
        EXPECT_NEAR(since, static_cast<float>(out), 0.05f) << out;
        EXPECT_EQ(SeatsShown(), 3 - out);
        // The last child of the list first; each steps out at the door facing away from the bus.
        const char* kid = outAfterEach[static_cast<size_t>(out - 1)].back();
        EXPECT_TRUE(Shown(kid)) << kid;
        EXPECT_EQ(Kid(kid).currentAnimtion, "walk") << kid;
        EXPECT_LT(glm::length(Object(kid).transform().position() - DoorPoint().position()), 0.1f) << kid;
        EXPECT_NEAR(glm::dot(Object(kid).transform().forward(), DoorPoint().forward()), -1.0f, 1e-3f) << kid;
    }
    since += SecondsUntil([&] { return Shown("finished"); }, 2.0f);
    EXPECT_NEAR(since, 4.5f, 0.05f);
    EXPECT_FALSE(bus().AtStop());
    EXPECT_FALSE(Shown("running"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_NE(record().busMissionsList, nullptr);
    EXPECT_EQ((*record().busMissionsList)[0], 1);
    for (const char* goal : {"ts0", "ts1", "ts2", "tsSchool"}) EXPECT_FALSE(Shown(goal)) << goal;

    ASSERT_TRUE(Click("rewardButton"));
    EXPECT_EQ(record().money, 2500);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("starter0"));
    EXPECT_TRUE(Shown("starter1"));
    EXPECT_FALSE(hub().inMission);
}

TEST_F(BusRun, FromSchoolLinesTheChildrenUpAtTheDoorAndDropsOneAtEachStop) {
    StartLevel("starter1");
    EXPECT_EQ(TextOf("offerTitle"), "School Bus Mission 2");
    EXPECT_EQ(TextOf("offerDescription"), "Drive the kids back from school!");
    EXPECT_EQ(TextOf("goal"), "Pickup!");

    HaltIn("fsSchool");
    EXPECT_EQ(TextOf("goal"), "0 / 3");
    // A line along the children's facing, 1.5 units apart, the first 2 (n - 1) units behind the door.
    const std::vector<std::string> kids = {"kidD", "kidE", "kidF"};
    const Vec3 door = DoorPoint().position();
    const Vec3 facing = DoorPoint().forward();
    for (size_t i = 0; i < kids.size(); ++i) {
        SCOPED_TRACE(kids[i]);
        const Transform& kid = Object(kids[i]).transform();
        EXPECT_EQ(kid.parent(), nullptr);
        EXPECT_EQ(Kid(kids[i]).currentAnimtion, "walk");
        EXPECT_NEAR(glm::dot(kid.forward(), facing), 1.0f, 1e-3f);
        const Vec3 offset = kid.position() - door;
        const float along = glm::dot(offset, facing);
        EXPECT_NEAR(along, -2.0f + 1.5f * static_cast<float>(i), 0.1f);
        EXPECT_LT(glm::length(offset - facing * along), 1e-3f);
    }
    std::vector<int> hiddenOrder;
    const StopTimes boarding = RunStop([&] {
        int hidden = 0;
        for (size_t i = 0; i < kids.size(); ++i)
            if (!Object(kids[i]).activeSelf()) {
                hidden += 1;
                if (std::find(hiddenOrder.begin(), hiddenOrder.end(), static_cast<int>(i)) ==
                    hiddenOrder.end())
                    hiddenOrder.push_back(static_cast<int>(i));
            }
        return hidden;
    });
    ASSERT_EQ(boarding.changes.size(), 3u);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(boarding.changes[static_cast<size_t>(c)], c + 1.0f, 0.05f) << c;
    EXPECT_NEAR(boarding.over, 4.5f, 0.05f);
    EXPECT_EQ(hiddenOrder, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(OnBoard(), 3);
    EXPECT_EQ(SeatsShown(), 3);

    const std::vector<std::string> stops = {"fs0", "fs1", "fs2"};
    for (size_t k = 0; k < stops.size(); ++k) {
        SCOPED_TRACE(stops[k]);
        Frames(1);
        EXPECT_EQ(TextOf("goal"), std::to_string(k) + " / 3");
        HaltIn(stops[k]);
        EXPECT_EQ(TextOf("goal"), std::to_string(k + 1) + " / 3");
        const bool last = k + 1 == stops.size();
        const StopTimes times = RunStop([&] { return OnBoard(); });
        ASSERT_EQ(times.changes.size(), 1u);
        EXPECT_NEAR(times.changes[0], 1.0f, 0.05f);
        EXPECT_NEAR(times.over, 2.5f, 0.05f);
        EXPECT_EQ(OnBoard(), 2 - static_cast<int>(k));
        // The stop's own child got off and walks away from the bus.
        EXPECT_TRUE(Shown(kids[k]));
        EXPECT_EQ(Kid(kids[k]).currentAnimtion, "walk");
        EXPECT_NEAR(glm::dot(Object(kids[k]).transform().forward(), DoorPoint().forward()), -1.0f, 1e-3f);
        for (size_t other = k + 1; other < kids.size(); ++other) EXPECT_FALSE(Shown(kids[other]));
        EXPECT_EQ(Shown("finished"), last);
    }
    EXPECT_EQ(SeatsShown(), 0);
    ASSERT_NE(record().busMissionsList, nullptr);
    EXPECT_EQ((*record().busMissionsList)[1], 1);
    EXPECT_EQ((*record().busMissionsList)[0], 0);
}

TEST_F(BusRun, AStopCountsOnlyOnceTheBusStandsInIt) {
    StartLevel("starter0");
    StopIn("ts0", 5.0f, 10);
    EXPECT_FALSE(bus().AtStop());
    EXPECT_EQ(TextOf("goal"), "0 / 3");
    EXPECT_EQ(OnBoard(), 0);
    StopIn("ts1", 0.0f, 3);  // not the current stop: it is not even in the world
    EXPECT_FALSE(bus().AtStop());
    StopIn("ts0", 0.5f, 3);  // slowed down inside
    EXPECT_TRUE(bus().AtStop());
    EXPECT_EQ(TextOf("goal"), "1 / 3");
    EXPECT_EQ(Played("busStop"), 1);
    EXPECT_EQ(Played("checkpoint"), 1);
}

TEST_F(BusRun, OtherVehiclesAreToldToFetchTheSchoolBus) {
    Drive("");
    Drive("van");
    StopIn("starter0");
    EXPECT_TRUE(Shown("needBus"));
    EXPECT_FALSE(Shown("offer"));
    EXPECT_EQ(TextOf("needBusText"), "Please find a School Bus to start this mission");
    EXPECT_EQ(Get<Image>("needBusImage").sprite->name, "busPicture");
    MoveAway();
    Drive("");
    Drive("bus");
    StartLevel("starter0");

    // Out of the bus the level time stops and the warning counts down; in the van at a stop the continue
    // message joins it; back in the bus the running screen returns alone.
    Drive("");
    Frames(2);
    EXPECT_TRUE(Shown("outOfBus"));
    EXPECT_EQ(TextOf("warning"), "Get back in the Bus to continue the mission.");
    Drive("van");
    StopIn("ts0");
    EXPECT_FALSE(bus().AtStop());
    EXPECT_TRUE(Shown("needBus"));
    EXPECT_EQ(TextOf("needBusText"), "Please find a School Bus to continue with this mission");
    MoveAway();
    EXPECT_TRUE(Shown("needBus"));  // the goal was never reached, so leaving it keeps the message
    Drive("");
    Drive("bus");
    Frames(1);
    EXPECT_TRUE(Shown("running"));
    EXPECT_FALSE(Shown("needBus"));
    EXPECT_FALSE(Shown("outOfBus"));
}

TEST_F(BusRun, QuitAndRetryWaitForTheStopAndLeaveNobodyOnBoard) {
    StartLevel("starter0");
    HaltIn("ts0");
    // Neither the bus's own quit button nor the retry acts while the children move (a quit from elsewhere
    // ends the stop with the level).
    EXPECT_FALSE(Click("quitButton"));
    hub().ResetMissionButton();
    EXPECT_TRUE(hub().inMission);
    EXPECT_TRUE(bus().AtStop());
    RunStop([&] { return OnBoard(); });
    Frames(1);
    HaltIn("ts1");
    RunStop([&] { return OnBoard(); });
    ASSERT_EQ(OnBoard(), 2);
    ASSERT_EQ(SeatsShown(), 2);

    // A retry starts the level again with every child waiting at its place and nobody on board.
    const Vec3 kidAPlace = Kid("kidA").originalPosition;
    ASSERT_TRUE(Click("retryButton"));
    EXPECT_EQ(OnBoard(), 0);
    EXPECT_EQ(SeatsShown(), 0);
    EXPECT_FALSE(hub().carryingPassangers);
    EXPECT_EQ(bus().currentLevelTime, 90.0f);
    Frames(1);
    EXPECT_EQ(TextOf("goal"), "0 / 3");
    for (const char* kid : {"kidA", "kidB", "kidC"}) {
        EXPECT_TRUE(Shown(kid)) << kid;
        EXPECT_EQ(Kid(kid).currentAnimtion, "wave") << kid;
    }
    EXPECT_EQ(Object("kidA").transform().position(), kidAPlace);
    EXPECT_TRUE(Shown("ts0"));
    EXPECT_FALSE(Shown("ts1"));

    HaltIn("ts0");
    RunStop([&] { return OnBoard(); });
    ASSERT_EQ(OnBoard(), 1);
    Frames(1);
    ASSERT_TRUE(Click("quitButton"));
    EXPECT_EQ(OnBoard(), 0);
    EXPECT_EQ(SeatsShown(), 0);
    EXPECT_FALSE(hub().inMission);
    EXPECT_FALSE(Shown("toSchool"));
    EXPECT_TRUE(Shown("starter0"));
    EXPECT_FALSE(Shown("running"));
}

TEST_F(BusRun, TheSchoolReachedWithAMomentLeftStillFinishesTheLevel) {
    StartLevel("starter0");
    for (const char* stop : {"ts0", "ts1", "ts2"}) {
        HaltIn(stop);
        RunStop([&] { return OnBoard(); });
    }
    bus().currentLevelTime = 0.5f * kFrame;  // less than the frame in which the school's stop ends
    HaltIn("tsSchool");
    RunStop([&] { return OnBoard(); });
    EXPECT_TRUE(Shown("finished"));
    EXPECT_FALSE(Shown("failed"));
    EXPECT_EQ((*record().busMissionsList)[0], 1);
}

TEST_F(BusRun, AQuitDuringAStopEndsItWithoutFinishingTheLevel) {
    StartLevel("starter1");
    HaltIn("fsSchool");
    Frames(70);  // one child on board, the stop still running
    ASSERT_TRUE(bus().AtStop());
    bus().QuitMission();
    EXPECT_FALSE(bus().AtStop());
    EXPECT_FALSE(hub().IsPlayerBusy);
    EXPECT_FALSE(hub().InOutOfCarFrozen);
    EXPECT_FALSE(BusFrozen());
    EXPECT_TRUE(Shown("gameCam"));
    EXPECT_FALSE(Shown("stopCam"));
    EXPECT_EQ(OnBoard(), 0);
    Frames(300);
    EXPECT_FALSE(Shown("finished"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ((*record().busMissionsList)[1], 0);
}

}  // namespace
}  // namespace citydrive
