/*
 * Feeds MoneyWatch announcements and money readings and checks the transcript lines it writes for
 * each change. Expect only queues an announcement; the next Observe whose difference equals its
 * amount uses it up. An unmatched rise is logged as a pickup and an unmatched fall as a problem.
 * Each test calls Start first, because the differences are counted from that reading.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "app/autopilot/money_watch.h"
#include "app/autopilot/transcript.h"

namespace citydrive {
namespace {

/// The lines after the first reading, without their time stamps.
std::vector<std::string> Events(const Transcript& t) {
    std::vector<std::string> out;
    // Index 0 is the line written by Start. A stamp such as "[    1.00] " is 11 characters long,
    // so substr(11) leaves the bare text.
    for (size_t i = 1; i < t.lines().size(); ++i) out.push_back(t.lines()[i].substr(11));
    return out;
}

TEST(MoneyWatchTest, ExplainsEveryChangeOfTheMoney) {
    struct Step {
        // Expect steps use event, label and a signed amount; Observe steps use only amount, as the
        // new total rather than the change.
        enum { Expect, Observe } kind;
        std::string event, label;
        int32_t amount;  // announced amount, or the money observed
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> lines;
        size_t problems;
    };
    // In the second case 250 does not match the awaited 5000, so it is a pickup; the next reading,
    // 5250 - 250 = 5000, does match.
    const Case cases[] = {
        {"an announced reward is reported as itself",
         {{Step::Expect, "paid", "van level 2", 1800}, {Step::Observe, "", "", 1800}},
         {"paid: van level 2: +1800", "money total: 1800"},
         0},
        {"a rise nobody announced is a pickup, and the announcement still waits",
         {{Step::Expect, "gift", "YouTube", 5000},
          {Step::Observe, "", "", 250},
          {Step::Observe, "", "", 5250}},
         {"pickup: money: +250", "money total: 250", "gift: YouTube: +5000", "money total: 5250"},
         0},
        {"a purchase is a fall that was announced",
         {{Step::Observe, "", "", 9000},
          {Step::Expect, "bought", "showroom car 1", -3000},
          {Step::Observe, "", "", 6000}},
         {"pickup: money: +9000", "money total: 9000", "bought: showroom car 1: -3000", "money total: 6000"},
         0},
        {"a fall nobody announced is a problem",
         {{Step::Observe, "", "", -40}},
         {"problem: the money fell by 40 with nothing bought", "money total: -40"},
         1},
        {"the same money twice says nothing",
         {{Step::Observe, "", "", 0}, {Step::Observe, "", "", 0}},
         {},
         0},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure, as all cases share the same checks.
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        Transcript transcript(out);
        MoneyWatch watch;
        watch.Start(0, 0.0, transcript);
        for (const Step& s : c.steps) {
            if (s.kind == Step::Expect)
                watch.Expect(s.event, s.label, s.amount);
            else
                watch.Observe(s.amount, 1.0, transcript);
        }
        EXPECT_EQ(Events(transcript), c.lines);
        EXPECT_EQ(watch.problems().size(), c.problems);
    }
}

// The difference from the lowest to the highest int32_t is 2^32 - 1 = 4294967295, which does not
// fit in 32 bits, so it must be computed in a wider type.
TEST(MoneyWatchTest, ChangesAcrossTheWholeRangeAreNotWrapped) {
    std::ostringstream out;
    Transcript transcript(out);
    MoneyWatch watch;
    watch.Start(std::numeric_limits<int32_t>::min(), 0.0, transcript);
    watch.Observe(std::numeric_limits<int32_t>::max(), 1.0, transcript);
    EXPECT_EQ(Events(transcript)[0], "pickup: money: +4294967295");
    EXPECT_TRUE(watch.problems().empty());
}

TEST(MoneyWatchTest, AwaitedPaymentsCanBeForgotten) {
    std::ostringstream out;
    Transcript transcript(out);
    MoneyWatch watch;
    watch.Start(100, 0.0, transcript);
    watch.Expect("paid", "taxi level 1", 1000);
    EXPECT_TRUE(watch.Awaiting("taxi level 1"));
    watch.Forget("taxi level 1");
    EXPECT_FALSE(watch.Awaiting("taxi level 1"));
    // The rise is exactly the 1000 that was announced, so only the Forget call makes it a pickup
    // instead of a payment.
    watch.Observe(1100, 1.0, transcript);
    EXPECT_EQ(Events(transcript)[0], "pickup: money: +1000");
    // The 11 characters of the stamp and the 13 of "money total: " make 24, which fixes the width
    // that Events relies on.
    EXPECT_EQ(out.str().substr(0, 24), "[    0.00] money total: ");
}

}  // namespace
}  // namespace citydrive
