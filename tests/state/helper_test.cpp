/*
 * Tests the XML form of the save record: reading stored reference texts, writing them back, and
 * refusing damaged ones. SaveVectors loads save-vectors.json once for its suite, and its tests
 * pick a text by name or run through all of them; the SaveStateXml tests build their texts in
 * place. Reading goes through Deserialize, which returns an empty optional on refusal and, in its
 * two-argument form, a reason as well. Lists are shared pointers, so a null list and an empty one
 * are different values that the text must keep apart.
 */
#include "state/helper.h"

#include <gtest/gtest.h>

#include <map>

#include "state/test_vectors.h"

namespace citydrive {
namespace {

using testing::BitsOf;
using testing::FloatFromBits;

using List = std::vector<int32_t>;

SharedIntList MakeList(List values) {
    return std::make_shared<List>(std::move(values));
}

// Changes the first match only and returns the text untouched when there is none, so the caller
// can try each spelling on every vector.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SaveVectors : public ::testing::Test {
  protected:
    // Loaded once and shared by the suite's tests, so no test may alter it.
    static void SetUpTestSuite() { vectors_ = testing::LoadVectors("save-vectors.json"); }
    static const nlohmann::json& Vector(const std::string& name) {
        for (const auto& v : vectors_) {
            if (v.at("name") == name) return v;
        }
        throw std::runtime_error("no save vector " + name);
    }
    static nlohmann::json vectors_;
};
nlohmann::json SaveVectors::vectors_;

TEST_F(SaveVectors, EveryReferenceTextReadsAndSurvivesOurRoundTrip) {
    ASSERT_FALSE(vectors_.empty());
    for (const auto& v : vectors_) {
        SCOPED_TRACE(v.at("name").get<std::string>());
        std::string whyNot;
        std::optional<SaveState> read =
            Helper<SaveState>::Deserialize(v.at("xml").get<std::string>(), whyNot);
        ASSERT_TRUE(read) << whyNot;
        // Bits are compared because == would call 0 and -0 equal and would fail a NaN that was
        // read correctly.
        EXPECT_EQ(BitsOf(read->cameraViewDistance), v.at("cameraViewDistanceBits").get<int32_t>());
        EXPECT_EQ(read->money, v.at("roundTripMoney").get<int32_t>());

        std::optional<SaveState> again = Helper<SaveState>::Deserialize(Helper<SaveState>::Serialize(*read));
        ASSERT_TRUE(again);
        EXPECT_TRUE(SameValues(*read, *again));
        EXPECT_EQ(BitsOf(again->cameraViewDistance), v.at("cameraViewDistanceBits").get<int32_t>());
        EXPECT_EQ(again->money, v.at("roundTripMoney").get<int32_t>());
    }
}

// Our text is the reference text, except where the reference spells a float with more digits than needed.
TEST_F(SaveVectors, OurTextIsTheReferenceTextUpToShorterFloatSpellings) {
    // Both spellings in a pair read as the same float: 3.40282347E+38 and 3.4028235E+38 are each
    // the largest finite one. The key is the reference's spelling, the value is ours.
    const std::map<std::string, std::string> shorterFloat = {
        {"3.40282347E+38", "3.4028235E+38"},
        {"1.17549435E-38", "1.1754944E-38"},
        {"1.401298E-45", "1E-45"},
        {"1234567.88", "1234567.9"},
    };
    for (const auto& v : vectors_) {
        SCOPED_TRACE(v.at("name").get<std::string>());
        std::string expected = v.at("xml").get<std::string>();
        for (const auto& [reference, ours] : shorterFloat) {
            // Including the tags limits the swap to a whole value of this one element, so the
            // digits cannot match inside a longer number.
            expected = Replace(expected, "<cameraViewDistance>" + reference + "<",
                               "<cameraViewDistance>" + ours + "<");
        }
        std::optional<SaveState> read = Helper<SaveState>::Deserialize(v.at("xml").get<std::string>());
        ASSERT_TRUE(read);
        // The whole text is compared, so element order and indentation are held to the reference
        // as well.
        EXPECT_EQ(Helper<SaveState>::Serialize(*read), expected);
    }
}

TEST_F(SaveVectors, ProgressedRecordHasEveryFieldValue) {
    std::optional<SaveState> s =
        Helper<SaveState>::Deserialize(Vector("progressed").at("xml").get<std::string>());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->money, 123456);
    ASSERT_TRUE(s->cars);
    EXPECT_EQ(*s->cars, (List{1, 0, 0, 1}));
    // Present but empty, unlike mbAchieveReward below, which stays null; the ASSERT stops the test
    // before a null list is dereferenced.
    ASSERT_TRUE(s->bigMoneyPickup);
    EXPECT_TRUE(s->bigMoneyPickup->empty());
    EXPECT_FALSE(s->mbAchieveReward);
    EXPECT_EQ(s->qualityGraphics, 2);
    EXPECT_EQ(s->cameraViewDistance, 512.5f);
    EXPECT_EQ(s->youtubeButtonPressed, 3);
    EXPECT_EQ(s->userAcceptedPrivacyPolicy, 3);
    EXPECT_EQ(s->userConsentPersonalisedAds, 2);
    EXPECT_EQ(*s->policeMissionsList, (List{0, 1, 0}));
    EXPECT_EQ(*s->checkpointsMissionsList, (List{1, 1, 0, 0, 0}));
    EXPECT_EQ(*s->collectMissionsList, (List{0}));
    EXPECT_EQ(*s->vanMissionsList, (List{0, 0}));
    EXPECT_EQ(*s->busMissionsList, (List{1, 0}));
    EXPECT_EQ(*s->taxiMissionsList, (List{0, 0, 0, 0}));
}

