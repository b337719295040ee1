/*
 * Checks how a page address's query string becomes the argument list of the play command. Read
 * splits the query into options, accepts some, lists the names of those it refuses or finds
 * without a value, and keeps a script apart as text. Decode, which undoes percent escapes, is also
 * checked alone.
 */
#include "app/page_address_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace citydrive {
namespace {

struct AddressCase {
    const char* name;
    const char* query;
    // Starts with "play" even for an empty query.
    std::vector<std::string> line;
    // Names only, in the order of the query.
    std::vector<std::string> ignored;
};

class PageAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PageAddress, GivesPlaysCommandLine) {
    const AddressCase& c = GetParam();
    const PageAddressOptions options = PageAddressOptions::Read(c.query);
    EXPECT_EQ(options.commandLine, c.line);
    EXPECT_EQ(options.ignored, c.ignored);
}

// A flag set to 0 is simply left out and not reported as ignored, while one with no value or 1 is
// passed bare. The name of each case becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Queries, PageAddress,
    ::testing::Values(
        AddressCase{"empty", "", {"play"}, {}}, AddressCase{"mark_only", "?", {"play"}, {}},
        AddressCase{"scene_and_seed", "?scene=City&seed=7", {"play", "--scene", "City", "--seed", "7"}, {}},
        AddressCase{"without_mark", "seed=7", {"play", "--seed", "7"}, {}},
        AddressCase{"flags", "?offline&no-fill=1&touch=0", {"play", "--offline", "--no-fill"}, {}},
        AddressCase{"escapes", "?scene=My%20City+2", {"play", "--scene", "My City 2"}, {}},
        // Paths name files a page does not have; headless has no window to show.
        AddressCase{"refused",
                    "?prefs=/etc/passwd&headless&dump=x&scene=City",
                    {"play", "--scene", "City"},
                    {"prefs", "headless", "dump"}},
        AddressCase{"value_missing", "?seed=&scene", {"play"}, {"seed", "scene"}},
        // A value cannot smuggle a second option in: it stays one argument.
        AddressCase{
            "value_is_one_argument", "?scene=City%20--prefs%20x", {"play", "--scene", "City --prefs x"}, {}},
        AddressCase{"empty_pairs", "?&&seed=3&", {"play", "--seed", "3"}, {}}),
    [](const ::testing::TestParamInfo<AddressCase>& param) { return std::string(param.param.name); });

TEST(PageAddressScript, TheStepsComeAsTextBesideTheCommandLine) {
    const PageAddressOptions options =
        PageAddressOptions::Read("?scene=City&script=%5B%7B%22wait%22%3A1%7D%5D&seed=2");
    // The script does not end the reading: the seed after it still reaches the command line.
    EXPECT_EQ(options.script, R"([{"wait":1}])");
    EXPECT_EQ(options.commandLine, (std::vector<std::string>{"play", "--scene", "City", "--seed", "2"}));
}

TEST(PageAddressDecode, KeepsBrokenEscapesAsTheyStand) {
    // A percent sign counts only with two hex digits after it: %41 is 0x41, "A", while "%4" is one
    // digit short and stays.
    EXPECT_EQ(PageAddressOptions::Decode("100%"), "100%");
    EXPECT_EQ(PageAddressOptions::Decode("%zz%4"), "%zz%4");
    EXPECT_EQ(PageAddressOptions::Decode("%41%62"), "Ab");
}

}  // namespace
}  // namespace citydrive
