/*
 * Registers the empty manager component, with no fields to describe.
 */
#include "missions/cars_mission_manager.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(CarsMissionManager) {}

}  // namespace citydrive
