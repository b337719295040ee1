// The shipped game played with the keyboard alone: the consent splash, the gifts panel and the pause menu,
// each reached with Tab and the arrows and used with Enter, as a player without a mouse would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/game_runner.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace citydrive {
namespace {

class KeyboardMenus : public ::testing::Test {
  protected:
    void Start(const std::string& scene) {
        RunOptions o;
        o.memoryPrefs = true;
        o.headless = true;
        o.seed = 5;
        o.echoLog = false;
        o.seconds = 3600;
        o.sceneName = scene;
        runner_ = std::make_unique<GameRunner>(o, err_);
        std::string error;
        ASSERT_TRUE(runner_->Start(error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner_->RunFrame();
    }
    /// A key pressed for one frame and let go.
    void Press(Key key) {
        runner_->SetDeviceKey(key, true);
        Frames(1);
        runner_->SetDeviceKey(key, false);
        Frames(1);
    }
    std::string Focused() const {
        const GameObject* f = runner_->navigation().focused();
        return f ? f->id() : "";
    }
    /// Tabs round the shown controls until `id` has the focus; false when it never comes.
    bool TabTo(const std::string& id) {
        std::string seen;
        for (int i = 0; i < 40 && Focused() != id; ++i) {
            Press(Key::Tab);
            seen += " " + Focused();
        }
        EXPECT_EQ(Focused(), id) << "focus went:" << seen;
        return Focused() == id;
    }
    GameObject* Find(const std::string& id) { return runner_->engine().activeScene().FindById(id); }
    bool Shown(const std::string& id) {
        GameObject* o = Find(id);
        return o && o->activeInHierarchy();
    }
    /// Runs frames until `done` holds, at most `seconds` of frames.
    template <typename Done>
    bool RunUntil(Done done, double seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i) Frames(1);
        return done();
    }

    std::ostringstream err_;
    std::unique_ptr<GameRunner> runner_;
};

TEST_F(KeyboardMenus, TheConsentSplashIsAnsweredWithTheKeyboard) {
    Start("Splash");
    ASSERT_TRUE(RunUntil([&] { return Shown("splashPolicyToggle"); }, 10));
    ASSERT_TRUE(TabTo("splashPolicyToggle"));
    Press(Key::Return);
    ASSERT_TRUE(TabTo("splashAcceptButton")) << "the accept button takes the focus once the policy is ticked";
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([&] { return Shown("splashAdsWindow"); }, 5)) << "the adverts question follows";
    ASSERT_TRUE(TabTo("splashNonPersonalizedAdsButton"));
    Press(Key::Return);
    EXPECT_TRUE(RunUntil([&] { return runner_->engine().activeScene().name() == "City"; }, 60))
        << "the City did not load after the consent was given";
}

TEST_F(KeyboardMenus, GiftsAndPauseInTheCityOpenAndCloseWithTheKeyboard) {
    Start("City");
    Frames(60);
    ASSERT_TRUE(TabTo("giftButton"));
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([&] { return Shown("giftPanel"); }, 2));
    ASSERT_TRUE(TabTo("giftCloseButton")) << "the panel's own button is reachable";
    Press(Key::Return);
    EXPECT_TRUE(RunUntil([&] { return !Shown("giftPanel"); }, 2));

    Press(Key::Escape);
    ASSERT_TRUE(RunUntil([&] { return Shown("pauseScreen"); }, 2));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Over the frozen game an arrow calls the focus up; the arrows then walk the pause menu.
    Press(Key::DownArrow);
    ASSERT_FALSE(Focused().empty());
    for (int i = 0; i < 10 && Focused() != "resumeButton"; ++i) Press(Key::UpArrow);
    ASSERT_EQ(Focused(), "resumeButton");
    Press(Key::Return);
    EXPECT_TRUE(RunUntil([&] { return !Shown("pauseScreen"); }, 2));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Focused().empty()) << "the focus hides once the game runs again, so the arrows drive";
}

}  // namespace
}  // namespace citydrive
