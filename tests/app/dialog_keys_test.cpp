// The shipped City played with the keyboard while something covers the game: the rating popup and the
// rewarded video take every key, and a dialog keeps the focus inside it and starts it where it says. Played
// through the runner, as the window and the headless command feed the keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "hub/all_missions_manager.h"
#include "kit/traffic_controller.h"
#include "missions/mission_level.h"
#include "missions/mission_manager.h"
#include "platform/simulated_ads_package.h"
#include "platform/simulated_rate_popup.h"
#include "platform/temp_dir.h"
#include "state/save_manager.h"

namespace citydrive {
namespace {

// Runs a shipped scene headless, frame by frame, and checks where key and pad presses land while a
// popup, a video or a dialog covers the game. Start builds the GameRunner and must come first,
// because the helpers reach through it and through the global state of the game it runs: the
// clock, the current player, the save. Input is set on the runner's devices and takes effect only
// when frames run, so the input helpers run frames themselves. The tests then compare focus,
// visible panels, player position and time scale. VideoKeys adds the path from a lost level to its
// playing video.
class DialogKeys : public ::testing::Test {
  protected:
    /// Starts a run of `scene`; with `launches`, the store has seen that many launches before this one.
    void Start(const std::string& scene = "City", int launches = 0) {
        // Runs launches + 1 times on one store: with launches = 2 it starts runners for i = 0, 1
        // and 2, and the third stays in runner_ for the test.
        for (int i = 0; i <= launches; ++i) {
            RunOptions o;
            o.prefsPath = dir_ / "prefs.db";
            o.headless = true;
            o.seed = 3;
            o.echoLog = false;
            o.seconds = 3600;
            o.sceneName = scene;
            // The new runner is constructed before the assignment destroys the previous one; its
            // Start is called only after that.
            runner_ = std::make_unique<GameRunner>(o, err_);
            std::string error;
            ASSERT_TRUE(runner_->Start(error)) << error;
        }
        // Only the last launch plays frames; the earlier ones are started and then replaced.
        Frames(30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner_->RunFrame();
    }
    /// A key pressed for one frame and let go.
    void Press(Key key) {
        // The second frame lets the game see the key up, so two presses of the same key in a row
        // count as two and not as one long hold.
        runner_->SetDeviceKey(key, true);
        Frames(1);
        runner_->SetDeviceKey(key, false);
        Frames(1);
    }
    // Runs frames + 1 frames in all, the last with the key released: Hold(Key::W, 60) takes 61.
    void Hold(Key key, int frames) {
        runner_->SetDeviceKey(key, true);
        Frames(frames);
        runner_->SetDeviceKey(key, false);
        Frames(1);
    }
    std::string Focused() const {
        const GameObject* f = runner_->navigation().focused();
        return f ? f->id() : "";
    }
    // Throws because it returns a reference and so cannot use ASSERT_; gtest reports the exception
    // as a failure of the test. The lookup has to reach inactive objects too, since Shown asks it
    // for hidden panels.
    GameObject& Find(const std::string& id) {
        GameObject* o = runner_->engine().activeScene().FindById(id);
        if (o == nullptr) throw std::runtime_error("no object " + id);
        return *o;
    }
    bool Shown(const std::string& id) { return Find(id).activeInHierarchy(); }
    void Click(const std::string& id) {
        // Calls the button directly, without pointer or focus, so a test can reach a screen
        // without depending on the key handling it checks.
        ASSERT_TRUE(Find(id).GetComponent<Button>()->Click()) << id;
        Frames(2);
    }
    // Counts game time at 60 frames a second, so a limit of 6 allows at most 360 frames. The
    // condition is tested before a frame is run, so one that already holds costs none, and once
    // more at the end, so success on the last frame counts.
    template <typename Done>
    bool RunUntil(Done done, double seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i) Frames(1);
        return done();
    }
    /// Whether `object` lies inside the panel `root`.
    static bool Inside(const GameObject* object, const GameObject& root) {
        // Climbs from the object itself, so the root counts as inside. A null object gives false,
        // which makes a lost focus fail the dialog checks as well.
        for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == &root) return true;
        return false;
    }
    // Needs a started runner: runner_ is null until Start has run.
    SimulatedAdsPackage& Ads() { return *runner_->services().ads; }
    SimulatedRatePopup& Rating() { return *runner_->services().ratePopup; }
    // Returns a copy, so a position kept from before a key press does not follow the player.
    Vec3 PlayerAt() { return AllMissionsManager::CurrentPlayer()->transform().position(); }

