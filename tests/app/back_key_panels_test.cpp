// The back key in the shipped City closes the top-most panel before it reaches the pause rule: one press,
// one thing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_runner.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"

namespace citydrive {
namespace {

// GoogleTest builds a new fixture, and with it a new GameRunner, for each test. Nothing advances
// by itself: game time moves on only when Frames calls RunFrame.
class BackKeyPanels : public ::testing::Test {
  protected:
    void SetUp() override {
        RunOptions o;
        o.memoryPrefs = true;
        o.headless = true;
        o.seed = 9;
        o.echoLog = false;
        o.seconds = 3600;
        o.sceneName = "City";
        runner_ = std::make_unique<GameRunner>(o, err_);
        std::string error;
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // plays on a runner that failed to start.
        ASSERT_TRUE(runner_->Start(error)) << error;
        Frames(30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner_->RunFrame();
    }
    // Holds Escape for two frames and releases it for two. The release matters: without it a
    // second Back() would find the key still down, and there would be no new press to see.
    void Back() {
        runner_->SetDeviceKey(Key::Escape, true);
        Frames(2);
        runner_->SetDeviceKey(Key::Escape, false);
        Frames(2);
    }
    // Throws instead of returning null, so a misspelt id fails the test with its name and callers
    // may use the reference unchecked.
    GameObject& Find(const std::string& id) {
        GameObject* o = runner_->engine().activeScene().FindById(id);
        if (!o) throw std::runtime_error("no object " + id);
        return *o;
    }
    bool Shown(const std::string& id) { return Find(id).activeInHierarchy(); }
    // The ASSERT leaves only this helper, so after a failed click the calling test still runs on
    // to its next check.
    void Click(const std::string& id) {
        ASSERT_TRUE(Find(id).GetComponent<Button>()->Click()) << id;
        Frames(2);
    }

    // Declared before runner_, so it is constructed first and destroyed last, and the stream
    // handed to the runner outlives it.
    std::ostringstream err_;
    std::unique_ptr<GameRunner> runner_;
};

TEST_F(BackKeyPanels, TheGiftsPanelClosesWithoutPausing) {
    Click("giftButton");
    ASSERT_TRUE(Shown("giftPanel"));
    Back();
    EXPECT_FALSE(Shown("giftPanel"));
    EXPECT_FALSE(Shown("pauseScreen")) << "the press that closed the panel also paused";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Back();
    EXPECT_TRUE(Shown("pauseScreen")) << "with nothing open the back key pauses";
}

TEST_F(BackKeyPanels, SettingsCloseFirstThenThePauseMenu) {
    Back();
    ASSERT_TRUE(Shown("pauseScreen"));
    Click("settingsButton");
    ASSERT_TRUE(Shown("settingsPanel"));
    Back();
    EXPECT_FALSE(Shown("settingsPanel"));
    EXPECT_TRUE(Shown("pauseScreen")) << "closing the settings left the pause menu up";
    // Still zero, so closing the settings did not resume the game; the next press does that.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Back();
    EXPECT_FALSE(Shown("pauseScreen"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(BackKeyPanels, AStartersOfferIsPutAwayAndComesBackOnTheNextVisit) {
    GameObject& player = Find("player");
    const Vec3 home = player.transform().position();
    player.transform().SetPosition(Find("checkpointStarter1").transform().position());
    Frames(30);
    ASSERT_TRUE(Shown("checkpointOfferScreen"));
    Back();
    EXPECT_FALSE(Shown("checkpointOfferScreen"));
    EXPECT_FALSE(Shown("pauseScreen"));
    player.transform().SetPosition(home);
    // Two seconds' worth of frames at 1/60 s spent away from the starter, so that the return
    // counts as a new visit.
    Frames(120);
    player.transform().SetPosition(Find("checkpointStarter1").transform().position());
    Frames(30);
    EXPECT_TRUE(Shown("checkpointOfferScreen"));
}

}  // namespace
}  // namespace citydrive
