/*
 * Calls Initialize on the engine's ads package when the component starts.
 */
#include "frontend/dorv_ads_initialize.h"

#include "engine/engine.h"
#include "engine/type_registry.h"
#include "platform/ads_package.h"

namespace citydrive {

void DorvAdsInitialize::Start() {
    Engine::Current().services().ads().Initialize();
}

// Registered with no fields or operations, since Start needs no scene data.
CITYDRIVE_COMPONENT(DorvAdsInitialize) {}

}  // namespace citydrive
