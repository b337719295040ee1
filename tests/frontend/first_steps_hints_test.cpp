// First-run hints in the shipped City: each once, in order, kept in the preference store, never over a
// mission's screen.
#include <gtest/gtest.h>

#include "frontend/first_steps_hints.h"
#include "platform/preference_store.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

// Plays the City scene and follows each hint in three places: the key the component reports, the
// panel on the canvas and the flag in the preference store. The first test walks through the whole
// list, then loads the scene again on the same store to see that the flags silence it. The second
// covers a hint with a mission offer and checks that its flag stays unset.
class FirstStepsHintsInCity : public CityPlay {
  protected:
    FirstStepsHints& Hints() { return *Object("Canvas").GetComponent<FirstStepsHints>(); }
    std::string Showing() {
        // A null hint becomes an empty string, so an expected "" means that no hint is up.
        const auto* hint = Hints().showing();
        return hint ? hint->key : "";
    }
    PreferenceStore& Store() { return engine.services().preferences(); }
};

TEST_F(FirstStepsHintsInCity, EachHintShowsOnceInOrderAndTheNextRunSkipsThem) {
    engine.Step(kFrame);
    EXPECT_EQ(Showing(), "hintGetIn");
    EXPECT_TRUE(Shown("hintPanel"));
    EXPECT_EQ(TextOf("hintText"), FirstStepsHints::kHints[0].text);
    StepSeconds(20);
    EXPECT_EQ(Showing(), "hintGetIn") << "it stays until the player gets in";
    Drive("car1");
    engine.Step(kFrame);
    EXPECT_EQ(Store().GetInt("hintGetIn", 0), 1);
    EXPECT_EQ(Showing(), "hintStarter");
    EXPECT_EQ(TextOf("hintText"), FirstStepsHints::kHints[1].text);
    // Each wait outlasts one showing by 0.1 s, enough to move on by one hint; the last wait ends
    // the list.
    for (const char* next : {"hintGateCash", "hintPickups", ""}) {
        StepSeconds(Hints().secondsShown + 0.1f);
        EXPECT_EQ(Showing(), next);
    }
    EXPECT_FALSE(Shown("hintPanel"));
    for (const auto& hint : FirstStepsHints::kHints) EXPECT_EQ(Store().GetInt(hint.key, 0), 1) << hint.key;
    // The record is read only if it exists, so a run that has saved nothing passes too.
    EXPECT_FALSE(Store().HasKey("save") && Store().GetString("save").find("hint") != std::string::npos)
        << "the hints are not in the save record";
    // The next run, on the same store: none again.
    Load("City");
    for (int frame = 0; frame < 120; ++frame) {
        engine.Step(kFrame);
        ASSERT_FALSE(Shown("hintPanel"));
    }
}

TEST_F(FirstStepsHintsInCity, AHintHidesWhileAMissionScreenIsUpAndItsTimeStandsStill) {
    Drive("car1");
    engine.Step(kFrame);
    ASSERT_EQ(Showing(), "hintStarter");
    StepSeconds(2);
    StandAt("checkpointStarter1", 10);
    ASSERT_TRUE(ScreenShown(Manager("checkpoint"), MissionScreen::Offer));
    EXPECT_FALSE(Shown("hintPanel"));
    EXPECT_EQ(Showing(), "");
    // Longer than a full showing: if the clock ran while hidden, the hint would finish here and
    // its flag would read 1.
    StepSeconds(Hints().secondsShown + 1);  // the offer stays while the car stands in the starter
    ASSERT_TRUE(ScreenShown(Manager("checkpoint"), MissionScreen::Offer));
    EXPECT_FALSE(Shown("hintPanel"));
    EXPECT_EQ(Store().GetInt("hintStarter", 0), 0) << "a hidden hint's time ran on";
}

}  // namespace
}  // namespace citydrive::testing
