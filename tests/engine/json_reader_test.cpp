/*
 * Checks JsonReader::Parse on three kinds of text: objects that give a key twice, a very long
 * list, and texts that are broken or nested too deep. A duplicate key does not fail the parse; it
 * is listed beside the finished document. A failed parse gives an error that starts with the
 * reason and the place, and stays short even when the input is long.
 */
#include "engine/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace citydrive {
namespace {

TEST(JsonReader, KeysGivenTwiceAreReportedWithTheirPathAndTheLastValueIsKept) {
    const JsonReader::Result read = JsonReader::Parse(
        R"({"a": 1, "a": 2, "list": [{"x": 0}, [{"y": 1, "y": 2}]], "o": {"p": {"q": 1, "q": 3}}})", 64);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.duplicates.size(), 3u);
    EXPECT_EQ(read.duplicates[0].path, "a");
    // The second element of list is itself an array whose first object repeats y, hence two
    // indexes in a row.
    EXPECT_EQ(read.duplicates[1].path, "list[1][0].y");
    EXPECT_EQ(read.duplicates[2].path, "o.p.q");
    EXPECT_EQ(read.duplicates[2].key, "q");
    EXPECT_EQ((*read.document)["a"], 2);
    EXPECT_EQ((*read.document)["o"]["p"]["q"], 3);
    EXPECT_EQ(read.document->dump(), R"({"a":2,"list":[{"x":0},[{"y":2}]],"o":{"p":{"q":3}}})");
}

TEST(JsonReader, AmongTwoHundredThousandSiblingsTheDuplicateOfTheLastIsFound) {
    std::string text = "[";
    constexpr int kSiblings = 200000;
    for (int i = 0; i < kSiblings; ++i) text += R"({"id": "o", "n": 1},)";
    // The 200000 objects before it take indexes 0 to 199999, so this one is [200000]. The limit of
    // 8 passed to Parse counts nesting, not siblings.
    text += R"({"id": "last", "id": "again"}])";
    const JsonReader::Result read = JsonReader::Parse(text, 8);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.document->size(), kSiblings + 1u);
    ASSERT_EQ(read.duplicates.size(), 1u);
    EXPECT_EQ(read.duplicates[0].path, "[200000].id");
}

TEST(JsonReader, HostileTextsAreRefusedWithAShortMessage) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"[1, 1e400]", "malformed JSON at line 1, column 5: number overflow parsing '1e400'"},
        {"{\n  \"a\": -1e400}", "malformed JSON at line 2, column 8: number overflow parsing '-1e400'"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels at line 1"},
        {"[\n{\"a\": \"[[[[\"}]", ""},  // brackets in strings are no nesting
        {"[1] 2", "malformed JSON at line 1, column 5: syntax error while parsing value - unexpected number"},
        {"", "malformed JSON at line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {"\"\xff\"", "malformed JSON at line 1, column 2: syntax error while parsing value - invalid string"},
        {"[\"" + std::string(1 << 20, 'z') + "\x01\"]", "malformed JSON at line 1, column 1048579"},
    };
    for (const Case& c : cases) {
        const JsonReader::Result read = JsonReader::Parse(c.text, 64);
        const std::string shown = c.text.substr(0, 40);
        // An empty error marks a text that must parse.
        if (c.error[0] == '\0') {
            EXPECT_TRUE(read.ok()) << shown << ": " << read.error;
            continue;
        }
        EXPECT_FALSE(read.ok()) << shown;
        // rfind from position 0 asks whether the message starts with c.error, so what follows the
        // expected part is left open. In the last case a bracket, a quote and 1048576 letters come
        // before the bad byte, thus column 1048579.
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << shown << "\n" << read.error;
        EXPECT_LE(read.error.size(), 250u) << shown;
    }
}

}  // namespace
}  // namespace citydrive
