/*
 * Lists the visible waypoint markers of the active and persistent scenes, nearest first, from a
 * cached scan of their components.
 */
#include "app/map_markers.h"

#include <algorithm>
#include <typeinfo>

#include "app/autopilot/street_graph.h"
#include "engine/engine.h"
#include "engine/models/waypoint_marker.h"

namespace citydrive {

const std::vector<const WaypointMarker*>& MapMarkers::Goals(Engine& engine, const Vec3& from) {
    Scene& active = engine.activeScene();
    Scene& persistent = engine.persistentScene();
    // Walking all components is costly, so it is repeated only when the contents epoch or one of
    // the scenes has changed. Visibility and distance are worked out afresh on each call.
    if (!found_ || epoch_ != Scene::contentsEpoch() || active_ != &active || persistent_ != &persistent) {
        markers_.clear();
        for (Scene* scene : {&active, &persistent})
            for (Component* c : scene->components()) {
                // An exact type test: a cast that fails costs much more, on every component of a big city
                // (the class has no subclasses).
                if (typeid(*c) == typeid(WaypointMarker) && !c->destroyed())
                    markers_.push_back(static_cast<WaypointMarker*>(c));
            }
        epoch_ = Scene::contentsEpoch();
        active_ = &active;
        persistent_ = &persistent;
        found_ = true;
    }
    goals_.clear();
    for (const WaypointMarker* marker : markers_)
        if (marker->visibleOnDisplay()) goals_.push_back(marker);
    const auto distance = [&](const WaypointMarker* m) {
        return StreetGraph::Distance(m->transform().position(), from);
    };
    // Markers at equal distance keep the order of the scan, with the active scene's first.
    std::stable_sort(goals_.begin(), goals_.end(), [&](const WaypointMarker* a, const WaypointMarker* b) {
        return distance(a) < distance(b);
    });
    // The next call refills this list, so callers must not hold on to the reference.
    return goals_;
}

}  // namespace citydrive
