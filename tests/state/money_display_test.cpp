/*
 * Covers two separate money counters and the developer chord that erases the store.
 * UpdateMoneyGarage shows the money in the SaveManager's record, while Money_System keeps its own
 * total under "PlayerTotalMoney". The fixture supplies the engine, the store and the garage
 * display; the tests change money through one side and check texts, animator triggers and stored
 * keys on both.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/application.h"
#include "state/money_system.h"
#include "state/state_fixture.h"

namespace citydrive {
namespace {

class MoneyDisplayTest : public testing::StateTest {
  protected:
    // Wires the text and the animator before any frame runs. The tests call Frame() before they
    // rely on the total.
    Money_System& AddMoneySystem() {
        GameObject& object = engine.activeScene().CreateObject("OldMoney");
        auto& money = object.AddComponent<Money_System>();
        money.totalMoneyTextUI = &object.AddComponent<Text>();
        money.moneyTextUIAnimator = &object.AddComponent<Animator>();
        return money;
    }
    // One frame is a sixtieth of a second, so 60 calls make one second of engine time.
    void Frame() { engine.Step(1.0f / 60.0f); }
};

TEST_F(MoneyDisplayTest, GarageDisplayShowsTheRecordsMoney) {
    struct Case {
        int32_t money;
        const char* text;
    };
    // Thousands are grouped only in positive amounts: 1234567 gets commas, -1234567 does not.
    const Case cases[] = {{0, "$ 0"},     {50, "$ 50"},
                          {51, "$ 51"},   {1234567, "$ 1,234,567"},
                          {-75, "$ -75"}, {-1234567, "$ -1234567"}};
    SaveManager& manager = WakeSaveManager();
    UpdateMoneyGarage& display = AddGarageDisplay();
    EXPECT_EQ(UpdateMoneyGarage::Instance, &display);
    for (const Case& c : cases) {
        // Set directly, not through GetMoney, which would refresh the display itself and add a
        // second trigger per case.
        manager.state.money = c.money;
        display.UpdateMoneyText();
        EXPECT_EQ(display.totalMoneyTextUI->text, c.text);
    }
    // Expects one "CollectMoney" per call, also for zero and negative amounts.
    EXPECT_EQ(display.moneyTextUIAnimator->triggerHistory(),
              std::vector<std::string>(std::size(cases), "CollectMoney"));
}

TEST_F(MoneyDisplayTest, GarageDisplayWithoutASaveManagerOnlyLogs) {
    UpdateMoneyGarage& display = AddGarageDisplay();
    display.totalMoneyTextUI->text = "before";
    Frame();
    EXPECT_EQ(display.totalMoneyTextUI->text, "before");
    EXPECT_TRUE(engine.log().Contains("no SaveManager", LogLevel::Warning));
}

TEST_F(MoneyDisplayTest, OldCounterStartsFromItsOwnKeyAndAddsOnSetMoney) {
    // Stored before the counter exists, so its first frame finds 40 to start from.
    store->SetInt("PlayerTotalMoney", 40);
    Money_System& money = AddMoneySystem();
    EXPECT_EQ(Money_System::Instance, &money);
    Frame();
    EXPECT_EQ(money.totalMoney, 40);
    EXPECT_EQ(money.totalMoneyTextUI->text, "$ 40");

    money.SetMoney(1000);
    EXPECT_EQ(money.totalMoney, 1040);
    EXPECT_EQ(store->GetInt("PlayerTotalMoney"), 1040);
    EXPECT_EQ(money.totalMoneyTextUI->text, "$ 1,040");
    EXPECT_EQ(money.moneyTextUIAnimator->triggerHistory().size(), 1u);

    // Going below zero is allowed: 1040 - 1100 = -60.
    money.ChangeMoney(-1100);
    EXPECT_EQ(store->GetInt("PlayerTotalMoney"), -60);
    EXPECT_EQ(money.totalMoneyTextUI->text, "$ -60");
    EXPECT_EQ(money.moneyTextUIAnimator->triggerHistory().size(), 1u) << "ChangeMoney has no animation";

    // Written behind the counter's back: GetMoney reads the store again and replaces the total of
    // -60 with 7.
    store->SetInt("PlayerTotalMoney", 7);
    EXPECT_EQ(money.GetMoney(), 7);
    EXPECT_EQ(money.totalMoney, 7);
}

TEST_F(MoneyDisplayTest, OldCounterIsHeldAtTheInt32Limits) {
    Money_System& money = AddMoneySystem();
    Frame();
    money.ChangeMoney(std::numeric_limits<int32_t>::max());
    // The total already stands at 2147483647, so ten more must leave it there and not wrap to a
    // negative number.
    money.SetMoney(10);
    EXPECT_EQ(store->GetInt("PlayerTotalMoney"), std::numeric_limits<int32_t>::max());
}

TEST_F(MoneyDisplayTest, TheTwoMoneyStoresNeverMix) {
    SaveManager& manager = WakeSaveManager();
    AddGarageDisplay();
    Money_System& money = AddMoneySystem();
    Frame();
    manager.GetMoney(300);
    // Also shows that starting the counter without a stored value does not create its key.
    EXPECT_FALSE(store->HasKey("PlayerTotalMoney"));
    EXPECT_EQ(money.totalMoney, 0);
    money.SetMoney(20);
    EXPECT_EQ(manager.state.money, 300);
    EXPECT_EQ(Stored().money, 300);
}

#ifdef CITYDRIVE_DEVELOPER_TOOLS
// D steers the car, so it must never erase the progress alone; the developer chord does, in a run with the
// developer tools on, pressed twice within five seconds.
TEST_F(MoneyDisplayTest, DeveloperEraseNeedsCtrlShiftDTwiceInARunWithTheDeveloperTools) {
    WakeSaveManager().GetMoney(100);
    AddMoneySystem();
    Frame();
    // Press and release each get a frame, so the engine sees a complete key stroke.
    engine.input().SetKey(Key::D, true);
    Frame();
    engine.input().SetKey(Key::D, false);
    Frame();
    EXPECT_TRUE(store->HasKey("save"));

    // Releases D at the end so that the next call is a new press; Control and Shift stay down
    // between calls.
    const auto chord = [&] {
        engine.input().SetKey(Key::LeftControl, true);
        engine.input().SetKey(Key::LeftShift, true);
        engine.input().SetKey(Key::D, true);
        Frame();
        engine.input().SetKey(Key::D, false);
        Frame();
    };
    // A player's run: the developer tools are off.
    chord();
    // Two chords in a row would erase the store if the tools were on, so one alone would prove
    // nothing here.
    chord();
    EXPECT_TRUE(store->HasKey("save")) << "off unless the run was started with the developer tools";

    // The two chords pressed before this must not count as the first of a pair.
    engine.services().application().developerTools = true;
    chord();
    EXPECT_TRUE(store->HasKey("save")) << "the first chord only asks";
    EXPECT_TRUE(engine.log().Contains("again within 5 seconds", LogLevel::Warning));
    // 6 * 60 frames of 1/60 s are six seconds, one more than the question stays open.
    for (int i = 0; i < 6 * 60; ++i) Frame();
    chord();
    EXPECT_TRUE(store->HasKey("save")) << "the question lapsed: this chord asks again";
    chord();
    // The whole store is emptied, not just the "save" record.
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(engine.log().Contains("every stored preference was deleted", LogLevel::Warning));
}
#endif

}  // namespace
}  // namespace citydrive
