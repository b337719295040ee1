// The back key and its neighbours: the pause menu acts on release, the exit window on press, the time-scale
// toggle, and the notification line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/ui/text.h"
#include "frontend/ad_manager.h"
#include "frontend/exit.h"
#include "frontend/notification_window.h"
#include "frontend/pause_menu.h"
#include "frontend/time_slow_down.h"
#include "frontend_fixture.h"

namespace citydrive::testing {
namespace {

// Steps simulated key presses and direct calls through the pause menu, the exit window, the
// time-scale toggle and the notification line, then reads back the time scale, the active flags,
// the banner and the log. KeyDown and KeyUp each run one frame, so a test can look between the two
// and tell an action on press from one on release. The fixtures with a constructor build their
// components and run a frame there, so start-up work is done before a test body begins. The time
// scale is shared by the menu, the toggle and the notification clock.
class PauseMenuTest : public FrontendTest {
  protected:
    PauseMenuTest() {
        // The menu hides and shows the banner through this facade, which has to exist before the
        // back key is pressed.
        Object("Ads").AddComponent<AdManager>();
        GameObject& menu = Object("Pause");
        pause = &menu.AddComponent<PauseMenu>();
        pause->PauseScreen = &Object("PauseScreen");
        pause->panelsUI = &Object("HUD");
        pause->PauseScreen->SetActive(false);
        Frame();
    }
    // This and ExpectPaused check the flag, the scale and both screens together; the pause screen
    // and the HUD must be in opposite states.
    void ExpectRunning() const {
        EXPECT_FALSE(pause->isPaused);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(pause->PauseScreen->activeSelf());
        EXPECT_TRUE(pause->panelsUI->activeSelf());
    }
    void ExpectPaused() const {
        EXPECT_TRUE(pause->isPaused);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(pause->PauseScreen->activeSelf());
        EXPECT_FALSE(pause->panelsUI->activeSelf());
    }
    PauseMenu* pause = nullptr;
};

TEST_F(PauseMenuTest, BackKeyPausesOnReleaseAndResumesOnTheNextReleaseWithTheBanner) {
    ASSERT_TRUE(ads->BannerVisible()) << "the facade shows the banner when it starts";
    ExpectRunning();

    KeyDown(Key::Escape);
    ExpectRunning();  // a key held down is not yet a back press
    KeyUp(Key::Escape);
    ExpectPaused();
    EXPECT_FALSE(ads->BannerVisible());

    Frames(10);  // stays paused while the key is up
    ExpectPaused();

    PressKey(Key::Escape);
    ExpectRunning();
    EXPECT_TRUE(ads->BannerVisible());
}

TEST_F(PauseMenuTest, ControlsPauseAndResumeWithoutTouchingTheBanner) {
    pause->PauseGame();
    ExpectPaused();
    EXPECT_TRUE(ads->BannerVisible());
    // Hidden by hand first, so that a resume that wrongly showed the banner would be noticed.
    ads->HideBanner();
    pause->UnpauseGame();
    ExpectRunning();
    EXPECT_FALSE(ads->BannerVisible());
}

TEST_F(PauseMenuTest, AStartingMenuRunsTheGame) {
    Time::SetTimeScale(0.0f);
    auto& second = Object("Second pause").AddComponent<PauseMenu>();
    // Both the flag and the scale start out as if paused, and the menu's first frame must reset
    // them.
    second.isPaused = true;
    Frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(second.isPaused);
}

TEST_F(PauseMenuTest, WithoutAFacadeTheBackKeyStillPausesAndLogs) {
    // Destroying the facade also clears Instance, which the menu then finds null; the pause must
    // go through regardless.
    engine.Destroy(*AdManager::Instance);
    ASSERT_EQ(AdManager::Instance, nullptr);
    PressKey(Key::Escape);
    ExpectPaused();
    EXPECT_TRUE(engine.log().Contains("no AdManager"));
}

TEST_F(PauseMenuTest, ResumingGivesBackTheStoppedTimeAndAudioThatPausingFound) {
    struct Case {
        const char* over;
        float scale;
        bool audioPaused;
    };
    const std::vector<Case> cases{{"free roam", 1.0f, false},
                                  {"a mission's finished screen", 0.0f, false},
                                  {"the wasted screen", 0.0f, true}};
    for (const Case& c : cases) {
        // Each case relies on the one before having ended unpaused, because the same menu is used
        // throughout.
        Time::SetTimeScale(c.scale);
        engine.audio().paused = c.audioPaused;
        PressKey(Key::Escape);
        EXPECT_TRUE(pause->isPaused) << c.over;
        EXPECT_EQ(Time::timeScale(), 0.0f) << c.over;
        // The scale in force is 0 by now. Taking that for the game's own would bring free roam
        // back at 0 instead of 1.
        pause->PauseGame();  // a second pause changes nothing of what the first found
        PressKey(Key::Escape);
        EXPECT_FALSE(pause->isPaused) << c.over;
        EXPECT_TRUE(pause->panelsUI->activeSelf()) << c.over;
        EXPECT_EQ(Time::timeScale(), c.scale) << c.over;
        EXPECT_EQ(engine.audio().paused, c.audioPaused) << c.over;
    }
}

TEST_F(PauseMenuTest, ATimeScaleTheGameSetDuringThePauseIsKeptOnResuming) {
    Time::SetTimeScale(0.0f);  // a finished screen
    pause->PauseGame();
    // While paused this changes only what resuming will give: the scale still reads 0, and
    // afterwards 1, not the 0 found when the pause began.
    Time::SetTimeScale(1.0f);  // its reward paid meanwhile (a video that ended)
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game ran on under the pause screen";
    pause->UnpauseGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    pause->UnpauseGame();  // resuming what is not paused gives nothing back
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

/// The game scene holds both: the back key pauses and resumes; the exit window opens from the pause screen
/// and a back press closes it, and only it.
TEST_F(PauseMenuTest, WithAnExitWindowOnePressOfTheBackKeyDoesOneThing) {
    GameObject& window = Object("Exit window");
    auto& quitter = Object("Exit").AddComponent<exit>();
    quitter.exitMenu = &window;
    // The window is created active; the exit component hides it in its first frame.
    Frame();
    ASSERT_FALSE(window.activeSelf());

    PressKey(Key::Escape);
    ExpectPaused();
    EXPECT_FALSE(window.activeSelf()) << "the back key pauses here; it does not ask to quit";

    quitter.SetTrue(&window);  // the pause screen's exit button
    // One press spans two frames. The window closes as the key goes down, and the menu, which acts
    // on the release, must still ignore the release of that same press.
    PressKey(Key::Escape);
    EXPECT_FALSE(window.activeSelf());
    ExpectPaused();  // the press that closed the window did nothing else

    // With the window closed, the back key belongs to the pause menu again.
    PressKey(Key::Escape);
    ExpectRunning();
    EXPECT_FALSE(window.activeSelf());
    PressKey(Key::Escape);
    ExpectPaused();
    EXPECT_FALSE(window.activeSelf());
}

// There is no pause menu in this fixture, so the back key opens the exit window itself, unlike in
// the test above.
class ExitTest : public FrontendTest {
  protected:
    ExitTest() {
        window = &Object("Exit window");
        quitter = &Object("Exit").AddComponent<exit>();
        quitter->exitMenu = window;
        Frame();
    }
    GameObject* window = nullptr;
    exit* quitter = nullptr;
};

TEST_F(ExitTest, BackKeyFlipsTheWindowAsItGoesDown) {
    EXPECT_FALSE(window->activeSelf()) << "hidden at start";
    KeyDown(Key::Escape);
    EXPECT_TRUE(window->activeSelf());
    KeyUp(Key::Escape);
    EXPECT_TRUE(window->activeSelf()) << "letting go changes nothing";
    Frames(3);
    EXPECT_TRUE(window->activeSelf()) << "a held key goes down once";
    PressKey(Key::Escape);
    EXPECT_FALSE(window->activeSelf());
}

TEST_F(ExitTest, ObjectOperationsAndQuit) {
    GameObject& target = Object("Panel");
    enum class Op { SetTrue, SetFalse, Toggle };
    struct Case {
        Op operation;
        bool before;
        bool after;
    };
    // Every operation is tried from both states, so setting a state that already holds must leave
    // it alone and only Toggle may depend on it.
    const std::vector<Case> cases{
        {Op::SetTrue, false, true},   {Op::SetTrue, true, true}, {Op::SetFalse, true, false},
        {Op::SetFalse, false, false}, {Op::Toggle, true, false}, {Op::Toggle, false, true},
    };
    for (const Case& c : cases) {
        target.SetActive(c.before);
        switch (c.operation) {
            case Op::SetTrue:
                quitter->SetTrue(&target);
                break;
            case Op::SetFalse:
                quitter->SetFalse(&target);
                break;
            case Op::Toggle:
                quitter->ToggleObject(&target);
                break;
        }
        EXPECT_EQ(target.activeSelf(), c.after) << static_cast<int>(c.operation) << " from " << c.before;
    }
    // A null target is logged and skipped; the test carries on with the same component.
    quitter->ToggleObject(nullptr);  // a button wired to nothing
    EXPECT_TRUE(engine.log().Contains("no target object"));

    EXPECT_FALSE(application->QuitRequested());
    // Quitting only raises a request on the application service, which is why the test can go on
    // and read it.
    quitter->ExitGame();
    EXPECT_TRUE(application->QuitRequested());
}

TEST_F(ExitTest, WithoutAWindowTheBackKeyDoesNothing) {
    quitter->exitMenu = nullptr;
    PressKey(Key::Escape);
    EXPECT_TRUE(engine.log().Contains("exitMenu is not set"));
}

class TimeSlowDownTest : public FrontendTest {};

TEST_F(TimeSlowDownTest, BackKeySwapsTheTwoScalesAndTReturnsToOne) {
    auto& toggle = Object("Slow").AddComponent<timeSlowDown>();
    toggle.timeScale1 = 1.0f;
    toggle.timeScale2 = 0.25f;
    struct Case {
        float before;
        Key key;
        float after;
    };
    // The choice depends on the scale in force, not on a remembered side: 0.25 matches timeScale2
    // and gives 1, while 0.5 matches neither and also gives 1. T gives 1 from either.
    const std::vector<Case> cases{
        {1.0f, Key::Escape, 0.25f},  // equals the first: the second
        {0.25f, Key::Escape, 1.0f},  // equals the second: the first
        {0.5f, Key::Escape, 1.0f},   // neither: the first
        {0.25f, Key::T, 1.0f},      {0.5f, Key::T, 1.0f},
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.before);
        KeyDown(c.key);
        EXPECT_EQ(Time::timeScale(), c.before) << "only a release counts";
        KeyUp(c.key);
        EXPECT_EQ(Time::timeScale(), c.after) << "from " << c.before << " with " << KeyName(c.key);
    }
}

class NotificationTest : public FrontendTest {
  protected:
    NotificationTest() {
        GameObject& holder = Object("Notifications");
        window = &holder.AddComponent<NotificationWindow>();
        window->notificationText = &Object("Line", &holder).AddComponent<Text>();
        // The text sits on a child object that is switched on and off, so the component on the
        // holder stays active while no line is up.
        window->notificationText->gameObject().SetActive(false);
        Frame();
    }
    bool LineShown() const { return window->notificationText->gameObject().activeInHierarchy(); }
    NotificationWindow* window = nullptr;
};

TEST_F(NotificationTest, ALineStaysThreeSecondsOfGameTime) {
    EXPECT_EQ(NotificationWindow::instance, window);
    NotificationWindow::instance->StartNotification("Suspect escaped");
    EXPECT_TRUE(window->showing);
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(window->notificationText->text, "Suspect escaped");

    // 2.9 s leaves 0.1 s of the three. The 10 s at scale 0 use up none of it, and the last 0.2 s
    // bring the total to 3.1 s.
    RunFor(2.9f);
    EXPECT_TRUE(LineShown());
    Time::SetTimeScale(0.0f);
    RunFor(10.0f);
    EXPECT_TRUE(LineShown()) << "no game time passes while time stands still";
    Time::SetTimeScale(1.0f);
    RunFor(0.2f);
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(window->showing);
}

TEST_F(NotificationTest, ASecondLineReplacesTheFirstAndGetsAFullThreeSeconds) {
    window->StartNotification("first");
    RunFor(2.0f);
    window->StartNotification("second");
    EXPECT_EQ(window->notificationText->text, "second");
    EXPECT_FLOAT_EQ(window->notificationDuration, 3.0f);
    // The first line had 1 s left when it was replaced, so its old timer would have run out during
    // this wait.
    RunFor(2.9f);  // 4.9 s after the first line
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(window->notificationText->text, "second");
    RunFor(0.2f);
    EXPECT_FALSE(LineShown());
}

}  // namespace
}  // namespace citydrive::testing
