// The settings screen of the shipped City: reached from the pause menu, every value applied at once and
// found again by the next run on the same store.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_runner.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "platform/application.h"
#include "platform/preference_store.h"
#include "platform/sqlite_preference_store.h"
#include "platform/temp_dir.h"
#include "state/camera_settings.h"
#include "state/save_manager.h"

namespace citydrive {
namespace {

// Plays whole headless runs of the City and works the settings screen through its own buttons,
// sliders and toggles, then compares the engine, the application and the save state with what was
// chosen. Start opens a run on the fixture's store, OpenSettings goes from the pause button to the
// panel, and Find fetches objects by id from the active scene. Tests about persistence finish and
// destroy one runner in an inner block before starting the next on the same store.
class SettingsScreen : public ::testing::Test {
  protected:
    // A failed start is recorded with EXPECT, because ASSERT cannot be used in a function that
    // returns a value; the runner is handed back either way.
    std::unique_ptr<GameRunner> Start() {
        RunOptions o;
        o.prefsPath = dir_ / "prefs.db";
        o.headless = true;
        o.seed = 4;
        o.echoLog = false;
        o.seconds = 3600;
        o.sceneName = "City";
        auto runner = std::make_unique<GameRunner>(o, err_);
        std::string error;
        EXPECT_TRUE(runner->Start(error)) << error;
        return runner;
    }
    // Nothing advances between calls, so a click or a new value gets exactly the frames a test
    // grants it before its effect is checked.
    static void Frames(GameRunner& runner, int n) {
        for (int i = 0; i < n; ++i) runner.RunFrame();
    }
    // Looks the id up afresh in whichever scene is active, so it also works after the City has
    // been loaded again. A missing object throws, which gtest reports as a failure of the test, so
    // callers can use the reference without a null check.
    static GameObject& Find(GameRunner& runner, const std::string& id) {
        GameObject* o = runner.engine().activeScene().FindById(id);
        if (!o) throw std::runtime_error("no object " + id);
        return *o;
    }
    // Expects the game unpaused and the panel closed. A failed ASSERT leaves only this helper, not
    // the test that called it.
    static void OpenSettings(GameRunner& runner) {
        Frames(runner, 30);
        Find(runner, "pauseButton").GetComponent<Button>()->Click();
        Frames(runner, 2);
        ASSERT_TRUE(Find(runner, "pauseScreen").activeInHierarchy());
        ASSERT_TRUE(Find(runner, "settingsButton").GetComponent<Button>()->Click());
        Frames(runner, 2);
        ASSERT_TRUE(Find(runner, "settingsPanel").activeInHierarchy());
    }
    // Gtest builds a new fixture for each test, so runs within one test share prefs.db while
    // separate tests start with a store of their own.
    testing::TempDir dir_;
    std::ostringstream err_;
};

TEST_F(SettingsScreen, EveryValueAppliesAtOnceAndSurvivesARestart) {
    {
        auto runner = Start();
        OpenSettings(*runner);
        Engine& engine = runner->engine();
        Find(*runner, "settingsMasterVolumeSlider").GetComponent<Slider>()->SetValue(0.0f);
        Find(*runner, "settingsEffectsVolumeSlider").GetComponent<Slider>()->SetValue(0.4f);
        Find(*runner, "settingsViewDistanceSlider").GetComponent<Slider>()->SetValue(500.0f);
        ASSERT_TRUE(Find(*runner, "settingsQualityLow").GetComponent<Button>()->Click());
        ASSERT_TRUE(Find(*runner, "settingsFullScreenToggle").GetComponent<Toggle>()->Click());
        Frames(*runner, 2);
        EXPECT_EQ(engine.audio().masterVolume, 0.0f) << "volume 0: the mixer plays nothing";
        // 0.4 has no exact binary form, so it is compared with a small tolerance; 0 and 500 are
        // exact and compared with EXPECT_EQ.
        EXPECT_FLOAT_EQ(engine.audio().effectsVolume, 0.4f);
        EXPECT_TRUE(engine.services().application().fullScreen);
        ASSERT_NE(SaveManager::Instance, nullptr);
        EXPECT_EQ(SaveManager::Instance->state.qualityGraphics, 0);
        EXPECT_EQ(SaveManager::Instance->state.cameraViewDistance, 500.0f);
        EXPECT_EQ(Find(*runner, "settingsViewDistanceText").GetComponent<Text>()->text, "500 m");
        ASSERT_TRUE(Find(*runner, "settingsCloseButton").GetComponent<Button>()->Click());
        Frames(*runner, 2);
        EXPECT_FALSE(Find(*runner, "settingsPanel").activeInHierarchy());
        EXPECT_EQ(runner->Finish(), 0);
    }
    auto again = Start();
    Engine& engine = again->engine();
    // Checked before the settings are opened: the stored values must be in force from the start,
    // not only once the screen shows them.
    EXPECT_EQ(engine.audio().masterVolume, 0.0f);
    EXPECT_FLOAT_EQ(engine.audio().effectsVolume, 0.4f);
    EXPECT_TRUE(engine.services().application().fullScreen);
    OpenSettings(*again);
    EXPECT_EQ(Find(*again, "settingsMasterVolumeSlider").GetComponent<Slider>()->value(), 0.0f);
    EXPECT_FLOAT_EQ(Find(*again, "settingsEffectsVolumeSlider").GetComponent<Slider>()->value(), 0.4f);
    EXPECT_EQ(Find(*again, "settingsViewDistanceSlider").GetComponent<Slider>()->value(), 500.0f);
    EXPECT_TRUE(Find(*again, "settingsFullScreenToggle").GetComponent<Toggle>()->isOn());
    EXPECT_EQ(SaveManager::Instance->state.qualityGraphics, 0);
    const std::string controls = Find(*again, "settingsControlsText").GetComponent<Text>()->text;
    EXPECT_NE(controls.find("E: get into or out of a vehicle"), std::string::npos) << controls;
}

TEST_F(SettingsScreen, TheCameraChoiceSitsBesideTheKeysAndIsTheOneTheCKeyKeeps) {
    {
        auto runner = Start();
        const Application& app = runner->engine().services().application();
        EXPECT_EQ(app.cameraView, "top") << "a first run looks from above";
        OpenSettings(*runner);
        // The choice is read from the button's tint: a red channel above 0.9 marks the chosen
        // view. The object is looked up on each call, so the result follows the latest click.
        auto chosen = [&](const char* id) { return Find(*runner, id).GetComponent<Image>()->color.r > 0.9f; };
        EXPECT_TRUE(chosen("settingsCameraTop"));
        EXPECT_FALSE(chosen("settingsCameraChase"));
        ASSERT_TRUE(Find(*runner, "settingsCameraChase").GetComponent<Button>()->Click());
        Frames(*runner, 2);
        EXPECT_EQ(app.cameraView, "chase");
        EXPECT_TRUE(chosen("settingsCameraChase"));
        EXPECT_FALSE(chosen("settingsCameraTop"));
        // Read before Finish, so the click itself must have stored the view.
        EXPECT_EQ(runner->services().preferences->GetString(CameraSettings::kViewKey), "chase");
        EXPECT_EQ(runner->Finish(), 0);
    }
    auto again = Start();
    EXPECT_EQ(again->engine().services().application().cameraView, "chase");
    CameraSettings::Toggle(again->engine());  // the C key
    EXPECT_EQ(again->engine().services().application().cameraView, "top");
    OpenSettings(*again);
    EXPECT_GT(Find(*again, "settingsCameraTop").GetComponent<Image>()->color.r, 0.9f);
    // What the store holds that is no view counts as top-down.
    again->services().preferences->SetString(CameraSettings::kViewKey, "sideways");
    // Reads the changed preference into the running application. The view was already "top" after
    // the toggle, so this shows that "sideways" does not replace it.
    CameraSettings::Load(again->engine());
    EXPECT_EQ(again->engine().services().application().cameraView, "top");
}

TEST_F(SettingsScreen, LowerResolutionDrawsTheWorldAtThatShareFullScreenForThisRunOnly) {
    {
        auto runner = Start();
        Engine& engine = runner->engine();
        const Application& app = engine.services().application();
        ASSERT_FALSE(app.fullScreen);
        struct Step {
            const char* button;
            int width, height;
            // Measured against the first 1280 x 720 screen, not the one before the step: 640 x
            // 0.75 = 480, and 480 / 1280 = 0.375.
            float renderScale;
        };
        // Each factor is of the screen the new start of the city finds: 1280 x 720, then 640 x 360.
        for (const Step& step : {Step{"settingsResolutionHalf", 640, 360, 0.5f},
                                 Step{"settingsResolutionThreeQuarters", 480, 270, 0.375f}}) {
            SCOPED_TRACE(step.button);
            OpenSettings(*runner);
            // Taken with the settings already open, so the one change expected below is the
            // click's own.
            const int changes = engine.sceneChangeCount();
            ASSERT_TRUE(Find(*runner, step.button).GetComponent<Button>()->Click());
            Frames(*runner, 2);
            EXPECT_EQ(app.ScreenWidth(), step.width);
            EXPECT_EQ(app.ScreenHeight(), step.height);
            EXPECT_FLOAT_EQ(app.RenderScaleX(), step.renderScale);
            EXPECT_FLOAT_EQ(app.RenderScaleY(), step.renderScale);
            EXPECT_TRUE(app.fullScreen);
            EXPECT_EQ(engine.sceneChangeCount(), changes + 1) << "the city starts again";
            EXPECT_EQ(engine.activeScene().name(), "City");
            // This is the panel of the newly started City, closed again, which is why each step
            // has to go through OpenSettings.
            EXPECT_FALSE(Find(*runner, "settingsPanel").activeInHierarchy());
        }
        // The log names the factor asked for, 0.5 and then 0.75, not the resulting 0.375.
        EXPECT_TRUE(engine.log().Contains("SetResolution to: 0.5"));
        EXPECT_TRUE(engine.log().Contains("SetResolution to: 0.75"));
        EXPECT_EQ(runner->Finish(), 0);
    }
    auto again = Start();
    const Application& app = again->engine().services().application();
    EXPECT_EQ(app.ScreenWidth(), 1280);
    EXPECT_EQ(app.RenderScaleX(), 1.0f);
    EXPECT_FALSE(app.fullScreen) << "the full screen a resolution brought is not the player's stored choice";
}

}  // namespace
}  // namespace citydrive

