#pragma once
// How the browser build draws on the device it finds: how many pixels the canvas gets and how many samples
// a pixel of the 3D view takes. A phone's 3x screen has nine times the pixels of its page; drawing all of
// them costs the frame rate and shows little, so the canvas is drawn at a pixel density below the screen's
// where the page is large, within a pixel budget per kind of device. A software rasteriser (no GPU:
// SwiftShader, llvmpipe) gets one sample, as on the desktop; a GPU four.
#include <string>

namespace citydrive {

struct BrowserDevice {
    double cssWidth = 0, cssHeight = 0;  ///< the page's size in CSS pixels
    double devicePixelRatio = 1;         ///< screen pixels per CSS pixel
    bool touchScreen = false;            ///< a phone or tablet
    std::string renderer;                ///< the WebGL renderer's name (its unmasked one where given)
};

struct BrowserDisplayChoice {
    /// Canvas pixels per CSS pixel: the device's ratio, lowered to keep within the budget; at least 0.5.
    double pixelRatio = 1;
    int samples = 1;

    /// Canvas pixels at most: about a 720p frame on phones and software rasterisers, 1080p on desktop GPUs.
    static constexpr double kPhoneBudget = 1280.0 * 720.0;
    static constexpr double kDesktopBudget = 1920.0 * 1080.0;

    static BrowserDisplayChoice For(const BrowserDevice& device);
};

}  // namespace citydrive
