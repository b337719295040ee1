/*
 * Drives a real Engine through its scene manager to pin down how scenes are loaded, replaced,
 * reloaded and refused. The tests write JSON scene files into a temporary folder, ask for them by
 * name, build index or path, and step frames by hand to see when a change takes effect. Results
 * are read from the active scene, from lastErrors() or the returned operation, and from
 * SceneEvents(), a shared list to which the recorder components add their lifecycle calls. A
 * parameterized table at the end runs broken files through both the synchronous and the
 * asynchronous load and compares the exact problem text.
 */
#include "engine/scene_manager.h"

#include <cctype>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene_test_components.h"
#include "platform/temp_dir.h"
#include "test_case_names.h"

namespace citydrive {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::SceneEvents;
using testing::SlRecorder;
using testing::SlTarget;

/// A scene folder of its own for each test.
class SceneManagerTest : public ::testing::Test {
  protected:
    // SceneEvents() is reached through a free function and is not owned by the fixture, so events
    // left by an earlier test must be cleared before exact or negative checks on it mean anything.
    // The folder has to be set before any load by name.
    void SetUp() override {
        SceneEvents().clear();
        scenes().SetSceneDirectory(dir.path());
    }

    SceneManager& scenes() { return engine.sceneManager(); }
    // The name includes its extension. Writing the same name again replaces the contents, which
    // the build list test uses to change build.json halfway through.
    void Write(const std::string& name, const std::string& text) {
        citydrive::testing::WriteFileBytes(dir / name, text);
    }
    /// A scene with one recorder object named `objectName`.
    void WriteScene(const std::string& name, const std::string& objectName) {
        // The id is "main" whatever the object's name, so a test can look up the same id before
        // and after a change and tell the scenes apart by name. The name is spliced in raw and
        // must therefore need no JSON escaping.
        Write(name + ".json", R"({"objects": [{"id": "main", "name": ")" + objectName +
                                  R"(", "components": [{"type": "SlRecorder"}, {"type": "SlTarget"}]}]})");
    }

    // Declared before the engine so that it is destroyed after it: the scene folder exists for as
    // long as the engine does.
    citydrive::testing::TempDir dir;
    Engine engine;
};

// Covers both timings of a synchronous load: at once when called between frames, and deferred to
// the end of the frame when called from within one.
TEST_F(SceneManagerTest, LoadSceneReplacesTheRunningSceneAtTheEndOfTheFrame) {
    WriteScene("Splash", "SplashObject");
    ASSERT_TRUE(scenes().LoadScene("Splash"));  // outside a frame: at once
    EXPECT_EQ(scenes().activeSceneName(), "Splash");
    Scene* splash = &engine.activeScene();
    ASSERT_NE(splash->FindById("main"), nullptr);

    WriteScene("City", "CityObject");
    // Asked for inside a frame (from a component's Update), the change waits for the end of that frame.
    struct Asker : Component {
        // Limits the component to a single request, however many times Update runs.
        bool asked = false;
        std::string nameDuringFrame;
        void Update() override {
            if (asked) return;
            asked = true;
            // The component has no access to the fixture, so it reaches the manager through
            // Current(), as game code would.
            SceneManager::Current().LoadScene("City");
            // Read directly after the request and inside the same Update, so it shows whether the
            // load took effect in the middle of the frame.
            nameDuringFrame = SceneManager::Current().activeSceneName();
        }
    };
    auto& asker = splash->FindById("main")->AddComponent<Asker>();
    engine.StepFrames(1);
    EXPECT_EQ(asker.nameDuringFrame, "Splash");
    EXPECT_EQ(scenes().activeSceneName(), "City");
    EXPECT_NE(engine.activeScene().FindById("main"), nullptr);
    EXPECT_EQ(engine.activeScene().FindById("main")->name(), "CityObject");
    // The recorder on the old object reports its own teardown, which shows that the replaced scene
    // was destroyed and not merely set aside.
    EXPECT_THAT(SceneEvents(), Contains("SplashObject.OnDestroy"));
}

