// The snapshot's transforms section: one entry per id, in the order the ids are first met in the scenes
// (the later object of an id shared by two giving the entry), then the old shared screen ids standing for
// the kind's object they mean now. Gathering it in a time that follows the scene's size must not change a
// byte of it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/session_snapshot.h"
#include "app/shared_screen_ids.h"
#include "engine/math.h"
#include "scenes/scene_fixture.h"

namespace citydrive::testing {
namespace {

TEST(SessionSnapshot, TransformsKeepFirstMetOrderTheLaterEntryOfASharedIdAndTheAliasesLast) {
    Engine engine;
    Scene& scene = engine.activeScene();
    const auto make = [&](const std::string& id, Vec3 at, Transform* parent = nullptr) -> GameObject& {
        GameObject& object = scene.CreateObject(id.empty() ? "unnamed" : id, parent);
        object.SetId(id);
        object.transform().SetPosition(at);
        return object;
    };
    GameObject& a = make("a", {1, 0, 0});
    make("b", {2, 0, 0}, &a.transform());
    make("", {9, 9, 9});
    make("policeOfferScreen", {3, 0, 0}).SetActive(false);
    make("taxiOfferScreen", {4, 0, 0});
    make("a", {5, 0, 0});

    const nlohmann::ordered_json transforms = TakeSessionSnapshot(engine).at("transforms");
    const auto entry = [](double x, bool active) {
        return nlohmann::ordered_json{{"position", {x, 0.0, 0.0}}, {"heading", 0.0}, {"active", active}};
    };
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    expected["a"] = entry(5, true);
    expected["b"] = entry(2, true);
    expected["policeOfferScreen"] = entry(3, false);
    expected["taxiOfferScreen"] = entry(4, true);
    expected["missionOfferScreen"] = entry(4, true);  // the shown kind's
    EXPECT_EQ(transforms.dump(), expected.dump());
}

class CitySnapshot : public SceneFixture {};

TEST_F(CitySnapshot, TransformsHoldEveryIdOnceInSceneOrderWithItsPoseThenTheAliases) {
    Load("City");
    engine.StepFrames(30, kFrame);
    const nlohmann::ordered_json transforms = TakeSessionSnapshot(engine).at("transforms");

    // The ids as a walk of the scenes meets them, each once.
    std::vector<const GameObject*> owners;
    std::map<std::string, size_t> at;
    const std::function<void(const GameObject&)> walk = [&](const GameObject& object) {
        if (object.destroyed()) return;
        if (!object.id().empty()) {
            const auto [found, added] = at.try_emplace(object.id(), owners.size());
            if (added)
                owners.push_back(&object);
            else
                owners[found->second] = &object;
        }
        for (const Transform* child : object.transform().children()) walk(child->gameObject());
    };
    for (Scene* s : {&engine.activeScene(), &engine.persistentScene()})
        for (const GameObject* root : s->rootObjects()) walk(*root);
    ASSERT_GT(owners.size(), 1000u) << "the City has thousands of objects with ids";

    auto it = transforms.items().begin();
    for (const GameObject* object : owners) {
        ASSERT_NE(it, transforms.items().end());
        EXPECT_EQ(it.key(), object->id());
        const Vec3 p = object->transform().position();
        const nlohmann::ordered_json& pose = it.value();
        EXPECT_FLOAT_EQ(pose.at("position").at(0).get<float>(), p.x) << object->id();
        EXPECT_FLOAT_EQ(pose.at("position").at(2).get<float>(), p.z) << object->id();
        EXPECT_EQ(pose.at("active").get<bool>(), object->activeInHierarchy()) << object->id();
        ++it;
    }
    // Then every old shared id, in its table's order, each the pose of one of its kinds' objects.
    std::vector<std::string> aliases;
    for (; it != transforms.items().end(); ++it) {
        aliases.push_back(it.key());
        bool oneOfItsKinds = false;
        for (const std::string& counterpart : SharedScreenIds::CounterpartsOf(it.key()))
            oneOfItsKinds = oneOfItsKinds ||
                            (transforms.contains(counterpart) && transforms.at(counterpart) == it.value());
        EXPECT_TRUE(oneOfItsKinds) << it.key();
    }
    std::vector<std::string> expectedAliases;
    for (const std::string_view retired : SharedScreenIds::All())
        for (const std::string& counterpart : SharedScreenIds::CounterpartsOf(retired))
            if (at.count(counterpart)) {
                expectedAliases.emplace_back(retired);
                break;
            }
    EXPECT_EQ(aliases, expectedAliases);
}

}  // namespace
}  // namespace citydrive::testing
