// The single-car vendors: the one paid from the save record and the older one paid from
// "PlayerTotalMoney". Each keeps its sale under its own preference key.
#include <gtest/gtest.h>

#include "shop/car_vendor.h"
#include "shop/car_vendor_backup.h"
#include "shop/shop_fixture.h"
#include "state/money_system.h"

namespace citydrive::testing {
namespace {

// Exercises both single-car vendors by calling their trigger handlers and BuyItem() directly, with
// no physics involved. Vendor() assembles either kind with the same parts, so differences in
// outcome come from the vendor classes. Tests fill the purses first, run a frame so the vendor can
// start, then let a tagged collider enter, buy or leave. Results are read from three places: which
// objects are active, the balance of the purse concerned, and the sale stored under the vendor's
// own key.
class CarVendorTest : public ShopTest {
  protected:
    /// A vendor of either kind with every part it switches, on an object of its own.
    template <class V>
    V& Vendor(const std::string& key, int32_t price) {
        // Wired while inactive, so it wakes with its fields set, as a loaded scene's vendor does.
        GameObject& root = Object("Vendor " + key);
        root.SetActive(false);
        GameObject& staticCar = Object("Static", &root);
        GameObject& drivable = Object("Drivable", &root);
        GameObject& buy = Object("Buy", &root);
        GameObject& notEnough = Object("NotEnough", &root);
        GameObject& sphere = Object("Sphere", &root);
        GameObject& priceCanvas = Object("PriceCanvas", &root);
        Text& priceText = Object("PriceText", &priceCanvas).AddComponent<Text>();
        V& v = root.AddComponent<V>();
        // This key is where the sale is stored, so two vendors sharing it would share the sale.
        // Tests that build several vendors on one store give each its own.
        v.showroomCarNumber = key;
        v.showroomCar_Static = &staticCar;
        v.showroomCar_Dinamic = &drivable;
        v.buyButtonUI = &buy;
        v.notEnoughtMoneyUI = &notEnough;
        v.vendorSphereTrigger = &sphere;
        v.vehiclePrice = price;
        v.priceText = &priceText;
        v.priceCanvas = &priceCanvas;
        // Activation comes last: it is what wakes the vendor, and by now its fields are filled in.
        root.SetActive(true);
        return v;
    }