    /// The player's object held at `id`'s place for a few frames.
    void StandAt(const std::string& id) {
        // Only x and z come from the target; the player keeps its own height. Place and velocity
        // are set again before every frame, so that physics cannot carry the player off in
        // between.
        const Vec3 at = Find(id).transform().position();
        for (int i = 0; i < 4; ++i) {
            GameObject* player = AllMissionsManager::CurrentPlayer();
            player->transform().SetPosition({at.x, player->transform().position().y, at.z});
            if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
            Frames(1);
        }
    }
    MissionManager& Race() { return *Find("checkpointManager").GetComponent<MissionManager>(); }
    /// Checkpoint level 1 in car1, up to its running screen.
    void StartRace() {
        // The order matters: the car is entered first so that it is what stands at the starter,
        // and the start button is clicked only after that. The level counts some time after the
        // click, hence the wait.
        TrafficController::instance->EnterVehicle(&Find("car1"));
        Frames(2);
        StandAt("checkpointStarter1");
        Click("checkpointStartButton");
        ASSERT_TRUE(RunUntil([&] { return Race().counting; }, 6));
    }

    // Members are destroyed in reverse order, so the runner goes first, while the stream it was
    // given and the folder of its store still exist.
    testing::TempDir dir_;
    std::ostringstream err_;
    std::unique_ptr<GameRunner> runner_;
};

// --- The platform's covering screens
// ------------------------------------------------------------------------

TEST_F(DialogKeys, TheRatingPopupOfTheThirdLaunchTakesEveryKeyAndStopsTheGame) {
    Start("City", 2);
    ASSERT_TRUE(Rating().Visible()) << "the package's rules show the popup on the third launch";
    const Vec3 before = PlayerAt();
    // Position and clock are read once the popup is up and later compared exactly: with the time
    // stopped, even a tiny change is a failure.
    const float clock = Time::time();
    Hold(Key::W, 60);
    EXPECT_EQ(PlayerAt().x, before.x) << "W walked the player under the popup";
    EXPECT_EQ(PlayerAt().z, before.z) << "W walked the player under the popup";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::time(), clock) << "the game's time ran under the popup";

    // The popup's focus is kept apart from the game's own navigation, so both are checked: the
    // first must move and the second must stay empty.
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "") << "Tab cycled the HUD under the popup";
    EXPECT_EQ(runner_->overlayFocus(), "@rate");
    Press(Key::Tab);
    EXPECT_EQ(runner_->overlayFocus(), "@rate-later");
    Press(Key::Return);
    EXPECT_FALSE(Rating().Visible()) << "Enter answered the focused button";
    EXPECT_FALSE(Shown("pauseScreen")) << "Enter pressed something behind the popup";
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "closing the popup gives the time back";
    EXPECT_EQ(runner_->overlayFocus(), "");
}

TEST_F(DialogKeys, TheBackKeyAnswersThePopupLaterAndReachesNothingBehindIt) {
    Start("City", 2);
    ASSERT_TRUE(Rating().Visible());
    Press(Key::Escape);
    Frames(2);
    EXPECT_FALSE(Rating().Visible());
    EXPECT_FALSE(Shown("pauseScreen")) << "the press that closed the popup also paused";
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DialogKeys, TheGamepadWorksThePopupAndItsStickWalksNobodyUnderIt) {
    Start("City", 2);
    ASSERT_TRUE(Rating().Visible());
    const Vec3 before = PlayerAt();
    runner_->gamepad().SetAxis(PadAxis::LeftY, -1.0f);  // the stick pushed forward
    Frames(60);
    // The stick is centred before the buttons are tried, so that only the d-pad can move the
    // popup's focus.
    runner_->gamepad().SetAxis(PadAxis::LeftY, 0.0f);
    EXPECT_EQ(PlayerAt().x, before.x) << "the stick walked the player under the popup";
    EXPECT_EQ(PlayerAt().z, before.z) << "the stick walked the player under the popup";
    const auto tap = [&](PadButton button) {
        runner_->gamepad().SetButton(button, true);
        Frames(1);
        runner_->gamepad().SetButton(button, false);
        Frames(1);
    };
    tap(PadButton::DpadRight);
    tap(PadButton::DpadRight);
    EXPECT_EQ(runner_->overlayFocus(), "@rate-later");
    tap(PadButton::B);
    EXPECT_FALSE(Rating().Visible()) << "B is the popup's way out";
    EXPECT_FALSE(Shown("pauseScreen")) << "B reached the pause behind the popup";
}

