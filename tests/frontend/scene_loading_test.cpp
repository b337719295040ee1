// Scene changes from the front end: the plain splash, the game scene's loader, the plain restart, the
// resolution reducer, the wasted screen and its restart, and the ads facade as each new scene starts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/physics/box_collider.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "frontend/ad_manager.h"
#include "frontend/dorv_ads_initialize.h"
#include "frontend/load_restart_level_async.h"
#include "frontend/reduce_resolution.h"
#include "frontend/restart.h"
#include "frontend/splash_screen.h"
#include "frontend/wasted_manager.h"
#include "frontend/wasted_trigger.h"
#include "frontend_fixture.h"
#include "missions/mission_test_world.h"
#include "platform/temp_dir.h"

namespace citydrive::testing {
namespace {

/// Enough plain objects that building a scene takes several frames.
std::string Filler(int count) {
    // Each entry starts with its own comma, so the text must be placed after at least one object
    // in a JSON array. A count of zero gives an empty string.
    std::string out;
    for (int i = 0; i < count; ++i) out += R"(, {"name": "Prop"})";
    return out;
}

// A value such as "#wasted" refers to the object with that id, and "#bar:Slider" to a component on
// it. The restart button calls RestartLevel on the WastedManager through this data. The offline
// notice and the wasted panel are left active here, so a test that finds them hidden has seen a
// component hide them, while the loading screen is inactive from the start.
const std::string kCity = R"({"objects": [
  {"id": "ads", "name": "Ads", "components": [{"type": "AdManager", "fields": {"noInternetPanel": "#offline"}}]},
  {"id": "offline", "name": "Offline"},
  {"id": "loader", "name": "Loader", "components": [
    {"type": "LoadRestartLevelAsync", "fields": {"loading": "#loadingScreen", "loadingBar": "#bar:Slider"}}]},
  {"id": "loadingScreen", "name": "Loading", "active": false,
   "children": [{"id": "bar", "name": "Bar", "components": [{"type": "Slider"}]}]},
  {"id": "wasted", "name": "Wasted", "components": [{"type": "WastedManager", "fields": {"wastedPanel": "#wastedPanel"}}]},
  {"id": "wastedPanel", "name": "Wasted panel", "children": [{"id": "restart", "name": "Restart", "components": [
    {"type": "Button", "fields": {"onClick": [{"target": "#wasted:WastedManager", "method": "RestartLevel"}]}}]}]},
  {"id": "tools", "name": "Tools", "components": [{"type": "ReduceResolution"}, {"type": "Restart"}]}
)" + Filler(700) + "]}";

// The scenes are written to a temporary folder and loaded from there, so these tests go through
// real scene files. City and Garage each carry 700 filler objects, which makes an asynchronous
// load last long enough to be followed frame by frame.
class SceneLoadingTest : public FrontendTest {
  protected:
    SceneLoadingTest() {
        // The place in this list is the build index: Splash is 0, City 1 and Garage 2. The plain
        // restart test relies on City being 1.
        WriteFileBytes(dir / "build.json", R"(["Splash", "City", "Garage"])");
        WriteFileBytes(dir / "City.json", kCity);
        WriteFileBytes(
            dir / "Garage.json",
            R"({"objects": [{"id": "ads", "components": [{"type": "AdManager"}]})" + Filler(700) + "]}");
        engine.sceneManager().SetSceneDirectory(dir.path());
        WakeSaveManager();
    }

