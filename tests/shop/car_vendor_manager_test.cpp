// The showroom controller: how the unlocked list is shared with the save record, what the panel shows for
// each balance, browsing, and what a purchase changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shop/shop_fixture.h"
#include "test_case_names.h"

namespace citydrive::testing {
namespace {

using ::testing::ElementsAre;

// Drives the showroom controller against a live save manager and an in-memory preference store.
// The tests create the save manager before the showroom, then run one frame, in which the
// controller settles its unlocked list with the record; browsing, panel and purchase calls follow
// that frame. Controller and record hold one shared list, so a purchase shows in both, while
// Stored() parses the serialized record afresh to prove that the change was written too. What the
// player sees is judged through CarOnSpot(), which yields a car just when a single one is active
// and correctly placed.
class CarVendorManagerTest : public ShopTest {};

TEST_F(CarVendorManagerTest, FirstRunRegistersTheScenesListAndSharesIt) {
    WakeState();
    ASSERT_FALSE(save->IsCarsShopIntitialized());
    BuildShowroom({0, 500, 900}, List({1, 0, 0}));
    Frame();

    EXPECT_THAT(*Stored().cars, ElementsAre(1, 0, 0)) << "written at start-up";
    // Compares the shared pointers, not the contents, so an equal copy would fail. With two
    // separate lists, a purchase marked in one would leave the other out of date.
    EXPECT_EQ(shop->carsUnlocked, save->state.cars) << "the very list, not a copy";
    EXPECT_FALSE(shop->vendorUIPanel->activeSelf());
    EXPECT_FALSE(shop->showroomTriggerExit->activeSelf());
    EXPECT_TRUE(shop->showroomTriggerEnter->activeSelf());
}

TEST_F(CarVendorManagerTest, LaterRunTakesTheStoredListOverTheScenes) {
    // The record has to be in the store before WakeState() creates the save manager, which brings
    // it into this run. The stored list differs from the scene's at car 1, so the result shows
    // which of them won.
    StoreEarlierRun({1, 1, 0});
    WakeState();
    BuildShowroom({0, 500, 900}, List({1, 0, 0}));
    Frame();
    EXPECT_THAT(*shop->carsUnlocked, ElementsAre(1, 1, 0));
    EXPECT_EQ(shop->carsUnlocked, save->state.cars);
}

// Cars added to the scene after a save was written: the old purchases stay, the new cars start as the scene
// says, and the longer list is stored at once.
TEST_F(CarVendorManagerTest, ShorterStoredListIsExtendedWithTheScenesEntries) {
    // The merge goes by position: cars 0 and 1 come from the stored {1, 1}, which overrides the
    // scene's 0 for car 1, and cars 2 and 3 come from the scene's {1, 0, 1, 0}. The result is {1,
    // 1, 1, 0}.
    StoreEarlierRun({1, 1});
    WakeState();
    BuildShowroom({0, 500, 900, 1200}, List({1, 0, 1, 0}));
    Frame();
    EXPECT_THAT(*shop->carsUnlocked, ElementsAre(1, 1, 1, 0));
    EXPECT_THAT(*Stored().cars, ElementsAre(1, 1, 1, 0));

    shop->index = 3;
    // GetMoney adds to the record's balance, which was 0, so the player now holds exactly the 1200
    // that car 3 costs.
    save->GetMoney(1200);
    shop->ShowCurrentCarUI();
    shop->BuyCar();
    EXPECT_THAT(*Stored().cars, ElementsAre(1, 1, 1, 1)) << "the new car can be bought and kept";
}

TEST_F(CarVendorManagerTest, SceneWithoutAnUnlockedListStartsEveryCarLocked) {
    WakeState();
    // With a null list the length has to come from the cars themselves: two prices and two models
    // give two zero entries.
    BuildShowroom({100, 200}, nullptr);
    Frame();
    EXPECT_THAT(*Stored().cars, ElementsAre(0, 0));
}

// The panel for the current car, by the player's money against its price.
struct PanelCase {
    const char* what;
    int32_t money;
    bool unlocked;
    bool buy;
    bool notEnough;
    // Empty in the cases where the message stays hidden, so the text itself must be blank and not
    // merely out of sight.
    const char* needed;  // text inside the not-enough message
};

class ShopPanelTest : public ShopTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ShopPanelTest, ShowsBuyOnlyForAnAffordableLockedCar) {
    const PanelCase& c = GetParam();
    WakeState(c.money);
    BuildShowroom({1500}, List({c.unlocked ? 1 : 0}));
    Frame();
    shop->ShowCurrentCarUI();