/// A level's time ran out; its more-time video is playing.
class VideoKeys : public DialogKeys {
  protected:
    // Lets the level's time run out, up to 200 game seconds, then takes the more-time offer. The
    // video length is set before the video starts, and after Start, which creates the runner that
    // holds the ads package.
    void PlayMoreTimeVideo() {
        Start();
        Ads().SetVideoDuration(3.0f);
        StartRace();
        ASSERT_TRUE(RunUntil([&] { return Shown("checkpointFailedScreen"); }, 200));
        Click("checkpointMoreTimeButton");
        Click("adWatchButton");
        ASSERT_TRUE(Ads().VideoPlaying());
    }
};

TEST_F(VideoKeys, TheBackKeySkipsTheVideoAndOpensNoPauseUnderIt) {
    PlayMoreTimeVideo();
    Press(Key::Escape);
    Frames(2);
    EXPECT_FALSE(Ads().VideoPlaying()) << "the back key is the video's way out";
    EXPECT_FALSE(Shown("pauseScreen")) << "the back key reached the pause under the video";
    EXPECT_TRUE(Shown("checkpointFailedScreen")) << "a skipped video gives nothing";
    EXPECT_TRUE(Shown("adConsensusPanel")) << "the offer stays for another try";
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(VideoKeys, AVideoThatEndsWhileTheWindowHasNoFocusLeavesTheGameStopped) {
    PlayMoreTimeVideo();
    runner_->SetFocused(false);
    ASSERT_TRUE(RunUntil([&] { return !Ads().VideoPlaying(); }, 10));
    // Two more seconds of frames: had the game started by itself, the level's time would have
    // dropped below the exact 60 checked below.
    Frames(120);
    EXPECT_TRUE(Race().counting) << "the video paid its 60 seconds";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the video's end started the game in a window without focus";
    EXPECT_FLOAT_EQ(Race().currentLevelTime, 60.0f);
    runner_->SetFocused(true);
    Frames(60);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_LT(Race().currentLevelTime, 60.0f) << "the level runs again once the window has the focus";
}

// --- Dialogs
// ------------------------------------------------------------------------------------------------

TEST_F(DialogKeys, TheQuitQuestionOverThePauseMenuKeepsTheFocusAndStartsOnStaying) {
    Start();
    Press(Key::Escape);
    ASSERT_TRUE(Shown("pauseScreen"));
    // With nothing focused yet, the first arrow press puts the focus on the menu's starting button
    // instead of moving past it.
    Press(Key::DownArrow);
    EXPECT_EQ(Focused(), "resumeButton") << "the pause menu starts on Resume";
    // The limit of 12 presses turns an unreachable button into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 12 && Focused() != "exitGameButton"; ++i) Press(Key::DownArrow);
    ASSERT_EQ(Focused(), "exitGameButton");
    Press(Key::Return);
    ASSERT_TRUE(Shown("exitMenu"));
    EXPECT_EQ(Focused(), "exitNoButton") << "the question starts on Keep playing";
    for (Key key :
         {Key::Tab, Key::Tab, Key::Tab, Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow}) {
        Press(key);
        EXPECT_TRUE(Inside(runner_->navigation().focused(), Find("exitMenu")))
            << KeyName(key) << " took the focus out of the question to " << Focused();
    }
    for (int i = 0; i < 4 && Focused() != "exitNoButton"; ++i) Press(Key::Tab);
    Press(Key::Return);
    EXPECT_FALSE(Shown("exitMenu"));
    EXPECT_TRUE(Shown("pauseScreen"));
    // The closed question must not keep the focus: the next arrow has to land in the menu that is
    // on top again.
    Press(Key::DownArrow);
    EXPECT_TRUE(Inside(runner_->navigation().focused(), Find("pauseScreen")));
}

TEST_F(DialogKeys, MissionCompleteStartsOnTakeReward) {
    Start();
    StartRace();
    MissionLevel* level = Race().SelectedLevel();
    ASSERT_NE(level, nullptr);
    for (GameObject* goal : level->checkpoints) StandAt(goal->id());
    ASSERT_TRUE(Shown("checkpointFinishedScreen"));
    // Read after the level is finished, so the comparison at the end covers just what the reward
    // button pays.
    const int32_t money = SaveManager::Instance->state.money;
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "checkpointRewardButton");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "checkpointDoubleRewardButton") << "Tab stays on the finished screen";
    // The third Tab wraps round to the first button, which shows that these two are the only
    // stops.
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "checkpointRewardButton");
    Press(Key::Return);
    EXPECT_EQ(SaveManager::Instance->state.money, money + Race().CurrentReward());
}

