#pragma once
// An engine with the services a front-end test steers: an in-memory preference store, a simulated ads
// package (initialised, so the banner can show), a network that can be cut and a recording link opener.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "platform/application.h"
#include "platform/default_network.h"
#include "platform/memory_preference_store.h"
#include "platform/recording_link_opener.h"
#include "platform/simulated_ads_package.h"
#include "state/helper.h"
#include "state/save_manager.h"

namespace citydrive::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class FrontendTest : public ::testing::Test {
  protected:
    FrontendTest() {
        engine.services().SetPreferences(store);
        engine.services().SetAds(ads);
        engine.services().SetNetwork(network);
        engine.services().SetLinks(links);
        engine.services().SetApplication(application);
        ads->SetNetwork(network.get());
        ads->Initialize();
    }

    /// The save manager, woken on its own object (it moves to the persistent scene).
    SaveManager& WakeSaveManager() {
        return engine.activeScene().CreateObject("SaveManager").AddComponent<SaveManager>();
    }

    GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
        return engine.activeScene().CreateObject(name, parent ? &parent->transform() : nullptr);
    }

    /// One frame (the engine pumps the ads package in it).
    void Frame(float seconds = kFrame) { engine.Step(seconds); }
    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) Frame(seconds);
    }
    /// Frames until `seconds` of real time have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    /// The key goes down in one frame and is let go in the next.
    void PressKey(Key key) {
        KeyDown(key);
        KeyUp(key);
    }
    void KeyDown(Key key) {
        engine.input().SetKey(key, true);
        Frame();
    }
    void KeyUp(Key key) {
        engine.input().SetKey(key, false);
        Frame();
    }

    /// The record as stored now (a fresh record when none is).
    SaveState Stored() const {
        return Helper<SaveState>::Deserialize(store->GetString(SaveManager::kSaveKey)).value_or(SaveState{});
    }

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<SimulatedAdsPackage> ads = std::make_shared<SimulatedAdsPackage>("");
    std::shared_ptr<DefaultNetwork> network = std::make_shared<DefaultNetwork>();
    std::shared_ptr<RecordingLinkOpener> links = std::make_shared<RecordingLinkOpener>();
    std::shared_ptr<Application> application = std::make_shared<Application>();
    Engine engine;
};

}  // namespace citydrive::testing