    EXPECT_TRUE(shop->vendorUIPanel->activeSelf());
    EXPECT_EQ(shop->carPriceText->text, "$ 1,500");
    EXPECT_EQ(shop->buyButton->activeSelf(), c.buy);
    EXPECT_EQ(shop->notEnoughtMoneyUI->activeSelf(), c.notEnough);
    // With 1499 against a price of 1500 the message reads "$ 1,500", although a single unit is
    // missing.
    EXPECT_EQ(shop->moneyNeededForCurrentCarText->text, c.needed) << "the full price, not the shortfall";
    EXPECT_TRUE(shop->nextButton->activeSelf());
    EXPECT_TRUE(shop->prevButton->activeSelf());
    EXPECT_EQ(shop->driveNowButton->activeSelf(), c.unlocked) << "only a locked car hides drive-now";
    // An unlocked car is shown as its drivable model, a locked one as its display model. Since
    // CarOnSpot() returns null when both are active, this also proves that the other model is
    // hidden.
    EXPECT_EQ(CarOnSpot(), c.unlocked ? shop->showroomDinamicCars[0] : shop->showroomStaticCars[0]);
}

// The first two rows pin the boundary: 1500 buys a car priced 1500, 1499 does not. The last two
// show that an unlocked car gets neither the buy button nor the message, whatever the balance.
INSTANTIATE_TEST_SUITE_P(
    Balances, ShopPanelTest,
    ::testing::Values(PanelCase{"money equal to the price", 1500, false, true, false, ""},
                      PanelCase{"one less than the price", 1499, false, false, true, "$ 1,500"},
                      PanelCase{"no money at all", 0, false, false, true, "$ 1,500"},
                      PanelCase{"unlocked car, no money", 0, true, false, false, ""},
                      PanelCase{"unlocked car, rich", 99999, true, false, false, ""}),
    NamedBy<&PanelCase::what>());

TEST_F(CarVendorManagerTest, PriceTextGroupsInThreesAndIsBareForZero) {
    WakeState();
    BuildShowroom({0, 1234567, 999}, nullptr);
    Frame();
    // The argument is a car index, not an amount. Car 0 costs nothing, and its text keeps the
    // currency sign and the space but has no digit.
    EXPECT_EQ(shop->PriceText(0), "$ ");
    EXPECT_EQ(shop->PriceText(1), "$ 1,234,567");
    EXPECT_EQ(shop->PriceText(2), "$ 999");
}

TEST_F(CarVendorManagerTest, BrowsingWrapsAroundBothWays) {
    WakeState();
    BuildShowroom({100, 200, 300}, List({1, 0, 0}));
    Frame();
    std::vector<int32_t> forward;
    for (int i = 0; i < 4; ++i) {
        shop->NextCar();
        forward.push_back(shop->index);
        EXPECT_NE(CarOnSpot(), nullptr) << "exactly one car, on the spot";
    }
    // Starting from index 0 with three cars, the third step goes from 2 back to 0.
    EXPECT_THAT(forward, ElementsAre(1, 2, 0, 1));
    std::vector<int32_t> back;
    for (int i = 0; i < 4; ++i) {
        shop->PrevCar();
        back.push_back(shop->index);
    }
    EXPECT_THAT(back, ElementsAre(0, 2, 1, 0));
    // The backward run ended on index 0, so this step wraps to car 2, which is locked and
    // therefore appears as its display model at 300.
    shop->PrevCar();
    EXPECT_EQ(CarOnSpot(), shop->showroomStaticCars[2]);
    EXPECT_EQ(shop->carPriceText->text, "$ 300");
}

TEST_F(CarVendorManagerTest, ShowFirstCarShowsTheDisplayModelOfCarZeroWhateverTheIndex) {
    WakeState();
    BuildShowroom({100, 200, 300}, List({1, 0, 0}));
    Frame();
    // ShowFirstCar() changes the model on the spot but leaves the index at 2, so the next
    // ShowCurrentCarUI() brings car 2 back.
    shop->index = 2;
    shop->ShowFirstCar();
    EXPECT_EQ(CarOnSpot(), shop->showroomStaticCars[0]) << "car 0 is unlocked, still its display model";
    EXPECT_EQ(shop->index, 2);
    shop->ShowCurrentCarUI();
    EXPECT_EQ(CarOnSpot(), shop->showroomStaticCars[2]) << "the panel shows car index";
}

TEST_F(CarVendorManagerTest, BuyingSpendsUnlocksPersistsAndShowsTheDrivableCar) {
    WakeState(2000);
    BuildShowroom({100, 1500, 300}, List({1, 0, 0}));
    Frame();
    shop->NextCar();
    ASSERT_TRUE(shop->buyButton->activeSelf());
    shop->BuyCar();

    // 2000 less the price of 1500 leaves 500, checked in memory and again in the stored record.
    EXPECT_EQ(save->state.money, 500);
    EXPECT_EQ(Stored().money, 500);
    EXPECT_THAT(*Stored().cars, ElementsAre(1, 1, 0));
    EXPECT_EQ((*shop->carsUnlocked)[1], 1);
    EXPECT_EQ(CarOnSpot(), shop->showroomDinamicCars[1]);
    EXPECT_FALSE(shop->buyButton->activeSelf());
    EXPECT_FALSE(shop->notEnoughtMoneyUI->activeSelf());
    EXPECT_TRUE(shop->nextButton->activeSelf());
    EXPECT_EQ(garage->totalMoneyTextUI->text, "$ 500") << "the garage display is refreshed";
    EXPECT_EQ(shop->carPriceText->text, "$ 1,500") << "the price text stays";
}

TEST_F(CarVendorManagerTest, DriveNowComesBackWheneverTheShownCarIsOwned) {
    WakeState(2000);
    BuildShowroom({100, 1500, 300}, List({1, 0, 0}));
    Frame();
    CarVendorManager& manager = *shop;
    const auto expect = [&manager](const char* what, bool driveNow) {
        EXPECT_EQ(manager.driveNowButton->activeSelf(), driveNow) << what;
    };
    manager.ShowCurrentCarUI();
    expect("owned car 0", true);
    manager.NextCar();
    expect("locked car 1", false);
    manager.BuyCar();
    expect("car 1 bought", true);
    // The purchase left 500, enough for car 2 at 300. Drive-now is therefore hidden because the
    // car is locked, not because it is too expensive.
    manager.NextCar();
    expect("locked car 2", false);
    manager.PrevCar();
    expect("back to car 1", true);
}

// A stale or scripted press of the buy button: nothing is spent, unlocked or written.
struct RefusedBuy {
    const char* what;
    int32_t money;
    int32_t unlocked;
    int32_t price;
};

class ShopRefusedBuyTest : public ShopTest, public ::testing::WithParamInterface<RefusedBuy> {};

TEST_P(ShopRefusedBuyTest, ChangesNothing) {
    const RefusedBuy& c = GetParam();
    WakeState(c.money);
    BuildShowroom({c.price}, List({c.unlocked}));
    Frame();
    // Taken after the first frame, because start-up itself writes the car list into the record.
    // Comparing the whole string also covers fields that no other check here names.
    const std::string before = store->GetString(SaveManager::kSaveKey);
    shop->BuyCar();
    EXPECT_EQ(save->state.money, c.money);
    EXPECT_EQ((*save->state.cars)[0], c.unlocked);
    EXPECT_EQ(store->GetString(SaveManager::kSaveKey), before);
    EXPECT_TRUE(engine.log().Contains("nothing is bought", LogLevel::Warning));
}

// Each row isolates one reason to refuse. The owned car is affordable at 5000 against 1500, and a
// balance of 10 exceeds a price of -1000, so a bare affordability test would let that sale through
// and raise the balance to 1010.
INSTANTIATE_TEST_SUITE_P(Presses, ShopRefusedBuyTest,
                         ::testing::Values(RefusedBuy{"one short", 1499, 0, 1500},
                                           RefusedBuy{"already owned", 5000, 1, 1500},
                                           RefusedBuy{"negative price", 10, 0, -1000}),
                         NamedBy<&RefusedBuy::what>());

TEST_F(CarVendorManagerTest, BoughtCarStaysUnlockedInTheNextRun) {
    WakeState(1500);
    BuildShowroom({1500}, List({0}));
    Frame();
    shop->BuyCar();
    // Removes the first run's objects, scene singletons included, before a second engine creates
    // its own. The fixture's save, garage and shop pointers belong to the ended run, hence the new
    // references below.
    EndRun();

    Engine nextRun;
    nextRun.services().SetPreferences(store);
    Scene& scene = nextRun.activeScene();
    auto& nextSave = scene.CreateObject("SaveManager").AddComponent<SaveManager>();
    auto& nextShop = scene.CreateObject("Showroom").AddComponent<CarVendorManager>();
    nextShop.showroomDinamicCars = {&scene.CreateObject("Drivable")};
    nextShop.showroomStaticCars = {&scene.CreateObject("Display")};
    nextShop.carCostMoney = {1500};
    // The scene again offers the car as locked, so the unlocked result can come from nowhere but
    // the shared store.
    nextShop.carsUnlocked = List({0});
    nextRun.Step(kFrame);
    EXPECT_TRUE(nextShop.IsUnlocked(0));
    EXPECT_EQ(nextSave.state.money, 0);
}

// Lists of different lengths from the scene: only the cars all three describe are shown, and browsing never
// reaches past the shortest list.
TEST_F(CarVendorManagerTest, ListsOfDifferentLengthsSellOnlyTheCarsAllDescribe) {
    WakeState(10000);
    BuildShowroom({100, 200, 300}, List({0, 0, 0}));
    // Shortened before the first frame so that start-up meets the mismatch: three models and three
    // unlocked entries, but two prices, which leaves two cars to sell.
    shop->carCostMoney.pop_back();
    Frame();
    EXPECT_EQ(shop->CarCount(), 2);
    EXPECT_TRUE(engine.log().Contains("only the first 2 cars", LogLevel::Warning));
    shop->NextCar();
    shop->NextCar();
    EXPECT_EQ(shop->index, 0);
    // An index out of range is reset to 0, not wrapped: 7 modulo 2 would have given car 1.
    shop->index = 7;  // a stale value from a control
    shop->ShowCurrentCarUI();
    EXPECT_EQ(shop->index, 0);
    EXPECT_EQ(CarOnSpot(), shop->showroomStaticCars[0]);
}

TEST_F(CarVendorManagerTest, CheckThisCarHidesAnyCarButTheShowroomsOwn) {
    WakeState();
    BuildShowroom({100, 200}, List({1, 1}));
    Frame();
    GameObject& stranger = Object("Stranger");
    shop->CheckThisCar(&stranger);
    EXPECT_FALSE(stranger.activeSelf());
    EXPECT_TRUE(shop->vendorUIPanel->activeSelf());
    shop->CheckThisCar(shop->showroomDinamicCars[0]);
    EXPECT_EQ(CarOnSpot(), shop->showroomDinamicCars[0]) << "its own drivable car stays";
}

}  // namespace
}  // namespace citydrive::testing
