"""Vehicles, the player, the cameras and the traffic pool."""

from .assets import MALE_SKINS, SKINS
from .districts import DISTRICT_NAMES
from .kit import num, ref, WHITE, box, comp, obj, renderer, sphere
from .layout import HALF_CITY, bx, bz
from .levels import target_car


# Vehicles, the player and the cameras (the vehicle and traffic kit's components).

# kind: (carType, handling, width, length, colour, cabin colour, seats, mass)
VEHICLE_KINDS = {
    "car": ("normalCar", "car", 2.0, 4.4, (0.80, 0.15, 0.15, 1), (0.25, 0.1, 0.1, 1), 0, 1200),
    "taxi": ("taxi", "car", 2.0, 4.6, (1.0, 0.82, 0.05, 1), (0.2, 0.2, 0.2, 1), 2, 1250),
    "policeCar": ("police", "car", 2.1, 4.8, (0.12, 0.22, 0.62, 1), (0.92, 0.92, 0.95, 1), 0, 1400),
    "schoolBus": ("bus", "bus", 2.6, 11.0, (1.0, 0.66, 0.05, 1), (0.2, 0.2, 0.2, 1), 4, 9000),
    "van": ("van", "van", 2.2, 5.6, (0.92, 0.92, 0.90, 1), (0.3, 0.45, 0.7, 1), 0, 2500),
    "trafficCar": ("normalCar", "car", 2.0, 4.4, (0.45, 0.55, 0.70, 1), (0.15, 0.18, 0.25, 1), 0, 1200),
    "trafficHatch": ("normalCar", "car", 1.8, 3.8, (0.55, 0.75, 0.45, 1), (0.15, 0.2, 0.15, 1), 0, 1000),
    "trafficVan": ("van", "van", 2.2, 5.4, (0.85, 0.85, 0.82, 1), (0.25, 0.3, 0.35, 1), 0, 2300),
    "trafficTruck": ("van", "van", 2.5, 8.0, (0.35, 0.4, 0.5, 1), (0.8, 0.3, 0.1, 1), 0, 6000),
    "sportsCar": ("normalCar", "sports", 2.0, 4.3, (0.9, 0.4, 0.05, 1), (0.1, 0.1, 0.1, 1), 0, 1100),
}


