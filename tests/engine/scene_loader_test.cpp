/*
 * Loads scenes from JSON text written in each test and checks the objects, references and error
 * messages that come out. Load() only builds a result; Run() also hands the scene to the fixture's
 * engine, which wakes it, and the tests then inspect the live objects. The later tests copy
 * templates and scene objects at run time, where each "#id" has to be resolved again for the copy,
 * and then cover error reporting and loading in steps. SceneEvents() collects what the recorder
 * components do, which shows when, and whether, Awake and Start ran.
 */
#include "engine/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/blueprint.h"
#include "engine/engine.h"
#include "engine/objects.h"
#include "engine/scene_file.h"
#include "engine/scene_test_components.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace citydrive {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::SceneEvents;
using testing::SlAllFields;
using testing::SlBase;
using testing::SlDerived;
using testing::SlLink;
using testing::SlRecorder;
using testing::SlTarget;

class SceneLoaderTest : public ::testing::Test {
  protected:
    // The event record is not part of the fixture, unlike the engine, so it has to be emptied by
    // hand before each test that compares its whole content.
    void SetUp() override { SceneEvents().clear(); }

    // The name "test.json" given here is the prefix of every message the error tests compare, so
    // changing it breaks their expected texts.
    SceneLoadResult Load(const std::string& text) {
        return SceneLoader::LoadText(engine, text, "test.json", "Test");
    }

    /// Loads `text` and makes it the running scene (awake); null when it has problems.
    Scene* Run(const std::string& text) {
        SceneLoadResult result = Load(text);
        // An ASSERT cannot be used in a function that returns a value. The failure is therefore
        // recorded here with the full error list, and the null result lets the caller's own
        // ASSERT_NE stop the test.
        EXPECT_TRUE(result.ok()) << ::testing::PrintToString(result.errors);
        if (!result.ok()) return nullptr;
        // The scene is moved out of the result, so the pointer returned below must come from the
        // engine. It is good only while this scene stays the active one.
        engine.ChangeScene(std::move(result.scene));
        return &engine.activeScene();
    }

    // Gives null both for an unknown id and for an object without a T, so a null result does not
    // say which of the two is missing from the JSON.
    template <class T>
    T* Get(Scene& scene, const std::string& id) {
        GameObject* o = scene.FindById(id);
        return o ? o->GetComponent<T>() : nullptr;
    }

    Engine engine;
};

