#pragma once
// A shipped scene loaded into a test engine by name, as the game loads it (from assets/scenes), with the few
// ways a test looks at it and acts on it: objects by their QA id, shown or not, texts, button presses, and
// frames stepped until something holds.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace citydrive::testing {

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Load(const std::string& name) {
        ASSERT_TRUE(engine.sceneManager().LoadScene(name))
            << ::testing::PrintToString(engine.sceneManager().lastErrors());
        engine.Step(kFrame);
    }

    GameObject* Find(const std::string& id) {
        if (GameObject* o = engine.activeScene().FindById(id)) return o;
        return engine.persistentScene().FindById(id);
    }
    GameObject& Object(const std::string& id) {
        GameObject* o = Find(id);
        if (o == nullptr) ADD_FAILURE() << "no object with id " << id;
        return o ? *o : engine.activeScene().CreateObject("missing " + id);
    }
    std::string TextOf(const std::string& id) {
        const Text* t = Object(id).GetComponent<Text>();
        return t ? t->text : "<no text on " + id + ">";
    }
    bool Shown(const std::string& id) { return Find(id) && Find(id)->activeInHierarchy(); }
    bool Click(const std::string& id) {
        auto* button = Object(id).GetComponent<Button>();
        return button != nullptr && button->Click();
    }
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            engine.Step(kFrame);
        }
        return done();
    }

    Engine engine;
};

}  // namespace citydrive::testing