    /// The older counter on the object named "Canvas", as the scene has it.
    Money_System& OlderCounter() {
        GameObject& canvas = Object("Canvas");
        auto& counter = canvas.AddComponent<Money_System>();
        counter.totalMoneyTextUI = &canvas.AddComponent<Text>();
        return counter;
    }
};

TEST_F(CarVendorTest, MoneyEqualToThePriceShowsBuyAndOneLessShowsTheMessage) {
    struct Case {
        int32_t money;
        bool buy;
    };
    for (const Case& c : {Case{12000, true}, Case{11999, false}}) {
        SCOPED_TRACE(c.money);
        // Both passes run in one scene, so the save manager is created in the first pass and
        // reused in the second.
        if (save == nullptr) WakeState();
        // Assigned directly because GetMoney would add to the 12000 left by the first pass.
        save->state.money = c.money;
        CarVendor& vendor = Vendor<CarVendor>("Car_" + std::to_string(c.money), 12000);
        Frame();
        EXPECT_EQ(vendor.priceText->text, "$ 12,000");
        EXPECT_FALSE(vendor.showroomCar_Dinamic->activeSelf()) << "hidden from wake-up";
        EXPECT_FALSE(vendor.buyButtonUI->activeSelf());
        vendor.OnTriggerEnter(Toucher("Walker", "Player"));
        EXPECT_EQ(vendor.buyButtonUI->activeSelf(), c.buy);
        EXPECT_EQ(vendor.notEnoughtMoneyUI->activeSelf(), !c.buy);
        // An untagged collider is enough to hide the buy button and the message here, whereas the
        // backup vendor ignores such a collider when it leaves.
        vendor.OnTriggerExit(Toucher("Ball", "Untagged"));
        EXPECT_FALSE(vendor.buyButtonUI->activeSelf()) << "any collider leaving hides both";
        EXPECT_FALSE(vendor.notEnoughtMoneyUI->activeSelf());
    }
}

TEST_F(CarVendorTest, BuyingSpendsTheRecordsMoneyAndTheSaleLastsIntoLaterRuns) {
    WakeState(15000);
    CarVendor& vendor = Vendor<CarVendor>("Vendor_Sport", 12000);
    Frame();
    vendor.OnTriggerEnter(Toucher("Walker", "Player"));
    vendor.BuyItem();
    // 15000 less 12000 leaves 3000, in memory and in the stored record alike.
    EXPECT_EQ(save->state.money, 3000);
    EXPECT_EQ(Stored().money, 3000);
    EXPECT_EQ(store->GetInt("Vendor_Sport"), 3);
    EXPECT_TRUE(vendor.showroomCar_Dinamic->activeSelf());
    for (GameObject* o : {vendor.showroomCar_Static, vendor.vendorSphereTrigger, vendor.buyButtonUI})
        EXPECT_FALSE(o->activeSelf()) << o->name();
    vendor.BuyItem();
    EXPECT_EQ(save->state.money, 3000) << "a second press buys nothing";
    EndRun();

    Engine nextRun;
    // Handing the same store to the new engine is what carries the sale over; it has to happen
    // before the save manager and the vendor are created.
    nextRun.services().SetPreferences(store);
    nextRun.activeScene().CreateObject("SaveManager").AddComponent<SaveManager>();
    GameObject& root = nextRun.activeScene().CreateObject("Vendor");
    GameObject& staticCar = nextRun.activeScene().CreateObject("Static", &root.transform());
    GameObject& drivable = nextRun.activeScene().CreateObject("Drivable", &root.transform());
    GameObject& priceCanvas = nextRun.activeScene().CreateObject("PriceCanvas", &root.transform());
    // Unlike in Vendor(), the root is active all along and the buttons, sphere and price text stay
    // unassigned. The fields that matter here are set before the first Step, after which the
    // stored sale must show in the models and the price canvas.
    auto& again = root.AddComponent<CarVendor>();
    again.showroomCarNumber = "Vendor_Sport";
    again.showroomCar_Static = &staticCar;
    again.showroomCar_Dinamic = &drivable;
    again.priceCanvas = &priceCanvas;
    again.vehiclePrice = 12000;
    nextRun.Step(kFrame);
    EXPECT_TRUE(drivable.activeSelf());
    EXPECT_FALSE(staticCar.activeSelf());
    EXPECT_FALSE(priceCanvas.activeSelf());
}

TEST_F(CarVendorTest, BuyingWithTooLittleMoneyDoesNothing) {
    WakeState(100);
    CarVendor& vendor = Vendor<CarVendor>("Vendor_Van", 12000);
    Frame();
    // Pressed without entering the trigger, so the refusal comes from BuyItem() itself and not
    // from a hidden button.
    vendor.BuyItem();
    EXPECT_EQ(save->state.money, 100);
    // A refused sale leaves the key absent altogether, rather than present with a zero.
    EXPECT_FALSE(store->HasKey("Vendor_Van"));
    EXPECT_FALSE(vendor.showroomCar_Dinamic->activeSelf());
}

TEST_F(CarVendorTest, BackupVendorWritesThePriceWithoutSeparatorsAndSpendsOnlyTheOlderCounter) {
    // The two purses hold different amounts so the payer can be told apart: 20000 less 12000
    // leaves 8000 in the older counter, while a charge to the record would have left 38000 there.
    store->SetInt(Money_System::kTotalMoneyKey, 20000);
    WakeState(50000);
    Money_System& counter = OlderCounter();
    CarVendorBackup& vendor = Vendor<CarVendorBackup>("Backup_Truck", 12000);
    Frame();
    // Vendor() does not assign this field, so the vendor found the counter in the scene by itself.
    EXPECT_EQ(vendor.Money_System_Script, &counter);
    EXPECT_EQ(vendor.priceText->text, "$ 12000");
    vendor.OnTriggerEnter(Toucher("Walker", "Player"));
    EXPECT_TRUE(vendor.buyButtonUI->activeSelf());
    vendor.BuyItem();
    EXPECT_EQ(store->GetInt(Money_System::kTotalMoneyKey), 8000);
    EXPECT_EQ(counter.totalMoney, 8000);
    EXPECT_EQ(save->state.money, 50000) << "the save record's money is not touched";
    EXPECT_EQ(Stored().money, 50000);
    EXPECT_EQ(store->GetInt("Backup_Truck"), 3);
    EXPECT_TRUE(vendor.showroomCar_Dinamic->activeSelf());
    EXPECT_FALSE(vendor.showroomCar_Static->activeSelf());
}

TEST_F(CarVendorTest, BackupVendorPutsTheDisplayCarBackWhenThePlayerLeavesASoldCar) {
    // Seeds the value that a completed sale stores, so the vendor starts out with its car already
    // sold.
    store->SetInt("Backup_Truck", 3);
    WakeState();
    OlderCounter();
    CarVendorBackup& vendor = Vendor<CarVendorBackup>("Backup_Truck", 12000);
    Frame();
    EXPECT_FALSE(vendor.priceCanvas->activeSelf());
    // This differs from CarVendor, which shows the drivable car as soon as a sold vendor starts.
    // Here a sold vendor hides the price at start and swaps the models once the player enters.
    EXPECT_TRUE(vendor.showroomCar_Static->activeSelf()) << "sold, yet the display car stays at start";
    EXPECT_FALSE(vendor.showroomCar_Dinamic->activeSelf());

    vendor.OnTriggerEnter(Toucher("Walker", "Player"));
    EXPECT_TRUE(vendor.showroomCar_Dinamic->activeSelf());
    EXPECT_FALSE(vendor.showroomCar_Static->activeSelf());
    vendor.OnTriggerExit(Toucher("Ball", "Untagged"));
    EXPECT_TRUE(vendor.showroomCar_Dinamic->activeSelf()) << "other colliders leaving are ignored";
    // A different object from the one that entered, but with the same tag: the tag decides, not
    // the identity of the collider.
    vendor.OnTriggerExit(Toucher("Walker2", "Player"));
    EXPECT_TRUE(vendor.showroomCar_Static->activeSelf());
    EXPECT_FALSE(vendor.showroomCar_Dinamic->activeSelf());
}

// The two money stores are never reconciled: each vendor sees and spends only its own.
TEST_F(CarVendorTest, TheTwoVendorsMoneySourcesStaySeparate) {
    store->SetInt(Money_System::kTotalMoneyKey, 0);
    WakeState(5000);
    Money_System& counter = OlderCounter();
    CarVendor& vendor = Vendor<CarVendor>("Vendor_A", 5000);
    CarVendorBackup& backup = Vendor<CarVendorBackup>("Backup_B", 5000);
    Frame();

    // One collider is handed to both vendors and both charge 5000, so their opposite answers can
    // come only from the separate purses.
    Collider& walker = Toucher("Walker", "Player");
    vendor.OnTriggerEnter(walker);
    backup.OnTriggerEnter(walker);
    EXPECT_TRUE(vendor.buyButtonUI->activeSelf()) << "5000 in the record";
    EXPECT_TRUE(backup.notEnoughtMoneyUI->activeSelf()) << "nothing in the older counter";

    // Refused because the older counter holds 0, even though the record still has the full 5000 at
    // this moment.
    backup.BuyItem();
    EXPECT_EQ(counter.totalMoney, 0);
    EXPECT_FALSE(store->HasKey("Backup_B"));
    vendor.BuyItem();
    EXPECT_EQ(save->state.money, 0);
    EXPECT_EQ(counter.totalMoney, 0);
    EXPECT_EQ(store->GetInt(Money_System::kTotalMoneyKey), 0);

    // Raises the older counter from 0 to 6000 while the record stays empty, the reverse of the
    // starting position.
    counter.SetMoney(6000);
    // No second trigger entry is needed: BuyItem() goes by the balance at the time of the press,
    // not by the message shown earlier. 6000 less 5000 leaves 1000.
    backup.BuyItem();
    EXPECT_EQ(counter.totalMoney, 1000);
    EXPECT_EQ(save->state.money, 0);
    EXPECT_EQ(store->GetInt("Backup_B"), 3);
}

TEST_F(CarVendorTest, BackupVendorWithoutTheCounterRefusesToSell) {
    // The stored amount far exceeds the price of 10, yet it does not count: without a Money_System
    // component in the scene the vendor has no purse to charge, so it shows the message and
    // refuses the sale.
    store->SetInt(Money_System::kTotalMoneyKey, 99999);
    WakeState();
    CarVendorBackup& vendor = Vendor<CarVendorBackup>("Backup_C", 10);
    Frame();
    EXPECT_EQ(vendor.Money_System_Script, nullptr);
    vendor.OnTriggerEnter(Toucher("Walker", "Player"));
    EXPECT_TRUE(vendor.notEnoughtMoneyUI->activeSelf());
    vendor.BuyItem();
    EXPECT_FALSE(store->HasKey("Backup_C"));
    EXPECT_TRUE(engine.log().Contains("no Money_System", LogLevel::Warning));
}

}  // namespace
}  // namespace citydrive::testing