// The object "all" is written before "other", so each reference it makes to that object points
// forward. This only works if references are resolved after all objects of the file exist.
TEST_F(SceneLoaderTest, SetsEveryFieldKindAndResolvesEveryReferenceForm) {
    Scene* scene = Run(R"({
      "assets": {
        "sprites": {"flag": {"color": [1, 0.8, 0, 1], "image": "sprites/flag.png"}, "dot": {}},
        "textures": {"skinA": {"color": [0.9, 0.6, 0.4]}},
        "clips": {"beep": {"file": "sounds/beep.wav", "length": 0.5, "tone": 440}},
        "animations": {"wave": {"length": 2, "loop": true}}
      },
      "objects": [
        {"id": "all", "components": [{"type": "SlAllFields", "fields": {
          "b": true, "i": -7, "f": 2.5, "s": "hello", "v2": [1, 2], "v3": [1, 2, 3],
          "q": [0, 90, 0], "c": [0.1, 0.2, 0.3],
          "obj": "#other", "point": "#other/Arm/Hand", "target": "#other:SlTarget",
          "sprite": "flag", "texture": "skinA", "clip": "beep", "animation": "wave",
          "ints": [1, 2, 3], "floats": [0.5, 1], "texts": ["a", "b"],
          "objects": ["#other", "#other/Arm", null], "points": ["#other/Arm/Hand"],
          "targets": ["#other", "#other:SlTarget"], "sprites": ["flag", "dot"], "shared": [4, 5]
        }}]},
        {"id": "other", "name": "Other", "components": [{"type": "SlTarget"}],
         "children": [{"name": "Arm", "children": [{"name": "Hand", "position": [0, 0, 2]}]}]}
      ]
    })");
    ASSERT_NE(scene, nullptr);
    auto* all = Get<SlAllFields>(*scene, "all");
    ASSERT_NE(all, nullptr);
    GameObject* other = scene->FindById("other");
    EXPECT_TRUE(all->b);
    EXPECT_EQ(all->i, -7);
    EXPECT_FLOAT_EQ(all->f, 2.5f);
    EXPECT_EQ(all->s, "hello");
    EXPECT_EQ(all->v2, Vec2(1, 2));
    EXPECT_EQ(all->v3, Vec3(1, 2, 3));
    // The three numbers are angles in degrees, [0, 90, 0] being a turn of 90 about the y axis.
    // They pass through a quaternion and back, hence the tolerance.
    EXPECT_NEAR(YawOf(all->q), 90.0f, 1e-3f);
    // Three colour values are enough: alpha is filled in as 1.
    EXPECT_EQ(all->c, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    // References reach objects written later in the file.
    EXPECT_EQ(all->obj, other);
    // The path "#other/Arm/Hand" starts at an id and goes on by child names; neither Arm nor Hand
    // has an id of its own.
    ASSERT_NE(all->point, nullptr);
    EXPECT_EQ(all->point->gameObject().name(), "Hand");
    EXPECT_EQ(all->target, other->GetComponent<SlTarget>());
    ASSERT_NE(all->sprite, nullptr);
    EXPECT_EQ(all->sprite->name, "flag");
    EXPECT_EQ(all->sprite->image, "sprites/flag.png");
    EXPECT_EQ(all->sprite->color, (Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(all->texture->color, (Color{0.9f, 0.6f, 0.4f, 1}));
    EXPECT_EQ(all->clip->file, "sounds/beep.wav");
    EXPECT_FLOAT_EQ(all->clip->tone, 440.0f);
    EXPECT_FLOAT_EQ(all->animation->length, 2.0f);
    EXPECT_TRUE(all->animation->loop);
    EXPECT_THAT(all->ints, ElementsAre(1, 2, 3));
    EXPECT_THAT(all->floats, ElementsAre(0.5f, 1.0f));
    EXPECT_THAT(all->texts, ElementsAre("a", "b"));
    // A null inside a list keeps its place as an empty entry, so the list has three elements and
    // later indexes do not shift.
    EXPECT_THAT(all->objects, ElementsAre(other, &other->transform().GetChild(0)->gameObject(), nullptr));
    ASSERT_EQ(all->points.size(), 1u);
    EXPECT_EQ(all->points[0], all->point);
    // "#id" in a component field takes the object's first component of the field's type.
    EXPECT_THAT(all->targets, ElementsAre(all->target, all->target));
    ASSERT_EQ(all->sprites.size(), 2u);
    EXPECT_EQ(all->sprites[1]->name, "dot");
    // "dot" is declared as an empty object, so this is the colour a sprite gets when the file
    // gives none.
    EXPECT_EQ(all->sprites[1]->color, Color::White());
    ASSERT_NE(all->shared, nullptr);
    EXPECT_THAT(*all->shared, ElementsAre(4, 5));
}

// Covers the keys of an object itself rather than those of its components, including the defaults
// used when a key is left out.
TEST_F(SceneLoaderTest, ObjectKeysBuildTheHierarchyInFileOrder) {
    Scene* scene = Run(R"({"objects": [
      {"id": "hub", "tag": "Hub", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [
         {"name": "Off", "active": false, "components": [{"type": "SlRecorder"}]},
         {"name": "Turned", "rotation": {"quat": [0, 0.7071068, 0, 0.7071068]}}]},
      {"name": "Second", "components": [{"type": "SlTarget", "enabled": false}]}
    ]})");
    ASSERT_NE(scene, nullptr);
    const auto roots = scene->rootObjects();
    ASSERT_EQ(roots.size(), 2u);
    GameObject& hub = *roots[0];
    EXPECT_EQ(hub.name(), "hub");  // an object without a name is called by its id
    EXPECT_EQ(hub.id(), "hub");
    EXPECT_EQ(hub.tag(), "Hub");
    EXPECT_EQ(hub.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(YawOf(hub.transform().localRotation()), 90.0f, 1e-3f);
    EXPECT_EQ(hub.transform().localScale(), Vec3(2, 2, 2));
    ASSERT_EQ(hub.transform().childCount(), 2);
    GameObject& off = hub.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(off.activeSelf());
    // A component on an inactive object is created but not woken, although its parent hub is
    // active and the scene is running.
    EXPECT_FALSE(off.GetComponent<SlRecorder>()->awoken());
    // Rotation has a second form, {"quat": [x, y, z, w]}. With y = w = 0.7071068 the angle is 2 *
    // atan2(0.7071068, 0.7071068) = 90 degrees, the same turn the parent gets from [0, 90, 0].
    EXPECT_NEAR(YawOf(hub.transform().GetChild(1)->localRotation()), 90.0f, 1e-3f);
    EXPECT_EQ(roots[1]->name(), "Second");
    // This object gives no tag, and "Untagged" is what it gets instead of an empty string.
    EXPECT_EQ(roots[1]->tag(), "Untagged");
    EXPECT_FALSE(roots[1]->GetComponent<SlTarget>()->enabled());
}

TEST_F(SceneLoaderTest, NullClearsReferencesAndSharedLists) {
    // Covers an object, a component, an asset and a shared list. If null were refused for one of
    // them, Run() would report an error and return null.
    Scene* scene = Run(R"({"objects": [{"id": "a", "components": [{"type": "SlAllFields", "fields": {
        "obj": null, "target": null, "sprite": null, "shared": null}}]}]})");
    ASSERT_NE(scene, nullptr);
    auto* all = Get<SlAllFields>(*scene, "a");
    EXPECT_EQ(all->obj, nullptr);
    EXPECT_EQ(all->target, nullptr);
    EXPECT_EQ(all->sprite, nullptr);
    EXPECT_EQ(all->shared, nullptr);
}

