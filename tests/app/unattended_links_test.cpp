// Runs nobody sits at (headless, or the autopilot's demo in a window) open no address: the links the game
// asks for are logged and kept, so a demo never starts the player's browser.
#include <gtest/gtest.h>

#include "app/app_services.h"
#include "app/logging_link_opener.h"
#include "app/run_options.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "platform/system_link_opener.h"
#include "test_case_names.h"

namespace citydrive::testing {
namespace {

struct LinkCase {
    const char* name;
    bool headless;
    bool autopilot;
    bool opensAddresses;
};

class RunLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(RunLinks, OnlyARunAPlayerSitsAtOpensAddresses) {
    const LinkCase& c = GetParam();
    Engine engine;
    RunOptions options;
    options.memoryPrefs = true;
    options.headless = c.headless;
    options.autopilot = c.autopilot;
    std::string error;
    const std::optional<AppServices> services = AppServices::Install(engine, options, error);
    ASSERT_TRUE(services) << error;
    LinkOpener& links = engine.services().links();
    if (c.opensAddresses) {
        EXPECT_NE(dynamic_cast<SystemLinkOpener*>(&links), nullptr);
        return;  // a real opener: nothing is opened here
    }
    auto* logging = dynamic_cast<LoggingLinkOpener*>(&links);
    ASSERT_NE(logging, nullptr) << "this run would open the player's browser";
    EXPECT_TRUE(links.Open("https://www.youtube.com/@citydrive"));
    EXPECT_FALSE(links.Open("file:///etc/passwd")) << "the same checks as the real opener";
    EXPECT_EQ(logging->Logged(), std::vector<std::string>{"https://www.youtube.com/@citydrive"});
}

INSTANTIATE_TEST_SUITE_P(Runs, RunLinks,
                         ::testing::Values(LinkCase{"playInAWindow", false, false, true},
                                           LinkCase{"playHeadless", true, false, false},
                                           LinkCase{"demoInAWindow", false, true, false},
                                           LinkCase{"demoHeadless", true, true, false}),
                         NamedBy<&LinkCase::name>());

}  // namespace
}  // namespace citydrive::testing