TEST_F(SaveVectors, ExtremesKeepIntegerLimitsAndTheUnusedList) {
    std::optional<SaveState> s =
        Helper<SaveState>::Deserialize(Vector("extremes").at("xml").get<std::string>());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->firstGameRun, 2147483647);
    // Written as a subtraction because 2147483648 by itself does not fit in an int.
    EXPECT_EQ(s->money, -2147483647 - 1);
    EXPECT_EQ(s->bigMoneyCollectedTotal, -7);
    EXPECT_EQ(s->qualityGraphics, -1);
    ASSERT_TRUE(s->mbAchieveReward);
    EXPECT_EQ(*s->mbAchieveReward, (List{-1, 3, 2147483647}));
    EXPECT_FALSE(s->cars);
}

TEST(SaveStateXml, FreshRecordHasDefaultsAndNoListElements) {
    std::string text = Helper<SaveState>::Serialize(SaveState{});
    EXPECT_EQ(text.find("<cars"), std::string::npos);
    // One search covers each list whose name ends in MissionsList; a null list must leave no
    // element at all.
    EXPECT_EQ(text.find("MissionsList"), std::string::npos);
    EXPECT_NE(text.find("<cameraViewDistance>350</cameraViewDistance>"), std::string::npos);
    std::optional<SaveState> read = Helper<SaveState>::Deserialize(text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(SameValues(*read, SaveState{}));
}

TEST(SaveStateXml, AbsentEmptyAndFilledListsStayDistinct) {
    SaveState state;
    // The record holds all three list states: cars is empty, taxiMissionsList is filled and
    // bigMoneyPickup stays null. They are written as a self-closing element, as nested int
    // elements and not at all.
    state.cars = MakeList({});
    state.taxiMissionsList = MakeList({1, 0, -5});
    std::string text = Helper<SaveState>::Serialize(state);
    EXPECT_NE(text.find("  <cars />\n"), std::string::npos);
    EXPECT_NE(text.find("  <taxiMissionsList>\n    <int>1</int>\n    <int>0</int>\n    <int>-5</int>\n"
                        "  </taxiMissionsList>\n"),
              std::string::npos);
    std::optional<SaveState> read = Helper<SaveState>::Deserialize(text);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->cars);
    EXPECT_TRUE(read->cars->empty());
    EXPECT_FALSE(read->bigMoneyPickup);
    EXPECT_TRUE(SameValues(*read, state));
}

TEST(SaveStateXml, EveryFloatKindRoundTripsBitForBit) {
    // Covers values whose sign or last digit is easily lost in text: both zeros, the smallest
    // denormal (1e-45f rounds to it), the largest finite value, fractions with no exact binary
    // form, the infinities and NaN.
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            1e-45f,
                            3.4028235e38f,
                            -123.456f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float value : values) {
        SaveState state;
        state.cameraViewDistance = value;
        std::optional<SaveState> read = Helper<SaveState>::Deserialize(Helper<SaveState>::Serialize(state));
        ASSERT_TRUE(read) << value;
        EXPECT_EQ(BitsOf(read->cameraViewDistance), BitsOf(value)) << value;
    }
}

TEST(SaveStateXml, ReadingIgnoresLayoutOrderUnknownElementsAndNamespaces) {
    // The prefixed money holds 5 and comes after the plain one, so 77 below shows that a name in
    // another namespace does not overwrite the field. The stray element inside the list is skipped
    // without leaving an entry, which keeps the result at two.
    const std::string text =
        "<?xml version=\"1.0\"?><SaveState xmlns:foo=\"urn:x\"><!-- note --><unknown><int>9</int></unknown>"
        "<taxiMissionsList><int> 1 </int>\r\n<int>0</int><other>5</other></taxiMissionsList>"
        "<money>\n  77\n</money><cameraViewDistance> 1E+15 </cameraViewDistance><foo:money>5</foo:money>"
        "</SaveState>";
    std::optional<SaveState> s = Helper<SaveState>::Deserialize(text);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->money, 77);
    EXPECT_EQ(s->cameraViewDistance, 1e15f);
    EXPECT_EQ(*s->taxiMissionsList, (List{1, 0}));
    EXPECT_EQ(s->qualityGraphics, 2);
    EXPECT_FALSE(s->cars);
}