TEST_F(SceneLoaderTest, ComponentReferenceByBaseTypeFindsTheDerivedComponent) {
    // SlTarget comes first on "d" and is not an SlBase, so the lookup has to pass over it. In
    // "byBase" the reference names the type; in "byField" it names only the object, and the type
    // comes from the field being set.
    Scene* scene = Run(R"({"objects": [
      {"id": "d", "components": [{"type": "SlTarget"}, {"type": "SlDerived", "fields": {"baseValue": 3, "ownValue": 4}}]},
      {"id": "byBase", "components": [{"type": "SlLink", "fields": {"base": "#d:SlBase"}}]},
      {"id": "byField", "components": [{"type": "SlLink", "fields": {"base": "#d"}}]}
    ]})");
    ASSERT_NE(scene, nullptr);
    auto* derived = scene->FindById("d")->GetComponent<SlDerived>();
    EXPECT_EQ(derived->baseValue, 3);  // a field the type inherits
    EXPECT_EQ(derived->ownValue, 4);
    EXPECT_EQ(Get<SlLink>(*scene, "byBase")->base, derived);
    EXPECT_EQ(Get<SlLink>(*scene, "byField")->base, derived);
}

TEST_F(SceneLoaderTest, TemplateInstancesTakeOverridesAndKeepTheirReferencesInside) {
    // "taxi" is built on "car", so an instance of it goes through two layers of overrides. A key
    // under "fields" names a component on the root ("SlLink") or a child path and a component
    // ("Seat:SlBase").
    Scene* scene = Run(R"({
      "templates": {
        "car": {"name": "Car", "tag": "Vehicle",
          "components": [{"type": "SlTarget"},
                         {"type": "SlLink", "fields": {"other": "#door", "peer": "#door:SlLink"}}],
          "children": [{"id": "door", "name": "Door", "components": [{"type": "SlLink", "fields": {"other": "#hub"}}]},
                       {"name": "Seat", "components": [{"type": "SlBase", "fields": {"baseValue": 1}}]}]},
        "taxi": {"template": "car", "name": "Taxi", "fields": {"Seat:SlBase": {"baseValue": 2}}}
      },
      "objects": [
        {"id": "hub", "name": "Hub"},
        {"template": "car", "id": "car1", "position": [40, 0, 8]},
        {"template": "car", "id": "car2", "name": "Second", "active": false, "fields": {"SlLink": {"other": "#hub"}}},
        {"template": "taxi", "id": "taxi1", "components": [{"type": "SlRecorder", "fields": {"value": 3}}],
         "children": [{"name": "Sign"}]}
      ]
    })");
    ASSERT_NE(scene, nullptr);
    GameObject* hub = scene->FindById("hub");
    GameObject* car1 = scene->FindById("car1");
    GameObject* car2 = scene->FindById("car2");
    GameObject* taxi = scene->FindById("taxi1");
    ASSERT_TRUE(car1 && car2 && taxi);

    // Looks the door up by its name, because its id belongs to the template and cannot be found
    // through the scene. The result is not checked for null, so every car must have a child called
    // Door.
    auto door = [](GameObject* car) { return &car->transform().Find("Door")->gameObject(); };
    EXPECT_EQ(car1->name(), "Car");
    EXPECT_EQ(car1->tag(), "Vehicle");
    EXPECT_EQ(car1->transform().localPosition(), Vec3(40, 0, 8));
    EXPECT_EQ(car1->GetComponent<SlLink>()->other, door(car1));
    EXPECT_EQ(car1->GetComponent<SlLink>()->peer, door(car1)->GetComponent<SlLink>());
    // The template has no "hub" of its own, so this id is looked up in the scene around the
    // instance.
    EXPECT_EQ(door(car1)->GetComponent<SlLink>()->other, hub);

    EXPECT_EQ(car2->name(), "Second");
    EXPECT_FALSE(car2->activeSelf());
    EXPECT_EQ(car2->GetComponent<SlLink>()->other, hub);  // overridden
    // The override of car2 names only "other"; the remaining field of the same component keeps the
    // template's value and points at car2's own door.
    EXPECT_EQ(car2->GetComponent<SlLink>()->peer, door(car2)->GetComponent<SlLink>());

    EXPECT_EQ(taxi->name(), "Taxi");
    EXPECT_EQ(taxi->tag(), "Vehicle");
    // The base template sets 1 and the taxi layer replaces it with 2.
    EXPECT_EQ(taxi->transform().Find("Seat")->gameObject().GetComponent<SlBase>()->baseValue, 2);
    EXPECT_EQ(taxi->GetComponent<SlLink>()->other, door(taxi));
    // The instance adds this component and the Sign child to what the template already has, rather
    // than replacing the template's lists.
    EXPECT_EQ(taxi->GetComponent<SlRecorder>()->value, 3);
    EXPECT_NE(taxi->transform().Find("Sign"), nullptr);
    // Ids written inside a template name objects within each instance only.
    EXPECT_EQ(scene->FindById("door"), nullptr);
    // One hub and three instances. The templates themselves do not count as objects of the scene.
    EXPECT_EQ(scene->rootObjects().size(), 4u);
}

