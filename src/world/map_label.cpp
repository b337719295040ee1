/*
 * Registers MapLabel and its three fields by name with the type registry.
 */
#include "world/map_label.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(MapLabel) {
    type.Field("text", &MapLabel::text).Field("street", &MapLabel::street).Field("alongZ", &MapLabel::alongZ);
}

}  // namespace citydrive
