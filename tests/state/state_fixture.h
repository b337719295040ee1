#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/models/animator.h"
#include "engine/ui/text.h"
#include "platform/memory_preference_store.h"
#include "state/helper.h"
#include "state/save_manager.h"
#include "state/update_money_garage.h"

namespace citydrive::testing {

/// An engine whose preference store the test holds, with helpers to wake the state components.
class StateTest : public ::testing::Test {
  protected:
    StateTest() { engine.services().SetPreferences(store); }

    /// A save manager on a new object of the active scene; it wakes at once.
    SaveManager& WakeSaveManager(const std::string& objectName = "SaveManager") {
        return engine.activeScene().CreateObject(objectName).AddComponent<SaveManager>();
    }

    /// A money display with a text and an animator, as the game scene has it.
    UpdateMoneyGarage& AddGarageDisplay() {
        GameObject& object = engine.activeScene().CreateObject("Money");
        auto& display = object.AddComponent<UpdateMoneyGarage>();
        display.totalMoneyTextUI = &object.AddComponent<Text>();
        display.moneyTextUIAnimator = &object.AddComponent<Animator>();
        return display;
    }

    /// The record as stored now; fails the test when it is missing or unreadable.
    SaveState Stored() const {
        EXPECT_TRUE(store->HasKey(SaveManager::kSaveKey));
        std::optional<SaveState> read =
            Helper<SaveState>::Deserialize(store->GetString(SaveManager::kSaveKey));
        EXPECT_TRUE(read) << store->GetString(SaveManager::kSaveKey);
        return read.value_or(SaveState{});
    }

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    Engine engine;
};

inline SharedIntList MakeList(std::vector<int32_t> values) {
    return std::make_shared<std::vector<int32_t>>(std::move(values));
}

}  // namespace citydrive::testing
