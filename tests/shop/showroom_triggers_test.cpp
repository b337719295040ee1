// The three showroom volumes driving the controller as the player passes through: entrance, sales spot and
// exit. Handlers are called with the touching collider, as the physics step would.
#include <gtest/gtest.h>

#include "hub/all_missions_manager.h"
#include "shop/shop_fixture.h"
#include "shop/showroom_trigger_enter.h"
#include "shop/showroom_trigger_exit.h"
#include "shop/vender_trigger.h"

namespace citydrive::testing {
namespace {

class ShowroomTriggersTest : public ShopTest {
  protected:
    void SetUp() override {
        WakeState(1000);
        BuildShowroom({100, 5000}, List({1, 0}));
        entrance = &shop->showroomTriggerEnter->AddComponent<ShowroomTriggerEnter>();
        exit = &shop->showroomTriggerExit->AddComponent<ShowroomTriggerExit>();
        sales = &Object("SalesSpot").AddComponent<VenderTrigger>();
        entrance->vendorManager = exit->vendorManager = sales->vendorManager = shop;
        Frame();
    }

    /// The showroom at rest: entrance armed, marker shown, exit disarmed, no car out.
    void ExpectIdle() {
        EXPECT_TRUE(shop->showroomTriggerEnter->activeSelf());
        EXPECT_TRUE(shop->particleEffectCircle->activeSelf());
        EXPECT_FALSE(shop->showroomTriggerExit->activeSelf());
        for (auto* list : {&shop->showroomDinamicCars, &shop->showroomStaticCars})
            for (GameObject* car : *list) EXPECT_FALSE(car->activeSelf()) << car->name();
    }

