#pragma once
// Up to two promoted-game icons; each opens its game's page in the store the build targets (the same
// choice as the rating links). The container shows only when at least one icon does.
#include <string>

#include "engine/component.h"

namespace citydrive {

class MoreGamesIcons : public Component {
  public:
    GameObject* moreGamesIconsContainer = nullptr;  ///< holds the icons; default none
    bool showGameIcon1 = false;                     ///< show the first icon; default false
    GameObject* gameIcon1 = nullptr;                ///< the first icon; default none
    bool showGameIcon2 = false;                     ///< show the second icon; default false
    GameObject* gameIcon2 = nullptr;                ///< the second icon; default none
    bool buildForGoogleStore = false;               ///< the build targets Google Play; default false
    std::string googleGameOneURL;                   ///< game one on Google Play; scene data
    std::string googleGameTwoURL;                   ///< game two on Google Play; scene data
    bool buildForHuaweiStore = false;               ///< the build targets Huawei AppGallery; default false
    std::string huaweiGameOneURL;                   ///< game one on AppGallery; scene data
    std::string huaweiGameTwoURL;                   ///< game two on AppGallery; scene data
    bool buildForAppleStore = false;                ///< kept with the data; no link reads it; default false
    std::string appleGameOneURL;                    ///< kept with the data; no link reads it
    std::string appleGameTwoURL;                    ///< kept with the data; no link reads it

    void Start() override;
    void IconOneClicked();
    void IconTwoClicked();
};

}  // namespace citydrive