    /// Loads the game scene at once and runs its first frame.
    void OpenCity() {
        // A failed ASSERT leaves just this helper, and the calling test carries on. The frame
        // after the load gives the new scene's components their start, which the tests count on
        // when they look at the banner or at hidden panels.
        ASSERT_TRUE(SceneManager::Current().LoadScene("City"));
        Frame();
    }
    GameObject& ById(const std::string& id) {
        // The search covers the scene that is active at the time of the call and goes by id, not
        // by name. A reference taken before a scene change therefore belongs to the old scene and
        // has to be fetched again afterwards.
        GameObject* o = engine.activeScene().FindById(id);
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
    Slider& Bar() { return *ById("bar").GetComponent<Slider>(); }

    /// Runs frames until scene `name` is active, checking each frame that `bar` showed the raw progress of
    /// `load`; returns the number of frames it took.
    int FollowLoad(const std::shared_ptr<AsyncOperation>& load, const Slider* bar, const std::string& name) {
        // The end of the load is seen by the change count, not by the scene's name, because a
        // restart goes from City to City and the name would not change.
        const int changes = engine.sceneChangeCount();
        int frames = 0;
        while (engine.sceneChangeCount() == changes && frames < 240) {
            // The progress is read before the frame runs, because the bar shows the value the load
            // had on entering that frame, not the one it reaches by the end.
            const float progress = load->progress();
            Frame();
            ++frames;
            // In the frame that swaps the scenes the bar belongs to the scene just replaced, so it
            // is no longer compared. A null bar skips the check altogether.
            if (engine.sceneChangeCount() == changes && bar) {
                EXPECT_FLOAT_EQ(bar->value(), progress);
            }
        }
        EXPECT_EQ(engine.activeScene().name(), name);
        return frames;
    }

    TempDir dir;
};

TEST_F(SceneLoadingTest, APlainSplashWithoutDelayLoadsAtOnceAndOneWithADelayWaits) {
    for (float delay : {0.0f, 1.5f}) {
        SCOPED_TRACE(delay);
        // The pass before this one ended in Garage, so each delay gets a new, empty Splash scene
        // to start from.
        engine.ChangeScene(std::make_unique<Scene>(engine, "Splash", 0));
        GameObject& root = Object("Splash");
        auto& splash = root.AddComponent<SplashScreen>();
        splash.NextSceneToLoad = "Garage";
        splash.delay = delay;
        splash.loadingBar = &Object("Bar", &root).AddComponent<Slider>();
        Frame();
        if (delay > 0.0f) {
            EXPECT_EQ(splash.async, nullptr);
            // With a delay of 1.5 this stops after about 1.4 seconds, when no load may exist yet.
            // The loop below then allows 12 more frames for it to appear, which leaves room for
            // rounding in the frame times.
            RunFor(delay - 0.1f);
            EXPECT_EQ(splash.async, nullptr);
            for (int i = 0; i < 12 && !splash.async; ++i) Frame();
        }
        ASSERT_NE(splash.async, nullptr);
        // A load that took at least three frames was spread out over time and not done in one go.
        EXPECT_GE(FollowLoad(splash.async, splash.loadingBar, "Garage"), 3);
    }
}

TEST_F(SceneLoadingTest, EachNewSceneShowsTheBannerWhenItsFacadeStarts) {
    OpenCity();
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_FALSE(ById("offline").activeSelf());
    auto* loader = LoadRestartLevelAsync::Instance;
    ASSERT_NE(loader, nullptr);

    loader->LoadLevelsAsync("Garage");
    EXPECT_TRUE(ById("loadingScreen").activeSelf());
    EXPECT_FALSE(ads->BannerVisible());
    // The load ends with the swap, but the facade in Garage has not started yet. The banner hidden
    // by the loader therefore stays hidden for that moment and returns one frame later.
    FollowLoad(loader->async, &Bar(), "Garage");
    EXPECT_FALSE(ads->BannerVisible()) << "until the new facade starts";
    Frame();
    EXPECT_TRUE(ads->BannerVisible());
}

TEST_F(SceneLoadingTest, TheWastedScreenStopsTimeAndSoundAndItsRestartBringsBothBack) {
    OpenCity();
    // This puts a known amount in the save record before the restart, so that the last two checks
    // can show it unchanged both in memory and in the store.
    SaveManager::Instance->GetMoney(500);
    ASSERT_NE(WastedManager::Instance, nullptr);
    EXPECT_FALSE(ById("wastedPanel").activeSelf());

    WastedManager::Instance->ShowWastedPanel();
    EXPECT_TRUE(ById("wastedPanel").activeSelf());
    EXPECT_TRUE(engine.audio().paused);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(ads->BannerVisible());
    RunFor(2.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "it lasts until the restart";

    Slider* bar = &Bar();
    // The click goes through the onClick entry in kCity to the WastedManager. The load it starts
    // is found on the LoadRestartLevelAsync instance, which is why that operation is followed
    // next.
    ASSERT_TRUE(ById("restart").GetComponent<Button>()->Click());
    EXPECT_TRUE(ById("loadingScreen").activeSelf());
    EXPECT_FALSE(ById("wastedPanel").activeSelf());
    EXPECT_FALSE(ads->BannerVisible());
    EXPECT_GE(FollowLoad(LoadRestartLevelAsync::Instance->async, bar, "City"), 3);
    // The scene has been replaced, but its components start in this frame. Time, sound, banner and
    // both panels are checked after it for that reason.
    Frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine.audio().paused);
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_FALSE(ById("wastedPanel").activeSelf());
    EXPECT_FALSE(ById("loadingScreen").activeSelf());
    EXPECT_EQ(SaveManager::Instance->state.money, 500) << "a restart leaves the save record alone";
    EXPECT_EQ(Stored().money, 500);
}

TEST_F(SceneLoadingTest, ANewWastedScreenStartsWithTimeAndSoundOnAndWarnsWithoutItsPanel) {
    // Time and sound are stopped by hand, as an earlier wasted screen would leave them. They are
    // not part of a scene, so the new manager has to turn them back on when it starts.
    engine.audio().paused = true;
    Time::SetTimeScale(0.0f);
    Object("Wasted").AddComponent<WastedManager>();
    Frame();
    EXPECT_FALSE(engine.audio().paused);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(engine.log().Contains("wastedPanel not assigned in the Inspector!", LogLevel::Warning));
}

TEST_F(SceneLoadingTest, ThePlainRestartReloadsTheSceneAtOnce) {
    OpenCity();
    GameObject* before = &ById("wasted");
    ById("tools").GetComponent<Restart>()->RestartLevel();
    EXPECT_EQ(engine.activeScene().name(), "City");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    // The name and index would be the same if nothing had happened. A different address for the
    // same id, with the old object marked as destroyed, shows that the scene was really built
    // again.
    EXPECT_NE(&ById("wasted"), before);
    EXPECT_TRUE(before->destroyed());
}

TEST_F(SceneLoadingTest, SetResolutionScalesTheStartSizeAndReloads) {
    // The size has to be set before the scene opens, because the reducer takes its start size from
    // the screen at that point and scales from it later.
    ASSERT_TRUE(application->SetResolution(1920, 1080));
    OpenCity();
    auto* reducer = ById("tools").GetComponent<ReduceResolution>();
    EXPECT_EQ(reducer->size, Vec2(1920, 1080));
    const int changes = engine.sceneChangeCount();
    reducer->SetResolution(0.5f);
    EXPECT_EQ(application->ScreenWidth(), 960);
    EXPECT_EQ(application->ScreenHeight(), 540);
    EXPECT_TRUE(engine.log().Contains("SetResolution to: 0.5"));
    // No frame has run since the call, so the reload happens inside SetResolution itself. The
    // reducer used for the call belongs to the old scene from here on.
    EXPECT_EQ(engine.sceneChangeCount(), changes + 1);
    EXPECT_EQ(engine.activeScene().name(), "City");

    Frame();
    reducer = ById("tools").GetComponent<ReduceResolution>();
    // The new reducer starts from the size already reduced, so factors build on each other: 0.333
    // is applied to 960 x 540, not to 1920 x 1080.
    EXPECT_EQ(reducer->size, Vec2(960, 540));
    reducer->SetResolution(0.333f);  // cut toward zero: 319.68 x 179.82
    EXPECT_EQ(application->ScreenWidth(), 319);
    EXPECT_EQ(application->ScreenHeight(), 179);
}

TEST_F(SceneLoadingTest, AFactorThatGivesNoScreenSizeChangesNothing) {
    OpenCity();
    auto* reducer = ById("tools").GetComponent<ReduceResolution>();
    const int changes = engine.sceneChangeCount();
    // Zero and a negative factor give no positive size, and NaN gives no number at all. With 1e30
    // and infinity the product is too large for an int, and converting such a float is undefined
    // in C++, so the factor must be turned down before the conversion. The screen keeps its 1280 x
    // 720 and the scene is not reloaded.
    for (float f : {0.0f, -1.0f, std::nanf(""), 1e30f, INFINITY}) {
        reducer->SetResolution(f);
        EXPECT_EQ(application->ScreenWidth(), 1280) << f;
        EXPECT_EQ(application->ScreenHeight(), 720) << f;
    }
    EXPECT_EQ(engine.sceneChangeCount(), changes);
    EXPECT_TRUE(engine.log().Contains("gives no usable screen size"));
}

TEST_F(SceneLoadingTest, InitialisingThePackageAgainIsHarmless) {
    Object("Ads").AddComponent<AdManager>();
    Object("Init A").AddComponent<DorvAdsInitialize>();
    Object("Init B").AddComponent<DorvAdsInitialize>();
    // The count is taken before any of the three components has started. It then rises by exactly
    // two, one for each DorvAdsInitialize, so the AdManager's start adds no call of its own.
    const int before = ads->InitializeCalls();
    Frame();
    EXPECT_EQ(ads->InitializeCalls(), before + 2);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_TRUE(ads->BannerVisible());
}

// The mission world supplies the player and the cars that this trigger has to tell apart. The
// manager, its panel, the ads facade and the trigger box are all placed in the scene before the
// world begins.
class WastedTriggerTest : public ::testing::Test {
  protected:
    WastedTriggerTest() {
        GameObject& wasted = world.scene.CreateObject("Wasted");
        panel = &world.scene.CreateObject("Wasted panel", &wasted.transform());
        wasted.AddComponent<WastedManager>().wastedPanel = panel;
        world.scene.CreateObject("Ads").AddComponent<AdManager>();
        volume = &world.scene.CreateObject("Cliff");
        volume->transform().SetPosition({300, 0, 300});
        auto& box = volume->AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {10, 2, 10};
        volume->AddComponent<WastedTrigger>();
        world.Begin();
    }
    // This undoes by hand the three effects that Wasted() looks for, since no restart runs here.
    // The player is also moved away, so that the next move into the volume counts as a new entry.
    void Reset() {
        panel->SetActive(false);
        Time::SetTimeScale(1.0f);
        world.engine.audio().paused = false;
        world.MovePlayerAway();
    }
    // All three effects must hold together: a visible panel with time or sound still running does
    // not count as wasted.
    bool Wasted() { return panel->activeSelf() && Time::timeScale() == 0.0f && world.engine.audio().paused; }

    MissionWorld world;
    GameObject* panel = nullptr;
    GameObject* volume = nullptr;
};

TEST_F(WastedTriggerTest, ThePlayerOnFootOrDrivingIsWastedAndTrafficPasses) {
    // The car is set down in the middle of the volume and given three frames for the contact to be
    // noticed, so a hidden panel means that it was ignored and not that it was missed.
    world.otherCar->transform().SetPosition(volume->transform().position());
    world.Frames(3);
    EXPECT_FALSE(panel->activeSelf()) << "a car nobody drives";

    world.MovePlayerInto(*volume);
    EXPECT_TRUE(Wasted()) << "on foot";

    Reset();
    world.Drive(world.car);
    world.MovePlayerInto(*volume);
    EXPECT_TRUE(Wasted()) << "driving";
}

}  // namespace
}  // namespace citydrive::testing