TEST_F(SceneLoaderTest, TemplateReferencePointsAtAnInactivePrefabOutsideTheScene) {
    Scene* scene = Run(R"({
      "templates": {"spark": {"name": "Spark", "components": [{"type": "SlTarget"}, {"type": "SlRecorder"}]}},
      "objects": [{"id": "spawner", "components": [{"type": "SlLink", "fields": {"prefab": "@spark"}}]}]
    })");
    ASSERT_NE(scene, nullptr);
    // "@spark" refers to a template, where "#spark" would refer to an object of the scene. No
    // object uses the template, and the prefab still has to exist for the field to point at.
    GameObject* prefab = Get<SlLink>(*scene, "spawner")->prefab;
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->name(), "Spark");
    EXPECT_FALSE(prefab->activeSelf());
    ASSERT_NE(prefab->blueprint(), nullptr);
    EXPECT_TRUE(prefab->blueprint()->prefab);
    // The root list, the search by type and the search by name must all miss the prefab; otherwise
    // game code looking for live objects would pick it up.
    EXPECT_THAT(scene->rootObjects(), ElementsAre(scene->FindById("spawner")));
    EXPECT_THAT(scene->FindObjectsOfType<SlTarget>(true), IsEmpty());
    EXPECT_EQ(scene->Find("Spark"), nullptr);
    EXPECT_THAT(SceneEvents(), IsEmpty());  // the prefab never wakes
}