TEST_F(DialogKeys, DownAndUpInTheSettingsVisitEveryRowInOrder) {
    Start();
    Press(Key::Escape);
    Click("settingsButton");
    ASSERT_TRUE(Shown("settingsPanel"));
    // The rows of controls, top to bottom, by the height of their centres.
    std::set<float, std::greater<float>> rows;
    // Hidden objects are skipped with all their children. Controls on one height share a single
    // entry in the set, and the descending order puts the topmost row first, as canvas y grows
    // upwards.
    const std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<Slider>())
            rows.insert(o.GetComponent<RectTransform>()->CanvasRect().center().y);
        for (const Transform* child : o.transform().children()) collect(child->gameObject());
    };
    collect(Find("settingsPanel"));
    ASSERT_GE(rows.size(), 6u);
    // Dereferences the focus unchecked, so it may be called only once something is focused; the
    // assertion on the slider below sees to that.
    const auto rowOf = [&] {
        return runner_->navigation().focused()->GetComponent<RectTransform>()->CanvasRect().center().y;
    };

    Press(Key::DownArrow);
    ASSERT_EQ(Focused(), "settingsMasterVolumeSlider") << "the settings start on their first row";
    for (int i = 0; i < 3; ++i) Press(Key::UpArrow);  // to the top row, and no further
    // Starts with the row already focused and presses once less than there are rows: six rows take
    // five presses and give six heights.
    std::vector<float> down{rowOf()};
    for (size_t i = 1; i < rows.size(); ++i) {
        Press(Key::DownArrow);
        down.push_back(rowOf());
    }
    EXPECT_EQ(down, std::vector<float>(rows.begin(), rows.end())) << "Down skipped or repeated a row";
    // Starts from the bottom row, where the walk down ended, so the heights must match the set
    // read backwards.
    std::vector<float> up{rowOf()};
    for (size_t i = 1; i < rows.size(); ++i) {
        Press(Key::UpArrow);
        up.push_back(rowOf());
    }
    EXPECT_EQ(up, std::vector<float>(rows.rbegin(), rows.rend())) << "Up skipped or repeated a row";
}

TEST_F(DialogKeys, SpaceTicksTheConsentBoxAsEnterDoes) {
    Start("Splash");
    ASSERT_TRUE(RunUntil([&] { return Shown("splashPolicyToggle"); }, 10));
    const Toggle& toggle = *Find("splashPolicyToggle").GetComponent<Toggle>();
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "splashPolicyToggle") << "the privacy question starts on its box";
    // On, off, on: one press must flip the box exactly once. If press and release both counted,
    // the box would be back where it started.
    Press(Key::Space);
    EXPECT_TRUE(toggle.isOn()) << "Space did not tick the box";
    Press(Key::Return);
    EXPECT_FALSE(toggle.isOn()) << "Enter did not untick it";
    Press(Key::Space);
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(DialogKeys, UnderTheGiftsPanelTheKeysWalkNothingAndTabStaysInIt) {
    Start();
    Click("giftButton");
    ASSERT_TRUE(Shown("giftPanel"));
    const Vec3 before = PlayerAt();
    Hold(Key::W, 60);
    EXPECT_EQ(PlayerAt().x, before.x);
    EXPECT_EQ(PlayerAt().z, before.z);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game runs under the gifts";
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "giftYoutubeButton");
    // Goes on well past the first stop, so that a focus leaving the panel at its last control
    // would show.
    for (int i = 0; i < 8; ++i) {
        Press(Key::Tab);
        EXPECT_TRUE(Inside(runner_->navigation().focused(), Find("giftPanel"))) << Focused();
    }
    Press(Key::Escape);
    EXPECT_FALSE(Shown("giftPanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace citydrive
