#pragma once
// A game scene for the bus, van and coin collection tests, built from scene files as a level designer
// writes them: tests/data/scenes/kinds/world.json (save manager, sound cues, money display, the player,
// a school bus with seats, door and passenger point, a van, a car, the kit's cameras) joined with one
// kind's file (the hub, the kind's manager, starters, levels and screens). Goals are real physics sensors:
// tests drive the player into them.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "kit/traffic_controller.h"
#include "state/save_manager.h"

namespace citydrive::testing {

class KindScene : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Loads world.json joined with the given files of tests/data/scenes/kinds (their objects after the
    /// world's, their assets and templates added) and runs the first frame.
    void Load(std::initializer_list<const char*> files) {
        nlohmann::json scene = Read("world.json");
        for (const char* file : files) {
            nlohmann::json part = Read(file);
            for (auto& object : part["objects"]) scene["objects"].push_back(object);
            for (const char* key : {"sprites", "textures", "clips", "animations"})
                if (part.contains("assets") && part["assets"].contains(key))
                    scene["assets"][key].update(part["assets"][key]);
            if (part.contains("templates")) scene["templates"].update(part["templates"]);
        }
        SceneLoadResult loaded = SceneLoader::LoadText(engine, scene.dump(), "kinds scene");
        for (const std::string& e : loaded.errors) ADD_FAILURE() << e;
        ASSERT_TRUE(loaded.ok());
        engine.ChangeScene(std::move(loaded.scene));
        engine.Step(kFrame);
    }

    GameObject& Object(const std::string& id) {
        GameObject* o = engine.activeScene().FindById(id);
        if (o == nullptr) o = engine.persistentScene().FindById(id);
        if (o == nullptr) throw std::runtime_error("no object with id " + id);
        return *o;
    }
    template <class T>
    T& Get(const std::string& id) {
        T* c = Object(id).GetComponent<T>();
        if (c == nullptr) throw std::runtime_error("no such component on " + id);
        return *c;
    }
    std::string TextOf(const std::string& id) { return Get<Text>(id).text; }
    bool Shown(const std::string& id) { return Object(id).activeInHierarchy(); }
    bool Click(const std::string& id) { return Get<Button>(id).Click(); }
    int Played(const std::string& clip) {
        int n = 0;
        for (const PlayedSound& s : engine.audio().played())
            if (s.clip && s.clip->name == clip) ++n;
        return n;
    }
    AllMissionsManager& hub() { return *MissionHub(); }
    SaveState& record() { return SaveManager::Instance->state; }

    void Frames(int n, float dt = kFrame) { engine.StepFrames(n, dt); }
    /// Frames until `done` holds, at most `seconds`; the seconds that took (-1 when it never held).
    template <class F>
    float SecondsUntil(F done, float seconds, float dt = kFrame) {
        float t = 0.0f;
        for (; t <= seconds; t += dt) {
            if (done()) return t;
            engine.Step(dt);
        }
        return done() ? t : -1.0f;
    }

    /// The player gets into the vehicle with id `vehicle` (or out, with an empty id).
    void Drive(const std::string& vehicle) {
        if (vehicle.empty()) {
            TrafficController::instance->LeaveVehicle();
        } else {
            TrafficController::instance->EnterVehicle(&Object(vehicle));
        }
        Frames(1);
    }
    /// Puts the current player on `id` moving forward at `speed` (set again before each of `frames` frames).
    void StopIn(const std::string& id, float speed = 0.0f, int frames = 3) {
        GameObject* player = AllMissionsManager::CurrentPlayer();
        ASSERT_NE(player, nullptr);
        player->transform().SetPosition(Object(id).transform().position());
        for (int i = 0; i < frames; ++i) {
            if (auto* body = player->GetComponent<Rigidbody>())
                body->SetVelocity(player->transform().forward() * speed);
            engine.Step(kFrame);
        }
    }
    /// Moves the current player far from every volume.
    void MoveAway() {
        AllMissionsManager::CurrentPlayer()->transform().SetPosition({-500.0f, 0.0f, -500.0f});
        Frames(3);
    }

    Engine engine;

  private:
    static nlohmann::json Read(const std::string& file) {
        std::ifstream in(std::string(CITYDRIVE_TEST_DATA) + "/scenes/kinds/" + file);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }
};

}  // namespace citydrive::testing
