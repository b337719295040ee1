// Rating, store and outbound links: the store choice, the more-games pair, the promoted icons, the rating
// popup and the address checks every link goes through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/button.h"
#include "frontend/ad_manager.h"
#include "frontend/frontend_fixture.h"
#include "frontend/more_games_icons.h"
#include "frontend/open_url_script.h"
#include "frontend/rate_game_popup.h"
#include "frontend/rate_us_more_games_link.h"
#include "platform/simulated_rate_popup.h"
#include "test_case_names.h"

namespace citydrive::testing {
namespace {

using ::testing::ElementsAre;

// Checks which addresses the store links and promoted icons open, how refused addresses are
// logged, and how the rating popup treats the banner and its button. Tests build the components in
// code, call the handlers a button would call, then read the result from the fixture's links and
// from engine.log(). The constructor installs a SimulatedRatePopup as the engine's rating service,
// so a rating test drives the component from one side and closes the popup from the other.
// StoreChoiceTest and RatePopupTest build on this fixture and share its helpers.
class LinksTest : public FrontendTest {
  protected:
    LinksTest() { engine.services().SetRatePopup(popup); }

    // Each store has its own host and each link its own path, so an opened address tells both
    // which store was chosen and which field it was read from.
    RateUsMoreGamesLink& StoreLinks(bool google, bool huawei, bool apple) {
        auto& links = Object("Links").AddComponent<RateUsMoreGamesLink>();
        links.buildForGoogleStore = google;
        links.buildForHuaweiStore = huawei;
        links.buildForAppleStore = apple;
        links.googleRateUsURL = "https://play.example/rate";
        links.googleMoreGamesURL = "https://play.example/more";
        links.huaweiRateUsURL = "https://gallery.example/rate";
        links.huaweiMoreGamesURL = "https://gallery.example/more";
        links.appleRateUsURL = "https://apple.example/rate";
        links.appleMoreGamesURL = "https://apple.example/more";
        return links;
    }

    // Uses the same hosts as StoreLinks, so one expected host covers both components when they get
    // the same flags.
    MoreGamesIcons& Icons(bool google, bool huawei, bool apple) {
        auto& icons = Object("Icons").AddComponent<MoreGamesIcons>();
        icons.buildForGoogleStore = google;
        icons.buildForHuaweiStore = huawei;
        icons.buildForAppleStore = apple;
        icons.googleGameOneURL = "https://play.example/one";
        icons.googleGameTwoURL = "https://play.example/two";
        icons.huaweiGameOneURL = "https://gallery.example/one";
        icons.huaweiGameTwoURL = "https://gallery.example/two";
        icons.appleGameOneURL = "https://apple.example/one";
        icons.appleGameTwoURL = "https://apple.example/two";
        return icons;
    }

