/*
 * Drives a real Engine by hand and checks the order in which it calls component hooks, and how it
 * treats time, delayed calls, routines, transforms, random numbers and key presses. In the
 * lifecycle tests the hooks of Recorder append to a shared event list through a global pointer,
 * and a test acts on objects, steps the engine, then drains the list and compares it. Calls made
 * between steps show what takes effect at once, and what shows up after a step is work the frame
 * did. Frame lengths are passed in, so the results do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/objects.h"
#include "engine/type_registry.h"

namespace citydrive {
namespace {

// Hooks write through this pointer because the engine makes the components and they hold no link
// to the test. It is null outside a LifecycleTest, and Note then drops the event.
std::vector<std::string>* gEvents = nullptr;

/// Writes every lifecycle call it gets as "<object>.<hook>".
class Recorder : public Component {
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counts each call, but writes an event for it on request only, so tests about waking and
    // destroying need not list one entry per frame.
    void Update() override {
        if (noteUpdates) Note("Update");
        ++updates;
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    // Counts without writing an event, so a delayed call can be checked for having run exactly
    // once.
    void Fire() { ++fired; }

    bool noteUpdates = false;
    int updates = 0;
    int fired = 0;

  private:
    void Note(const char* hook) {
        if (gEvents) gEvents->push_back(gameObject().name() + "." + hook);
    }
};

// Registers the two operations under the strings that Invoke and InvokeRealtime look up. A name
// missing here is what the unknown-operation test relies on.
CITYDRIVE_COMPONENT(Recorder) {
    type.Operation("Ping", &Recorder::Ping).Operation("Fire", &Recorder::Fire);
}

// Publishes itself in a static slot when it wakes. It has no OnDestroy of its own, so the test
// that finds the slot null again is checking the engine's side of PublishInstance.
class Singleton : public Component {
  public:
    static Singleton* instance;
    void Awake() override { PublishInstance(instance); }
    int Value() const { return 7; }
};
Singleton* Singleton::instance = nullptr;

// Gives each test a fresh engine and event list. The list is declared before the engine, so it is
// destroyed after it.
class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { gEvents = &events; }
    // Runs before the members are destroyed, so hooks called while the engine shuts down are not
    // recorded.
    void TearDown() override { gEvents = nullptr; }

    // Hands over the events and leaves the list empty, so a check sees just what happened since
    // the last call. Calling it and ignoring the result discards setup events.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    Engine engine;
};

// A scene built without waking, as the loader builds one.
std::unique_ptr<Scene> TwoObjectScene(Engine& engine) {
    // This scene is not the active one yet, so adding components calls no hooks. They wait for
    // ChangeScene.
    auto scene = std::make_unique<Scene>(engine, "Two");
    GameObject& a = scene->CreateObject("a");
    a.AddComponent<Recorder>();
    GameObject& b = scene->CreateObject("b");
    b.AddComponent<Recorder>();
    return scene;
}

// Waking goes object by object, with OnEnable directly after that object's Awake, so a is already
// enabled when b wakes. Start is held back until the next frame.
TEST_F(LifecycleTest, EveryAwakeOfALoadedSceneRunsBeforeAnyStart) {
    engine.ChangeScene(TwoObjectScene(engine));
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    engine.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject& o = engine.activeScene().CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    r.noteUpdates = true;
    // Drops the Awake and OnEnable that AddComponent caused at once on an active object.
    Take();
    engine.StepFrames(3);
    // Three frames give one Start and three Updates, so Start shares its frame with the first
    // Update. The later off and on brings OnEnable again but no second Start.
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.Start", "o.Update", "o.Update", "o.Update"}));
    o.SetActive(false);
    o.SetActive(true);
    engine.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.OnDisable", "o.OnEnable", "o.Update"}));
}

TEST_F(LifecycleTest, AncestorActivationDrivesEnableAndDisable) {
    Scene& s = engine.activeScene();
    GameObject& parent = s.CreateObject("parent");
    GameObject& child = s.CreateObject("child", &parent.transform());
    parent.SetActive(false);
    auto& r = child.AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "no Awake while an ancestor is inactive";
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable"}));
    engine.StepFrames(2);
    // The parent went inactive again before a frame ran, so there was no chance to update. The
    // child's own flag stays true all along, and its state in the hierarchy follows the parent.
    EXPECT_EQ(r.updates, 0);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

// Awake depends on the object being active, while OnEnable and Start also need the component
// enabled. Switching it on later calls OnEnable at once and leaves Start to the next step.
TEST_F(LifecycleTest, DisabledComponentStillWakesButDoesNotStart) {
    GameObject& o = engine.activeScene().CreateObject("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    r.SetEnabled(false);
    o.SetActive(true);
    engine.StepFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.Awake"}));
    r.SetEnabled(true);
    engine.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.OnEnable", "o.Start"}));
}

/// Enables its partner and makes a new object in its first Update.
class Enabler : public Component {
  public:
    Recorder* partner = nullptr;
    GameObject* made = nullptr;
    void Update() override {
        // Makes the change once per reset: the test sets made back to null to have it happen again
        // in a later pass.
        if (made) return;
        partner->SetEnabled(true);
        made = &gameObject().scene().CreateObject("late");
        made->AddComponent<Recorder>();
    }
};

// Within one Update pass, a started component switched on by an earlier one still updates, a component made
// during the pass waits for its Start in the next frame, and a destroyed one is never called again.
TEST_F(LifecycleTest, AnUpdatePassSeesChangesMadeDuringIt) {
    Scene& scene = engine.activeScene();
    GameObject& first = scene.CreateObject("first");
    auto& enabler = first.AddComponent<Enabler>();
    GameObject& second = scene.CreateObject("second");
    auto& partner = second.AddComponent<Recorder>();
    // The enabler was added first and updates first, so what it does to its partner falls before
    // the partner's turn in the same pass.
    enabler.partner = &partner;
    engine.Step(0.02f);
    ASSERT_EQ(partner.updates, 1);
    partner.SetEnabled(false);
    // Re-arms the enabler with the partner switched off. The second step then enables it mid-pass
    // and makes another "late" object, which is the one checked below.
    enabler.made = nullptr;
    engine.Step(0.02f);
    EXPECT_EQ(partner.updates, 2) << "switched on earlier in the pass";
    auto& late = *enabler.made->GetComponent<Recorder>();
    EXPECT_EQ(late.updates, 0);
    engine.Step(0.02f);
    EXPECT_EQ(late.updates, 1);
    engine.Destroy(late);
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(late.updates, 1);
    // Five steps, five updates: the partner was off only between two steps, so it missed none.
    EXPECT_EQ(partner.updates, 5);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndLeavesATombstone) {
    GameObject& o = engine.activeScene().CreateObject("o");
    GameObject& child = engine.activeScene().CreateObject("kid", &o.transform());
    child.AddComponent<Recorder>();
    Take();
    engine.Step(0.016f);
    Take();
    engine.Destroy(o);  // outside a frame: at once
    // The parent has no recorder, so both events come from destruction reaching down to the child.
    EXPECT_EQ(Take(), (std::vector<std::string>{"kid.OnDisable", "kid.OnDestroy"}));
    EXPECT_TRUE(o.destroyed());
    EXPECT_TRUE(child.destroyed());
    EXPECT_EQ(engine.activeScene().Find("o"), nullptr);
    engine.Step(0.016f);  // stale pointers stay readable
    EXPECT_EQ(child.name(), "kid");
}

class SelfDestroying : public Component {
  public:
    void Update() override {
        ++updates;
        Destroy(&gameObject());
        // Read right after the Destroy call, this shows whether the object outlives the rest of
        // the Update that destroyed it.
        stillThereAfterDestroy = !gameObject().destroyed();
    }
    int updates = 0;
    bool stillThereAfterDestroy = false;
};

TEST_F(LifecycleTest, DestroyInsideAFrameWaitsForTheEndOfTheFrame) {
    GameObject& o = engine.activeScene().CreateObject("o");
    auto& d = o.AddComponent<SelfDestroying>();
    engine.StepFrames(3);
    // Three frames ran but just one Update, so the object was gone before the second frame.
    EXPECT_EQ(d.updates, 1);
    EXPECT_TRUE(d.stillThereAfterDestroy);
    EXPECT_TRUE(o.destroyed());
}

TEST_F(LifecycleTest, DestroyedComponentClearsItsInstance) {
    GameObject& o = engine.activeScene().CreateObject("single");
    o.AddComponent<Singleton>();
    ASSERT_NE(Singleton::instance, nullptr);
    EXPECT_EQ(Singleton::instance->Value(), 7);
    engine.Destroy(o);
    EXPECT_EQ(Singleton::instance, nullptr);
    // A second one takes over; the first one's destruction must not clear the new slot.
    GameObject& o2 = engine.activeScene().CreateObject("single2");
    o2.AddComponent<Singleton>();
    EXPECT_EQ(Singleton::instance, o2.GetComponent<Singleton>());
}

TEST_F(LifecycleTest, SceneChangeKeepsPersistentObjects) {
    GameObject& keep = engine.activeScene().CreateObject("keep");
    keep.AddComponent<Recorder>();
    engine.DontDestroyOnLoad(keep);
    GameObject& lose = engine.activeScene().CreateObject("lose");
    lose.AddComponent<Recorder>();
    Take();
    engine.ChangeScene(std::make_unique<Scene>(engine, "Next"));
    // The kept object appears nowhere in the list: it is neither disabled nor woken again by the
    // change.
    EXPECT_EQ(Take(), (std::vector<std::string>{"lose.OnDisable", "lose.OnDestroy"}));
    EXPECT_FALSE(keep.destroyed());
    EXPECT_EQ(engine.activeScene().name(), "Next");
}

TEST(TimeTest, TimeScaleZeroStopsFixedStepsAndScaledTimersWhileUnscaledTimeRuns) {
    Engine engine;
    struct Counter : Component {
        int fixed = 0;
        float scaled = 0;
        float unscaled = 0;
        void FixedUpdate() override { ++fixed; }
        void Update() override {
            scaled += Time::deltaTime();
            unscaled += Time::unscaledDeltaTime();
        }
    };
    auto& c = engine.activeScene().CreateObject("c").AddComponent<Counter>();
    engine.RunFor(1.0f);
    // Fifty fixed steps in one second means 0.02 s each, so the last half second adds 25 and ends
    // at 75.
    EXPECT_EQ(c.fixed, 50);
    EXPECT_NEAR(c.scaled, 1.0f, 1e-3f);
    Time::SetTimeScale(0.0f);
    engine.RunFor(1.0f);
    EXPECT_EQ(c.fixed, 50);
    EXPECT_NEAR(c.scaled, 1.0f, 1e-3f);
    // Unscaled time adds up over both one-second runs, while the scaled sum stopped after the
    // first.
    EXPECT_NEAR(c.unscaled, 2.0f, 1e-3f);
    Time::SetTimeScale(1.0f);
    engine.RunFor(0.5f);
    EXPECT_EQ(c.fixed, 75);
}

// A two-second frame is cut to 1/3 s of game time, but the unscaled delta still reports the full 2
// s.
TEST(TimeTest, LongFrameCountsAtMostAThirdOfASecond) {
    Engine engine;
    engine.Step(2.0f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

TEST_F(LifecycleTest, InvokeByNameFiresOnceAfterItsDelay) {
    GameObject& o = engine.activeScene().CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    engine.Step(0.1f);
    r.Invoke("Fire", 0.5f);
    EXPECT_TRUE(r.IsInvoking("Fire"));
    // The delay is 0.5 s: after 0.45 s nothing has fired, and the next 0.1 s passes the mark at
    // 0.55 s. The extra second afterwards shows that it does not repeat.
    engine.RunFor(0.45f, 0.05f);
    EXPECT_EQ(r.fired, 0);
    engine.RunFor(0.1f, 0.05f);
    EXPECT_EQ(r.fired, 1);
    engine.RunFor(1.0f, 0.05f);
    EXPECT_EQ(r.fired, 1);
    EXPECT_FALSE(r.IsInvoking("Fire"));
}

TEST_F(LifecycleTest, InvokeStandsStillAtTimeScaleZeroAndDiesWithItsComponent) {
    GameObject& o = engine.activeScene().CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    r.Invoke("Fire", 0.2f);
    Time::SetTimeScale(0.0f);
    engine.RunFor(1.0f);
    EXPECT_EQ(r.fired, 0);
    Time::SetTimeScale(1.0f);
    // Two calls are now pending, Fire with its full 0.2 s left and Ping with 0.1 s. Destroying the
    // component must cancel both.
    r.Invoke("Ping", 0.1f);
    engine.Destroy(r);
    // Removes the events of the destruction itself, so anything left after the run would be a
    // Ping.
    Take();
    engine.RunFor(1.0f);
    EXPECT_EQ(r.fired, 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ARealtimeInvokeRunsOutWhileTheTimeIsHeldAndDiesWithItsComponent) {
    GameObject& o = engine.activeScene().CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    // Taken before any frame has run, so game time can be compared with exactly 0 later. The
    // real-time delay still passes, reaching 0.55 s against its 0.5 s.
    engine.time().Hold(&o);
    r.InvokeRealtime("Fire", 0.5f);
    engine.RunFor(0.4f, 0.05f);
    EXPECT_EQ(r.fired, 0);
    EXPECT_TRUE(r.IsInvoking("Fire"));
    engine.RunFor(0.15f, 0.05f);
    EXPECT_EQ(r.fired, 1) << "half a real second went by under the hold";
    EXPECT_EQ(Time::time(), 0.0f) << "no game time went by";
    r.InvokeRealtime("Fire", 0.1f);
    engine.Destroy(r);
    engine.RunFor(1.0f);
    EXPECT_EQ(r.fired, 1);
}

TEST_F(LifecycleTest, InvokeOfAnUnknownOperationIsLoggedNotFatal) {
    GameObject& o = engine.activeScene().CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    r.Invoke("NoSuchThing", 0.0f);
    engine.Step(0.016f);
    // Checked after a step, so it does not matter whether the name is looked up when Invoke is
    // called or when the delay ends.
    EXPECT_TRUE(engine.log().Contains("has no operation 'NoSuchThing'", LogLevel::Error));
}

class Waiter : public Component {
  public:
    std::vector<std::string> steps;
    // Passes through three kinds of wait, noting a step after each, so the length of the list
    // tells where the routine is held.
    Routine Sequence() {
        steps.push_back("begin");
        co_await WaitForSeconds(1.0f);
        steps.push_back("after 1s");
        co_await NextFrame();
        steps.push_back("next frame");
        co_await WaitUntil([this] { return go; });
        steps.push_back("went");
    }
    bool go = false;
};

TEST(RoutineTest, WaitsCountScaledTimeAndStopOnDeactivation) {
    Engine engine;
    GameObject& o = engine.activeScene().CreateObject("o");
    auto& w = o.AddComponent<Waiter>();
    w.StartRoutine(w.Sequence());
    // No frame has run yet: StartRoutine itself runs the body up to its first wait.
    EXPECT_EQ(w.steps, std::vector<std::string>{"begin"});
    engine.RunFor(0.9f, 0.1f);
    EXPECT_EQ(w.steps.size(), 1u);
    Time::SetTimeScale(0.0f);
    engine.RunFor(2.0f, 0.1f);
    EXPECT_EQ(w.steps.size(), 1u) << "time scale 0 holds the wait";
    Time::SetTimeScale(1.0f);
    engine.RunFor(0.2f, 0.1f);
    // The wait ends at 1.0 s of scaled time and the next frame follows at 1.1 s. The routine is
    // then held by the condition, as go is still false.
    EXPECT_EQ(w.steps, (std::vector<std::string>{"begin", "after 1s", "next frame"}));
    o.SetActive(false);
    // Set after the deactivation, so a routine still alive would add "went" in the next frames.
    w.go = true;
    engine.StepFrames(3);
    EXPECT_EQ(w.steps.size(), 3u) << "deactivation stops the routine";
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(TransformTest, HierarchyComposesPoseAndKeepsWorldPoseOnReparent) {
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& parent = s.CreateObject("p");
    GameObject& child = s.CreateObject("c", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(YawDegrees(90));
    child.transform().SetLocalPosition({0, 0, 1});
    // A yaw of 90 degrees turns the child's local +z into world +x, so (0, 0, 1) under a parent at
    // (10, 0, 0) lands on (11, 0, 0).
    const Vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    EXPECT_EQ(&child.transform().root(), &parent.transform());
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-5f);
    EXPECT_EQ(&child.transform().root(), &child.transform());
    // A cycle is refused.
    child.transform().SetParent(&parent.transform());
    parent.transform().SetParent(&child.transform());
    // The refused call leaves the parent as a root and logs an error.
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_TRUE(engine.log().Contains("own descendant", LogLevel::Error));
}

TEST(TransformTest, EulerAnglesRoundTripAndLookAt) {
    Engine engine;
    GameObject& o = engine.activeScene().CreateObject("o");
    o.transform().SetEulerAngles({10, 250, 30});
    const Vec3 e = o.transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    // The yaw comes back as 250, not as the equal angle -110.
    EXPECT_NEAR(e.y, 250, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    o.transform().SetPosition({0, 0, 0});
    o.transform().LookAt({5, 0, 0});
    EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(YawOf(o.transform().rotation()), 90.0f, 1e-3f);
}

TEST(RandomTest, RangesAndSeeding) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const int32_t n = a.RangeInt(0, 3);
        EXPECT_EQ(n, b.RangeInt(0, 3));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
        const float f = a.RangeFloat(2.0f, 4.0f);
        // The result is not needed, but the draw is: both generators must make the same calls in
        // the same order to stay in step.
        b.RangeFloat(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
    }
    // An empty range gives back its lower bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(a.RangeInt(5, 5), 5);
    EXPECT_EQ(a.RangeInt(INT32_MIN, INT32_MAX) >= INT32_MIN, true);
}

TEST(InputTest, DownAndUpLastOneFrame) {
    Engine engine;
    engine.input().SetKey(Key::Escape, true);
    // Keys are set between steps, so the press shows at once. The step ends its "down" state,
    // while GetKey stays true until release.
    EXPECT_TRUE(engine.input().GetKeyDown(Key::Escape));
    engine.Step(0.016f);
    EXPECT_FALSE(engine.input().GetKeyDown(Key::Escape));
    EXPECT_TRUE(engine.input().GetKey(Key::Escape));
    engine.input().SetKey(Key::Escape, false);
    EXPECT_TRUE(engine.input().GetKeyUp(Key::Escape));
    engine.input().SetKey(Key::D, true);
    EXPECT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(KeyName(Key::W), "W");
}

TEST(InputTest, AClaimedPressStaysClaimedThroughItsReleaseFrameOnly) {
    Engine engine;
    Input& input = engine.input();
    input.ClaimPress(Key::Escape);
    // A claim made while the key is up is ignored, not saved for the next press.
    EXPECT_FALSE(input.PressClaimed(Key::Escape)) << "no press to claim";
    input.SetKey(Key::Escape, true);
    input.ClaimPress(Key::Escape);
    engine.Step(0.016f);
    EXPECT_TRUE(input.PressClaimed(Key::Escape)) << "held";
    input.SetKey(Key::Escape, false);
    EXPECT_TRUE(input.PressClaimed(Key::Escape)) << "its release frame";
    EXPECT_FALSE(input.PressClaimed(Key::W));
    engine.Step(0.016f);
    EXPECT_FALSE(input.PressClaimed(Key::Escape)) << "after it";
    // Claims a second press and lets its release frame pass, so the third press shows that no old
    // claim carries over.
    input.SetKey(Key::Escape, true);
    input.ClaimPress(Key::Escape);
    engine.Step(0.016f);
    input.SetKey(Key::Escape, false);
    engine.Step(0.016f);
    input.SetKey(Key::Escape, true);
    EXPECT_FALSE(input.PressClaimed(Key::Escape)) << "a new press is free";
}

}  // namespace
}  // namespace citydrive
