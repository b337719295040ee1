/*
 * Converts SaveState records to JSON text and back, and checks that nothing is lost or quietly
 * altered on the way. SaveStateToJson builds the object in the order of SaveStateFields, and
 * SaveStateFromJson returns either a record or an empty optional with the reason in whyNot.
 * Records read from XML serve as input too, which ties both formats to the same values.
 */
#include "state/save_state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/helper.h"
#include "state/test_vectors.h"

namespace citydrive {
namespace {

using testing::BitsOf;

TEST(SaveStateJson, KeysAreTheFieldNamesInRecordOrder) {
    // The ordered type keeps the order of insertion; plain nlohmann::json sorts its keys and would
    // hide a wrong order.
    nlohmann::ordered_json json = SaveStateToJson(SaveState{});
    ASSERT_EQ(json.size(), SaveStateFields().size());
    size_t i = 0;
    for (const auto& [key, value] : json.items()) EXPECT_EQ(key, SaveStateFields()[i++].name);
    // Also pins the defaults: quality 2, distance 350.0 and null for lists that were not
    // registered.
    EXPECT_EQ(json.dump(),
              "{\"firstGameRun\":0,\"bigMoneyPickupsInitialized\":0,\"money\":0,\"cars\":null,"
              "\"bigMoneyPickup\":null,\"bigMoneyCollectedTotal\":0,\"mbAchieveReward\":null,"
              "\"qualityGraphics\":2,\"cameraViewDistance\":350.0,\"youtubeButtonPressed\":0,"
              "\"instagramButtonPressed\":0,\"facebookButtonPressed\":0,\"twitterButtonPressed\":0,"
              "\"userAcceptedPrivacyPolicy\":0,\"userConsentPersonalisedAds\":0,\"policeMissionsList\":null,"
              "\"checkpointsMissionsList\":null,\"collectMissionsList\":null,\"vanMissionsList\":null,"
              "\"busMissionsList\":null,\"taxiMissionsList\":null}");
}

TEST(SaveStateJson, EveryReferenceRecordReadsBackFromItsJsonText) {
    for (const auto& v : testing::LoadVectors("save-vectors.json")) {
        SCOPED_TRACE(v.at("name").get<std::string>());
        std::optional<SaveState> state = Helper<SaveState>::Deserialize(v.at("xml").get<std::string>());
        ASSERT_TRUE(state);
        std::string text = SaveStateToJson(*state).dump();
        std::string whyNot;
        // Parses the dumped text instead of passing the object on, so the number formatting is
        // tested as well.
        std::optional<SaveState> back = SaveStateFromJson(nlohmann::json::parse(text), whyNot);
        ASSERT_TRUE(back) << whyNot;
        EXPECT_TRUE(SameValues(*state, *back)) << text;
    }
}

TEST(SaveStateJson, FloatsAreShortAndExactAndNonFiniteOnesAreNamed) {
    struct Case {
        float value;
        const char* json;
    };
    // The text is the shortest that gives the same float back: 0.1f is written as 0.1 and not as
    // the longer digits of its double value. JSON has no numbers for infinity or NaN, so these
    // become strings.
    const Case cases[] = {
        {0.1f, "0.1"},
        {512.5f, "512.5"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::infinity(), "\"INF\""},
        {-std::numeric_limits<float>::infinity(), "\"-INF\""},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
    };
    for (const Case& c : cases) {
        SaveState state;
        state.cameraViewDistance = c.value;
        nlohmann::ordered_json json = SaveStateToJson(state);
        EXPECT_EQ(json.at("cameraViewDistance").dump(), c.json);
        std::string whyNot;
        std::optional<SaveState> back = SaveStateFromJson(nlohmann::json::parse(json.dump()), whyNot);
        ASSERT_TRUE(back) << whyNot;
        // Bits are compared because == would call -0.0 equal to 0.0 and NaN unequal to itself.
        EXPECT_EQ(BitsOf(back->cameraViewDistance), BitsOf(c.value)) << c.json;
    }
}

TEST(SaveStateJson, ListsAreArraysOrNull) {
    SaveState state;
    state.cars = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 0});
    // An empty list has to stay apart from an absent one: this gives [], while a null pointer
    // gives null.
    state.bigMoneyPickup = std::make_shared<std::vector<int32_t>>();
    nlohmann::ordered_json json = SaveStateToJson(state);
    EXPECT_EQ(json.at("cars").dump(), "[1,0]");
    EXPECT_EQ(json.at("bigMoneyPickup").dump(), "[]");
    EXPECT_TRUE(json.at("taxiMissionsList").is_null());
}

TEST(SaveStateJson, WrongKindsAreRefusedNamingTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // 2147483648 is one above the int32 maximum and 1e39 lies beyond the largest float, so both
    // are refused instead of being cut to fit. A single wrong element refuses the whole list.
    const Case cases[] = {
        {R"({"money": "5"})", "money"},
        {R"({"money": 2147483648})", "money"},
        {R"({"money": 1.5})", "money"},
        {R"({"cars": [1, "x"]})", "cars"},
        {R"({"cars": 3})", "cars"},
        {R"({"cameraViewDistance": 1e39})", "cameraViewDistance"},
        {R"({"cameraViewDistance": "far"})", "cameraViewDistance"},
    };
    for (const Case& c : cases) {
        std::string whyNot;
        EXPECT_FALSE(SaveStateFromJson(nlohmann::json::parse(c.json), whyNot)) << c.json;
        EXPECT_NE(whyNot.find(c.key), std::string::npos) << whyNot;
    }
    std::string whyNot;
    // The root has to be an object; with an array there is no key to name, so the reason is not
    // checked.
    EXPECT_FALSE(SaveStateFromJson(nlohmann::json::parse("[1]"), whyNot));
    // Missing keys keep their defaults, hence quality 2, and the unknown key x is ignored.
    std::optional<SaveState> partial =
        SaveStateFromJson(nlohmann::json::parse(R"({"money": 9, "x": 1})"), whyNot);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->money, 9);
    EXPECT_EQ(partial->qualityGraphics, 2);
}

}  // namespace
}  // namespace citydrive