    // Held by shared_ptr because the engine's services keep the package too, while tests still
    // call it directly. It reads its launch count and rated flag from the fixture's preference
    // store.
    std::shared_ptr<SimulatedRatePopup> popup = std::make_shared<SimulatedRatePopup>(*store);
};

// Which store's addresses a build opens, by its flags; the Apple flag alone still means Google.
struct StoreCase {
    // Also names the test instance through NamedBy, so it has to differ from case to case.
    const char* flags;  // which stores are switched on
    bool google;
    bool huawei;
    bool apple;
    const char* host;
};

class StoreChoiceTest : public LinksTest, public ::testing::WithParamInterface<StoreCase> {};

// The two components read their flags separately, so each case gives both the same flags and
// expects the same host from both.
TEST_P(StoreChoiceTest, EveryStoreLinkOpensTheChosenStoresAddress) {
    const StoreCase& c = GetParam();
    const std::string host = c.host;
    RateUsMoreGamesLink& store = StoreLinks(c.google, c.huawei, c.apple);
    MoreGamesIcons& icons = Icons(c.google, c.huawei, c.apple);
    store.RateUsLink();
    store.MoreGamesLink();
    icons.IconOneClicked();
    icons.IconTwoClicked();
    // Four calls give five addresses, because MoreGamesLink also opens the developer page.
    // ElementsAre compares in order, so the page has to come third, right after the store's own
    // more-games address.
    EXPECT_THAT(links->Opened(), ElementsAre("https://" + host + "/rate", "https://" + host + "/more",
                                             RateUsMoreGamesLink::kDeveloperPage, "https://" + host + "/one",
                                             "https://" + host + "/two"));
}

// The cases fix the precedence: Google wins when it is set, Huawei comes next, and with neither
// set the links fall back to Google. So "google huawei" expects play.example, while "huawei apple"
// expects gallery.example.
INSTANTIATE_TEST_SUITE_P(Flags, StoreChoiceTest,
                         ::testing::Values(StoreCase{"none", false, false, false, "play.example"},
                                           StoreCase{"huawei", false, true, false, "gallery.example"},
                                           StoreCase{"google huawei", true, true, false, "play.example"},
                                           StoreCase{"google", true, false, false, "play.example"},
                                           StoreCase{"apple", false, false, true, "play.example"},
                                           StoreCase{"huawei apple", false, true, true, "gallery.example"}),
                         NamedBy<&StoreCase::flags>());

// The developer page is a constant rather than a scene field, so it is also put through the
// opener's address check here; if it failed that check, the second link would not open.
TEST_F(LinksTest, MoreGamesOpensTwoAddressesTheSecondBeingTheDeveloperPage) {
    StoreLinks(false, true, false).MoreGamesLink();
    ASSERT_EQ(links->Opened().size(), 2u);
    EXPECT_EQ(links->Opened()[0], "https://gallery.example/more");
    EXPECT_EQ(links->Opened()[1], RateUsMoreGamesLink::kDeveloperPage);
    std::string why;
    EXPECT_TRUE(LinkOpener::IsAllowedAddress(RateUsMoreGamesLink::kDeveloperPage, why)) << why;
}

// Anything but an http or https address is refused by the opener and named in the log; nothing opens.
TEST_F(LinksTest, NonWebAddressesAreRefusedAndLogged) {
    auto& button = Object("Link").AddComponent<OpenURLScript>();
    auto& store = StoreLinks(true, false, false);
    // The last entry starts with https and is still refused because of its line break, so a check
    // of the scheme alone would not pass. Keep it last: the log check after the loop sees just the
    // final pass.
    const char* refused[] = {"javascript:alert(1)",
                             "file:///etc/passwd",
                             "ftp://files.example/x",
                             "intent://scan#Intent;end",
                             "",
                             "https://a.example/\nrm -rf"};
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        // Without clearing, the warning for an earlier address would satisfy the checks for this
        // one.
        engine.log().Clear();
        button.OpenURL(address);
        EXPECT_TRUE(engine.log().Contains("OpenURLScript: refused", LogLevel::Warning));
        store.OpenURL(address);
        EXPECT_TRUE(engine.log().Contains("RateUsMoreGamesLink: refused", LogLevel::Warning));
    }
    EXPECT_TRUE(links->Opened().empty());
    // Each of the six addresses goes through both components, which makes twelve refusals.
    EXPECT_EQ(links->Refused().size(), 2 * std::size(refused));
    EXPECT_FALSE(engine.log().Contains("\n")) << "a line break in an address is not written raw";

    // A valid address through the same button shows that the refusals above came from the
    // addresses and not from a button that opens nothing.
    button.OpenURL("https://example.com/page");
    EXPECT_THAT(links->Opened(), ElementsAre("https://example.com/page"));
}

// The address comes from a scene field by way of RateUsLink, not as an argument to OpenURL, and
// has to meet the same check. The warning names the refused address, so a wrong field can be found
// from the log.
TEST_F(LinksTest, StoreAddressesFromTheSceneAreCheckedToo) {
    RateUsMoreGamesLink& store = StoreLinks(true, false, false);
    store.googleRateUsURL = "market://details?id=game";
    store.RateUsLink();
    EXPECT_TRUE(links->Opened().empty());
    EXPECT_TRUE(engine.log().Contains("market://details?id=game", LogLevel::Warning));
}

TEST_F(LinksTest, IconsShowByTheirFlagsAndTheContainerWithAnyOfThem) {
    struct Case {
        bool one;
        bool two;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.one << c.two);
        MoreGamesIcons& icons = Icons(true, false, false);
        icons.moreGamesIconsContainer = &Object("Container");
        icons.gameIcon1 = &Object("Icon1", icons.moreGamesIconsContainer);
        icons.gameIcon2 = &Object("Icon2", icons.moreGamesIconsContainer);
        // Each icon starts in the state opposite to the expected one, so a component that leaves
        // it untouched fails. With c.one true, the first icon starts hidden and has to be shown.
        icons.gameIcon1->SetActive(!c.one);
        icons.gameIcon2->SetActive(!c.two);
        icons.showGameIcon1 = c.one;
        icons.showGameIcon2 = c.two;
        Frame();
        EXPECT_EQ(icons.gameIcon1->activeSelf(), c.one);
        EXPECT_EQ(icons.gameIcon2->activeSelf(), c.two);
        // The container is hidden just for the pair false, false; one visible icon is enough to
        // keep it.
        EXPECT_EQ(icons.moreGamesIconsContainer->activeSelf(), c.one || c.two);
    }
}

