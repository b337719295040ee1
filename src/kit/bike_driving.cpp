#include "kit/bike_driving.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(BikeDriving) {
    type.Base<VehicleDriving>().Field("leanAngle", &BikeDriving::leanAngle);
}

}  // namespace citydrive