TEST_F(SceneLoaderTest, ButtonAndToggleListenersReachOperationsWithAndWithoutArguments) {
    // The arguments cover a whole number, a decimal number, a text, an object and a component. The
    // last listener names just the object "#t", so the component offering FireLater has to be
    // found on it.
    Scene* scene = Run(R"({"objects": [
      {"id": "t", "name": "Target", "components": [{"type": "SlTarget"}]},
      {"id": "other", "name": "Other"},
      {"id": "btn", "name": "Start", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "#t:SlTarget", "method": "Ping"},
        {"target": "#t:SlTarget", "method": "SetLevel", "arg": 4},
        {"target": "#t:SlTarget", "method": "SetSpeed", "arg": 1.5},
        {"target": "#t:SlTarget", "method": "SetLabel", "arg": "go"},
        {"target": "#t:SlTarget", "method": "SetObject", "arg": "#other"},
        {"target": "#t:SlTarget", "method": "SetPeer", "arg": "#t:SlTarget"},
        {"target": "#t", "method": "FireLater"}]}}]},
      {"id": "tog", "name": "Toggle", "components": [{"type": "Toggle", "fields": {"onValueChanged": [
        {"target": "#t:SlTarget", "method": "SetFlag"},
        {"target": "#t:SlTarget", "method": "SetLevel", "arg": 9}]}}]}
    ]})");
    ASSERT_NE(scene, nullptr);
    auto* target = Get<SlTarget>(*scene, "t");
    ASSERT_TRUE(Get<Button>(*scene, "btn")->Click());
    EXPECT_EQ(target->pings, 1);
    EXPECT_EQ(target->level, 4);
    EXPECT_FLOAT_EQ(target->speed, 1.5f);
    EXPECT_EQ(target->label, "go");
    EXPECT_EQ(target->object, scene->FindById("other"));
    // The argument "#t:SlTarget" is resolved like a reference in a field, and here it leads back
    // to the component being called.
    EXPECT_EQ(target->peer, target);

    // FireLater asks for "Fire" by name after one second of scaled time.
    engine.RunFor(0.5f);
    EXPECT_EQ(target->fired, 0);
    engine.RunFor(0.6f);
    EXPECT_EQ(target->fired, 1);

    auto* toggle = Get<Toggle>(*scene, "tog");
    ASSERT_TRUE(toggle->Click());
    EXPECT_TRUE(target->flag);  // the toggle hands its new state to a listener without "arg"
    // A listener with "arg" gets that fixed value and not the state of the toggle, so level goes
    // from the button's 4 to 9.
    EXPECT_EQ(target->level, 9);
    ASSERT_TRUE(toggle->Click());
    EXPECT_FALSE(target->flag);
}

TEST_F(SceneLoaderTest, EveryAwakeOfALoadedSceneRunsBeforeAnyStartAndSeesItsFields) {
    // The value in each Awake entry shows that fields are set before Awake runs. "off" carries a
    // recorder too, but is inactive and must leave no entry at all.
    ASSERT_NE(Run(R"({"objects": [
      {"name": "a", "components": [{"type": "SlRecorder", "fields": {"value": 1}}],
       "children": [{"name": "b", "components": [{"type": "SlRecorder", "fields": {"value": 2}}]}]},
      {"name": "off", "active": false, "components": [{"type": "SlRecorder"}]},
      {"name": "c", "components": [{"type": "SlRecorder", "fields": {"value": 3}}]}
    ]})"),
              nullptr);
    // Start waits for the first frame, so one step is needed before the last three entries appear.
    // Both rounds follow the file with a child right after its parent: a, b, c.
    engine.StepFrames(1);
    EXPECT_THAT(SceneEvents(), ElementsAre("a.Awake value=1", "b.Awake value=2", "c.Awake value=3", "a.Start",
                                           "b.Start", "c.Start"));
}