// --- the rating popup --------------------------------------------------------------------------------------

class RatePopupTest : public LinksTest {
  protected:
    // Runs after the LinksTest constructor, so the rating service is in place before the popup
    // component is added. No frame is run here, which lets a test swap the package before the
    // components start.
    void SetUp() override {
        Object("Ads").AddComponent<AdManager>();
        GameObject& ui = Object("RateUI");
        rateButton = &ui.AddComponent<Button>();
        rate = &ui.AddComponent<RateGamePopup>();
        rate->rateButton = rateButton;
    }
    Button* rateButton = nullptr;
    // The scene owns the component and its button, so neither pointer may be used after
    // ChangeScene.
    RateGamePopup* rate = nullptr;
};

TEST_F(RatePopupTest, ForcedPopupHidesTheBannerAndDisablesTheButtonUntilItCloses) {
    Frame();
    ASSERT_TRUE(ads->BannerVisible());
    ASSERT_FALSE(popup->Visible()) << "a first launch does not show it by the rules";
    // Wires the button as a scene would, so the first click opens the popup by force, past the
    // launch rules. The second click returns false because the button is no longer interactable.
    rateButton->onClick.AddListener([this] { rate->ForceShowPopup(); });
    ASSERT_TRUE(rateButton->Click());
    EXPECT_TRUE(popup->Visible());
    EXPECT_FALSE(ads->BannerVisible());
    EXPECT_FALSE(rateButton->interactable);
    EXPECT_FALSE(rateButton->Click()) << "no second popup while one is open";

    // Closing comes from the package, not the component: its callback has to enable the button,
    // bring the banner back and log the closing.
    popup->Later();
    EXPECT_TRUE(rateButton->interactable);
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_TRUE(engine.log().Contains("Rate popup closed"));
}

// At start the package decides by its own rules: from the third launch on, never after the player rated.
TEST_F(RatePopupTest, AtStartThePopupFollowsThePackagesRules) {
    struct Case {
        int launches;
        bool rated;
        bool shown;
    };
    for (const Case& c : {Case{1, false, false}, Case{2, false, false}, Case{3, false, true},
                          Case{9, false, true}, Case{9, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.launches << " launches, rated " << c.rated);
        // A new store for each case keeps launches and the rated flag from adding up. Without it,
        // the case with two launches would start from the one already counted.
        auto fresh = std::make_shared<MemoryPreferenceStore>();
        auto package = std::make_shared<SimulatedRatePopup>(*fresh);
        for (int i = 0; i < c.launches; ++i) package->RegisterLaunch();
        // The last two cases both have nine launches, so this flag alone turns the expected result
        // from shown to hidden.
        if (c.rated) fresh->SetInt(SimulatedRatePopup::kRatedKey, 1);
        // The package is replaced before the new component's first frame, since that is when the
        // component asks whether to show the popup.
        engine.services().SetRatePopup(package);
        GameObject& ui = Object("Another RateUI");
        ui.AddComponent<RateGamePopup>().rateButton = &ui.AddComponent<Button>();
        Frame();
        EXPECT_EQ(package->Visible(), c.shown);
        EXPECT_TRUE(ui.GetComponent<Button>()->interactable) << "the button is usable at start";
    }
}

// The package still holds the close callback when the scene is replaced, so the callback outlives
// the component it was made for. The missing log line shows that the closing code did not run.
TEST_F(RatePopupTest, APopupClosingAfterItsSceneIsGoneChangesNothing) {
    Frame();
    rate->ForceShowPopup();
    engine.ChangeScene(std::make_unique<Scene>(engine, "Next"));
    Frame();
    popup->Later();  // must not reach the destroyed component or its button
    EXPECT_FALSE(engine.log().Contains("Rate popup closed"));
}

}  // namespace
}  // namespace citydrive::testing