def vehicle_template(kind):
    car_type, handling, w, l, color, cabin, seats, mass = VEHICLE_KINDS[kind]
    seat_objs = []
    for i in range(seats):
        sx = -0.45 if i % 2 == 0 else 0.45
        sz = -0.6 - 1.6 * (i // 2) if kind == "schoolBus" else -0.7
        seat_objs.append(obj("seat%d" % i, "Seat %d" % i, pos=(sx, 0.5, sz), active=False,
                             comps=[comp("PedestriansSkinManager", {"passangerMat": "#seat%dMesh" % i})],
                             children=[obj("seat%dMesh" % i, "Seat mesh",
                                           comps=[renderer(0.55, 0.55, (0.9, 0.75, 0.6, 1), 3, shape="circle")])]))
    parts = {"carType": car_type}
    children = [obj(None, "Cabin", pos=(0, 0, l * 0.12), comps=[renderer(w * 0.86, l * 0.36, cabin, 3)])]
    if seats:
        parts.update({"passangers": ["#seat%d" % i for i in range(seats)], "passangerPoint": "#passengerPoint",
                      "passangerDoor": "#passengerDoor"})
        children += [
            obj("passengerPoint", "Passenger point", pos=(-(w / 2 + 1.6), 0, 0.4), rot=90),
            obj("passengerDoor", "Passenger door", pos=(-w / 2, 0, 0.4),
                comps=[renderer(0.2, 1.1, cabin, 3)]),
        ] + seat_objs
    ai = {"startStatus": "AI", "cruisingSpeed": TRAFFIC_TOP_SPEED_KMH, "detectingDistance": 5} \
        if kind.startswith("traffic") else {"startStatus": "EmptyOff"}
    return {"name": kind[0].upper() + kind[1:], "tag": "Vehicle", "components": [
        comp("Rigidbody", {"mass": mass, "drag": 0.1, "angularDrag": 2}),
        box(w, 1.6 if kind != "schoolBus" else 3, l),
        comp("CarDriving", {"handling": handling}),
        comp("CarComponents", parts),
        comp("AiDriving", ai),
        renderer(w, l, color, 3),
    ], "children": children}


def bike_template():
    return {"name": "Motorbike", "tag": "Vehicle", "components": [
        comp("Rigidbody", {"mass": 220, "drag": 0.1, "angularDrag": 2}),
        box(0.8, 1.2, 2.1),
        comp("BikeDriving", {"handling": "bike"}),
        comp("BikeComponents", {"carType": "moto"}),
        comp("AiDriving", {"startStatus": "EmptyOff"}),
        renderer(0.8, 2.1, (0.15, 0.15, 0.15, 1), 3),
    ], "children": [obj(None, "Tank", pos=(0, 0, 0.25), comps=[renderer(0.6, 0.7, (0.85, 0.1, 0.1, 1), 3)])]}


def walker_template():
    skins = list(SKINS) + list(MALE_SKINS)
    return {"name": "Pedestrian", "tag": "Pedestrian", "active": False, "components": [
        comp("Rigidbody", {"mass": 70, "freezeRotation": True}),
        sphere(0.35),
        comp("StreetPedestrian", {"walkSpeed": 1.4}),
        comp("PedestrianManager", {"skinMaterials": ["#walkerBody:Renderer"], "skins": skins}),
    ], "children": [obj("walkerBody", "Body", comps=[renderer(0.7, 0.7, WHITE, 3, shape="circle")])]}


# Where the drivable vehicles stand when the game starts: (id, kind, x, z, yaw).
CAR_PARK_ROW_Z = 8.0
VEHICLES = [
    ("schoolBus1", "schoolBus", -19, CAR_PARK_ROW_Z, 180),
    ("van1", "van", -13, CAR_PARK_ROW_Z, 180),
    ("policeCar1", "policeCar", -8, CAR_PARK_ROW_Z, 180),
    ("taxi1", "taxi", -3, CAR_PARK_ROW_Z, 180),
    ("car1", "car", 2, CAR_PARK_ROW_Z, 180),
    ("car2", "car", 7, CAR_PARK_ROW_Z, 180),
    ("bike1", "bike", 11, CAR_PARK_ROW_Z, 180),
    ("bike2", "bike", 14, CAR_PARK_ROW_Z, 180),
    ("policeCar2", "policeCar", bx(4) + 14, bz(6) - 16, 90),
    ("taxi2", "taxi", bx(7) - 20, bz(5) - 22, 0),
    ("schoolBus2", "schoolBus", bx(6) + 18, bz(7) - 10, 90),
    ("van2", "van", bx(7) - 16, bz(3) + 20, 270),
    ("car3", "car", bx(6) - 20, bz(3) + 20, 0),
    ("car4", "car", bx(7) - 20, bz(7) - 22, 90),
]
PLAYER_START = (2, 0, -2)
# Traffic: the spawner keeps TRAFFIC_KEPT cars and WALKERS_KEPT pedestrians around the player in the centre
# (fewer in the districts: their TrafficZone densities), from pools a little larger. Pool cars take the
# models and colours below in turn.
TRAFFIC_CARS = 52
WALKERS = 100
TRAFFIC_KEPT = 48
WALKERS_KEPT = 92
TRAFFIC_SPAWN = {"minSpawnDistance": 50, "maxSpawnDistance": 140, "despawnDistance": 150}
TRAFFIC_TOP_SPEED_KMH = 70  # the lanes' limits keep them slower off the ring road
TRAFFIC_MODELS = ["trafficCar", "trafficHatch", "trafficCar", "trafficVan", "trafficHatch", "trafficCar",
                  "trafficTruck"]
TRAFFIC_COLOURS = [(0.45, 0.55, 0.70, 1), (0.75, 0.15, 0.15, 1), (0.92, 0.92, 0.9, 1), (0.15, 0.15, 0.18, 1),
                   (0.2, 0.5, 0.3, 1), (0.85, 0.65, 0.15, 1), (0.55, 0.55, 0.6, 1), (0.35, 0.25, 0.55, 1),
                   (0.1, 0.45, 0.75, 1), (0.6, 0.35, 0.2, 1), (0.95, 0.5, 0.6, 1)]
POOL_Z = -(HALF_CITY + 50)   # where the pooled traffic waits (inactive) outside the walls
POOL_ROW = 60                # pooled objects per row there


def vehicle(ident, kind, x, z, yaw, active=True, fields=None, comps=None, children=None):
    template = "bike" if kind == "bike" else kind
    o = obj(ident, ident, pos=(x, 0, z), rot=yaw, active=active, template=template, fields=fields)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def kit_objects():
    out = []
    player = obj("player", "Player", pos=PLAYER_START, rot=0, tag="Player", comps=[
        comp("Rigidbody", {"mass": 70, "freezeRotation": True}),
        box(0.7, 1.8, 0.7),
        comp("CharacterUserInput"),
        comp("CharacterMotion", {"walkSpeed": 4, "runSpeed": 7}),
        comp("VehicleEntering"),
        renderer(0.9, 0.9, (0.1, 0.75, 0.95, 1), 3, shape="circle"),
    ], children=[obj(None, "Nose", pos=(0, 0, 0.45), comps=[renderer(0.3, 0.3, WHITE, 3, shape="circle")])])
    out.append(player)
    arrows = [obj(kind + "Arrow", kind + " arrow", active=False,
                  comps=[renderer(2.4, 3.6, color, 3, shape="arrow")])
              for kind, color in (("police", (0.3, 0.5, 1, 0.9)), ("checkpoint", (1, 0.82, 0.1, 0.9)),
                                  ("collect", (1, 0.9, 0.3, 0.9)), ("van", (0.95, 0.6, 0.2, 0.9)),
                                  ("bus", (0.2, 0.75, 1, 0.9)), ("taxi", (0.3, 0.9, 0.4, 0.9)))]
    out.append(obj("trafficController", "Traffic controller", comps=[comp("TrafficController", {
        "vehicleCamera": "#vehicleCamera:Camera", "playerCamera": "#playerCamera:Camera", "player": "#player"})],
        children=[
            obj("vehicleCamera", "Vehicle camera", pos=PLAYER_START, children=arrows, comps=[
                comp("Camera", {"viewHeight": 80, "followSharpness": 6, "depth": 1,
                                "background": [0.30, 0.52, 0.28, 1]}, enabled=False)]),
            obj("playerCamera", "Player camera", pos=PLAYER_START, comps=[
                comp("Camera", {"target": "#player", "viewHeight": 46, "followSharpness": 8, "depth": 1,
                                "background": [0.30, 0.52, 0.28, 1]})]),
        ]))
    # The missions' scene camera (placed at a stop or a goal while a scripted moment plays) and the object they
    # switch off meanwhile.
    out.append(obj("sceneCamera", "Scene camera", active=False, comps=[comp("Camera", {
        "viewHeight": 34, "followSharpness": 0, "depth": 5, "background": [0.30, 0.52, 0.28, 1]})]))
    out.append(obj("gameCamera", "Game camera rig"))
    # Vehicles and walkers stand at the root: triggers and the AI drivers tell them by their top-most object.
    out += [vehicle(*v) for v in VEHICLES]
    out.append(target_car())
    pool = []
    for i in range(TRAFFIC_CARS):
        color = TRAFFIC_COLOURS[i % len(TRAFFIC_COLOURS)]
        pool.append(vehicle("traffic%d" % (i + 1), TRAFFIC_MODELS[i % len(TRAFFIC_MODELS)],
                            -240 + 10 * (i % POOL_ROW), POOL_Z - 10 * (i // POOL_ROW), 0, active=False,
                            fields={"Renderer": {"color": [num(c) for c in color]}}))
    walkers = []
    ragdolls = []
    for i in range(WALKERS):
        x, z = -240 + 4 * (i % POOL_ROW), POOL_Z - 30 - 8 * (i // POOL_ROW)
        walkers.append(obj("walker%d" % (i + 1), "walker%d" % (i + 1), template="walker", pos=(x, 0, z),
                           fields={"PedestrianManager": {"ragdollBody": "#ragdoll%d" % (i + 1)}}))
        ragdolls.append(obj("ragdoll%d" % (i + 1), "Knocked-down pedestrian", pos=(x, 0, z - 4),
                            active=False, comps=[renderer(1.6, 0.6, (0.6, 0.2, 0.2, 1), 2)]))
    out.append(obj("traffic", "Traffic", comps=[comp("TrafficSpawner", {
        "carPool": ["#traffic%d" % (i + 1) for i in range(TRAFFIC_CARS)],
        "pedestrianPool": ["#walker%d" % (i + 1) for i in range(WALKERS)],
        "carCount": TRAFFIC_KEPT, "pedestrianCount": WALKERS_KEPT, **TRAFFIC_SPAWN,
        "zones": [ref(name + "District", "TrafficZone") for name in DISTRICT_NAMES]})], children=ragdolls))
    return out + pool + walkers
