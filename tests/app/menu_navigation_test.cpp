/*
 * Steps keyboard navigation over a small menu in a live scene and checks which control holds the
 * focus, which buttons are pressed and which keys remain for the game. A typical frame gathers the
 * UI elements afresh, hands them to Step with the key states and passes the returned target to
 * Press. Step edits the key array it is given, so a key still true afterwards was left to the
 * game. The navigation remembers its focus and the held keys between calls, so each test depends
 * on the order of its frames.
 */
#include "app/menu_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace citydrive {
namespace {

/// A menu of the reference canvas: Play and Options side by side at the top, Quit below Play, a greyed-out
/// Locked button below Options, a volume slider at the bottom; a panel that can cover the right-hand column.
class MenuNavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_.ChangeScene(std::make_unique<Scene>(engine_, "Menu", 1));
        canvas_ = &engine_.activeScene().CreateObject("Canvas");
        RectTransform& full = canvas_->AddComponent<RectTransform>();
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        // Y grows upwards: 500 is the upper row, 400 the lower. The expected focus orders below
        // follow from these positions, so moving a control changes them.
        play_ = &AddButton("Play", {500, 500});
        options_ = &AddButton("Options", {780, 500});
        quit_ = &AddButton("Quit", {500, 400});
        locked_ = &AddButton("Locked", {780, 400});
        locked_->GetComponent<Button>()->interactable = false;
        GameObject& volume = engine_.activeScene().CreateObject("Volume", &canvas_->transform());
        Place(volume, {640, 250}, {300, 30});
        slider_ = &volume.AddComponent<Slider>();
        // Starting halfway leaves room for steps both ways, and setting it without notifying keeps
        // the setup from running listeners.
        slider_->SetValueWithoutNotify(0.5f);
        cover_ = &engine_.activeScene().CreateObject("Cover", &canvas_->transform());
        // The two right-hand buttons are 100 apart and 60 high, so they span 160 by 200; a 260 by
        // 300 panel centred between them takes in both.
        Place(*cover_, {780, 450}, {300, 260});
        cover_->AddComponent<Image>();
        cover_->SetActive(false);
    }

    static void Place(GameObject& o, Vec2 at, Vec2 size) {
        RectTransform& r = o.AddComponent<RectTransform>();
        // With both anchors on the same point the control does not stretch with its parent, so
        // sizeDelta is its plain size.
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = at;
        r.sizeDelta = size;
    }
    GameObject& AddButton(const std::string& name, Vec2 at) {
        GameObject& o = engine_.activeScene().CreateObject(name, &canvas_->transform());
        Place(o, at, {200, 60});
        // The name is captured by value because the listener outlives this call. Each press
        // appends it, so pressed_ holds the presses in order.
        o.AddComponent<Button>().onClick.AddListener([this, name] { pressed_.push_back(name); });
        o.AddComponent<Image>();
        return o;
    }

    /// One frame with `held` down (released the frame after, so each call is a fresh press).
    MenuNavigation::KeyStates Frame(std::vector<Key> held, bool frozen = true) {
        // Only the first Step sees the keys, and its edited array is what the caller gets back.
        // The second, with nothing held, ends the press; without it the next call with the same
        // key would count as holding it. Elements are collected again because a press may have
        // changed the menu.
        MenuNavigation::KeyStates keys{};
        for (Key k : held) keys[static_cast<size_t>(k)] = true;
        if (PressTarget t = navigation_.Step(CollectUiElements(engine_), keys, frozen)) Press(t);
        MenuNavigation::KeyStates none{};
        navigation_.Step(CollectUiElements(engine_), none, frozen);
        return keys;
    }
    // A dash stands for no focus, so no control of these tests may bear that name.
    std::string Focused() const { return navigation_.focused() ? navigation_.focused()->name() : "-"; }

    Engine engine_;
    MenuNavigation navigation_;
    GameObject *canvas_ = nullptr, *play_ = nullptr, *options_ = nullptr, *quit_ = nullptr,
               *locked_ = nullptr, *cover_ = nullptr;
    Slider* slider_ = nullptr;
    std::vector<std::string> pressed_;
};

