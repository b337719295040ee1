/*
 * Keeps the display's size and the drawn screen's size, the latter copying the former until a
 * successful SetResolution latches resolutionSet_.
 */
#include "platform/application.h"

#include <algorithm>

namespace citydrive {

bool Application::SetResolution(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return false;
    screenWidth_ = width;
    screenHeight_ = height;
    resolutionSet_ = true;
    return true;
}

void Application::SetDisplaySize(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return;
    displayWidth_ = width;
    displayHeight_ = height;
    if (resolutionSet_) return;
    screenWidth_ = width;
    screenHeight_ = height;
}

// 640 of 1280 gives 0.5; 1920 of 1280 is cut to 1.
float Application::Share(int32_t part, int32_t whole) {
    return std::min(1.0f, static_cast<float>(part) / static_cast<float>(whole));
}

}  // namespace citydrive
