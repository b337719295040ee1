// Van deliveries played through in a scene built from scene files: the starter's warehouse and its door,
// the goal line from the warehouse to the last destination, goals that count only where the van halts (with
// a copy of the effect left there), the vehicle rule, and a reset opening the door again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/models/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "missions/kind_scene.h"
#include "missions/van/van_mission.h"
#include "missions/van/van_missions_manager.h"

namespace citydrive {
namespace {

class VanRun : public testing::KindScene {
  protected:
    void SetUp() override {
        Load({"van_delivery.json"});
        ASSERT_NE(VanMissionsManager::instance, nullptr);
    }

    VanMissionsManager& van() { return *VanMissionsManager::instance; }
    const std::vector<std::string>& DoorTriggers(const std::string& warehouse) {
        return Get<Animator>(warehouse).triggerHistory();
    }
    /// Copies of the delivered effect standing in the world.
    std::vector<GameObject*> Effects() {
        std::vector<GameObject*> found;
        for (GameObject* o : engine.activeScene().rootObjects())
            if (o->name() == "Delivered" && !o->destroyed()) found.push_back(o);
        return found;
    }
    std::string Icon() { return Get<Image>("goalIcon").sprite ? Get<Image>("goalIcon").sprite->name : ""; }

    /// In the van: the offer, the start button and the countdown, until the running screen shows.
    void StartInVan() {
        Drive("van");
        StopIn("starter0");
        ASSERT_TRUE(Shown("offer"));
        ASSERT_TRUE(Click("startButton"));
        ASSERT_GE(SecondsUntil([&] { return Shown("running"); }, 5.0f), 3.9f);
    }
};

TEST_F(VanRun, TheOfferNamesTheStartersWarehouseOnlyInAVan) {
    Drive("car");
    StopIn("starter0");
    EXPECT_TRUE(Shown("needVan"));
    EXPECT_EQ(TextOf("needVanText"), "Please find a Van vehicle to start this mission");
    EXPECT_EQ(Get<Image>("needVanImage").sprite->name, "vanPicture");
    EXPECT_EQ(van().selectedWarehouse, 0);  // the wrong vehicle leaves the choice alone
    MoveAway();
    Drive("");

    Drive("van");
    StopIn("starter0");
    EXPECT_TRUE(Shown("offer"));
    EXPECT_EQ(TextOf("offerTitle"), " Delivery Mission 1");
    EXPECT_EQ(TextOf("offerDescription"), "Pick up the parcels and deliver them to destination!");
    EXPECT_EQ(TextOf("offerReward"), "Reward: $ 1,800");
    EXPECT_EQ(hub().missionTypeSelected, "van");
    EXPECT_EQ(van().selectedWarehouse, 1);
    EXPECT_TRUE(DoorTriggers("whB").empty());  // offering opens nothing yet
}

TEST_F(VanRun, PicksUpAtTheWarehouseAndDeliversWhereTheVanHalts) {
    StartInVan();
    EXPECT_EQ(DoorTriggers("whB"), (std::vector<std::string>{"open"}));
    EXPECT_TRUE(DoorTriggers("whA").empty());
    Frames(1);
    EXPECT_EQ(Get<Animator>("whB").state(), "opened");
    EXPECT_EQ(TextOf("goal"), "Pick up the parcels from the warehouse");
    EXPECT_EQ(Icon(), "warehouseIcon");

    // Driving through too fast does nothing; halting inside counts once, with the cue and the effect.
    StopIn("atWarehouse", 6.0f, 10);
    EXPECT_EQ(TextOf("goal"), "Pick up the parcels from the warehouse");
    EXPECT_EQ(Played("checkpoint"), 0);
    EXPECT_TRUE(Effects().empty());
    StopIn("atWarehouse", 0.5f, 3);
    EXPECT_EQ(TextOf("goal"), "Delivery 0 / 3");
    EXPECT_EQ(Icon(), "parcelIcon");
    EXPECT_EQ(Played("checkpoint"), 1);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->transform().position(), Object("atWarehouse").transform().position());
    EXPECT_EQ(Effects()[0]->transform().rotation(), Quat(1, 0, 0, 0));  // not the goal's 45 degrees
    EXPECT_FALSE(Shown("atWarehouse"));
    EXPECT_TRUE(Shown("drop0"));

    const std::vector<std::string> drops = {"drop0", "drop1", "drop2"};
    const std::vector<std::string> after = {"Delivery 1 / 3", "Delivery 2 / 3"};
    for (size_t d = 0; d < drops.size(); ++d) {
        SCOPED_TRACE(drops[d]);
        StopIn(drops[d]);
        EXPECT_EQ(Played("checkpoint"), static_cast<int>(d) + 2);
        EXPECT_EQ(Effects().size(), d + 2);
        if (d < after.size()) {
            EXPECT_EQ(TextOf("goal"), after[d]);
        }
    }
    EXPECT_TRUE(Shown("finished"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_NE(record().vanMissionsList, nullptr);
    EXPECT_EQ((*record().vanMissionsList)[0], 1);  // recorded before any reward is taken
    EXPECT_EQ(TextOf("rewardAmount"), "$ 1,800");
    EXPECT_EQ(TextOf("doubleAmount"), "$ 3,600");
    EXPECT_EQ(DoorTriggers("whB"), (std::vector<std::string>{"open"}));  // the mission never closes it
}

TEST_F(VanRun, AGoalReachedInAnotherVehicleShowsTheContinueMessage) {
    StartInVan();
    Drive("");
    Drive("car");
    StopIn("atWarehouse");
    EXPECT_TRUE(Shown("needVan"));
    EXPECT_TRUE(Shown("outOfVan"));
    EXPECT_EQ(TextOf("needVanText"), "Please find a Van vehicle to continue with this mission");
    EXPECT_EQ(TextOf("goal"), "Pick up the parcels from the warehouse");
    EXPECT_EQ(Played("checkpoint"), 0);
}

TEST_F(VanRun, AResetStartsOverAndOpensTheDoorAgain) {
    StartInVan();
    StopIn("atWarehouse");
    StopIn("drop0");
    ASSERT_EQ(TextOf("goal"), "Delivery 1 / 3");
    ASSERT_TRUE(Click("retryButton"));
    EXPECT_EQ(DoorTriggers("whB"), (std::vector<std::string>{"open", "open"}));
    EXPECT_TRUE(Shown("countdown"));
    EXPECT_EQ(Object("van").transform().position(), Object("start0").transform().position());
    EXPECT_EQ(van().currentLevelTime, 60.0f);
    Frames(1);
    EXPECT_EQ(TextOf("goal"), "Pick up the parcels from the warehouse");
    EXPECT_TRUE(Shown("atWarehouse"));
    EXPECT_FALSE(Shown("drop1"));
}

}  // namespace
}  // namespace citydrive
