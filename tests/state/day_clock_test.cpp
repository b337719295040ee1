/*
 * Pins how game seconds become an hour of the day, how clock texts are read and written, and how a
 * stored fixed hour takes the place of the passing day. The first two tests call static functions
 * with plain values; the third goes through an Engine and a MemoryPreferenceStore that share one
 * store object, so what is set through the engine is read straight back from the store.
 */
#include "state/day_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "platform/memory_preference_store.h"

namespace citydrive {
namespace {

TEST(DayClock, ADayOf24MinutesStartsAtEightAndWraps) {
    struct Case {
        float seconds, hour;
    };
    // One game hour lasts 60 seconds and second 0 is 8:00, so 960 s is 16 hours later, 24, which
    // wraps to 0. The long case is 30 whole days plus 240 s, 8 + 4 = 12. NaN falls back to the
    // starting hour.
    for (const Case c : {Case{0, 8}, Case{60, 9}, Case{90, 9.5f}, Case{720, 20}, Case{960, 0}, Case{1440, 8},
                         Case{1440 * 30 + 240, 12}, Case{NAN, 8}}) {
        EXPECT_NEAR(DayClock::PassingHour(c.seconds), c.hour, 1e-3f) << c.seconds << " s";
    }
    EXPECT_EQ(DayClock::Hour(22.5f, 300.0f), 22.5f) << "a fixed hour stands whatever the game time";
    EXPECT_NEAR(DayClock::Hour(std::nullopt, 300.0f), 13.0f, 1e-4f);
}

TEST(DayClock, ReadsClockTextsAndRefusesWhatIsNoTimeOfDay) {
    struct Case {
        const char* text;
        bool ok;
        float hour;
    };
    for (const Case c :
         {Case{"00:00", true, 0}, Case{"22:00", true, 22}, Case{"7:30", true, 7.5f},
          Case{"23:59", true, 23 + 59 / 60.0f}, Case{"24:00", false, 0}, Case{"12:60", false, 0},
          Case{"-1:00", false, 0}, Case{"noon", false, 0}, Case{"12", false, 0}, Case{"12:00 ", false, 0},
          Case{"", false, 0}, Case{"123:00", false, 0}}) {
        // Starts outside the day, so a parser that reports success without writing the hour fails
        // even for "00:00".
        float hour = -1;
        std::string error;
        EXPECT_EQ(DayClock::ParseClock(c.text, hour, error), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_NEAR(hour, c.hour, 1e-4f) << c.text;
            // ClockText pads the hour to two digits: "7:30" comes back as "07:30".
            EXPECT_EQ(DayClock::ClockText(hour), c.text[1] == ':' ? std::string("0") + c.text : c.text);
        } else {
            EXPECT_NE(error.find("HH:MM"), std::string::npos) << error;
            EXPECT_NE(error.find(c.text), std::string::npos) << "the error names what it got: " << error;
        }
    }
}

TEST(DayClock, TheFixedHourIsKeptUnderItsOwnKeyAndABadOneLetsTheDayPass) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    Engine engine;
    engine.log().SetEcho(false);
    engine.services().SetPreferences(store);
    EXPECT_FALSE(DayClock::FixedHour(*store)) << "the day passes on a first run";

    DayClock::SetFixedHour(engine, 22.0f);
    EXPECT_EQ(DayClock::FixedHour(*store), 22.0f);
    EXPECT_FALSE(store->HasKey("save")) << "the save record is not touched";
    // Setting wraps, 26.5 - 24 = 2.5, but reading does not: the 31 put straight into the store
    // below is refused.
    DayClock::SetFixedHour(engine, 26.5f);
    EXPECT_EQ(DayClock::FixedHour(*store), 2.5f) << "wrapped into the day";
    DayClock::SetFixedHour(engine, std::nullopt);
    EXPECT_FALSE(store->HasKey(DayClock::kFixedHourKey));

    // The unary plus turns each lambda into a plain function pointer; without it the three have
    // different types and the list cannot be deduced.
    for (auto put : {+[](PreferenceStore& s) { s.SetFloat(DayClock::kFixedHourKey, 31.0f); },
                     +[](PreferenceStore& s) { s.SetFloat(DayClock::kFixedHourKey, NAN); },
                     +[](PreferenceStore& s) { s.SetString(DayClock::kFixedHourKey, "noon"); }}) {
        put(*store);
        std::string problem;
        EXPECT_FALSE(DayClock::FixedHour(*store, &problem));
        EXPECT_NE(problem.find(DayClock::kFixedHourKey), std::string::npos) << problem;
        EXPECT_TRUE(store->HasKey(DayClock::kFixedHourKey)) << "reading loses nothing stored";
    }
}

}  // namespace
}  // namespace citydrive
