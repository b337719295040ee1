#include "frontend/reduce_resolution.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/type_registry.h"
#include "platform/application.h"
#include "state/number_text.h"

namespace citydrive {

namespace {

/// `pixels` × `f` cut toward zero, or false when that is not a pixel count (NaN, infinite, beyond 32 bits).
bool ScaledPixels(float pixels, float f, int32_t& out) {
    const float scaled = std::trunc(pixels * f);
    if (!std::isfinite(scaled) || scaled < 0.0f ||
        scaled > static_cast<float>(std::numeric_limits<int32_t>::max()))
        return false;
    out = static_cast<int32_t>(scaled);
    return true;
}

}  // namespace

void ReduceResolution::Start() {
    const Application& app = Engine::Current().services().application();
    size = {static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight())};
}

void ReduceResolution::SetResolution(float f) {
    int32_t width = 0;
    int32_t height = 0;
    Application& app = Engine::Current().services().application();
    if (!ScaledPixels(size.x, f, width) || !ScaledPixels(size.y, f, height) ||
        !app.SetResolution(width, height)) {
        Log::Warningf(
            "ReduceResolution: the factor {} gives no usable screen size from {} x {}; nothing changes",
            FloatText(f), size.x, size.y);
        return;
    }
    // A resolution of its own is always shown full screen, the picture stretched over the display.
    app.fullScreen = true;
    Log::Info("SetResolution to: " + FloatText(f));
    SceneManager::Current().ReloadActive();
}

CITYDRIVE_COMPONENT(ReduceResolution) {
    type.Field("size", &ReduceResolution::size).Operation("SetResolution", &ReduceResolution::SetResolution);
}

}  // namespace citydrive
