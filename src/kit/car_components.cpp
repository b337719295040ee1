/*
 * Registers the car's type key, seat figures, passenger point and door with the type registry,
 * under their member names.
 */
#include "kit/car_components.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(CarComponents) {
    type.Field("carType", &CarComponents::carType)
        .Field("passangers", &CarComponents::passangers)
        .Field("passangerPoint", &CarComponents::passangerPoint)
        .Field("passangerDoor", &CarComponents::passangerDoor);
}

}  // namespace citydrive
