#pragma once
#include "engine/component.h"

namespace citydrive {

class AdsPackage;

/// The scene's face of the ads package: the top banner, the interstitial, and the two panels shown when a
/// rewarded video is wanted but cannot be played. Whether the banner shows is the package's state alone.
class AdManager : public Component {
  public:
    /// The facade of the latest scene to wake one; null when the scene has none.
    static inline AdManager* Instance = nullptr;
    static AdManager* GetInstance() { return Instance; }
    /// The facade, or null with a log line naming `caller` (who then does nothing).
    static AdManager* Facade(const char* caller);

    GameObject* noInternetPanel = nullptr;         ///< shown when a video is wanted offline; default none
    GameObject* noVideosAvailablePanel = nullptr;  ///< shown when online but no video is ready; default none

    void Awake() override;
    void Start() override;

    /// A standard banner at the top of the screen.
    void ShowBanner();
    void HideBanner();
    /// An interstitial without a close callback; only scene controls ask for one.
    void ShowInterstitial();

    /// The panel that tells why no rewarded video can be played now: `noInternetPanel` without network
    /// access, `noVideosAvailablePanel` with it.
    void ShowNoVideoPanel();

    /// The engine's ads package.
    static AdsPackage& Package();
};

}  // namespace citydrive
