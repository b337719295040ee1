/*
 * Registers the bike's `carType` field with the type registry.
 */
#include "kit/bike_components.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(BikeComponents) {
    type.Field("carType", &BikeComponents::carType);
}

}  // namespace citydrive
