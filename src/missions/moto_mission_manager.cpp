/*
 * Registers the component type without fields or operations of its own.
 */
#include "missions/moto_mission_manager.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(MotoMissionManager) {}

}  // namespace citydrive
