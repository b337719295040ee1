/*
 * Registers the marker's icon, colour, size and label by name, and holds no other behaviour.
 */
#include "engine/models/waypoint_marker.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(WaypointMarker) {
    type.Field("icon", &WaypointMarker::icon)
        .Field("color", &WaypointMarker::color)
        .Field("size", &WaypointMarker::size)
        .Field("label", &WaypointMarker::label);
}

}  // namespace citydrive
