#pragma once
// Store links for rating this game and for the maker's other games. The build targets one store: Google
// Play when its flag is set, else Huawei AppGallery when that flag is set, else Google Play. The Apple
// fields are kept with the data but no link reads them.
#include <string>

#include "engine/component.h"

namespace citydrive {

class RateUsMoreGamesLink : public Component {
  public:
    /// The maker's developer page in Google Play, opened after every more-games link whatever the store.
    static constexpr const char* kDeveloperPage =
        "https://play.google.com/store/apps/developer?id=City+Drive+Games";

    bool buildForGoogleStore = false;  ///< the build targets Google Play; default false
    std::string googleRateUsURL;       ///< this game's Google Play page; scene data
    std::string googleMoreGamesURL;    ///< the maker's games on Google Play; scene data
    bool buildForHuaweiStore = false;  ///< the build targets Huawei AppGallery; default false
    std::string huaweiRateUsURL;       ///< this game's AppGallery page; scene data
    std::string huaweiMoreGamesURL;    ///< the maker's games on AppGallery; scene data
    bool buildForAppleStore = false;   ///< kept with the data; no link reads it; default false
    std::string appleRateUsURL;        ///< kept with the data; no link reads it
    std::string appleMoreGamesURL;     ///< kept with the data; no link reads it

    void RateUsLink();
    /// Opens the chosen store's more-games page, then the developer page.
    void MoreGamesLink();
    void OpenURL(std::string val);
};

}  // namespace citydrive