TEST_F(SceneLoaderTest, InstantiatedTemplatePointsIntoItsOwnCopyAndWakesPlaced) {
    // The template holds three kinds of reference at once: to its own child ("#gun"), to an object
    // of the scene ("#spawner") and to itself as a prefab ("@enemy"). Each has to end up in a
    // different place in a copy.
    Scene* scene = Run(R"({
      "templates": {"enemy": {"name": "Enemy",
        "components": [{"type": "SlRecorder", "fields": {"value": 5}},
                       {"type": "SlLink", "fields": {"other": "#gun", "peer": "#gun:SlLink", "prefab": "@enemy"}}],
        "children": [{"id": "gun", "name": "Gun", "components": [{"type": "SlLink", "fields": {"other": "#spawner"}}]}]}},
      "objects": [{"id": "spawner", "name": "Spawner", "components": [{"type": "SlLink", "fields": {"prefab": "@enemy"}}]}]
    })");
    ASSERT_NE(scene, nullptr);
    auto* spawner = Get<SlLink>(*scene, "spawner");
    spawner->Spawn();
    // The next Spawn() replaces the value of spawned, so the first copy must be remembered before
    // that call.
    GameObject* first = spawner->spawned;
    spawner->Spawn();
    GameObject* second = spawner->spawned;
    ASSERT_TRUE(first && second && first != second);

    // Both copies go through the same checks, so a second copy that pointed at the gun of the
    // first would be caught.
    for (GameObject* copy : {first, second}) {
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(&copy->scene(), scene);
        EXPECT_EQ(copy->name(), "Enemy");
        GameObject* gun = &copy->transform().Find("Gun")->gameObject();
        auto* link = copy->GetComponent<SlLink>();
        EXPECT_EQ(link->other, gun);
        EXPECT_EQ(link->peer, gun->GetComponent<SlLink>());
        EXPECT_EQ(link->prefab, spawner->prefab);  // "@enemy" stays the prefab, not the copy
        EXPECT_EQ(gun->GetComponent<SlLink>()->other, &spawner->gameObject());
        // Placed before it woke.
        EXPECT_EQ(copy->GetComponent<SlRecorder>()->positionInAwake, Vec3(5, 0, 7));
        EXPECT_TRUE(copy->GetComponent<SlRecorder>()->awoken());
    }
    // Two entries for two copies: the prefab adds none, and without a frame step no Start has run
    // yet.
    EXPECT_THAT(SceneEvents(), ElementsAre("Enemy.Awake value=5", "Enemy.Awake value=5"));
    EXPECT_EQ(scene->FindById("gun"), nullptr);
    // The spawner and the two copies, which become roots of the scene.
    EXPECT_EQ(scene->rootObjects().size(), 3u);
}

TEST_F(SceneLoaderTest, InstantiatedSceneObjectMapsItsIdsToTheCopyAndKeepsOutsideReferences) {
    // "#leader" lies inside the squad and must lead to the copied leader, while "#base" and
    // "#base2" lie outside it and must keep leading to the originals.
    Scene* scene = Run(R"({"objects": [
      {"id": "base", "name": "Base"},
      {"id": "squad", "name": "Squad", "components": [{"type": "SlLink", "fields": {"other": "#leader", "peer": "#base2:SlLink"}}],
       "children": [{"id": "leader", "name": "Leader", "components": [{"type": "SlLink", "fields": {"other": "#base"}}]}]},
      {"id": "base2", "components": [{"type": "SlLink"}]},
      {"id": "sleeper", "active": false, "components": [{"type": "SlRecorder"}]}
    ]})");
    ASSERT_NE(scene, nullptr);
    GameObject* squad = scene->FindById("squad");
    // Moved after loading, to a place the file does not mention, so a copy rebuilt from the file
    // text alone would fail the position check below.
    squad->transform().SetLocalPosition(Vec3(3, 0, 3));
    GameObject* copy = Instantiate(*squad);
    ASSERT_NE(copy, nullptr);
    GameObject* leader = &copy->transform().Find("Leader")->gameObject();
    EXPECT_EQ(copy->GetComponent<SlLink>()->other, leader);
    EXPECT_EQ(copy->GetComponent<SlLink>()->peer, Get<SlLink>(*scene, "base2"));
    EXPECT_EQ(leader->GetComponent<SlLink>()->other, scene->FindById("base"));
    EXPECT_EQ(copy->transform().localPosition(), Vec3(3, 0, 3));  // the original as it is now
    // The copy gets no id. Two objects called "squad" would make the lookup on the next line
    // ambiguous.
    EXPECT_EQ(copy->id(), "");
    EXPECT_EQ(scene->FindById("squad"), squad);

    // The copy of an inactive object is inactive too, so its recorder must not wake.
    GameObject* sleeperCopy = Instantiate(*scene->FindById("sleeper"));
    EXPECT_FALSE(sleeperCopy->activeSelf());
    EXPECT_FALSE(sleeperCopy->GetComponent<SlRecorder>()->awoken());
}

