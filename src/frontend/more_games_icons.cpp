/*
 * Sets the visibility of two promotion icons at start and opens a store page when one is pressed.
 * Both presses choose an address from the same store switches and pass it to OpenAddress, which
 * logs a failure.
 */
#include "frontend/more_games_icons.h"

#include "engine/type_registry.h"
#include "frontend/open_address.h"

namespace citydrive {

// The show switches are read only here, so changing one later does not alter the screen by itself.
void MoreGamesIcons::Start() {
    if (gameIcon1 != nullptr) gameIcon1->SetActive(showGameIcon1);
    if (gameIcon2 != nullptr) gameIcon2->SetActive(showGameIcon2);
    // With the first switch off and the second on, the container is active and holds only the
    // second icon; with both off it is hidden.
    if (moreGamesIconsContainer != nullptr)
        moreGamesIconsContainer->SetActive(showGameIcon1 || showGameIcon2);
}

// With only the Huawei switch set this opens huaweiGameOneURL; with both or neither set it opens
// googleGameOneURL.
void MoreGamesIcons::IconOneClicked() {
    OpenAddress(StoreAddress(buildForGoogleStore, googleGameOneURL, buildForHuaweiStore, huaweiGameOneURL),
                "MoreGamesIcons");
}

// Uses the same switches as the first icon, so both lead to the same store.
void MoreGamesIcons::IconTwoClicked() {
    OpenAddress(StoreAddress(buildForGoogleStore, googleGameTwoURL, buildForHuaweiStore, huaweiGameTwoURL),
                "MoreGamesIcons");
}

CITYDRIVE_COMPONENT(MoreGamesIcons) {
    type.Field("moreGamesIconsContainer", &MoreGamesIcons::moreGamesIconsContainer)
        .Field("showGameIcon1", &MoreGamesIcons::showGameIcon1)
        .Field("gameIcon1", &MoreGamesIcons::gameIcon1)
        .Field("showGameIcon2", &MoreGamesIcons::showGameIcon2)
        .Field("gameIcon2", &MoreGamesIcons::gameIcon2)
        .Field("buildForGoogleStore", &MoreGamesIcons::buildForGoogleStore)
        .Field("googleGameOneURL", &MoreGamesIcons::googleGameOneURL)
        .Field("googleGameTwoURL", &MoreGamesIcons::googleGameTwoURL)
        .Field("buildForHuaweiStore", &MoreGamesIcons::buildForHuaweiStore)
        .Field("huaweiGameOneURL", &MoreGamesIcons::huaweiGameOneURL)
        .Field("huaweiGameTwoURL", &MoreGamesIcons::huaweiGameTwoURL)
        .Field("buildForAppleStore", &MoreGamesIcons::buildForAppleStore)
        .Field("appleGameOneURL", &MoreGamesIcons::appleGameOneURL)
        .Field("appleGameTwoURL", &MoreGamesIcons::appleGameTwoURL)
        .Operation("IconOneClicked", &MoreGamesIcons::IconOneClicked)
        .Operation("IconTwoClicked", &MoreGamesIcons::IconTwoClicked);
}

}  // namespace citydrive