// Four controls can take the focus, so the fifth Tab is back on Play; Locked is passed over.
// Shift+Tab from Play then wraps the other way.
TEST_F(MenuNavigationTest, TabGoesInReadingOrderPastWhatCannotBePressed) {
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        Frame({Key::Tab});
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Options", "Quit", "Volume", "Play"}));
    Frame({Key::LeftShift, Key::Tab});
    EXPECT_EQ(Focused(), "Volume") << "Shift+Tab goes back round";
}

TEST_F(MenuNavigationTest, ArrowsMoveToTheNearestControlThatWayAndEnterPressesIt) {
    struct Case {
        Key key;
        const char* focusedAfter;
    };
    Frame({Key::DownArrow});  // a frozen world shows the focus on the first key
    ASSERT_EQ(Focused(), "Play");
    // Each case starts where the one before ended. Down from Options finds Locked unusable and
    // takes Volume, 140 to the side, although Quit is nearer in height but 280 to the side. The
    // last two cases have nothing further that way and stay put. The comma runs the frame before
    // the focus is read.
    for (const Case& c :
         {Case{Key::RightArrow, "Options"}, Case{Key::DownArrow, "Volume"}, Case{Key::UpArrow, "Quit"},
          Case{Key::UpArrow, "Play"}, Case{Key::UpArrow, "Play"}, Case{Key::LeftArrow, "Play"}})
        EXPECT_EQ((Frame({c.key}), Focused()), c.focusedAfter) << KeyName(c.key);
    Frame({Key::Return});
    Frame({Key::DownArrow});
    Frame({Key::Space});
    EXPECT_EQ(pressed_, (std::vector<std::string>{"Play", "Quit"}));
}

TEST_F(MenuNavigationTest, ASliderTakesLeftAndRightAsItsValue) {
    Frame({Key::Tab});
    // From Play, one step back wraps round to the slider, the last control in order.
    Frame({Key::LeftShift, Key::Tab});
    ASSERT_EQ(Focused(), "Volume");
    Frame({Key::RightArrow});
    EXPECT_FLOAT_EQ(slider_->value(), 0.6f);
    // Each arrow press moves the value by 0.1: 0.5 to 0.6, then back through 0.5 to 0.4.
    Frame({Key::LeftArrow});
    Frame({Key::LeftArrow});
    EXPECT_FLOAT_EQ(slider_->value(), 0.4f);
    Frame({Key::Return});
    EXPECT_TRUE(pressed_.empty());
}

TEST_F(MenuNavigationTest, APanelOnTopKeepsTheFocusOffWhatItCovers) {
    Frame({Key::Tab});
    Frame({Key::Tab});
    ASSERT_EQ(Focused(), "Options");
    cover_->SetActive(true);
    // No key is needed: a Step on its own notices that the focused control is covered.
    Frame({});
    EXPECT_EQ(Focused(), "Play") << "the covered control lost the focus to the first one shown";
    // Three controls remain in reach, so four Tabs make a full round and one more.
    for (int i = 0; i < 4; ++i) {
        Frame({Key::Tab});
        EXPECT_NE(Focused(), "Options");
    }
}

TEST_F(MenuNavigationTest, TheGameKeepsItsKeysUntilAMenuIsCalledUp) {
    // A running game: the arrows steer, Space brakes, Enter is the game's.
    for (Key k : {Key::LeftArrow, Key::Space, Key::Return}) {
        const MenuNavigation::KeyStates keys = Frame({k}, /*frozen=*/false);
        EXPECT_TRUE(keys[static_cast<size_t>(k)]) << KeyName(k);
        EXPECT_EQ(Focused(), "-");
    }
    // Tab calls the focus up even so; then the arrows are the menu's.
    Frame({Key::Tab}, false);
    EXPECT_EQ(Focused(), "Play");
    // False means that Step took the arrow for the menu, so the game does not get it.
    EXPECT_FALSE(Frame({Key::RightArrow}, false)[static_cast<size_t>(Key::RightArrow)]);
    EXPECT_EQ(Focused(), "Options");
    // Driving keys, the pointer, and a menu closing (time running again) each hide it.
    Frame({Key::W}, false);
    EXPECT_EQ(Focused(), "-");
    Frame({Key::Tab}, false);
    navigation_.PointerUsed();
    EXPECT_EQ(Focused(), "-");
    Frame({Key::Tab}, true);
    ASSERT_NE(Focused(), "-");
    // The focus above survived frames of a running game; here it goes because time was stopped in
    // the frame before and now runs. The same frame must already leave the arrow to the game.
    EXPECT_TRUE(Frame({Key::UpArrow}, false)[static_cast<size_t>(Key::UpArrow)]);
    EXPECT_EQ(Focused(), "-");
}