TEST_F(SceneLoaderTest, CopyOfPartOfAnInstanceFindsTheRestOfItsInstance) {
    Scene* scene = Run(R"({
      "templates": {"car": {"name": "Car", "children": [
        {"id": "door", "name": "Door"},
        {"name": "Seat", "components": [{"type": "SlLink", "fields": {"other": "#door", "peer": "#belt:SlLink"}}],
         "children": [{"id": "belt", "name": "Belt", "components": [{"type": "SlLink"}]}]}]}},
      "objects": [{"template": "car", "id": "car1"}, {"template": "car", "id": "car2"}]
    })");
    ASSERT_NE(scene, nullptr);
    // The seat is taken from the second car on purpose: a lookup that stopped at the first "door"
    // in the scene would find the one in car1 and fail the last check.
    GameObject& seat = scene->FindById("car2")->transform().Find("Seat")->gameObject();
    GameObject* copy = Instantiate(seat);
    ASSERT_NE(copy, nullptr);
    // Inside the copy: its own belt. Outside it: the door of the instance the seat came from.
    EXPECT_EQ(copy->GetComponent<SlLink>()->peer,
              copy->transform().Find("Belt")->gameObject().GetComponent<SlLink>());
    EXPECT_EQ(copy->GetComponent<SlLink>()->other,
              &scene->FindById("car2")->transform().Find("Door")->gameObject());
}

TEST_F(SceneLoaderTest, CopyWhoseOutsideReferenceIsGoneLogsAndLeavesTheFieldEmpty) {
    Scene* scene = Run(R"({"objects": [
      {"id": "base", "name": "Base"},
      {"id": "squad", "name": "Squad", "components": [{"type": "SlLink", "fields": {"other": "#base"}}]}
    ]})");
    ASSERT_NE(scene, nullptr);
    // The reference was valid when the scene was loaded. It breaks only because "#base" is looked
    // up again when the copy is made, and by then the object can no longer be found.
    Destroy(scene->FindById("base"));
    GameObject* copy = Instantiate(*scene->FindById("squad"));
    ASSERT_NE(copy, nullptr);
    // A broken reference does not stop the copy: the object is still made, with this one field
    // empty, and the log entry gives the place in the file where the reference was written.
    EXPECT_EQ(copy->GetComponent<SlLink>()->other, nullptr);
    EXPECT_TRUE(engine.log().Contains(
        "Instantiate: test.json: objects[1].components[0].fields.other: no object with id \"base\"",
        LogLevel::Error));
}

TEST_F(SceneLoaderTest, TemplatesCanBeInstantiatedByNameFromCode) {
    SceneLoadResult result = Load(R"({
      "templates": {"spark": {"name": "Spark", "components": [{"type": "SlRecorder", "fields": {"value": 8}}]}},
      "objects": []
    })");
    ASSERT_TRUE(result.ok());
    engine.ChangeScene(std::move(result.scene));
    // The running scene keeps the file it was loaded from, which is what makes its templates
    // available to code later on.
    const auto& file = engine.activeScene().file();
    ASSERT_NE(file, nullptr);
    // "objects" is empty and no field refers to the template, so being declared in the file is
    // enough. The copy wakes within this call, before any frame is stepped.
    GameObject* spark = file->InstantiateTemplate("spark", engine.activeScene());
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->GetComponent<SlRecorder>()->awoken());
    EXPECT_THAT(SceneEvents(), ElementsAre("Spark.Awake value=8"));
    // An unknown name gives null and an error in the log, so callers have to check the result.
    EXPECT_EQ(file->InstantiateTemplate("nope", engine.activeScene()), nullptr);
    EXPECT_TRUE(engine.log().Contains("has no template \"nope\"", LogLevel::Error));
}