// A malformed name has to fail by the rule for names alone, with the running scene untouched and
// nothing queued.
TEST_F(SceneManagerTest, BadSceneNamesAreRefusedBeforeAnyFileIsTouched) {
    WriteScene("Home", "HomeObject");
    // Having x.json in the folder means the name "x.json" is refused for its dot and not because
    // the file is absent. It also supplies the second entry of the "Home, x" list checked at the
    // end.
    citydrive::testing::WriteFileBytes(dir / "x.json", R"({"objects": []})");
    ASSERT_TRUE(scenes().LoadScene("Home"));
    // The names break the rule in different ways: a dot, a slash, a space, a backslash and no
    // characters at all.
    for (const std::string bad : {"../x", "a/b", "", "x.json", "a b", "..", "/etc/passwd", "Home\\x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(scenes().LoadScene(bad));
        // Exactly one error on each pass shows that a refusal replaces the errors of the previous
        // call instead of adding to them.
        ASSERT_EQ(scenes().lastErrors().size(), 1u);
        EXPECT_THAT(scenes().lastErrors()[0],
                    HasSubstr("is refused: a scene name is letters, digits, '_' and '-'"));
        // A refused name still yields an operation and not null. It is done and failed before any
        // frame runs, so a caller can treat it like any other load.
        auto op = scenes().LoadSceneAsync(bad);
        ASSERT_NE(op, nullptr);
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(scenes().activeSceneName(), "Home");
    }
    EXPECT_EQ(scenes().pendingLoads(), 0u);
    // "Missing" satisfies the rule for names, so it gets as far as the lookup and fails with a
    // different message, one that lists the scenes that do exist.
    EXPECT_FALSE(scenes().LoadScene("Missing"));
    EXPECT_THAT(scenes().lastErrors()[0], HasSubstr("there is no scene \"Missing\" in"));
    EXPECT_THAT(scenes().lastErrors()[0], HasSubstr("the scenes are Home, x"));
}

TEST_F(SceneManagerTest, AsyncLoadClimbsToNinetyPercentThenActivates) {
    WriteScene("Splash", "SplashObject");
    std::string objects;
    // 600 extra objects make the build too large for one frame, so there are intermediate progress
    // values to look at. The first gets no comma in front because the literal for the main object
    // already ends with one.
    for (int i = 0; i < 600; ++i)
        objects += std::string(i ? "," : "") + R"({"components": [{"type": "SlTarget"}]})";
    Write("City.json",
          R"({"objects": [{"id": "main", "name": "CityObject", "components": [{"type": "SlRecorder"}]},)" +
              objects + "]}");
    ASSERT_TRUE(scenes().LoadScene("Splash"));
    // Building goes by frames, not by scaled time: a paused game loads too.
    Time::SetTimeScale(0.0f);

    auto op = scenes().LoadSceneAsync("City");
    // The call only queues the work. Nothing has been built until a frame is stepped.
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    std::vector<float> seen;
    int framesAtNinety = 0;
    // The limit of 100 frames turns a load that never finishes into a failed assertion below
    // instead of an endless loop.
    for (int frame = 0; frame < 100 && !op->isDone(); ++frame) {
        engine.StepFrames(1);
        seen.push_back(op->progress());
        if (!op->isDone()) {
            // The old scene must stay active during the whole build, so a half-built scene is
            // never the active one.
            EXPECT_EQ(scenes().activeSceneName(), "Splash") << "frame " << frame;
            EXPECT_LE(op->progress(), 0.9f);
            // Counts frames that end with the build complete but the scene not yet active. The
            // comparison is exact, so progress has to rest on the value 0.9f itself and not merely
            // come near it.
            if (op->progress() == 0.9f) ++framesAtNinety;
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes().activeSceneName(), "City");
    EXPECT_GE(framesAtNinety, 1);
    EXPECT_GT(seen.size(), 5u);  // spread over several frames
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // A sorted sequence may still be flat, so this adds that progress really moves between the
    // first two frames.
    EXPECT_GT(seen[1], seen[0]);
    // Every Awake of the new scene before any Start.
    EXPECT_THAT(SceneEvents(), Contains("CityObject.Awake value=0"));
    // The frame that activates the scene runs Awake only. Start is left to the next frame, which
    // is stepped below.
    EXPECT_THAT(SceneEvents(), ::testing::Not(Contains("CityObject.Start")));
    // The time scale is set through a static call and not on this test's engine, so it is put back
    // to 1 here.
    Time::SetTimeScale(1.0f);
    engine.StepFrames(1);
    EXPECT_THAT(SceneEvents(), Contains("CityObject.Start"));
}

// Building and activation are separate steps, and the flag on the operation holds back only the
// second.
TEST_F(SceneManagerTest, ActivationWaitsWhileNotAllowed) {
    WriteScene("Splash", "SplashObject");
    WriteScene("City", "CityObject");
    ASSERT_TRUE(scenes().LoadScene("Splash"));
    auto op = scenes().LoadSceneAsync("City");
    // Set before the first frame is stepped, so the load cannot activate before the flag is seen.
    op->allowSceneActivation = false;
    // Far more frames than a scene with one object needs, so what still holds the load back is the
    // flag and not unfinished building.
    engine.StepFrames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Splash");
    op->allowSceneActivation = true;
    // One frame is enough after the release because the build was already complete. Only the
    // activation was outstanding.
    engine.StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "City");
}

TEST_F(SceneManagerTest, FailedAsyncLoadLeavesTheRunningSceneRunning) {
    WriteScene("Splash", "SplashObject");
    // Well-formed JSON with a text where the recorder's value needs a whole number, so the failure
    // comes from checking the fields and not from parsing.
    Write("City.json",
          R"({"objects": [{"components": [{"type": "SlRecorder", "fields": {"value": "ten"}}]}]})");
    ASSERT_TRUE(scenes().LoadScene("Splash"));
    Scene* splash = &engine.activeScene();
    auto op = scenes().LoadSceneAsync("City");
    engine.StepFrames(20);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // A failed operation is done without reaching 1, so code that waits for progress to become 1
    // would wait forever. isDone() is the condition to wait on.
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_THAT(
        op->errors(),
        ElementsAre(
            "City.json: objects[0].components[0].fields.value: expected a whole number, got \"ten\""));
    // Comparing addresses shows that the very same scene is still running, not a rebuilt one with
    // the same name.
    EXPECT_EQ(&engine.activeScene(), splash);
    // The problem is reported twice: on the operation for the caller, and in the engine log as an
    // error with the same path.
    EXPECT_TRUE(engine.log().Contains("City.json: objects[0].components[0].fields.value", LogLevel::Error));
    EXPECT_TRUE(engine.log().Contains(
        "Scene \"City\" was not loaded (1 problem); the running scene \"Splash\" goes on"));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveTheChange) {
    // Both objects carry a recorder, so a missing "Keeper.OnDestroy" means that the object
    // survived and not that nobody was listening.
    Write("Splash.json", R"({"objects": [
      {"id": "keeper", "name": "Keeper", "components": [{"type": "SlKeeper"}, {"type": "SlRecorder"}]},
      {"id": "local", "name": "Local", "components": [{"type": "SlRecorder"}]}]})");
    WriteScene("City", "CityObject");
    ASSERT_TRUE(scenes().LoadScene("Splash"));
    // The object with SlKeeper has already left the active scene when LoadScene returns, so its id
    // is found only in the persistent scene.
    EXPECT_EQ(engine.activeScene().FindById("keeper"), nullptr);
    GameObject* keeper = engine.persistentScene().FindById("keeper");
    ASSERT_NE(keeper, nullptr);
    ASSERT_TRUE(scenes().LoadScene("City"));
    // The pointer was taken before the change and still refers to a live object afterwards: the
    // object is kept, not copied or built again.
    EXPECT_FALSE(keeper->destroyed());
    EXPECT_TRUE(keeper->GetComponent<SlRecorder>()->isActiveAndEnabled());
    EXPECT_THAT(SceneEvents(), Contains("Local.OnDestroy"));
    EXPECT_THAT(SceneEvents(), ::testing::Not(Contains("Keeper.OnDestroy")));
}

