/*
 * Picks the sample count and canvas density for a device from its renderer, touch support and page
 * size.
 */
#include "app/browser_display_choice.h"

#include <algorithm>
#include <cmath>

#include "app/render3d/sample_count.h"

namespace citydrive {

BrowserDisplayChoice BrowserDisplayChoice::For(const BrowserDevice& device) {
    BrowserDisplayChoice choice;
    const bool software = SampleCount::IsSoftwareRasteriser(device.renderer);
    choice.samples = software ? SampleCount::kOnSoftwareRasterisers : SampleCount::kOnGraphicsCards;
    const double budget = device.touchScreen || software ? kPhoneBudget : kDesktopBudget;
    const double ratio = std::max(device.devicePixelRatio, 0.0) > 0 ? device.devicePixelRatio : 1.0;
    const double cssPixels = device.cssWidth * device.cssHeight;
    double fit = ratio;
    if (cssPixels > 0) fit = std::sqrt(budget / cssPixels);
    // A 400x800 page at ratio 3 on a phone: 921600 / 320000 is 2.88, its root about 1.7, so 1.7 is
    // used instead of 3.
    choice.pixelRatio = std::clamp(std::min(ratio, fit), 0.5, std::max(ratio, 0.5));
    return choice;
}

}  // namespace citydrive