namespace citydrive {
namespace {

TEST_F(SettingsScreen, AStoredViewDistanceOrQualityTheGameDoesNotKnowShowsItsDefaultAndIsToldOnce) {
    {
        // Written and closed before the game starts, so the run meets the record as if an earlier
        // one had left it.
        SqlitePreferenceStore store(dir_ / "prefs.db");
        store.SetString(
            "save",
            "<?xml version=\"1.0\"?><SaveState><money>70</money><qualityGraphics>99</qualityGraphics>"
            "<cameraViewDistance>NaN</cameraViewDistance></SaveState>");
    }
    auto runner = Start();
    OpenSettings(*runner);
    // NaN gives way to the default distance of 350, in both the label and the slider.
    EXPECT_EQ(Find(*runner, "settingsViewDistanceText").GetComponent<Text>()->text, "350 m");
    EXPECT_EQ(Find(*runner, "settingsViewDistanceSlider").GetComponent<Slider>()->value(), 350.0f);
    ASSERT_NE(SaveManager::Instance, nullptr);
    // 99 lies outside 0 to 2 and becomes 2.
    EXPECT_EQ(SaveManager::Instance->state.qualityGraphics, 2);
    EXPECT_EQ(SaveManager::Instance->state.money, 70) << "the rest of the record stands";
    // Counts matching lines over the whole log, so a second warning, for instance on opening the
    // settings, would fail the test.
    int told = 0;
    for (const LogLine& line : runner->engine().log().lines()) {
        if (line.text.find("values the game does not know") == std::string::npos) continue;
        ++told;
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find("qualityGraphics 99 (0 to 2), cameraViewDistance nan"), std::string::npos)
            << line.text;
    }
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace citydrive