TEST_F(SceneManagerTest, BuildIndexFollowsTheBuildListOrElseTheAlphabet) {
    WriteScene("Splash", "S");
    WriteScene("City", "C");
    WriteScene("Arena", "A");
    // Without a build.json every scene in the folder counts, sorted by name and not by the order
    // of writing.
    EXPECT_THAT(scenes().buildList(), ElementsAre("Arena", "City", "Splash"));
    Write("build.json", R"(["Splash", "City"])");
    // The new file takes effect with no call in between to reload it. It sets both the order and
    // the selection, so Arena drops out.
    EXPECT_THAT(scenes().buildList(), ElementsAre("Splash", "City"));
    // Indices count from 0, so City, second in the list, is 1. Arena exists as a scene but is not
    // listed, which gives -1.
    EXPECT_EQ(scenes().BuildIndexOf("City"), 1);
    EXPECT_EQ(scenes().BuildIndexOf("Arena"), -1);

    ASSERT_TRUE(scenes().LoadScene(1));
    EXPECT_EQ(scenes().activeSceneName(), "City");
    EXPECT_EQ(scenes().activeBuildIndex(), 1);
    ASSERT_TRUE(scenes().LoadScene("Arena"));  // in the folder though not in the list
    EXPECT_EQ(scenes().activeBuildIndex(), -1);
    // With two entries the valid indices are 0 and 1, so 2 is the first one past the end. The
    // negative index below is refused as well, although -1 is what an unlisted scene reports as
    // its own index.
    EXPECT_FALSE(scenes().LoadScene(2));
    EXPECT_THAT(scenes().lastErrors()[0],
                HasSubstr("there is no scene at build index 2; the build list is Splash, City"));
    EXPECT_FALSE(scenes().LoadScene(-1));

    // One entry that breaks the rule for names discards the whole list. The valid "Splash" is not
    // kept by itself; the order falls back to the alphabet.
    Write("build.json", R"(["Splash", "../etc"])");
    EXPECT_THAT(scenes().buildList(), ElementsAre("Arena", "City", "Splash"));
    EXPECT_TRUE(
        engine.log().Contains("build.json: expected a list of distinct scene names", LogLevel::Error));
}

