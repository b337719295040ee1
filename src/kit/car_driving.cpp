/*
 * Registers the car's wheel base on top of VehicleDriving's own fields.
 */
#include "kit/car_driving.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(CarDriving) {
    type.Base<VehicleDriving>().Field("wheelBase", &CarDriving::wheelBase);
}

}  // namespace citydrive
