#pragma once
// The vehicle models, made in code: one body mesh per kind (paint takes the instance's colour; lamps and
// the light bar light up from the instance's parameters) and where its wheels sit. Wheels are drawn apart
// so they can steer and spin.
#include <vector>

#include "app/render3d/frame_scene.h"
#include "app/render3d/mesh_builder.h"

namespace citydrive {

struct WheelPlace {
    Vec3 position{0};  ///< axle centre in the vehicle's frame (x right, y up, z forward)
    float radius = 0.35f;
    float width = 0.25f;
    bool steers = false;
};

struct VehicleModel {
    MeshBuilder body;
    std::vector<WheelPlace> wheels;
    Vec2 footprint{2, 4.4f};  ///< width and length the model is made for
};

/// The model of a kind.
VehicleModel BuildVehicleModel(VehicleKind kind);
/// A wheel of radius 0.5 and width 1 about the x axis, with a hub and spokes that show it turning.
MeshBuilder BuildWheel();
/// The rider of a motorbike, seated, in the bike's frame.
MeshBuilder BuildRider();

}  // namespace citydrive