// Loading goes on after a problem, so one pass over the file collects wrong values, a repeated id,
// a misspelt key, an unknown type and a dead reference together.
TEST_F(SceneLoaderTest, ReportsEveryProblemOfAFileNotJustTheFirst) {
    SceneLoadResult result = Load(R"({"objects": [
      {"id": "a", "components": [{"type": "SlAllFields", "fields": {"i": "x", "f": true}}]},
      {"id": "a", "postion": [0, 0, 0]},
      {"components": [{"type": "NoSuchThing"}, {"type": "SlLink", "fields": {"other": "#missing"}}]}
    ]})");
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(
        result.errors,
        ::testing::UnorderedElementsAre(
            "test.json: objects[0].components[0].fields.i: expected a whole number, got \"x\"",
            "test.json: objects[0].components[0].fields.f: expected a number, got true",
            "test.json: objects[1].id: duplicate id \"a\" (already given at objects[0])",
            "test.json: objects[1].postion: unknown key \"postion\" (did you mean \"position\"?); the keys "
            "here are active, children, components, id, name, position, rotation, scale, tag, template",
            "test.json: objects[2].components[0].type: unknown component type \"NoSuchThing\"",
            "test.json: objects[2].components[1].fields.other: no object with id \"missing\""));
}

TEST_F(SceneLoaderTest, AProblemInATemplateIsReportedOnceHoweverOftenItIsUsed) {
    SceneLoadResult result = Load(R"({
      "templates": {"t": {"components": [{"type": "SlRecorder", "fields": {"value": 1.5}}]}},
      "objects": [{"template": "t"}, {"template": "t"}, {"template": "t"}]
    })");
    // The path starts at templates.t, where the mistake has to be corrected, and not at one of the
    // three objects using it. ElementsAre with one entry also rules out repeats.
    EXPECT_THAT(
        result.errors,
        ElementsAre("test.json: templates.t.components[0].fields.value: expected a whole number, got 1.5"));
}

TEST_F(SceneLoaderTest, LongValuesInMessagesAreCutBetweenCharacters) {
    std::string text;
    // The text comes to 80 bytes, long enough for the message to be shortened. A cut after an odd
    // number of these bytes would leave half a character.
    for (int i = 0; i < 40; ++i) text += "\u00e9";  // "é", two bytes each
    SceneLoadResult result = Load(
        R"({"objects": [{"components": [{"type": "SlRecorder", "fields": {"value": ")" + text + R"("}}]}]})");
    ASSERT_EQ(result.errors.size(), 1u);
    const std::string& message = result.errors[0];
    EXPECT_THAT(message,
                ::testing::StartsWith("test.json: objects[0].components[0].fields.value: expected a whole "
                                      "number, got \"\xc3\xa9"));
    EXPECT_THAT(message, ::testing::EndsWith("...\""));
    // dump() throws on a string that is not valid UTF-8, which a lone 0xC3 byte at the cut would
    // cause.
    EXPECT_NO_THROW(nlohmann::json(message).dump());  // still valid UTF-8
}

TEST_F(SceneLoaderTest, AStepwiseLoadReportsRisingProgress) {
    std::string objects;
    for (int i = 0; i < 40; ++i)
        objects +=
            std::string(i ? "," : "") + R"({"components": [{"type": "SlRecorder"}, {"type": "SlTarget"}]})";
    // FromText() only prepares the load. Step() does a part of the work per call and returns true
    // once everything is done, so the caller can do other things between the calls.
    auto loader = SceneLoader::FromText(engine, R"({"objects": [)" + objects + "]}", "big.json");
    std::vector<float> progress{loader->progress()};
    while (!loader->Step(16)) progress.push_back(loader->progress());
    // The loop ends without recording the step that finished, so the final value is added here.
    // More than six readings, the first and last included, mean that at least five steps returned
    // with work still left.
    progress.push_back(loader->progress());
    EXPECT_GT(progress.size(), 6u);
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Equal neighbours are allowed: progress may stand still for a step but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The finished scene is handed over asleep. Its name comes from "big.json" without the
    // extension, and none of its 40 recorders has run, because waking is left to whoever makes it
    // the active scene.
    auto scene = loader->TakeScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "big");
    EXPECT_FALSE(scene->awake());
    EXPECT_THAT(SceneEvents(), IsEmpty());
}

}  // namespace
}  // namespace citydrive
