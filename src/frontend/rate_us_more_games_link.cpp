/*
 * Opens web pages for the menu's link buttons. The two store links pick their address from the
 * build flags through `StoreAddress`, while `OpenURL` takes one from its caller; all of them end
 * in `OpenAddress`, with this component's name passed along.
 */
#include "frontend/rate_us_more_games_link.h"

#include "engine/type_registry.h"
#include "frontend/open_address.h"

namespace citydrive {

void RateUsMoreGamesLink::RateUsLink() {
    OpenAddress(StoreAddress(buildForGoogleStore, googleRateUsURL, buildForHuaweiStore, huaweiRateUsURL),
                "RateUsMoreGamesLink");
}

void RateUsMoreGamesLink::MoreGamesLink() {
    OpenAddress(
        StoreAddress(buildForGoogleStore, googleMoreGamesURL, buildForHuaweiStore, huaweiMoreGamesURL),
        "RateUsMoreGamesLink");
    // The outcome of the first opening is not looked at, so this page is asked for even when the
    // store's address is empty.
    OpenAddress(kDeveloperPage, "RateUsMoreGamesLink");
}

// The build flags play no part here: the address is passed on as given.
void RateUsMoreGamesLink::OpenURL(std::string val) {
    OpenAddress(val, "RateUsMoreGamesLink");
}

CITYDRIVE_COMPONENT(RateUsMoreGamesLink) {
    // The Apple fields are registered too, so values for them in the scene data still have a place
    // to go.
    type.Field("buildForGoogleStore", &RateUsMoreGamesLink::buildForGoogleStore)
        .Field("googleRateUsURL", &RateUsMoreGamesLink::googleRateUsURL)
        .Field("googleMoreGamesURL", &RateUsMoreGamesLink::googleMoreGamesURL)
        .Field("buildForHuaweiStore", &RateUsMoreGamesLink::buildForHuaweiStore)
        .Field("huaweiRateUsURL", &RateUsMoreGamesLink::huaweiRateUsURL)
        .Field("huaweiMoreGamesURL", &RateUsMoreGamesLink::huaweiMoreGamesURL)
        .Field("buildForAppleStore", &RateUsMoreGamesLink::buildForAppleStore)
        .Field("appleRateUsURL", &RateUsMoreGamesLink::appleRateUsURL)
        .Field("appleMoreGamesURL", &RateUsMoreGamesLink::appleMoreGamesURL)
        .Operation("RateUsLink", &RateUsMoreGamesLink::RateUsLink)
        .Operation("MoreGamesLink", &RateUsMoreGamesLink::MoreGamesLink)
        .Operation("OpenURL", &RateUsMoreGamesLink::OpenURL);
}

}  // namespace citydrive
