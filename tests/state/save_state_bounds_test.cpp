// Values a stored record may hold but the game cannot play on fall back to their defaults when the record is
// loaded, with one warning that names them; values it knows, and the stored text, are left as they are.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "state/save_state_bounds.h"
#include "state/state_fixture.h"
#include "state/test_vectors.h"

namespace citydrive {
namespace {

// Stores records holding values the game cannot play on, wakes a SaveManager on them and checks
// the state, the log and the stored text that result. Record wraps the elements under test in a
// minimal save, WakeOn stores and loads it in the fixture's engine, and Warnings searches that
// engine's log. The table-driven test builds its own engine and store for each case. The last test
// calls SaveStateBounds directly on a state in memory.
class SaveStateBoundsTest : public testing::StateTest {
  protected:
    /// Wakes the manager on a record holding `element` (e.g. "<qualityGraphics>99</qualityGraphics>").
    static std::string Record(const std::string& elements) {
        return "<?xml version=\"1.0\"?><SaveState><money>500</money>" + elements + "</SaveState>";
    }
    // The record has to be stored first, because the manager reads it as it wakes, which happens
    // as soon as the component is added.
    SaveManager& WakeOn(const std::string& elements) {
        store->SetString("save", Record(elements));
        return WakeSaveManager();
    }
    int Warnings(const std::string& text) {
        int n = 0;
        for (const LogLine& line : engine.log().lines())
            if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

// One row of the table: the XML that goes into the record, the name, value and range the warning
// must quote, and a check that the loaded field took its default.
struct OutOfBounds {
    const char* elements;
    const char* told;
    std::function<bool(const SaveState&)> fellBack;
};

TEST_F(SaveStateBoundsTest, EachValueOutOfBoundsFallsBackWithOneWarningAndTheStoredTextStays) {
    const OutOfBounds cases[] = {
        {"<youtubeButtonPressed>2</youtubeButtonPressed>", "youtubeButtonPressed 2 (0 or 3)",
         [](const SaveState& s) { return s.youtubeButtonPressed == 0; }},
        {"<twitterButtonPressed>-1</twitterButtonPressed>", "twitterButtonPressed -1 (0 or 3)",
         [](const SaveState& s) { return s.twitterButtonPressed == 0; }},
        {"<userConsentPersonalisedAds>7</userConsentPersonalisedAds>",
         "userConsentPersonalisedAds 7 (0 to 2)",
         [](const SaveState& s) { return s.userConsentPersonalisedAds == 0; }},
        {"<userAcceptedPrivacyPolicy>1</userAcceptedPrivacyPolicy>", "userAcceptedPrivacyPolicy 1 (0 or 3)",
         [](const SaveState& s) { return s.userAcceptedPrivacyPolicy == 0; }},
        {"<qualityGraphics>99</qualityGraphics>", "qualityGraphics 99 (0 to 2)",
         [](const SaveState& s) { return s.qualityGraphics == 2; }},
        {"<qualityGraphics>-2147483648</qualityGraphics>", "qualityGraphics -2147483648 (0 to 2)",
         [](const SaveState& s) { return s.qualityGraphics == 2; }},
        {"<cameraViewDistance>NaN</cameraViewDistance>", "cameraViewDistance nan (a distance above 0)",
         [](const SaveState& s) { return s.cameraViewDistance == 350.0f; }},
        {"<cameraViewDistance>-INF</cameraViewDistance>", "cameraViewDistance -inf (a distance above 0)",
         [](const SaveState& s) { return s.cameraViewDistance == 350.0f; }},
        {"<cameraViewDistance>0</cameraViewDistance>", "cameraViewDistance 0 (a distance above 0)",
         [](const SaveState& s) { return s.cameraViewDistance == 350.0f; }},
        {"<cars><int>1</int><int>5</int></cars>", "cars[1] 5 (0 or 1)",
         [](const SaveState& s) {
             // Only the bad entry changes: {1, 5} becomes {1, 0}, with its length and the valid 1
             // kept. The null check comes first because the list is a shared pointer.
             return s.cars && *s.cars == std::vector<int32_t>{1, 0};
         }},
        {"<taxiMissionsList><int>3</int></taxiMissionsList>", "taxiMissionsList[0] 3 (0 or 1)",
         [](const SaveState& s) { return s.taxiMissionsList && (*s.taxiMissionsList)[0] == 0; }},
    };
    for (const OutOfBounds& c : cases) {
        SCOPED_TRACE(c.elements);
        // A new engine and store per case keep the log to this record's lines; with a shared log
        // the count of one below would fail from the second case on.
        Engine fresh;
        auto prefs = std::make_shared<MemoryPreferenceStore>();
        fresh.services().SetPreferences(prefs);
        prefs->SetString("save", Record(c.elements));
        SaveManager& manager = fresh.activeScene().CreateObject("Save").AddComponent<SaveManager>();
        EXPECT_TRUE(c.fellBack(manager.state));
        // The valid money stored beside the bad value must come through, so one bad value does not
        // cost the rest of the record.
        EXPECT_EQ(manager.state.money, 500);
        int told = 0;
        for (const LogLine& line : fresh.log().lines()) {
            // Lines are picked by their wording and not by their level, so the same message logged
            // at another level fails the check below instead of being missed.
            if (line.text.find("does not know") == std::string::npos) continue;
            ++told;
            EXPECT_EQ(line.level, LogLevel::Warning);
            EXPECT_NE(line.text.find("taken as their defaults: " + std::string(c.told)), std::string::npos)
                << line.text;
        }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(prefs->GetString("save"), Record(c.elements)) << "the stored text is kept";
    }
}

TEST_F(SaveStateBoundsTest, SeveralValuesOutOfBoundsAreToldInOneLine) {
    WakeOn("<qualityGraphics>99</qualityGraphics><facebookButtonPressed>2</facebookButtonPressed>");
    EXPECT_EQ(Warnings("qualityGraphics 99 (0 to 2), facebookButtonPressed 2 (0 or 3)"), 1);
    // The first count finds both values in one line, in this order; this one shows that no second
    // warning was logged for either.
    EXPECT_EQ(Warnings("does not know"), 1);
}

TEST_F(SaveStateBoundsTest, ValuesTheGameKnowsAreLeftAsTheyAreWithoutAWord) {
    const std::string text = testing::LoadVectors("save-vectors.json").at(1).at("xml").get<std::string>();
    store->SetString("save", text);
    SaveManager& manager = WakeSaveManager();
    const std::optional<SaveState> read = Helper<SaveState>::Deserialize(text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(SameValues(manager.state, *read));
    EXPECT_EQ(Warnings("does not know"), 0);
}

// Each of the 1000 entries is reset and reported, but the line lists only cars[0] to cars[7], so
// 1000 - 8 = 992 are left for the closing count.
TEST(SaveStateBounds, AThousandBadEntriesAreToldByTheFirstFew) {
    SaveState state;
    state.cars = std::make_shared<std::vector<int32_t>>(1000, 7);
    const std::vector<std::string> changed = SaveStateBounds::FallBack(state);
    EXPECT_EQ(changed.size(), 1000u);
    EXPECT_EQ(*state.cars, std::vector<int32_t>(1000, 0));
    const std::string line = SaveStateBounds::Describe(changed);
    EXPECT_NE(line.find("cars[7] 7 (0 or 1) and 992 more"), std::string::npos) << line;
}

}  // namespace
}  // namespace citydrive
