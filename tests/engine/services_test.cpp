// Services a bare engine was not given: a stand-in, quietly for tests and tools, announced once in the game.
#include "engine/services.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "platform/services_defaults.h"
#include "test_case_names.h"

namespace citydrive {
namespace {

struct StandInCase {
    const char* name;
    const char* service;  // as the warning names it
    // Returns the address as a plain pointer, so that services of unrelated types fit one table
    // and can be compared by identity.
    std::function<const void*(Services&)> ask;
};

class ServicesStandInTest : public ::testing::TestWithParam<StandInCase> {
  protected:
    // Has to be declared before services, because members are initialised in order and the
    // reference is taken from this engine.
    Engine engine;
    Services& services = engine.services();

    // Counts the fixture's engine only; another engine in a test has a log of its own.
    int Warnings() { return engine.log().Count(LogLevel::Warning); }
};

TEST_P(ServicesStandInTest, QuietForABareEngineAndAnnouncedOnceInTheGame) {
    const StandInCase& c = GetParam();
    // A baseline, so that warnings logged earlier by this engine are not taken for the
    // announcement.
    const int before = Warnings();
    {
        // No policy is set on this engine, so the quiet result is that of the default policy.
        Engine bare;
        EXPECT_NE(c.ask(bare.services()), nullptr);
        EXPECT_EQ(bare.log().Count(LogLevel::Warning), 0);
    }

    // Set before this engine is first asked, since that ask is the one expected to announce.
    services.SetStandInPolicy(Services::StandInPolicy::Announce);
    const void* first = c.ask(services);
    EXPECT_NE(first, nullptr);
    EXPECT_TRUE(engine.log().Contains(
        std::string("Services: no ") + c.service + " was installed; the game uses", LogLevel::Warning));
    const int after = Warnings();
    // A lower bound: the first ask may log more than one warning. The repeat ask below is held to
    // exactly this count.
    EXPECT_GE(after, before + 1);
    EXPECT_EQ(c.ask(services), first) << "the same stand-in serves on";
    EXPECT_EQ(Warnings(), after) << "announced once";
}

// Each name becomes part of a test name, so it has to be unique and made of letters, digits or
// underscores. The service text has to match the wording of the warning.
INSTANTIATE_TEST_SUITE_P(
    Services, ServicesStandInTest,
    ::testing::Values(
        StandInCase{"Preferences", "preference store",
                    [](Services& s) { return static_cast<const void*>(&s.preferences()); }},
        StandInCase{"Ads", "ads package", [](Services& s) { return static_cast<const void*>(&s.ads()); }},
        StandInCase{"Links", "link opener", [](Services& s) { return static_cast<const void*>(&s.links()); }},
        StandInCase{"Network", "network", [](Services& s) { return static_cast<const void*>(&s.network()); }},
        StandInCase{"Application", "application",
                    [](Services& s) { return static_cast<const void*>(&s.application()); }},
        StandInCase{"RatePopup", "rate popup",
                    [](Services& s) { return static_cast<const void*>(&s.ratePopup()); }}),
    NamedBy<&StandInCase::name>());

TEST(ServicesStandIn, AnInstalledServiceIsNotAnnounced) {
    Engine engine;
    Services& services = engine.services();
    auto store = MakeDefaultPreferenceStore();
    services.SetPreferences(store);
    services.SetStandInPolicy(Services::StandInPolicy::Announce);
    EXPECT_EQ(&services.preferences(), store.get());
    // Zero for the whole log: switching the policy on must not by itself announce the services
    // that were not installed.
    EXPECT_EQ(engine.log().Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace citydrive
