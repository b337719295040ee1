/*
 * Builds the meshes of the vehicles mostly from boxes, with y up, z towards the front and the
 * origin on the ground in the middle of the footprint. BuildVehicleModel picks a builder by kind:
 * the taxi, police and sports car take the body that Car makes from a CarShape and add parts to
 * it, while the bus, van and motorbike are laid out by themselves. Wheels are not in the body mesh
 * but listed in the model, and BuildWheel makes a mesh for them. BuildRider makes a separate
 * figure that fits the motorbike's coordinates.
 */
#include "app/render3d/vehicle_models.h"

#include <glm/gtc/matrix_transform.hpp>

namespace citydrive {

namespace {

constexpr Color kPaintWhite{1, 1, 1, 1};  // Paint surfaces: the instance's colour
constexpr Color kGlassTint{0.16f, 0.22f, 0.3f, 1};
constexpr Color kTrim{0.13f, 0.13f, 0.15f, 1};
constexpr Color kChrome{0.75f, 0.76f, 0.8f, 1};
constexpr Color kLampRed{0.55f, 0.05f, 0.05f, 1};
constexpr Color kLampWhite{0.95f, 0.95f, 0.85f, 1};
constexpr Color kSirenRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kSirenBlue{0.1f, 0.3f, 1.0f, 1};

/// Proportions of a car-like body; every car kind is one of these plus its extras.
struct CarShape {
    float width, length;
    float floor, beltLine;          ///< bottom of the body and top of the lower body
    float cabinTop;                 ///< roof height
    float cabinLength, cabinShift;  ///< cabin length and its centre along z
    Vec2 cabinTaper;                ///< roof size relative to the cabin's base (x, z)
    float wheelRadius, wheelInset;  ///< wheel size; distance of the axles from the ends
};

// The values follow the order of the fields in CarShape. Nearly all are floats, so reordering the
// fields would compile and quietly change the cars.
constexpr CarShape kCarShape{1.9f, 4.3f, 0.32f, 0.95f, 1.55f, 2.2f, -0.25f, {0.86f, 0.62f}, 0.36f, 0.85f};
constexpr CarShape kSportsShape{1.95f, 4.25f, 0.24f, 0.78f, 1.18f, 1.8f, -0.45f, {0.8f, 0.5f}, 0.36f, 0.8f};

// Head lamps go on the +z end and brake lamps on the -z end, each with its own Surface so that
// they can be told apart when drawn. On the standard car a head lamp's centre is at x = 0.65 and
// it spans 0.44 to 0.86, clear of the grille, which ends at 0.38.
void Lamps(MeshBuilder& m, float width, float length, float height) {
    for (float side : {-1.0f, 1.0f}) {
        m.Box({side * (width * 0.5f - 0.3f), height, length * 0.5f}, {0.42f, 0.16f, 0.06f}, kLampWhite,
              Surface::HeadLamp);
        m.Box({side * (width * 0.5f - 0.28f), height, -length * 0.5f}, {0.38f, 0.16f, 0.06f}, kLampRed,
              Surface::BrakeLamp);
    }
}

// Adds four wheels on two axles set in equally from both ends, for the standard car at z = 1.3 and
// -1.3. The centre is one radius above the ground, so the tyre just touches it. The last value
// marks the front axle.
void Wheels(VehicleModel& model, float width, float length, float radius, float inset, float track = 0.1f) {
    for (float z : {length * 0.5f - inset, -(length * 0.5f - inset)})
        for (float side : {-1.0f, 1.0f})
            model.wheels.push_back({{side * (width * 0.5f - track), radius, z}, radius, 0.26f, z > 0});
}

// The footprint covers the body's width and length alone. Bumpers and mirrors reach past it: the
// standard car's front bumper ends at z = 2.24, while half its length is 2.15.
VehicleModel Car(const CarShape& s) {
    VehicleModel model;
    model.footprint = {s.width, s.length};
    MeshBuilder& m = model.body;
    const float lowerHeight = s.beltLine - s.floor;
    // Lower body, its nose and tail a little rounded by a taper.
    m.TaperedBox({0, s.floor + lowerHeight * 0.5f, 0}, {s.width, lowerHeight, s.length}, {0.98f, 0.96f}, 0,
                 kPaintWhite, Surface::Paint);
    // Cabin: glass all round, a painted roof on top.
    const float cabinHeight = s.cabinTop - s.beltLine;
    // The glass takes the lower nine tenths of the cabin and stands on the belt line. On the
    // standard car, whose cabin is 0.6 high, it runs from 0.95 to 1.49.
    m.TaperedBox({0, s.beltLine + cabinHeight * 0.45f, s.cabinShift},
                 {s.width * 0.9f, cabinHeight * 0.9f, s.cabinLength}, s.cabinTaper, 0, kGlassTint,
                 Surface::Glass);
    // The roof's top is exactly cabinTop and its underside dips into the glass (1.47 against
    // 1.49), so no gap shows. It follows the tapered top of the glass with 0.02 to spare on each
    // side.
    m.Box({0, s.cabinTop - 0.04f, s.cabinShift},
          {s.width * 0.9f * s.cabinTaper.x + 0.04f, 0.08f, s.cabinLength * s.cabinTaper.y + 0.04f},
          kPaintWhite, Surface::Paint);
    // Bumpers and sills.
    m.Box({0, s.floor + 0.12f, s.length * 0.5f + 0.02f}, {s.width * 0.96f, 0.2f, 0.14f}, kTrim);
    m.Box({0, s.floor + 0.12f, -s.length * 0.5f - 0.02f}, {s.width * 0.96f, 0.2f, 0.14f}, kTrim);
    // Front grille.
    m.Box({0, s.floor + 0.38f, s.length * 0.5f + 0.01f}, {s.width * 0.4f, 0.16f, 0.04f}, kTrim);
    // High enough to clear the bumper: on the standard car the lamps start at 0.66 and the bumper
    // ends at 0.54.
    Lamps(m, s.width, s.length, s.floor + 0.42f);
    // Side mirrors.
    for (float side : {-1.0f, 1.0f})
        m.Box({side * (s.width * 0.5f + 0.06f), s.beltLine + 0.08f, s.cabinShift + s.cabinLength * 0.42f},
              {0.12f, 0.1f, 0.16f}, kPaintWhite, Surface::Paint);
    Wheels(model, s.width, s.length, s.wheelRadius, s.wheelInset);
    return model;
}

VehicleModel Taxi() {
    VehicleModel model = Car(kCarShape);
    MeshBuilder& m = model.body;
    // Roof sign, lit, and a chequered band along the doors.
    m.TaperedBox({0, kCarShape.cabinTop + 0.13f, kCarShape.cabinShift}, {0.8f, 0.22f, 0.32f}, {0.9f, 0.7f}, 0,
                 {1, 0.95f, 0.6f, 1}, Surface::HeadLamp);
    // Even squares sit at 0.83 and odd ones at 0.75. As each is 0.08 high, the two rows meet at
    // 0.79. Along the car they go from z = -1.2 to 0.9, half of each 0.3 step filled. The extra
    // 0.005 in x keeps their faces out of the body's side plane, where they would flicker.
    for (int i = 0; i < 8; ++i)
        for (float side : {-1.0f, 1.0f})
            m.Box({side * (kCarShape.width * 0.5f + 0.005f), kCarShape.beltLine - 0.12f - 0.08f * (i % 2),
                   -1.2f + 0.3f * i},
                  {0.02f, 0.08f, 0.15f}, kTrim);
    return model;
}

// The doors and lamps carry fixed colours, while the rest of the painted body still takes the
// instance's colour.
VehicleModel Police() {
    VehicleModel model = Car(kCarShape);
    MeshBuilder& m = model.body;
    // White doors on the painted body and a light bar: red on the left, blue on the right.
    for (float side : {-1.0f, 1.0f})
        m.Box({side * (kCarShape.width * 0.5f + 0.005f), 0.63f, -0.15f}, {0.02f, 0.5f, 1.7f},
              {0.96f, 0.96f, 0.98f, 1});
    m.Box({0, kCarShape.cabinTop + 0.04f, kCarShape.cabinShift}, {1.2f, 0.06f, 0.3f}, kTrim);
    // The two lamps span x from -0.6 to -0.04 and from 0.04 to 0.6, so together they are as wide
    // as the bar below. They sink 0.02 into it.
    m.Box({-0.32f, kCarShape.cabinTop + 0.12f, kCarShape.cabinShift}, {0.56f, 0.14f, 0.26f}, kSirenRed,
          Surface::SirenRed);
    m.Box({0.32f, kCarShape.cabinTop + 0.12f, kCarShape.cabinShift}, {0.56f, 0.14f, 0.26f}, kSirenBlue,
          Surface::SirenBlue);
    // Push bar.
    m.Box({0, 0.55f, kCarShape.length * 0.5f + 0.12f}, {1.2f, 0.4f, 0.08f}, kTrim);
    return model;
}

VehicleModel SportsCar() {
    VehicleModel model = Car(kSportsShape);
    MeshBuilder& m = model.body;
    // Rear wing on two posts, side intakes.
    const float z = -kSportsShape.length * 0.5f + 0.25f;
    // The posts stand on the belt line and end at 0.98, just inside the wing, whose underside is
    // at 0.975. A change to one height needs the other to follow.
    for (float side : {-0.6f, 0.6f})
        m.Box({side, kSportsShape.beltLine + 0.1f, z}, {0.08f, 0.2f, 0.1f}, kTrim);
    m.Box({0, kSportsShape.beltLine + 0.22f, z}, {kSportsShape.width * 0.92f, 0.05f, 0.38f}, kTrim);
    for (float side : {-1.0f, 1.0f})
        m.Box({side * (kSportsShape.width * 0.5f + 0.005f), 0.5f, -0.6f}, {0.02f, 0.18f, 0.7f}, kTrim);
    // A stripe over the bonnet.
    m.Box({0, kSportsShape.beltLine + 0.005f, 1.1f}, {0.36f, 0.01f, 1.9f}, {0.1f, 0.1f, 0.1f, 1});
    return model;
}

VehicleModel Bus() {
    VehicleModel model;
    const float w = 2.5f, l = 9.0f, floor = 0.45f, top = 3.0f;
    model.footprint = {w, l};
    MeshBuilder& m = model.body;
    m.TaperedBox({0, (floor + top) * 0.5f, 0}, {w, top - floor, l}, {0.98f, 0.99f}, 0, kPaintWhite,
                 Surface::Paint);
    // A row of windows down each side and the big windscreen.
    for (int i = 0; i < 7; ++i)
        for (float side : {-1.0f, 1.0f})
            m.Box({side * (w * 0.5f + 0.01f), 2.15f, -3.5f + 1.15f * i}, {0.02f, 0.85f, 0.95f}, kGlassTint,
                  Surface::Glass);
    m.Box({0, 2.0f, l * 0.5f + 0.01f}, {w * 0.86f, 1.1f, 0.02f}, kGlassTint, Surface::Glass);
    m.Box({0, 2.15f, -l * 0.5f - 0.01f}, {w * 0.7f, 0.7f, 0.02f}, kGlassTint, Surface::Glass);
    // Black band under the windows, white roof, stop-arm sign.
    for (float side : {-1.0f, 1.0f})
        m.Box({side * (w * 0.5f + 0.012f), 1.45f, 0}, {0.02f, 0.12f, l * 0.98f}, kTrim);
    m.Box({0, top + 0.03f, 0}, {w * 0.9f, 0.06f, l * 0.9f}, {0.95f, 0.95f, 0.92f, 1});
    m.Box({-w * 0.5f - 0.12f, 1.6f, 2.8f}, {0.04f, 0.4f, 0.4f}, {0.85f, 0.1f, 0.1f, 1});
    m.Box({0, floor + 0.15f, l * 0.5f + 0.05f}, {w * 0.95f, 0.28f, 0.12f}, kTrim);
    m.Box({0, floor + 0.15f, -l * 0.5f - 0.05f}, {w * 0.95f, 0.28f, 0.12f}, kTrim);
    Lamps(m, w, l, floor + 0.45f);
    // Amber lamps at the top corners, with the same Surface as the head lamps and so drawn like
    // them.
    for (float side : {-1.0f, 1.0f})
        m.Box({side * (w * 0.5f - 0.15f), top - 0.1f, l * 0.5f + 0.02f}, {0.2f, 0.12f, 0.04f},
              {1, 0.6f, 0.1f, 1}, Surface::HeadLamp);
    // Not done by Wheels, which sets both axles in by the same distance: here the front one is at
    // 2.9 and the rear one at -2.5.
    for (float z : {l * 0.5f - 1.6f, -(l * 0.5f - 2.0f)})
        for (float side : {-1.0f, 1.0f})
            model.wheels.push_back({{side * (w * 0.5f - 0.2f), 0.5f, z}, 0.5f, 0.34f, z > 0});
    return model;
}

VehicleModel Van() {
    VehicleModel model;
    const float w = 2.1f, l = 5.2f, floor = 0.38f;
    model.footprint = {w, l};
    MeshBuilder& m = model.body;
    // Cargo box, then a short sloped cab.
    m.Box({0, (floor + 2.4f) * 0.5f, -0.6f}, {w, 2.4f - floor, l - 1.2f}, kPaintWhite, Surface::Paint);
    // The cab covers z from 1.4 to 2.6 and the cargo box ends at 1.4, so they meet without a gap.
    // Changing the length of one means changing the other.
    m.TaperedBox({0, (floor + 1.1f) * 0.5f, l * 0.5f - 0.6f}, {w, 1.1f - floor, 1.2f}, {1, 0.95f}, 0,
                 kPaintWhite, Surface::Paint);
    // Stands on the cab, whose top is at 1.1, with its back against the cargo box.
    m.TaperedBox({0, 1.6f, l * 0.5f - 0.9f}, {w * 0.98f, 1.0f, 0.6f}, {0.96f, 0.3f}, -0.2f, kGlassTint,
                 Surface::Glass);
    for (float side : {-1.0f, 1.0f}) {
        m.Box({side * (w * 0.5f + 0.01f), 1.65f, l * 0.5f - 1.1f}, {0.02f, 0.6f, 0.7f}, kGlassTint,
              Surface::Glass);
        m.Box({side * (w * 0.5f + 0.01f), 1.3f, -0.8f}, {0.02f, 0.5f, 2.6f},
              {0.95f, 0.6f, 0.15f, 1});  // company stripe
    }
    m.Box({0, floor + 0.1f, l * 0.5f + 0.03f}, {w * 0.96f, 0.2f, 0.12f}, kTrim);
    m.Box({0, floor + 0.1f, -l * 0.5f - 0.03f}, {w * 0.96f, 0.2f, 0.12f}, kTrim);
    m.Box({0, 1.4f, -l * 0.5f - 0.005f}, {0.02f, 1.8f, 0.01f}, kTrim);  // rear door seam
    Lamps(m, w, l, floor + 0.4f);
    Wheels(model, w, l, 0.4f, 0.85f);
    return model;
}

// Only the tank and tail are Paint, so they alone show the instance's colour. Both wheels lie on
// the centre line, hence the separate entries instead of a call to Wheels.
VehicleModel Motorbike() {
    VehicleModel model;
    model.footprint = {0.8f, 2.1f};
    MeshBuilder& m = model.body;
    m.Box({0, 0.55f, 0}, {0.22f, 0.22f, 1.1f}, kTrim);  // frame
    m.TaperedBox({0, 0.8f, 0.2f}, {0.42f, 0.26f, 0.55f}, {0.8f, 0.8f}, 0, kPaintWhite,
                 Surface::Paint);                                                 // tank
    m.Box({0, 0.8f, -0.35f}, {0.34f, 0.1f, 0.6f}, {0.08f, 0.08f, 0.08f, 1});      // seat
    m.Box({0, 0.65f, -0.75f}, {0.3f, 0.22f, 0.4f}, kPaintWhite, Surface::Paint);  // tail
    m.Box({0, 0.75f, 0.72f}, {0.1f, 0.5f, 0.1f}, kChrome);                        // fork
    m.Box({0, 1.02f, 0.62f}, {0.72f, 0.05f, 0.05f}, kTrim);                       // handlebar
    m.Box({0, 0.92f, 0.8f}, {0.18f, 0.14f, 0.06f}, kLampWhite, Surface::HeadLamp);
    m.Box({0, 0.72f, -0.97f}, {0.14f, 0.08f, 0.04f}, kLampRed, Surface::BrakeLamp);
    m.Box({0.16f, 0.38f, -0.45f}, {0.1f, 0.1f, 0.7f}, kChrome);  // exhaust
    model.wheels.push_back({{0, 0.33f, 0.75f}, 0.33f, 0.14f, true});
    model.wheels.push_back({{0, 0.33f, -0.75f}, 0.33f, 0.16f, false});
    return model;
}

}  // namespace

// Without a default case, compilers that check enum switches can warn about a kind that was added
// but not handled. Car, Count and values outside the enum get the standard car.
VehicleModel BuildVehicleModel(VehicleKind kind) {
    switch (kind) {
        case VehicleKind::SportsCar:
            return SportsCar();
        case VehicleKind::Taxi:
            return Taxi();
        case VehicleKind::Police:
            return Police();
        case VehicleKind::Bus:
            return Bus();
        case VehicleKind::Van:
            return Van();
        case VehicleKind::Motorbike:
            return Motorbike();
        case VehicleKind::Car:
        case VehicleKind::Count:
            break;
    }
    return Car(kCarShape);
}

MeshBuilder BuildWheel() {
    MeshBuilder m;
    // The cylinder's own axis is y; a quarter turn about z lays it along x, the axle.
    const glm::mat4 axisX = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3{0, 0, 1});
    m.Cylinder(axisX, 10, {0.08f, 0.08f, 0.09f, 1});
    // Holds for what is added afterwards, so the tyre has to come first to keep its shadow.
    m.CastShadows(false);  // the hub and spokes lie within the tyre's shadow
    // The scale applies before the turn, in the cylinder's own axes: the hub has 0.6 of the tyre's
    // radius and is 4% longer, so its ends stand out of the tyre instead of sharing its faces.
    m.Cylinder(glm::scale(axisX, Vec3{0.6f, 1.04f, 0.6f}), 8, {0.62f, 0.63f, 0.66f, 1});
    // Two spokes on each face; they turn with the wheel.
    for (float side : {-0.53f, 0.53f}) {
        m.Box({side, 0, 0}, {0.04f, 0.56f, 0.12f}, {0.25f, 0.25f, 0.28f, 1});
        m.Box({side, 0, 0}, {0.04f, 0.12f, 0.56f}, {0.25f, 0.25f, 0.28f, 1});
    }
    return m;
}

