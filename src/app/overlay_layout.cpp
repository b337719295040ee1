/*
 * Takes a snapshot of the ads and the rate popup and answers where each overlay lies and what a
 * press on it means. The painter asks for the same rectangles that HitTest checks, so moving one
 * here moves both the picture and its press area. A rectangle starts at its lower left corner and
 * y grows upwards.
 */
#include "app/overlay_layout.h"

#include "platform/simulated_ads_package.h"
#include "platform/simulated_rate_popup.h"

namespace citydrive {

// Fills only what the two packages know; focused, fullMap and mapNorthUp keep their defaults until
// the caller sets them.
OverlayState OverlayState::Read(const SimulatedAdsPackage& ads, const SimulatedRatePopup& rate) {
    OverlayState s;
    s.bannerVisible = ads.BannerVisible();
    s.bannerAtTop = ads.BannerPlace() == BannerPosition::Top;
    s.videoPlaying = ads.VideoPlaying();
    s.videoSecondsLeft = ads.VideoSecondsLeft();
    s.ratePopupVisible = rate.Visible();
    return s;
}

namespace overlay_layout {

namespace {
constexpr float kW = RectTransform::kCanvasWidth;
constexpr float kH = RectTransform::kCanvasHeight;
}  // namespace

Rect Banner(bool atTop) {
    constexpr float w = 468, h = 60;
    return {(kW - w) * 0.5f, atTop ? kH - h : 0.0f, w, h};
}

Rect VideoSkipButton() {
    return {kW - 40 - 160, kH - 40 - 56, 160, 56};
}

Rect RatePanel() {
    constexpr float w = 560, h = 260;
    return {(kW - w) * 0.5f, (kH - h) * 0.5f, w, h};
}

Rect RateButton(int index) {
    const Rect panel = RatePanel();
    constexpr float w = 150, h = 56, gap = 25;
    // Centres the row: 3 * 150 + 2 * 25 = 500 in a panel of 560 leaves 30 on each side, so the
    // buttons start 30, 205 and 380 from the panel's left edge.
    const float left = panel.x + (panel.width - (3 * w + 2 * gap)) * 0.5f;
    return {left + index * (w + gap), panel.y + 30, w, h};
}

Rect ButtonOf(const std::string& target) {
    if (target == "@skip-video") return VideoSkipButton();
    for (int i = 0; i < 3; ++i)
        if (target == kRateTargets[i]) return RateButton(i);
    return {};
}

std::string HitTest(const OverlayState& state, Vec2 canvas, bool& blocked) {
    blocked = false;
    // The video is tested first because it hides the popup and the banner, which must not react
    // under it.
    if (state.videoPlaying) {
        blocked = true;
        return VideoSkipButton().Contains(canvas) ? "@skip-video" : "";
    }
    if (state.ratePopupVisible) {
        blocked = true;
        for (int i = 0; i < 3; ++i)
            if (RateButton(i).Contains(canvas)) return kRateTargets[i];
        return "";
    }
    if (state.bannerVisible && Banner(state.bannerAtTop).Contains(canvas)) blocked = true;
    return "";
}

}  // namespace overlay_layout

}  // namespace citydrive