TEST_F(SceneManagerTest, ReloadActiveBuildsTheSceneAfresh) {
    WriteScene("City", "CityObject");
    ASSERT_TRUE(scenes().LoadScene("City"));
    Scene* first = &engine.activeScene();
    // Changes state that exists only in memory. After the reload the level is 0 again, so the new
    // scene comes from the file and inherits nothing from the old one.
    first->FindById("main")->GetComponent<SlTarget>()->level = 42;
    ASSERT_TRUE(scenes().ReloadActive());
    // Only the address of the first scene is compared here. The pointer must not be dereferenced
    // once the reload has replaced that scene.
    EXPECT_NE(&engine.activeScene(), first);
    EXPECT_EQ(scenes().activeSceneName(), "City");
    EXPECT_EQ(engine.activeScene().FindById("main")->GetComponent<SlTarget>()->level, 0);

    auto op = scenes().ReloadActiveAsync();
    engine.StepFrames(10);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
}

TEST_F(SceneManagerTest, ReloadOfASceneMadeInCodeIsRefused) {
    // A new engine already has an active scene, named "Untitled", with no file behind it that
    // could be read again.
    EXPECT_FALSE(scenes().ReloadActive());
    EXPECT_THAT(scenes().lastErrors()[0],
                HasSubstr("the active scene \"Untitled\" was not loaded from a scene file"));
}

TEST_F(SceneManagerTest, LoadsASceneFileByPath) {
    // A folder other than the scene directory, so a lookup by name could not find this file.
    citydrive::testing::TempDir elsewhere;
    citydrive::testing::WriteFileBytes(elsewhere / "Custom.json",
                                       R"({"objects": [{"id": "main", "name": "CustomObject"}]})");
    ASSERT_TRUE(scenes().LoadSceneFile(elsewhere / "Custom.json"));
    // The scene's name is the file name without folder and extension: Custom.json becomes
    // "Custom".
    EXPECT_EQ(scenes().activeSceneName(), "Custom");
    EXPECT_EQ(scenes().activeBuildIndex(), -1);
    // Reloading has to go back to the remembered path, since "Custom" does not exist in the scene
    // directory.
    ASSERT_TRUE(scenes().ReloadActive());
    EXPECT_EQ(engine.activeScene().FindById("main")->name(), "CustomObject");

    EXPECT_FALSE(scenes().LoadSceneFile(elsewhere / "Missing.json"));
    // For a load by path the message carries the full path, unlike loads by name, whose messages
    // start with the bare file name.
    EXPECT_THAT(scenes().lastErrors(),
                ElementsAre(elsewhere / "Missing.json" + ": cannot read the file: it does not exist"));
}