    ShowroomTriggerEnter* entrance = nullptr;
    ShowroomTriggerExit* exit = nullptr;
    VenderTrigger* sales = nullptr;
};

TEST_F(ShowroomTriggersTest, WalkingThroughTheEntranceShowsCarZeroAndSwapsTheArmedTrigger) {
    Collider& walker = Toucher("Walker", "Player");
    entrance->OnTriggerEnter(walker);
    ExpectIdle();  // it reacts on leaving, not on entering
    entrance->OnTriggerExit(walker);
    EXPECT_EQ(CarOnSpot(), shop->showroomStaticCars[0]);
    EXPECT_FALSE(shop->particleEffectCircle->activeSelf());
    EXPECT_TRUE(shop->showroomTriggerExit->activeSelf());
    EXPECT_FALSE(shop->showroomTriggerEnter->activeSelf());
}

TEST_F(ShowroomTriggersTest, EntranceIgnoresUntaggedColliders) {
    entrance->OnTriggerExit(Toucher("Ball", "Untagged"));
    ExpectIdle();
}

TEST_F(ShowroomTriggersTest, SalesSpotOpensThePanelOnFootAndClosesItOnLeaving) {
    shop->index = 1;
    Collider& walker = Toucher("Walker", "Player");
    sales->OnTriggerEnter(walker);
    EXPECT_TRUE(shop->vendorUIPanel->activeSelf());
    EXPECT_EQ(CarOnSpot(), shop->showroomStaticCars[1]);
    EXPECT_TRUE(shop->notEnoughtMoneyUI->activeSelf());
    sales->OnTriggerExit(walker);
    for (GameObject* o :
         {shop->vendorUIPanel, shop->buyButton, shop->notEnoughtMoneyUI, shop->nextButton, shop->prevButton})
        EXPECT_FALSE(o->activeSelf()) << o->name();
}

TEST_F(ShowroomTriggersTest, AVehicleLeavingTheSalesSpotClosesThePanel) {
    sales->OnTriggerEnter(Toucher("Walker", "Player"));
    ASSERT_TRUE(shop->vendorUIPanel->activeSelf());
    sales->OnTriggerExit(Toucher("Traffic", "Vehicle"));
    EXPECT_FALSE(shop->vendorUIPanel->activeSelf());
}

TEST_F(ShowroomTriggersTest, APlayerDrivenCarOnTheSalesSpotIsRemovedWhenThePlayerArrives) {
    Collider& car = PlayerCar();
    sales->OnTriggerEnter(car);
    EXPECT_TRUE(sales->isOtherCarInside);
    EXPECT_EQ(sales->carToDispose, &car.gameObject());
    EXPECT_TRUE(car.gameObject().activeSelf()) << "nothing happens until the player arrives";
    EXPECT_FALSE(shop->vendorUIPanel->activeSelf());

    sales->OnTriggerEnter(Toucher("Walker", "Player"));
    EXPECT_FALSE(car.gameObject().activeSelf());
    EXPECT_FALSE(sales->isOtherCarInside);
    EXPECT_EQ(sales->carToDispose, nullptr);
    EXPECT_TRUE(shop->vendorUIPanel->activeSelf());
}

TEST_F(ShowroomTriggersTest, APlayerDrivenCarThatDrivesOffIsForgotten) {
    Collider& car = PlayerCar();
    sales->OnTriggerEnter(car);
    sales->OnTriggerExit(car);
    EXPECT_FALSE(sales->isOtherCarInside);
    sales->OnTriggerEnter(Toucher("Walker", "Player"));
    EXPECT_TRUE(car.gameObject().activeSelf());
}

// The vehicle a running level was started with stays on the spot: the level goes on with it. Once the
// level is over it is a car like any other.
TEST_F(ShowroomTriggersTest, TheVehicleOfARunningLevelIsNeverTaken) {
    auto& hub = Object("Missions").AddComponent<AllMissionsManager>();
    Frame();
    ASSERT_EQ(MissionHub(), &hub);
    Collider& car = PlayerCar();
    hub.MissionUsedVehicle = &car.gameObject();
    hub.inMission = true;
    sales->OnTriggerEnter(car);
    EXPECT_FALSE(sales->isOtherCarInside);
    sales->OnTriggerEnter(Toucher("Walker", "Player"));
    EXPECT_TRUE(car.gameObject().activeSelf());
    EXPECT_TRUE(shop->vendorUIPanel->activeSelf()) << "the panel still opens";

    hub.inMission = false;
    sales->OnTriggerExit(car);
    sales->OnTriggerEnter(car);
    sales->OnTriggerEnter(Toucher("Walker again", "Player"));
    EXPECT_FALSE(car.gameObject().activeSelf());
}

// Only the car the player drives is remembered, whatever its tag (the city tags every vehicle "Vehicle"):
// traffic and parked cars are not.
TEST_F(ShowroomTriggersTest, OnlyThePlayersCarIsRemembered) {
    struct Case {
        const char* what;
        VehicleStatus status;
        const char* tag;
        bool remembered;
    };
    for (const Case& c : {Case{"traffic", VehicleStatus::AI, "Vehicle", false},
                          Case{"parked", VehicleStatus::EmptyOn, "Vehicle", false},
                          Case{"untagged traffic", VehicleStatus::AI, "Untagged", false},
                          Case{"driven, tagged Vehicle", VehicleStatus::Player, "Vehicle", true},
                          Case{"driven, untagged", VehicleStatus::Player, "Untagged", true}}) {
        SCOPED_TRACE(c.what);
        Collider& car = Toucher(c.what, c.tag);
        car.gameObject().AddComponent<AiDriving>().vehicleStatus = c.status;
        sales->OnTriggerEnter(car);
        EXPECT_EQ(sales->isOtherCarInside, c.remembered);
        EXPECT_EQ(sales->carToDispose, c.remembered ? &car.gameObject() : nullptr);
        sales->OnTriggerExit(car);
    }
}

TEST_F(ShowroomTriggersTest, LeavingThroughTheExitOnFootOrDrivingReArmsTheEntrance) {
    struct Case {
        const char* what;
        bool driving;
    };
    for (const Case& c : {Case{"on foot", false}, Case{"driving", true}}) {
        SCOPED_TRACE(c.what);
        entrance->OnTriggerExit(Toucher("Walker", "Player"));
        ASSERT_TRUE(shop->showroomTriggerExit->activeSelf());
        shop->NextCar();
        if (c.driving) {
            // The car's body is a child of the car; the test reads the root's tag.
            Collider& car = PlayerCar();
            GameObject& wheel = Object("Wheel", &car.gameObject());
            exit->OnTriggerExit(wheel.AddComponent<BoxCollider>());
        } else {
            exit->OnTriggerExit(Toucher("Walker", "Player"));
        }
        ExpectIdle();
    }
}

TEST_F(ShowroomTriggersTest, ABoughtCarDrivenOutThroughEitherVolumeStaysInTheWorld) {
    // Car 0 is unlocked and the player drives its drivable instance out: past the armed entrance (which
    // arms the exit), then back in and out past the exit. Each resets the showroom's cars, but never the car
    // being driven; parked, it is put away like the others.
    GameObject& bought = *shop->showroomDinamicCars[0];
    bought.transform().SetParent(nullptr);  // a car is a root object, as the exit's test expects
    bought.SetActive(true);
    auto& driver = bought.AddComponent<AiDriving>();
    Collider& body = bought.AddComponent<BoxCollider>();
    struct Case {
        const char* through;
        const char* tag;  ///< the car's tag each volume reacts to
        ShowroomTriggerEnter* entrance;
        ShowroomTriggerExit* exit;
    };
    for (const Case& c :
         {Case{"entrance", "Vehicle", entrance, nullptr}, Case{"exit", "Vehicle", nullptr, exit}}) {
        SCOPED_TRACE(c.through);
        bought.SetTag(c.tag);
        driver.vehicleStatus = VehicleStatus::Player;
        ASSERT_TRUE((c.entrance ? shop->showroomTriggerEnter : shop->showroomTriggerExit)->activeSelf());
        if (c.entrance) c.entrance->OnTriggerExit(body);
        if (c.exit) c.exit->OnTriggerExit(body);
        EXPECT_TRUE(bought.activeSelf());
        driver.vehicleStatus = VehicleStatus::EmptyOn;
        shop->DisableAllCars();
        EXPECT_FALSE(bought.activeSelf());
        bought.SetActive(true);
    }
    EXPECT_TRUE(shop->showroomTriggerEnter->activeSelf()) << "the exit re-armed the entrance";
}

TEST_F(ShowroomTriggersTest, TheExitIgnoresTrafficAndUntaggedColliders) {
    entrance->OnTriggerExit(Toucher("Walker", "Player"));
    Collider& traffic = Toucher("Traffic", "Vehicle");
    traffic.gameObject().AddComponent<AiDriving>().vehicleStatus = VehicleStatus::AI;
    exit->OnTriggerExit(traffic);
    exit->OnTriggerExit(Toucher("Ball", "Untagged"));
    EXPECT_TRUE(shop->showroomTriggerExit->activeSelf());
    EXPECT_NE(CarOnSpot(), nullptr);
}

}  // namespace
}  // namespace citydrive::testing
