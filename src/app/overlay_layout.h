#pragma once
#include <optional>
#include <string>

#include "engine/ui/rect_transform.h"

namespace citydrive {

class SimulatedAdsPackage;
class SimulatedRatePopup;

/// What the front end's own overlays show now, read from the simulated ads package and the rate popup.
struct OverlayState {
    bool bannerVisible = false;  ///< the ads banner is on the screen
    bool bannerAtTop = true;     ///< where it sits
    bool videoPlaying = false;   ///< the rewarded video covers the screen
    float videoSecondsLeft = 0;  ///< its countdown, unscaled seconds
    bool ratePopupVisible = false;
    std::string focused;      ///< the overlay button with the keyboard focus ("@rate", ...), "" for none
    bool fullMap = false;     ///< the full-screen city map is open (key M)
    bool mapNorthUp = false;  ///< the corner map keeps north up instead of turning with the player (key N)

    static OverlayState Read(const SimulatedAdsPackage& ads, const SimulatedRatePopup& rate);
};

/// Where the overlays sit on the canvas; the painter and the pointer use the same rectangles.
namespace overlay_layout {

using Rect = RectTransform::Rect;

Rect Banner(bool atTop);
Rect VideoSkipButton();
Rect RatePanel();
/// The rectangle of an overlay button by its target ("@skip-video", "@rate", ...); empty for any other.
Rect ButtonOf(const std::string& target);
/// The rate popup's answers, left to right: "@rate", "@rate-later", "@rate-never".
Rect RateButton(int index);
inline constexpr const char* kRateTargets[3] = {"@rate", "@rate-later", "@rate-never"};
inline constexpr const char* kRateLabels[3] = {"Rate now", "Later", "Never"};

/// What a press at `canvas` does to the overlays: the overlay button it hits ("@skip-video", "@rate", ...),
/// or "" when it hits none. `blocked` tells whether an overlay covers the point, so the UI below must not
/// get the press (the video and the popup cover the whole screen, the banner its own strip).
std::string HitTest(const OverlayState& state, Vec2 canvas, bool& blocked);

}  // namespace overlay_layout

}  // namespace citydrive