TEST_F(SceneManagerTest, InstantiatesTemplatesOfTheActiveScene) {
    Write(
        "City.json",
        R"({"templates": {"coin": {"name": "Coin", "components": [{"type": "SlRecorder"}]}}, "objects": []})");
    EXPECT_EQ(scenes().InstantiateTemplate("coin"), nullptr);  // "Untitled" has no file
    ASSERT_TRUE(scenes().LoadScene("City"));
    GameObject* coin = scenes().InstantiateTemplate("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(&coin->scene(), &engine.activeScene());
    // The scene has no objects of its own, so the list holds nothing but the coin's events. Awake
    // has run inside the call, while Start has not.
    EXPECT_THAT(SceneEvents(), ElementsAre("Coin.Awake value=0"));
}

// Uses no fixture because the engine must be destroyed in the middle of the test while the
// operation is still held.
TEST(SceneManagerLifetimeTest, AnOperationHeldPastTheEngineOwnsNoHalfBuiltScene) {
    citydrive::testing::TempDir dir;
    citydrive::testing::WriteFileBytes(dir / "City.json",
                                       R"({"objects": [{"components": [{"type": "SlTarget"}]}]})");
    std::shared_ptr<AsyncOperation> op;
    {
        Engine engine;
        engine.sceneManager().SetSceneDirectory(dir.path());
        op = engine.sceneManager().LoadSceneAsync("City");
        engine.StepFrames(3);
        // Guards the premise: had the load finished within three frames, destroying the engine
        // would no longer interrupt anything.
        ASSERT_FALSE(op->isDone());
    }
    // Destroying the engine ends an unfinished load as failed, so a holder that polls isDone()
    // does not wait forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
}

// --- bad scene files
// -----------------------------------------------------------------------------------------

struct BadScene {
    // Labels the row in test names and failure output. GoogleTest needs distinct names within a
    // suite, so no two rows may share a label.
    std::string what;
    // Written unchanged as Bad.json, which is why the expected messages start with that name.
    std::string text;
    std::string message;  ///< one of the problems reported, exactly
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScene. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadScene& bad, std::ostream* os) {
    *os << bad.what;
}

// Adds the table parameter to the ordinary fixture, so the rows get the same fresh folder, engine
// and cleared events.
class BadSceneFileTest : public SceneManagerTest, public ::testing::WithParamInterface<BadScene> {};

// Runs once for each row of the table: a good scene is started first, then the bad file is loaded
// in both ways, and the good scene must come through unchanged.
TEST_P(BadSceneFileTest, IsRejectedWithItsJsonPathAndThePreviousSceneRunsOn) {
    WriteScene("Good", "GoodObject");
    ASSERT_TRUE(scenes().LoadScene("Good"));
    // Lets the good scene finish its Start before the events are cleared. Otherwise that Start
    // would turn up during the frames stepped later and spoil the check for an empty list.
    engine.StepFrames(1);
    Scene* good = &engine.activeScene();
    auto* goodRecorder = good->FindById("main")->GetComponent<SlRecorder>();
    SceneEvents().clear();

    Write("Bad.json", GetParam().text);
    EXPECT_FALSE(scenes().LoadScene("Bad"));
    // Contains, not an exact list, because a single file may have several problems reported and
    // the row names only one of them.
    EXPECT_THAT(scenes().lastErrors(), Contains(GetParam().message));
    // Same for the asynchronous load and for the designer's check.
    auto op = scenes().LoadSceneAsync("Bad");
    // The asynchronous load reports problems in the file only as frames go by, unlike a refused
    // name, which fails before the first frame.
    engine.StepFrames(12);
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(op->errors(), Contains(GetParam().message));

    EXPECT_EQ(&engine.activeScene(), good);
    EXPECT_EQ(scenes().activeSceneName(), "Good");
    // Checks the component as well as the scene's address, since the scene could stay in place
    // while its objects were disabled or destroyed.
    EXPECT_TRUE(goodRecorder->isActiveAndEnabled());
    EXPECT_FALSE(goodRecorder->destroyed());
    // Nothing of the bad file ran.
    EXPECT_THAT(SceneEvents(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFileTest,
    ::testing::Values(
        BadScene{"malformed", "{\"objects\": [\n  {\"name\": \"a\",}\n]}",
                 "Bad.json: malformed JSON at line 2, column 16: syntax error while parsing object key - "
                 "unexpected "
                 "'}'; expected string literal"},
        BadScene{"empty", "",
                 "Bad.json: malformed JSON at line 1, column 1: syntax error while parsing value - "
                 "unexpected end of input; expected '[', '{', or a literal"},
        BadScene{"not an object", "[1]",
                 "Bad.json: expected an object with \"objects\" (and optionally \"assets\" and "
                 "\"templates\"), got [1]"},
        BadScene{"no objects", "{}", "Bad.json: expected the key \"objects\" (a list of objects)"},
        BadScene{"objects not a list", R"({"objects": {}})",
                 "Bad.json: objects: expected a list of objects, got {}"},
        BadScene{
            "unknown top key", R"({"objects": [], "object": []})",
            "Bad.json: object: unknown key \"object\" (did you mean \"objects\"?); the keys here are assets, "
            "objects, templates"},
        BadScene{"duplicate key",
                 R"({"objects": [{"name": "a", "position": [0, 0, 0], "position": [1, 1, 1]}]})",
                 "Bad.json: objects[0].position: the key \"position\" is given twice in one object"},
        BadScene{
            "unknown component type",
            R"({"objects": [{"components": [{"type": "SlRecorder"}]}, {"components": [{"type": "Buton"}]}]})",
            "Bad.json: objects[1].components[0].type: unknown component type \"Buton\" (did you mean "
            "\"Button\"?)"},
        BadScene{"unknown field",
                 R"({"objects": [{"components": [{"type": "Button", "fields": {"interactible": true}}]}]})",
                 "Bad.json: objects[0].components[0].fields.interactible: Button has no field "
                 "\"interactible\" (did "
                 "you mean \"interactable\"?); its fields are interactable, onClick"},
        BadScene{
            "wrong type in a list",
            R"({"objects": [{"name": "a"}, {"components": [{"type": "SlAllFields", "fields": {"floats": [1, 2, "ten"]}}]}]})",
            "Bad.json: objects[1].components[0].fields.floats[2]: expected a number, got \"ten\""},
        BadScene{
            "int out of range",
            R"({"objects": [{"components": [{"type": "SlRecorder", "fields": {"value": 3000000000}}]}]})",
            "Bad.json: objects[0].components[0].fields.value: expected a whole number within 32 bits, got "
            "3000000000"},
        BadScene{"float out of range",
                 R"({"objects": [{"components": [{"type": "SlAllFields", "fields": {"f": 1e300}}]}]})",
                 "Bad.json: objects[0].components[0].fields.f: expected a number within the float range, got "
                 "1e+300"},
        BadScene{"bad position", R"({"objects": [{"position": [0, "up", 0]}]})",
                 "Bad.json: objects[0].position[1]: expected a number, got \"up\""},
        BadScene{
            "zero quaternion", R"({"objects": [{"rotation": {"quat": [0, 0, 0, 0]}}]})",
            "Bad.json: objects[0].rotation: expected a non-zero quaternion {\"quat\": [x, y, z, w]}, got "
            "{\"quat\":[0,0,0,0]}"},
        BadScene{
            "dangling reference",
            R"({"objects": [{"id": "hub"}, {"components": [{"type": "SlLink", "fields": {"other": "#hbu"}}]}]})",
            "Bad.json: objects[1].components[0].fields.other: no object with id \"hbu\" (did you mean "
            "\"hub\"?)"},
        BadScene{"missing child",
                 R"({"objects": [{"id": "hub", "name": "Hub", "children": [{"name": "Panel"}]},
                   {"components": [{"type": "SlLink", "fields": {"other": "#hub/Panle"}}]}]})",
                 "Bad.json: objects[1].components[0].fields.other: \"Hub\" (#hub) has no child \"Panle\" "
                 "(did you mean "
                 "\"Panel\"?); its children are Panel"},
        BadScene{
            "missing component",
            R"({"objects": [{"id": "hub", "name": "Hub", "components": [{"type": "SlRecorder"}]},
                   {"components": [{"type": "SlAllFields", "fields": {"target": "#hub:SlTarget"}}]}]})",
            "Bad.json: objects[1].components[0].fields.target: \"Hub\" (#hub) has no SlTarget component; its "
            "components are SlRecorder"},
        BadScene{"component of the wrong type",
                 R"({"objects": [{"id": "hub", "components": [{"type": "SlRecorder"}]},
                   {"components": [{"type": "SlAllFields", "fields": {"target": "#hub:SlRecorder"}}]}]})",
                 "Bad.json: objects[1].components[0].fields.target: \"#hub:SlRecorder\" is a SlRecorder; "
                 "this field "
                 "takes a SlTarget"},
        BadScene{"component given for an object",
                 R"({"objects": [{"id": "hub", "components": [{"type": "SlTarget"}]},
                   {"components": [{"type": "SlLink", "fields": {"other": "#hub:SlTarget"}}]}]})",
                 "Bad.json: objects[1].components[0].fields.other: \"#hub:SlTarget\" names a component; this "
                 "field "
                 "takes an object (\"#id\" or \"#id/Child\")"},
        BadScene{"not a reference",
                 R"({"objects": [{"components": [{"type": "SlLink", "fields": {"other": "hub"}}]}]})",
                 "Bad.json: objects[0].components[0].fields.other: expected a reference \"#id\", "
                 "\"#id/Child/Sub\", "
                 "\"#id:Type\" or \"@template\", got \"hub\""},
        BadScene{"duplicate id", R"({"objects": [{"id": "hub"}, {"children": [{"id": "hub"}]}]})",
                 "Bad.json: objects[1].children[0].id: duplicate id \"hub\" (already given at objects[0])"},
        BadScene{"bad id", R"({"objects": [{"id": "a/b"}]})",
                 "Bad.json: objects[0].id: expected an id of letters, digits, '_', '-' or '.', got \"a/b\""},
        BadScene{"unknown template", R"({"templates": {"car": {}}, "objects": [{"template": "cra"}]})",
                 "Bad.json: objects[0].template: no template \"cra\" (did you mean \"car\"?); the templates "
                 "are car"},
        BadScene{
            "template cycle",
            R"({"templates": {"a": {"children": [{"template": "b"}]}, "b": {"template": "a"}},
                   "objects": [{"template": "a"}]})",
            "Bad.json: templates.b.template: template cycle: a -> b -> a; a template cannot contain itself"},
        BadScene{
            "template references unknown",
            R"({"objects": [{"components": [{"type": "SlLink", "fields": {"prefab": "@nope"}}]}]})",
            "Bad.json: objects[0].components[0].fields.prefab: no template \"nope\"; the templates are none"},
        BadScene{
            "override of a missing component",
            R"({"templates": {"car": {"name": "Car", "components": [{"type": "SlTarget"}]}},
                   "objects": [{"template": "car", "fields": {"SlLink": {"other": null}}}]})",
            "Bad.json: objects[0].fields.SlLink: \"Car\" (template \"car\") has no SlLink component; its "
            "components are SlTarget"},
        BadScene{
            "override of an unknown field",
            R"({"templates": {"car": {"components": [{"type": "SlTarget"}, {"type": "SlRecorder"}]}},
                   "objects": [{"template": "car", "fields": {"SlRecorder": {"valeu": 1}}}]})",
            "Bad.json: objects[0].fields.SlRecorder.valeu: SlRecorder has no field \"valeu\" (did you mean "
            "\"value\"?); its fields are value"},
        BadScene{"fields without a template", R"({"objects": [{"fields": {}}]})",
                 "Bad.json: objects[0].fields: unknown key \"fields\"; the keys here are active, children, "
                 "components, "
                 "id, name, position, rotation, scale, tag, template"},
        BadScene{"unknown asset", R"({"assets": {"sprites": {"flag": {}}},
                   "objects": [{"components": [{"type": "SlAllFields", "fields": {"sprite": "falg"}}]}]})",
                 "Bad.json: objects[0].components[0].fields.sprite: no sprite \"falg\" in the asset table "
                 "(did you mean "
                 "\"flag\"?); \"sprites\" has flag"},
        BadScene{"bad asset entry", R"({"assets": {"clips": {"beep": {"length": 0}}}, "objects": []})",
                 "Bad.json: assets.clips.beep.length: expected a number above 0, got 0"},
        BadScene{"unknown operation",
                 R"({"objects": [{"id": "hub", "name": "Missions", "components": [{"type": "SlTarget"}]},
                   {"id": "startBtn", "components": [{"type": "Button", "fields": {"onClick": [{"target": "#hub:SlTarget", "method": "Pnig"}]}}]}]})",
                 "Bad.json: objects[1].components[0].fields.onClick[0].method: SlTarget on \"Missions\" "
                 "(#hub) has no "
                 "operation \"Pnig\" (did you mean \"Ping\"?); its operations are Ping, Fire, FireLater, "
                 "SetLevel, "
                 "SetSpeed, SetFlag, SetLabel, SetObject, SetPeer"},
        BadScene{"operation on an object without it",
                 R"({"objects": [{"id": "hub", "name": "Missions", "components": [{"type": "SlRecorder"}]},
                   {"components": [{"type": "Button", "fields": {"onClick": [{"target": "#hub", "method": "Ping"}]}}]}]})",
                 "Bad.json: objects[1].components[0].fields.onClick[0].method: no component on \"Missions\" "
                 "(#hub) has "
                 "an operation \"Ping\"; its components are SlRecorder (name one with \"#id:Type\")"},
        BadScene{"argument of the wrong kind",
                 R"({"objects": [{"id": "t", "components": [{"type": "SlTarget"}]},
                   {"components": [{"type": "Button", "fields": {"onClick": [{"target": "#t:SlTarget", "method": "SetLevel", "arg": "four"}]}}]}]})",
                 "Bad.json: objects[1].components[0].fields.onClick[0].arg: expected a whole number, got "
                 "\"four\""},
        BadScene{"missing argument", R"({"objects": [{"id": "t", "components": [{"type": "SlTarget"}]},
                   {"components": [{"type": "Button", "fields": {"onClick": [{"target": "#t:SlTarget", "method": "SetLabel"}]}}]}]})",
                 "Bad.json: objects[1].components[0].fields.onClick[0].arg: \"SetLabel\" of SlTarget takes a "
                 "text; give "
                 "it an \"arg\""},
        BadScene{"argument to an operation without one",
                 R"({"objects": [{"id": "t", "components": [{"type": "SlTarget"}]},
                   {"components": [{"type": "Button", "fields": {"onClick": [{"target": "#t:SlTarget", "method": "Ping", "arg": 1}]}}]}]})",
                 "Bad.json: objects[1].components[0].fields.onClick[0].arg: \"Ping\" of SlTarget takes no "
                 "argument, got 1"},
        BadScene{
            "listener without a target",
            R"({"objects": [{"components": [{"type": "Button", "fields": {"onClick": [{"method": "Ping"}]}}]}]})",
            "Bad.json: objects[0].components[0].fields.onClick[0].target: expected the key \"target\" "
            "(\"#id:Type\")"},
        BadScene{
            "listeners not a list",
            R"({"objects": [{"components": [{"type": "Button", "fields": {"onClick": {"target": "#a"}}}]}]})",
            "Bad.json: objects[0].components[0].fields.onClick: expected a list of listeners {\"target\": "
            "\"#id:Type\", \"method\": ..., \"arg\": ...}, got {\"target\":\"#a\"}"},
        BadScene{"too deep", "{\"objects\": [" + std::string(300, '[') + std::string(300, ']') + "]}",
                 "Bad.json: nested deeper than 200 levels at line 1"}),
    NamedBy<&BadScene::what>());

}  // namespace
}  // namespace citydrive
