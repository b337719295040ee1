#pragma once
// The shipped City loaded into a test engine, as the game loads it, and played the way a player does:
// drive a vehicle, stand in a volume, press a button, ask for a call, let game time pass.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigidbody.h"
#include "hub/all_missions_manager.h"
#include "kit/traffic_controller.h"
#include "missions/mission_kind.h"
#include "missions/mission_manager.h"
#include "scenes/scene_fixture.h"

namespace citydrive::testing {

class CityPlay : public SceneFixture {
  protected:
    void SetUp() override {
        Load("City");
        ASSERT_NE(AllMissionsManager::instance, nullptr);
    }

    AllMissionsManager& Hub() { return *AllMissionsManager::instance; }

    MissionManager& Manager(const std::string& kind) {
        return *Object(kind + "Manager").GetComponent<MissionManager>();
    }
    /// Screen `index` (MissionScreen) of `m` is on the screen.
    static bool ScreenShown(const MissionManager& m, int32_t index) {
        const auto i = static_cast<size_t>(index);
        return i < m.missionScreens.size() && m.missionScreens[i] != nullptr &&
               m.missionScreens[i]->activeInHierarchy();
    }
    /// Any kind's failed screen is on the screen.
    bool AnyFailedScreen() {
        for (MissionManager* m : engine.activeScene().FindObjectsOfType<MissionManager>(true))
            if (ScreenShown(*m, MissionScreen::Failed)) return true;
        return false;
    }

    void StepSeconds(float seconds, float frame = kFrame) {
        for (float t = 0; t < seconds; t += frame) engine.Step(frame);
    }

    void Drive(const std::string& vehicle) {
        TrafficController::instance->EnterVehicle(&Object(vehicle));
        engine.StepFrames(2, kFrame);
    }
    void GetOut() {
        TrafficController::instance->LeaveVehicle();
        engine.StepFrames(2, kFrame);
    }
    /// The player's object put at `at` and held there, standing, for `frames` frames.
    void StandAt(const Vec3& at, int frames = 4) {
        for (int i = 0; i < frames; ++i) {
            GameObject* player = AllMissionsManager::CurrentPlayer();
            ASSERT_NE(player, nullptr);
            player->transform().SetPosition({at.x, player->transform().position().y, at.z});
            if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
            engine.Step(kFrame);
        }
    }
    void StandAt(const std::string& id, int frames = 4) {
        StandAt(Object(id).transform().position(), frames);
    }

    /// Asks for calls of `kind` (the player drives its vehicle) until level `level` is offered, turning the
    /// others down.
    bool CallOffers(const std::string& kind, int32_t level) {
        MissionManager& m = Manager(kind);
        for (int attempt = 0; attempt < 60; ++attempt) {
            if (!StepUntil([&] { return Shown(kind + "RequestButton"); }, 3.0f)) return false;
            Click(kind + "RequestButton");
            engine.Step(kFrame);  // the start button follows the player's state a frame later
            if (!ScreenShown(m, MissionScreen::Offer)) return false;
            if (m.selectMissionIndex == level) return true;
            Hub().RejectSpecialMission();
            if (!StepUntil([&] { return !ScreenShown(m, MissionScreen::Offer); }, 1.0f)) return false;
        }
        return false;
    }
};

}  // namespace citydrive::testing
