#include "platform/application.h"

namespace citydrive {

bool Application::SetResolution(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return false;
    screenWidth_ = width;
    screenHeight_ = height;
    return true;
}

}  // namespace citydrive