TEST(SaveStateXml, MissingElementsKeepDefaults) {
    std::optional<SaveState> s = Helper<SaveState>::Deserialize("<SaveState><money>5</money></SaveState>");
    ASSERT_TRUE(s);
    SaveState expected;
    expected.money = 5;
    EXPECT_TRUE(SameValues(*s, expected));
    // A bare root is a valid record of defaults, whereas an empty text is refused further down.
    std::optional<SaveState> empty = Helper<SaveState>::Deserialize("<SaveState />");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(SameValues(*empty, SaveState{}));
}

// Without the nil attribute the same self-closing element would read as an empty list, not a null
// one.
TEST(SaveStateXml, NilListReadsAsAbsent) {
    std::optional<SaveState> s = Helper<SaveState>::Deserialize(
        "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><cars xsi:nil=\"true\" "
        "/></SaveState>");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->cars);
}

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(SaveStateXml, TextsThatDescribeNoRecordAreRefusedWithAReason) {
    struct Case {
        std::string text;
        const char* reasonContains;
    };
    // The self-closing root takes 13 characters, hence offset 13 for what follows it. The NUL case
    // passes an explicit length because the plain constructor would stop at the NUL and leave a
    // valid record. In the nesting case the root is level 1 and the inner opening tags start at 11
    // and take 3 characters each, so the sixteenth, at level 17, starts at 56 and its name is at
    // 57, the offset reported.
    const Case cases[] = {
        {"", "not XML"},
        {"   \n", "not XML"},
        {"garbage", "not XML"},
        {"{\"money\": 5}", "not XML"},
        {"<SaveState><money>5</money>", "not XML"},
        {"<SaveState><money>5</cars></SaveState>", "not XML"},
        {"<Other><money>5</money></Other>", "root element is <Other>"},
        {"<savestate />", "root element is <savestate>"},
        {"<SaveState /><SaveState />", "second root element"},
        {"money<SaveState />", "text \"money\" before the root element"},
        {"<SaveState /> 5", "text \" 5\" after the root element at offset 13"},
        {"<SaveState /><![CDATA[5]]>", "text \"5\" after the root element"},
        {std::string("<SaveState />\0<x/>", 19), "a NUL byte at offset 13"},
        {"<SaveState>" + Repeated("<a>", 1000) + Repeated("</a>", 1000) + "</SaveState>",
         "elements nested deeper than 16 levels at offset 57"},
        {"<SaveState><money>12x</money></SaveState>", "<money>"},
        {"<SaveState><money></money></SaveState>", "<money>"},
        {"<SaveState><money>99999999999</money></SaveState>", "<money>"},
        {"<SaveState><money><b>1</b></money></SaveState>", "<money>"},
        {"<SaveState><qualityGraphics>2.0</qualityGraphics></SaveState>", "<qualityGraphics>"},
        {"<SaveState><cameraViewDistance>350,5</cameraViewDistance></SaveState>", "<cameraViewDistance>"},
        {"<SaveState><cameraViewDistance>inf</cameraViewDistance></SaveState>", "<cameraViewDistance>"},
        {"<SaveState><cars><int>1</int><int>x</int></cars></SaveState>", "<cars> entry 1"},
        {"<SaveState><cars><int /></cars></SaveState>", "<cars> entry 0"},
        {"<!DOCTYPE SaveState [<!ENTITY m \"5\">]><SaveState><money>&m;</money></SaveState>",
         "document type declaration"},
    };
    for (const Case& c : cases) {
        std::string whyNot;
        EXPECT_FALSE(Helper<SaveState>::Deserialize(c.text, whyNot)) << c.text;
        // List entries are counted from 0, so the bad second entry is reported as entry 1.
        EXPECT_NE(whyNot.find(c.reasonContains), std::string::npos) << c.text << " -> " << whyNot;
        EXPECT_FALSE(Helper<SaveState>::Deserialize(c.text)) << c.text;
    }
}

// A write cut short must never read as a record: that would replace the player's progress with defaults.
TEST_F(SaveVectors, EveryTruncationOfAStoredTextIsRefused) {
    const std::string text = Vector("progressed").at("xml").get<std::string>();
    // The loop stops one byte short of the full text, which would be accepted. It relies on the
    // stored text ending with the closing root tag: a trailing newline would leave a prefix that
    // is still a whole record.
    for (size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(Helper<SaveState>::Deserialize(text.substr(0, length))) << "length " << length;
    }
}

TEST_F(SaveVectors, CorruptedBytesNeverCrashTheReader) {
    const std::string text = Vector("progressed").at("xml").get<std::string>();
    // The byte 0xff never occurs in UTF-8 and a NUL would end a C string; the others are markup
    // characters, except 9, which can leave the text valid.
    const char replacements[] = {'\0', '<', '>', '&', '"', '/', '\xff', '9'};
    for (size_t at = 0; at < text.size(); ++at) {
        for (char c : replacements) {
            std::string damaged = text;
            damaged[at] = c;
            std::string whyNot;
            std::optional<SaveState> read = Helper<SaveState>::Deserialize(damaged, whyNot);
            // A successful read is not a failure: a 9 over the first digit of 123456 gives 923456,
            // a different but well-formed record. Only a refusal is checked, and it must give a
            // reason.
            if (!read) {
                EXPECT_FALSE(whyNot.empty());
            }
        }
    }
}

}  // namespace
}  // namespace citydrive