TEST_F(MenuNavigationTest, AHeldArrowRepeatsAfterADelay) {
    Frame({Key::Tab});
    ASSERT_EQ(Focused(), "Play");
    MenuNavigation::KeyStates down{};
    down[static_cast<size_t>(Key::Tab)] = true;
    std::vector<std::string> seen;
    // The first frame is the press itself and moves to Options. The first repeat comes
    // kRepeatDelayFrames later, the second kRepeatFrames after that, on the last frame of the
    // loop: three moves in all.
    const int frames = MenuNavigation::kRepeatDelayFrames + MenuNavigation::kRepeatFrames + 1;
    for (int i = 0; i < frames; ++i) {
        // Step clears the Tab it uses, so passing down itself would look like a release on the
        // next frame.
        MenuNavigation::KeyStates keys = down;
        navigation_.Step(CollectUiElements(engine_), keys, true);
        if (seen.empty() || seen.back() != Focused()) seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Options", "Quit", "Volume"}));
}

TEST_F(MenuNavigationTest, ADialogKeepsTheFocusStartsItOnItsFirstAndTakesSpaceOverTheRunningGame) {
    GameObject& dialog = engine_.activeScene().CreateObject("Dialog", &canvas_->transform());
    Place(dialog, {640, 150}, {600, 120});
    GameObject& yes = AddButton("Yes", {0, 0});
    GameObject& no = AddButton("No", {0, 0});
    for (GameObject* b : {&yes, &no}) b->transform().SetParent(&dialog.transform());
    // Placed after the move to the dialog, so that the offsets count from the new parent. Yes ends
    // up left of No.
    yes.GetComponent<RectTransform>()->anchoredPosition = {-150, 0};
    no.GetComponent<RectTransform>()->anchoredPosition = {150, 0};
    // The scope names the object that confines the focus and the control it starts on: No,
    // although Yes comes first in reading order.
    const FocusScope scope{&dialog, &no};
    const auto step = [&](std::vector<Key> held) {
        MenuNavigation::KeyStates keys{};
        for (Key k : held) keys[static_cast<size_t>(k)] = true;
        if (PressTarget t = navigation_.Step(CollectUiElements(engine_), keys, false, scope)) Press(t);
        MenuNavigation::KeyStates none{};
        navigation_.Step(CollectUiElements(engine_), none, false, scope);
        return keys;
    };
    std::vector<std::string> seen;
    // Tab starts on No, then alternates between the two. Up and Down find nothing inside the
    // dialog and stay, even with the menu's own controls above it.
    for (Key k : {Key::Tab, Key::Tab, Key::Tab, Key::UpArrow, Key::LeftArrow, Key::DownArrow}) {
        step({k});
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"No", "Yes", "No", "No", "Yes", "Yes"}))
        << "the focus left the dialog or did not start on its first control";
    const MenuNavigation::KeyStates space = step({Key::Space});
    EXPECT_EQ(pressed_, (std::vector<std::string>{"Yes"})) << "Space presses in a dialog";
    EXPECT_FALSE(space[static_cast<size_t>(Key::Space)]) << "the game behind heard Space";
    step({Key::W});
    EXPECT_EQ(Focused(), "Yes") << "a driving key in a dialog keeps the focus there";
}

TEST_F(MenuNavigationTest, AKeyLetGoAndPressedAgainBetweenTwoFramesIsANewPress) {
    const auto tabHeld = [&] {
        MenuNavigation::KeyStates keys{};  // a fresh copy each frame: the menus take the keys they use
        keys[static_cast<size_t>(Key::Tab)] = true;
        navigation_.Step(CollectUiElements(engine_), keys, true);
    };
    tabHeld();
    ASSERT_EQ(Focused(), "Play");
    tabHeld();
    EXPECT_EQ(Focused(), "Play") << "a held key moved the focus again at once";
    // No frame without Tab is ever stepped here, so Repress alone tells the navigation that the
    // key was let go in between.
    navigation_.Repress(Key::Tab);
    tabHeld();
    EXPECT_EQ(Focused(), "Options");
}

}  // namespace
}  // namespace citydrive