// The hands, at x = 0.33 either side, y = 1.05 and z = 0.58, lie on the motorbike's handlebar (y =
// 1.02, z = 0.62, half width 0.36). Move the bar and the arms must move with it.
MeshBuilder BuildRider() {
    MeshBuilder m;
    const Color jacket{0.2f, 0.22f, 0.3f, 1}, helmet{0.95f, 0.95f, 0.95f, 1}, skin{0.9f, 0.72f, 0.56f, 1};
    m.TaperedBox({0, 1.25f, -0.2f}, {0.44f, 0.6f, 0.28f}, {0.9f, 0.9f}, 0.12f, jacket);  // leaning torso
    m.Box({0, 1.7f, -0.08f}, {0.3f, 0.3f, 0.32f}, helmet);
    // Just in front of the helmet, whose face is at z = 0.08; the visor runs from there to 0.1.
    m.Box({0, 1.68f, 0.09f}, {0.24f, 0.1f, 0.02f}, kGlassTint, Surface::Glass);
    for (float side : {-1.0f, 1.0f}) {
        m.Box({side * 0.2f, 0.95f, 0.05f}, {0.14f, 0.14f, 0.6f}, {0.15f, 0.15f, 0.2f, 1});  // thigh
        m.Box({side * 0.22f, 0.65f, 0.3f}, {0.12f, 0.5f, 0.14f}, {0.15f, 0.15f, 0.2f, 1});  // shin
        m.TaperedBox({side * 0.27f, 1.3f, 0.25f}, {0.1f, 0.1f, 0.55f}, {1, 1}, 0, jacket);  // arm to the bars
        m.Box({side * 0.33f, 1.05f, 0.58f}, {0.08f, 0.08f, 0.08f}, skin, Surface::Skin);
    }
    return m;
}

}  // namespace citydrive
