// The rate popup's own rules, and the close callback that the rating button depends on.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/memory_preference_store.h"
#include "platform/recording_link_opener.h"
#include "platform/simulated_rate_popup.h"

namespace citydrive {
namespace {

// Drives the popup against an in-memory store, so each test sets the launch count and the rated
// and never marks itself. A second popup built over the same store plays a later run: counts and
// answers travel through the store, while having been shown this run belongs to the popup object.
// ShowIfRulesAllow and ShowNow open it, and Rate, Later or Never close it and fire the callbacks
// given at opening. The callbacks count into locals, which must therefore live until the close.
struct RuleCase {
    int32_t launches;
    int32_t rated;
    int32_t never;
    bool alreadyShownThisRun;
    bool shows;
};

// The threshold lies between 2 launches, refused, and 3, shown, and the row with 50 checks that a
// high count does not switch the popup off again. The remaining rows add one blocker each to a
// count that would otherwise show it.
const RuleCase kRules[] = {
    {1, 0, 0, false, false}, {2, 0, 0, false, false}, {3, 0, 0, false, true},  {4, 0, 0, false, true},
    {50, 0, 0, false, true}, {3, 1, 0, false, false}, {9, 1, 0, false, false}, {3, 0, 1, false, false},
    {3, 0, 0, true, false},  {9, 0, 0, true, false},
};

TEST(SimulatedRatePopup, ShowsByItsRules) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(::testing::Message() << "launches " << c.launches << " rated " << c.rated << " never "
                                          << c.never << " shown " << c.alreadyShownThisRun);
        MemoryPreferenceStore store;
        // A 0 in the table leaves the key unwritten, so these rows test an absent mark, not a
        // stored zero.
        if (c.rated) store.SetInt(SimulatedRatePopup::kRatedKey, c.rated);
        if (c.never) store.SetInt(SimulatedRatePopup::kNeverKey, c.never);
        SimulatedRatePopup popup(store);
        for (int32_t i = 0; i < c.launches; ++i) popup.RegisterLaunch();
        // Opened and closed again first, so the refusal below must come from the popup remembering
        // the showing, not from it still being open.
        if (c.alreadyShownThisRun) {
            popup.ShowNow({});
            popup.Later();
        }
        int closed = 0;
        EXPECT_EQ(popup.ShowIfRulesAllow([&] { ++closed; }), c.shows);
        EXPECT_EQ(popup.Visible(), c.shows);
        // Called for refused rows too: a callback handed to a refused showing must not be kept and
        // fired later, so closed stays 0 there.
        popup.Later();
        EXPECT_EQ(closed, c.shows ? 1 : 0);
    }
}

TEST(SimulatedRatePopup, LaunchesAreCountedAcrossRunsInTheStore) {
    MemoryPreferenceStore store;
    for (int run = 1; run <= 3; ++run) {
        SimulatedRatePopup popup(store);
        popup.RegisterLaunch();
        EXPECT_EQ(popup.Launches(), run);
        EXPECT_EQ(popup.ShowIfRulesAllow({}), run >= 3);
        EXPECT_FALSE(popup.ShowIfRulesAllow({})) << "at most once per run";
    }
    EXPECT_EQ(store.GetInt(SimulatedRatePopup::kLaunchesKey), 3);
}

TEST(SimulatedRatePopup, LaunchCountStopsAtTheTopInsteadOfOverflowing) {
    MemoryPreferenceStore store;
    // Adding one to this value would be signed overflow, and a count wrapped to a negative number
    // would fall below the threshold of 3 and hide the popup.
    store.SetInt(SimulatedRatePopup::kLaunchesKey, std::numeric_limits<int32_t>::max());
    SimulatedRatePopup popup(store);
    popup.RegisterLaunch();
    EXPECT_EQ(popup.Launches(), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(popup.ShowIfRulesAllow({}));
}

TEST(SimulatedRatePopup, AnswersCloseThePopupAndRateAndNeverAreRemembered) {
    struct AnswerCase {
        const char* name;
        void (SimulatedRatePopup::*answer)();
        bool showsInALaterRun;
    };
    const AnswerCase answers[] = {
        {"Rate", &SimulatedRatePopup::Rate, false},
        {"Later", &SimulatedRatePopup::Later, true},
        {"Never", &SimulatedRatePopup::Never, false},
    };
    for (const AnswerCase& a : answers) {
        SCOPED_TRACE(a.name);
        MemoryPreferenceStore store;
        // Five launches are past the threshold, so a refusal in the next run can only come from
        // the mark that the answer left.
        store.SetInt(SimulatedRatePopup::kLaunchesKey, 5);
        int closed = 0;
        {
            SimulatedRatePopup popup(store);
            ASSERT_TRUE(popup.ShowIfRulesAllow([&] { ++closed; }));
            (popup.*a.answer)();
            EXPECT_FALSE(popup.Visible());
            EXPECT_EQ(closed, 1);
            (popup.*a.answer)();  // a second press on a closed popup does nothing
            EXPECT_EQ(closed, 1);
        }
        SimulatedRatePopup nextRun(store);
        EXPECT_EQ(nextRun.ShowIfRulesAllow({}), a.showsInALaterRun);
    }
}

TEST(SimulatedRatePopup, ShowNowIgnoresTheRulesAndEveryCallerHearsTheClose) {
    MemoryPreferenceStore store;
    store.SetInt(SimulatedRatePopup::kRatedKey, 1);
    SimulatedRatePopup popup(store);
    int first = 0;
    int second = 0;
    popup.ShowNow([&] { ++first; });
    EXPECT_TRUE(popup.Visible());
    // Opening an open popup must add this callback beside the first one, not replace it; the
    // single Later below has to fire both.
    popup.ShowNow([&] { ++second; });
    popup.Later();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(popup.ShowIfRulesAllow({}));
}

TEST(SimulatedRatePopup, CloseCallbackMayReopenThePopup) {
    MemoryPreferenceStore store;
    SimulatedRatePopup popup(store);
    int closes = 0;
    // Reopens from inside the close. The inner callback belongs to the new showing, so it must
    // wait for the second Later: closes goes to 1, then 2. A close that marked the popup hidden
    // after running its callbacks would fail the Visible check.
    popup.ShowNow([&] {
        ++closes;
        popup.ShowNow([&] { ++closes; });
    });
    popup.Later();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popup.Visible());
    popup.Later();
    EXPECT_EQ(closes, 2);
}

TEST(SimulatedRatePopup, RateOpensTheStorePage) {
    MemoryPreferenceStore store;
    RecordingLinkOpener links;
    SimulatedRatePopup popup(store);
    popup.SetStorePage(&links, "https://play.google.com/store/apps/details?id=com.example.citydrive");
    popup.ShowNow({});
    popup.Rate();
    EXPECT_EQ(links.Opened(), std::vector<std::string>{
                                  "https://play.google.com/store/apps/details?id=com.example.citydrive"});
    EXPECT_EQ(store.GetInt(SimulatedRatePopup::kRatedKey), 1);
}

}  // namespace
}  // namespace citydrive
