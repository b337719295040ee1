#pragma once
// A game scene with the save manager, the garage money display and a showroom of three cars whose display
// spot stands away from the origin and turned, so a car placed on it is easy to tell from one left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/models/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "kit/ai_driving.h"
#include "platform/memory_preference_store.h"
#include "shop/car_vendor_manager.h"
#include "state/helper.h"
#include "state/save_manager.h"
#include "state/update_money_garage.h"

namespace citydrive::testing {

class ShopTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    const Vec3 kSpot{12, 0, -3};
    const Quat kSpotTurn = YawDegrees(90);

    ShopTest() { engine.services().SetPreferences(store); }

    GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
        return engine.activeScene().CreateObject(name, parent ? &parent->transform() : nullptr);
    }

    /// The save manager and the garage display, as the game scene has them; `money` is put in the record.
    void WakeState(int32_t money = 0) {
        save = &Object("SaveManager").AddComponent<SaveManager>();
        GameObject& display = Object("Money");
        garage = &display.AddComponent<UpdateMoneyGarage>();
        garage->totalMoneyTextUI = &display.AddComponent<Text>();
        garage->moneyTextUIAnimator = &display.AddComponent<Animator>();
        if (money != 0) save->GetMoney(money);
    }

    /// Writes a record with `cars` under "save", as an earlier run left it.
    void StoreEarlierRun(std::vector<int32_t> cars, int32_t money = 0) {
        SaveState earlier;
        earlier.money = money;
        earlier.cars = std::make_shared<std::vector<int32_t>>(std::move(cars));
        store->SetString(SaveManager::kSaveKey, Helper<SaveState>::Serialize(earlier));
    }

    /// The record as stored now.
    SaveState Stored() const {
        auto read = Helper<SaveState>::Deserialize(store->GetString(SaveManager::kSaveKey));
        EXPECT_TRUE(read);
        return read.value_or(SaveState{});
    }

    /// A showroom with one car per price; `unlocked` is the scene's first-run list (null: none given).
    CarVendorManager& BuildShowroom(std::vector<int32_t> prices, SharedIntList unlocked) {
        GameObject& root = Object("Showroom");
        shop = &root.AddComponent<CarVendorManager>();
        for (size_t i = 0; i < prices.size(); ++i) {
            GameObject& drivable = Object("Drivable" + std::to_string(i), &root);
            GameObject& display = Object("Display" + std::to_string(i), &root);
            drivable.SetActive(false);
            display.SetActive(false);
            shop->showroomDinamicCars.push_back(&drivable);
            shop->showroomStaticCars.push_back(&display);
        }
        shop->carCostMoney = std::move(prices);
        shop->carsUnlocked = std::move(unlocked);
        GameObject& spot = Object("Spot", &root);
        spot.transform().SetPositionAndRotation(kSpot, kSpotTurn);
        shop->VenderCenter = &spot;
        shop->vendorUIPanel = &Object("Panel", &root);
        shop->buyButton = &Object("Buy", shop->vendorUIPanel);
        shop->notEnoughtMoneyUI = &Object("NotEnough", shop->vendorUIPanel);
        shop->carPriceText = &Object("Price", shop->vendorUIPanel).AddComponent<Text>();
        shop->moneyNeededForCurrentCarText = &shop->notEnoughtMoneyUI->AddComponent<Text>();
        shop->nextButton = &Object("Next", shop->vendorUIPanel);
        shop->prevButton = &Object("Prev", shop->vendorUIPanel);
        shop->driveNowButton = &Object("DriveNow", shop->vendorUIPanel);
        shop->particleEffectCircle = &Object("Marker", &root);
        shop->showroomTriggerEnter = &Object("Entrance", &root);
        shop->showroomTriggerExit = &Object("Exit", &root);
        return *shop;
    }

    /// The showroom car standing on the display spot: active and placed there. Null when none or several.
    GameObject* CarOnSpot() const {
        GameObject* found = nullptr;
        int count = 0;
        for (auto* list : {&shop->showroomDinamicCars, &shop->showroomStaticCars})
            for (GameObject* car : *list)
                if (car->activeSelf()) {
                    ++count;
                    found = car;
                }
        if (count != 1) return nullptr;
        const bool placed = glm::length(found->transform().position() - kSpot) < 1e-4f &&
                            std::abs(YawOf(found->transform().rotation()) - 90.0f) < 1e-3f;
        return placed ? found : nullptr;
    }

    /// A collider of an object tagged `tag` touching a trigger (its handlers are called with it).
    Collider& Toucher(const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
        GameObject& o = Object(name, parent);
        o.SetTag(tag);
        return o.AddComponent<BoxCollider>();
    }

    /// A car the player drives: its root carries an AI driver in status Player; its collider is on the root
    /// and has the root's tag ("Vehicle", as every vehicle in the city has).
    Collider& PlayerCar(const std::string& tag = "Vehicle") {
        Collider& body = Toucher("PlayerCar", tag);
        body.gameObject().AddComponent<AiDriving>().vehicleStatus = VehicleStatus::Player;
        return body;
    }

    void Frame() { engine.Step(kFrame); }

    /// Ends this run as quitting the game would: every object goes, the scene singletons with them. The store
    /// stays for the next run's engine.
    void EndRun() {
        engine.activeScene().Unload();
        engine.persistentScene().Unload();
    }

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    Engine engine;
    SaveManager* save = nullptr;
    UpdateMoneyGarage* garage = nullptr;
    CarVendorManager* shop = nullptr;
};

inline SharedIntList List(std::vector<int32_t> values) {
    return std::make_shared<std::vector<int32_t>>(std::move(values));
}

}  // namespace citydrive::testing
