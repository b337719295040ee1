"""Missions: one table per kind (one entry per level), their starters, goals and managers, the hub, and
the standalone gate runs."""

from .assets import MALE_SKINS, SKINS
from .kit import GOLD, GO_GREEN, box, comp, listener, num, obj, ref, renderer
from .layout import bx, bz, inter, lane_point, lot_point, ring_points, side_point
from .widgets import CLICK_SOUND, TOP, button, label, panel


# Missions: the hub, one container per kind (index = the manager's missionGroupID), each with its manager,
# starters and levels. Every kind has its own row of mission screens (ui.kind_screens: the same look for all,
# ids prefixed with the kind), so one kind closing its screens never shuts another kind's.

# key, group, manager type, level type, trigger type, trigger's manager field, trigger's level field,
# hub field, goal icon, vehicle required (sprite) or None
KINDS = [
    ("police", 0, "PoliceMissionsManager", "PoliceMission", "PoliceMissionTrigger", "policeMissionsManager",
     "policeMission", "policeMissionsManager", "policeIcon", "needPoliceCar"),
    ("checkpoint", 1, "checkpointMissionManager", "CheckPointMission", "CheckPointMissionTrigger",
     "checkpointManager", "checkPointMission", "checkpointsMissionManager", "checkpointIcon", None),
    ("collect", 2, "CollectMissionManager", "CollectMission", "CollectMissionTrigger", "collectMissionManager",
     "collectMission", "collectMissionManager", "coinIcon", None),
    ("van", 3, "VanMissionsManager", "VanMission", "VanMissionTrigger", "vanMissionsManager", "vanMission",
     "vanMissionsManager", "parcelIcon", "needVan"),
    ("bus", 4, "BusMissionManager", "BusMission", "BusMissionTrigger", "busMissionsManager", "busMission",
     "busMissionManager", "busStopIcon", "needSchoolBus"),
    ("taxi", 5, "TaxiMissionManager", "TaxiMission", "TaxiMissionTrigger", "taxiMissionsManager", "taxiMission",
     "taxiMissionManager", "taxiPickupIcon", "needTaxi"),
]
KIND = {k[0]: k for k in KINDS}
# A kind's screens in the order of its manager's missionScreens; each is the object "<kind><screen>". The kinds
# that need no vehicle have the first five.
SCREEN_ROW = ["OfferScreen", "CountdownScreen", "RunningScreen", "FinishedScreen", "FailedScreen",
              "VehicleRequiredScreen", "OutOfVehicleScreen"]
KIND_COLOURS = {"police": (0.25, 0.45, 1.0, 0.55), "checkpoint": (1.0, 0.82, 0.1, 0.55),
                "collect": (1.0, 0.9, 0.3, 0.55), "van": (0.95, 0.6, 0.2, 0.55), "bus": (0.2, 0.75, 1.0, 0.55),
                "taxi": (0.3, 0.9, 0.4, 0.55)}
KIND_LABELS = {"police": "POLICE", "checkpoint": "RACE", "collect": "COINS", "van": "DELIVERY",
               "bus": "SCHOOL BUS", "taxi": "TAXI"}
CALL_WAIT = {"police": (15, 30), "taxi": (10, 25)}

CHECKPOINT_LEVELS = [
    {"starter": (12, -18), "time": 90, "reward": 800,
     "route": [(5, 6), (5, 5), (4, 5), (4, 4), (5, 4), (6, 4), (6, 5), (6, 6), (5, 6)]},
    {"starter": side_point(7, 7, "w", -10), "time": 100, "reward": 1200,
     "route": [(7, 7), (7, 8), (6, 8), (5, 8), (5, 7), (6, 7), (6, 6), (7, 6), (7, 7)]},
    {"starter": side_point(3, 5, "n", 10), "time": 120, "reward": 1600,
     "route": [(4, 5), (4, 4), (3, 4), (3, 3), (4, 3), (5, 3), (5, 4), (5, 5), (4, 5), (3, 5), (3, 6)]},
    # Out of the centre: a lap of the north-east suburbs on the ring road, and a sprint round the harbour.
    {"starter": side_point(8, 8, "n", 20), "time": 150, "reward": 2200,
     "route": [(9, 8), (10, 8), (11, 8), (11, 9), (11, 10), (11, 11), (10, 11), (9, 11), (9, 10), (9, 9), (9, 8)]},
    {"starter": side_point(1, 2, "n", -30), "time": 140, "reward": 2000,
     "route": [(2, 2), (1, 2), (0, 2), (0, 3), (0, 4), (0, 5), (1, 5), (2, 5), (2, 4), (2, 3), (2, 2)]},
]


COLLECT_LEVELS = [
    {"starter": side_point(5, 4, "n", 0), "start": ((-58, 28), 90), "time": 90, "reward": 600,
     "coins": ring_points(5, 4, 10, start=0.58)},
    {"starter": side_point(6, 3, "e", 0), "start": ((-116, 84), 180), "time": 100, "reward": 900,
     "coins": ring_points(6, 3, 8, start=0.30) + [(-108 + 6, 84), (-88, 100), (-72, 100), (-56, 100)]},
    {"starter": side_point(4, 6, "w", 0), "start": ((44, -60), 180), "time": 110, "reward": 1200,
     "coins": [(44, -80), (44, -96), (56, -100), (72, -100), (72, -86), (72, -72), (72, -58), (72, -44),
               (88, -44), (100, -56), (100, -72), (86, -72)]},
    # Round the lakeside park and through the garden suburbs in the north-west.
    {"starter": side_point(4, 2, "e", 10), "start": lane_point((5, 3), (4, 3), 20), "time": 140, "reward": 1600,
     "coins": ring_points(4, 1, 12, start=0.1)},
    {"starter": side_point(8, 2, "e", 0), "start": lane_point((8, 3), (9, 3), 20), "time": 150, "reward": 1900,
     "coins": ring_points(8, 2, 8, start=0.6) + ring_points(9, 2, 6, start=0.1)},
]

# Warehouses: block, door side ("n" or "s"); the last two stand in the harbour.
WAREHOUSES = [((3, 3), "n"), ((3, 7), "n"), ((7, 3), "s"), ((1, 3), "n"), ((1, 8), "n")]
WAREHOUSE_LETTERS = "ABCDE"


def warehouse_bay(i):
    (br, bc), side = WAREHOUSES[i]
    sign = 1 if side == "n" else -1
    return (bx(bc), bz(br) + sign * 13)


VAN_LEVELS = [
    {"warehouse": 0, "time": 150, "reward": 1500,
     "drops": [side_point(4, 4, "w", 0), side_point(5, 3, "e", 0), side_point(4, 3, "n", 0)]},
    {"warehouse": 1, "time": 150, "reward": 1800,
     "drops": [side_point(4, 7, "w", 0), side_point(5, 7, "s", 0), side_point(4, 6, "n", 0)]},
    {"warehouse": 2, "time": 160, "reward": 2200,
     "drops": [side_point(6, 3, "e", 0), side_point(7, 4, "s", 0), side_point(6, 5, "w", 0),
               side_point(5, 3, "n", 0)]},
    # From the harbour's depots to the suburbs.
    {"warehouse": 3, "time": 200, "reward": 2600,
     "drops": [side_point(2, 2, "e", 0), side_point(4, 2, "w", 10), side_point(2, 1, "n", 20)]},
    {"warehouse": 4, "time": 220, "reward": 3000,
     "drops": [side_point(2, 9, "w", 0), side_point(4, 9, "s", 0), side_point(3, 10, "n", 0),
               side_point(2, 8, "e", 0)]},
]

SCHOOL = side_point(7, 6, "s", 0)
BUS_LEVELS = [
    {"starter": (-19, -14), "start": ((-12, 20), 0), "toSchool": True, "time": 150, "reward": 1800,
     "stops": [side_point(6, 4, "e", -10), side_point(7, 5, "s", 0)]},
    {"starter": (50, SCHOOL[1]), "start": ((55, SCHOOL[1]), 90), "toSchool": False, "time": 160, "reward": 2200,
     "stops": [side_point(6, 6, "e", 0), side_point(5, 7, "w", 0), side_point(5, 6, "s", 0)]},
    {"starter": side_point(6, 5, "n", 12), "start": ((-10, 100), 270), "toSchool": True, "time": 180,
     "reward": 2500, "stops": [side_point(5, 4, "n", 0), side_point(6, 3, "e", 0), side_point(7, 4, "e", 0)]},
    # The suburbs' children: from the north-east homes to school, and home again to the north-west.
    {"starter": side_point(8, 7, "w", 20), "start": lane_point((9, 7), (8, 7), 30), "toSchool": True,
     "time": 210, "reward": 2800, "stops": [side_point(8, 8, "s", 0), side_point(9, 8, "w", 0),
                                           side_point(9, 6, "e", 0)]},
    {"starter": (55 - 16, SCHOOL[1]), "start": ((50, SCHOOL[1]), 90), "toSchool": False, "time": 220,
     "reward": 3000, "stops": [side_point(8, 4, "e", 0), side_point(9, 3, "s", 0), side_point(8, 2, "n", 0)]},
]

TAXI_LEVELS = [
    {"pickup": side_point(5, 4, "s", 0), "drop": side_point(6, 6, "n", 0), "time": 100, "reward": 800,
     "inversed": False, "description": "A shopper needs a ride to the north-east side. Pick them up!"},
    {"pickup": side_point(4, 6, "e", 0), "drop": side_point(7, 4, "s", 0), "time": 120, "reward": 1100,
     "inversed": False, "description": "A fan is late for the match at the stadium!"},
    {"pickup": side_point(3, 4, "n", 0), "drop": side_point(5, 7, "w", 0), "time": 110, "reward": 1000,
     "inversed": True, "description": "A tourist wants a ride to the east side. Drive carefully!"},
    {"pickup": side_point(1, 6, "n", 0), "drop": side_point(9, 2, "e", 0), "time": 280, "reward": 2400,
     "inversed": False, "description": "A docker's shift is over: from the harbour to the north-west homes!"},
    {"pickup": side_point(9, 9, "w", 0), "drop": side_point(5, 1, "e", 20), "time": 290, "reward": 2600,
     "inversed": True, "description": "A family wants a day at the lake: across the city to the park!"},
]

CHASE_LOOP = [(6, 4), (6, 5), (6, 6), (7, 6), (7, 5), (7, 4), (6, 4)]
POLICE_LEVELS = [
    {"type": "chase", "time": 150, "reward": 2000, "speed": 45,
     "description": "A stolen car is racing around the station. Ram it or stay close to bust it!"},
    {"type": "robbery", "time": 120, "reward": 1500,
     "description": "A shop on the west side is being robbed! Stop there, then bring the report to the station.",
     "goals": [side_point(5, 3, "e", 0), side_point(6, 4, "s", 0)]},
    {"type": "assistance", "time": 150, "reward": 2500,
     "description": "Citizens need help: a broken-down car, a lost child and a fallen cyclist.",
     "goals": [side_point(4, 5, "w", 0), side_point(3, 4, "e", 0), side_point(4, 4, "s", 0)]},
    {"type": "robbery", "time": 270, "reward": 2800,
     "description": "A container is being looted at the harbour! Get there, then bring the report to the station.",
     "goals": [side_point(1, 9, "n", 0), side_point(6, 4, "s", 0)]},
    {"type": "assistance", "time": 300, "reward": 3200,
     "description": "Calls from the suburbs: a lost dog by the lake, a crash on the ring road, a fallen tree.",
     "goals": [side_point(6, 2, "n", 0), side_point(9, 10, "e", 0), side_point(9, 1, "s", 0)]},
]


def mission_pedestrian(ident, x, z, yaw=0, male=False, active=True, skin_color=(0.9, 0.75, 0.6, 1)):
    """A mission figure: idle, walk and wave motions, re-skinned through its mesh."""
    return obj(ident, ident, pos=(x, 0, z), rot=yaw, active=active, comps=[
        comp("AnimationPlayer", {"clips": ["idle", "walk", "wave"], "clip": "idle"}),
        comp("PedestrianController", {
            "pedestrianAnimaition": [ref(ident, "AnimationPlayer")], "idleAnimation": "idle",
            "walkAnimation": "walk", "waveAnimation": "wave", "passangerMat": "#%s/Mesh" % ident,
            "isMale": male}),
    ], children=[obj(None, "Mesh", comps=[renderer(0.8, 0.8, skin_color, 3, shape="circle")])])


def trigger_volume(size):
    return box(size, 3, size, trigger=True)


def marker(kind, lbl=None):
    f = {"icon": KIND[kind][8], "color": [num(c) for c in KIND_COLOURS[kind][:3]] + [1], "size": 1.2}
    if lbl:
        f["label"] = lbl
    return comp("WaypointMarker", f)


def starter(kind, index, x, z):
    key, _, mtype, _, ttype, mfield, _, _, _, vehicle_sprite = KIND[kind]
    fields = {mfield: ref(kind + "Manager", mtype), "TriggerType": "starter", "MissionID": index}
    if vehicle_sprite:
        fields["carTypeAllowed"] = key
    if kind == "van":
        fields["warehouseDoorToOpen"] = VAN_LEVELS[index]["warehouse"]
    ident = "%sStarter%d" % (kind, index + 1)
    return obj(ident, ident, pos=(x, 0, z), comps=[
        trigger_volume(8), comp(ttype, fields),
        renderer(7, 7, KIND_COLOURS[kind], 2, shape="circle", label=KIND_LABELS[kind] + " %d" % (index + 1))])


def goal(kind, ident, x, z, level_ident, size=9, lbl=None, extra=None, children=None, shape="circle"):
    key, _, mtype, ltype, ttype, mfield, lfield, _, _, vehicle_sprite = KIND[kind]
    fields = {mfield: ref(kind + "Manager", mtype), lfield: ref(level_ident, ltype), "TriggerType": "waypoint"}
    if vehicle_sprite:
        fields["carTypeAllowed"] = key
    if kind in ("checkpoint", "van"):
        fields["effectUsed"] = "@goalSpark"
    fields.update(extra or {})
    return obj(ident, ident, pos=(x, 0, z), comps=[
        trigger_volume(size), comp(ttype, fields), marker(kind, lbl),
        renderer(size - 1, size - 1, KIND_COLOURS[kind], 2, shape=shape, label=lbl)], children=children)


def camera_point(ident, x, z):
    return obj(ident, "Camera point", pos=(x + 6, 0, z - 6), rot=0)


def level_object(kind, index, comps, children):
    ident = "%sLevel%d" % (kind, index + 1)
    return obj(ident, ident, active=False, comps=comps, children=children)


def checkpoint_levels():
    starters, levels = [], []
    for i, lv in enumerate(CHECKPOINT_LEVELS):
        lid = "checkpointLevel%d" % (i + 1)
        starters.append(starter("checkpoint", i, *lv["starter"]))
        route = lv["route"]
        (sx, sz), yaw = lane_point(route[0], route[1], 14)
        gates = []
        for k, node in enumerate(route[1:]):
            x, z = inter(*node)
            gates.append(goal("checkpoint", "%sCheckpoint%d" % (lid, k + 1), x, z, lid, size=10, lbl=str(k + 1)))
        start = obj(lid + "Start", "Start", pos=(sx, 0, sz), rot=yaw)
        levels.append(level_object("checkpoint", i, [comp("CheckPointMission", {
            "checkpoints": [ref(g["id"]) for g in gates], "startingPoint": ref(start["id"]),
            "checkpointsSprites": [ref(g["id"], "Renderer") for g in gates],
            "disabledCheckpointColor": [1, 1, 1, 0.25], "activeCheckpointColor": [1, 0.82, 0.1, 0.85]})],
            [start] + gates))
    return starters, levels, CHECKPOINT_LEVELS


def collect_levels():
    starters, levels = [], []
    for i, lv in enumerate(COLLECT_LEVELS):
        lid = "collectLevel%d" % (i + 1)
        starters.append(starter("collect", i, *lv["starter"]))
        (sx, sz), yaw = lv["start"]
        start = obj(lid + "Start", "Start", pos=(sx, 0, sz), rot=yaw)
        coins = [goal("collect", "%sCoin%d" % (lid, k + 1), x, z, lid, size=3) for k, (x, z) in enumerate(lv["coins"])]
        levels.append(level_object("collect", i, [comp("CollectMission", {
            "checkpoints": [ref(c["id"]) for c in coins], "startingPoint": ref(start["id"])})], [start] + coins))
    return starters, levels, COLLECT_LEVELS


def van_levels():
    starters, levels = [], []
    for i, lv in enumerate(VAN_LEVELS):
        lid = "vanLevel%d" % (i + 1)
        bay_x, bay_z = warehouse_bay(lv["warehouse"])
        (br, bc), side = WAREHOUSES[lv["warehouse"]]
        sign = 1 if side == "n" else -1
        starters.append(starter("van", i, bay_x + 16, bay_z + sign * 8))
        start = obj(lid + "Start", "Start", pos=(bay_x - 16, 0, bay_z + sign * 6), rot=90)
        goals = [goal("van", lid + "Pickup", bay_x, bay_z, lid, size=8, lbl="LOAD")]
        goals += [goal("van", "%sDrop%d" % (lid, k + 1), x, z, lid, size=7, lbl="DROP %d" % (k + 1))
                  for k, (x, z) in enumerate(lv["drops"])]
        levels.append(level_object("van", i, [comp("VanMission", {
            "checkpoints": [ref(g["id"]) for g in goals], "startingPoint": ref(start["id"])})], [start] + goals))
    return starters, levels, VAN_LEVELS


def bus_levels():
    starters, levels = [], []
    for i, lv in enumerate(BUS_LEVELS):
        lid = "busLevel%d" % (i + 1)
        starters.append(starter("bus", i, *lv["starter"]))
        (sx, sz), yaw = lv["start"]
        start = obj(lid + "Start", "Start", pos=(sx, 0, sz), rot=yaw)
        kids, goals = [], []
        for k, (x, z) in enumerate(lv["stops"]):
            if lv["toSchool"]:
                kx, kz = x + 2.5, z + 2.5
            else:
                kx, kz = SCHOOL[0] - 4 + 2.5 * k, SCHOOL[1] + 3
            kids.append(mission_pedestrian("%sChild%d" % (lid, k + 1), kx, kz, yaw=180))
        stop_goals = []
        for k, (x, z) in enumerate(lv["stops"]):
            gid = "%sStop%d" % (lid, k + 1)
            stop_goals.append(goal("bus", gid, x, z, lid, size=12, lbl="STOP %d" % (k + 1), shape="box",
                                   extra={"cameraPoint": ref(gid + "Camera"), "pedestrian": ref(kids[k]["id"])},
                                   children=[camera_point(gid + "Camera", x, z)]))
        sid = lid + "School"
        school = goal("bus", sid, SCHOOL[0], SCHOOL[1], lid, size=12, lbl="SCHOOL", shape="box",
                      extra={"cameraPoint": ref(sid + "Camera"), "pedestrian": ref(kids[0]["id"])},
                      children=[camera_point(sid + "Camera", *SCHOOL)])
        goals = stop_goals + [school] if lv["toSchool"] else [school] + stop_goals
        levels.append(level_object("bus", i, [comp("BusMission", {
            "checkpoints": [ref(g["id"]) for g in goals], "startingPoint": ref(start["id"]),
            "pedestrains": [ref(c["id"]) for c in kids], "isInversed": not lv["toSchool"]})],
            [start] + goals + kids))
    return starters, levels, BUS_LEVELS


def taxi_levels():
    starters, levels = [], []
    rank = (bx(7) - 20, bz(5) - 12)
    for i, lv in enumerate(TAXI_LEVELS):
        lid = "taxiLevel%d" % (i + 1)
        starters.append(starter("taxi", i, rank[0] - 8 * i, rank[1]))
        (px, pz), (dx, dz) = lv["pickup"], lv["drop"]
        fare = mission_pedestrian(lid + "Fare", px + 3, pz + 3, yaw=180, male=(i == 1))
        pickup = goal("taxi", lid + "Pickup", px, pz, lid, size=8, lbl="PICK UP",
                      extra={"cameraPoint": ref(lid + "PickupCamera"), "pedestrian": ref(fare["id"])},
                      children=[camera_point(lid + "PickupCamera", px, pz)])
        drop = goal("taxi", lid + "Destination", dx, dz, lid, size=8, lbl="DROP OFF",
                    extra={"cameraPoint": ref(lid + "DestinationCamera"), "pedestrian": ref(fare["id"])},
                    children=[camera_point(lid + "DestinationCamera", dx, dz)])
        levels.append(level_object("taxi", i, [comp("TaxiMission", {
            "checkpoints": [ref(pickup["id"]), ref(drop["id"])], "pedestrains": [ref(fare["id"])],
            "missionDescription": lv["description"], "isInversed": lv["inversed"]})], [pickup, drop, fare]))
    return starters, levels, TAXI_LEVELS


def chase_route():
    """Points along the loop's right-hand lanes, and one where each turn's lanes meet in the intersection, so
    the stolen car turns there instead of cutting across the oncoming lane."""
    points = []
    loop = CHASE_LOOP + [CHASE_LOOP[1]]
    for a, b, n in zip(loop, loop[1:], loop[2:]):
        for d in (12, 36, 60):
            points.append(lane_point(a, b, d)[0])
        if n != (2 * b[0] - a[0], 2 * b[1] - a[1]):  # a turn at b: the corner where the two lanes cross
            (ax, az), _ = lane_point(a, b, 0)
            (nx, nz), _ = lane_point(b, n, 0)
            points.append((nx, az) if a[0] == b[0] else (ax, nz))
    return points


def target_car():
    (sx, sz), yaw = lane_point(CHASE_LOOP[0], CHASE_LOOP[1], 12)
    return obj("targetCar1", "Stolen car", pos=(sx, 0, sz), rot=yaw, active=False, tag="Vehicle", comps=[
        comp("Rigidbody", {"mass": 1200, "drag": 0.1, "angularDrag": 2}),
        box(2.0, 1.6, 4.4),
        comp("CarDriving", {"handling": "sports"}),
        comp("CarComponents", {"carType": "normalCar"}),
        comp("AiDriving", {"startStatus": "EmptyOff", "cruisingSpeed": 45, "entryTrigger": "#targetCar1Entry"}),
        renderer(2.0, 4.4, (0.1, 0.1, 0.1, 1), 3, label="STOLEN"),
        comp("TargetCar", {
            "FullHealth": 100, "healthBarContainer": "#targetCar1HealthBar", "carHealthBar": "#targetCar1HealthFill",
            "healthbarFull": [0.2, 0.85, 0.2, 1], "healthbar75perc": [0.6, 0.9, 0.2, 1],
            "healthbar50perc": [1, 0.85, 0.1, 1], "healthbar25perc": [1, 0.5, 0.1, 1],
            "healthbar10perc": [0.9, 0.1, 0.1, 1], "smoke1": "#targetCar1Smoke1", "smoke2": "#targetCar1Smoke2",
            "bustedBarContainer": "#policeBustedBar", "bustedBar": "#policeBustedBarFill:RectTransform",
            "bustingColor": [0.2, 0.45, 1, 1], "escapingColor": [0.9, 0.15, 0.15, 1], "distanceToEscape": 90,
            "distanceToBust": 12, "bustingSpeed": 20, "enemyVehicleBustSpeed": 20, "missionVehicleSpeed": 45},
            enabled=False),
    ], children=[
        obj(None, "Cabin", pos=(0, 0, 0.5), comps=[renderer(1.7, 1.6, (0.35, 0.35, 0.35, 1), 3)]),
        obj("targetCar1Entry", "Entry", active=False),
        obj("targetCar1HealthBar", "Health bar", active=False, pos=(0, 2, 0), children=[
            obj("targetCar1HealthFill", "Health", pos=(0, 2, 3.4), comps=[renderer(4, 0.5, (0.2, 0.85, 0.2, 1), 3)])]),
        obj("targetCar1Smoke1", "Smoke 1", active=False, comps=[comp("ParticleSystem", {
            "duration": 1, "startLifetime": 1.2, "startSize": 1.5, "startSpeed": 1.5,
            "startColor": [0.4, 0.4, 0.4, 0.8], "loop": True, "playOnAwake": True})]),
        obj("targetCar1Smoke2", "Smoke 2", active=False, comps=[comp("ParticleSystem", {
            "duration": 1, "startLifetime": 1.5, "startSize": 2.2, "startSpeed": 2,
            "startColor": [0.15, 0.15, 0.15, 0.9], "loop": True, "playOnAwake": True})]),
    ])


def police_levels():
    starters, levels, props = [], [], []
    yard = (bx(4) - 8, bz(6) - 18)
    for i, lv in enumerate(POLICE_LEVELS):
        lid = "policeLevel%d" % (i + 1)
        starters.append(starter("police", i, yard[0] - 8 * i, yard[1]))
        children, goals = [], []
        fields = {"missionDescription": lv["description"], "missionType": lv["type"]}
        if lv["type"] == "chase":
            (sx, sz), yaw = lane_point(CHASE_LOOP[0], CHASE_LOOP[1], 12)
            start = obj(lid + "Start", "Target start", pos=(sx, 0, sz), rot=yaw)
            route = [obj("%sRoute%d" % (lid, k + 1), "Route point", pos=(x, 0, z))
                     for k, (x, z) in enumerate(chase_route())]
            children = [start] + route
            fields.update({"checkpoints": ["#targetCar1"], "startingPoint": ref(start["id"]),
                           "aiCarSpeed": lv["speed"], "MissionAiWaypoints": [ref(p["id"]) for p in route]})
            props.append(obj("policeProps%d" % (i + 1), "Chase roadblock", active=False, children=[
                obj(None, "Cone", pos=(sx - 14 + 1.5 * k, 0, sz - 8), comps=[
                    renderer(0.8, 0.8, (1, 0.45, 0.05, 1), 2, shape="circle")]) for k in range(4)]))
        else:
            for k, (x, z) in enumerate(lv["goals"]):
                gid = "%sGoal%d" % (lid, k + 1)
                last_station = lv["type"] == "robbery" and k == len(lv["goals"]) - 1
                figure = mission_pedestrian(gid + "Witness", x + 3, z + 3, yaw=180, male=(k % 2 == 0))
                extra = {"cameraPoint": ref(gid + "Camera")}
                if not last_station:
                    extra["pedestrian"] = ref(figure["id"])
                goals.append(goal("police", gid, x, z, lid, size=9,
                                  lbl="STATION" if last_station else "CALL %d" % (k + 1), extra=extra,
                                  children=[camera_point(gid + "Camera", x, z)]))
                if not last_station:
                    children.append(figure)
            fields.update({"checkpoints": [ref(g["id"]) for g in goals]})
            x, z = lv["goals"][0]
            props.append(obj("policeProps%d" % (i + 1), "Scene props", active=False, children=[
                obj(None, "Police tape", pos=(x, 0, z - 5), comps=[renderer(8, 0.3, (1, 0.85, 0.1, 1), 2)]),
                obj(None, "Abandoned car", pos=(x + 7, 0, z), rot=20,
                    comps=[renderer(2, 4.4, (0.5, 0.5, 0.45, 1), 2, label="!")])]))
        levels.append(level_object("police", i, [comp("PoliceMission", fields)], goals + children))
    return starters, levels, POLICE_LEVELS, props


def kind_manager(kind, levels_data, starters, levels, extra=None):
    key, group, mtype = KIND[kind][0], KIND[kind][1], KIND[kind][2]
    vehicle_sprite = KIND[kind][9]
    fields = {
        "missionStarters": [ref(s["id"]) for s in starters],
        "missionsList": [ref(l["id"]) for l in levels],
        "missionsTime": [lv["time"] for lv in levels_data],
        "missionReward": [lv["reward"] for lv in levels_data],
        "missionsType": key, "missionGroupID": group,
        "missionScreens": ["#%s%s" % (kind, screen) for screen in SCREEN_ROW[:7 if vehicle_sprite else 5]],
        "waypointArrow": "#%sArrow" % kind,
        "MissionTitleTxt": "#%sTitleText:Text" % kind, "MissionRewardTxt": "#%sRewardText:Text" % kind,
        "MissionDescriptionTxt": "#%sDescriptionText:Text" % kind,
        "MissionStartbutton": "#%sStartButton:Button" % kind,
        "countDownTimer": "#%sCountdownText:Text" % kind, "timerText": "#%sTimerText:Text" % kind,
        "goalText": "#%sGoalText:Text" % kind, "countDownCheckpointImage": "#%sGoalIcon:Image" % kind,
        "missionCheckpointSprite": KIND[kind][8], "rewardButtonText": "#%sRewardAmountText:Text" % kind,
        "doubleRewardButtonText": "#%sDoubleRewardAmountText:Text" % kind,
    }
    if kind in CALL_WAIT:
        fields["rejectMissionButton"] = "#%sRejectButton" % kind
    if vehicle_sprite:
        fields.update({"notAllowedVehicleText": "#%sVehicleRequiredText:Text" % kind,
                       "vehicleRequiredImage": "#%sVehicleRequiredImage:Image" % kind,
                       "vehicleRequiredSprite": vehicle_sprite,
                       "warningDescription": "#%sOutOfVehicleText:Text" % kind,
                       "warningTimer": "#%sOutOfVehicleTimerText:Text" % kind, "outOfVehicleDelay": 10})
    fields.update(extra or {})
    return obj(kind + "Manager", kind + " missions", comps=[comp(mtype, fields)])


def missions_hub():
    containers = {}
    cp_starters, cp_levels, cp_data = checkpoint_levels()
    containers["checkpoint"] = [kind_manager("checkpoint", cp_data, cp_starters, cp_levels)] + cp_starters + cp_levels
    co_starters, co_levels, co_data = collect_levels()
    containers["collect"] = [kind_manager("collect", co_data, co_starters, co_levels)] + co_starters + co_levels
    va_starters, va_levels, va_data = van_levels()
    containers["van"] = [kind_manager("van", va_data, va_starters, va_levels, {
        "wharehouses": ["#warehouse%d:WhareHouseWithDoor" % i for i in range(len(WAREHOUSES))],
        "missionCheckpointSprite2": "deliveryIcon"})] + va_starters + va_levels
    bu_starters, bu_levels, bu_data = bus_levels()
    containers["bus"] = [kind_manager("bus", bu_data, bu_starters, bu_levels, {
        "missionCheckpointSprite2": "schoolIcon", "quitMissonBtn": "#busQuitButton:Button",
        "starterCamera": "#sceneCamera", "mainCamera": "#gameCamera"})] + bu_starters + bu_levels
    ta_starters, ta_levels, ta_data = taxi_levels()
    containers["taxi"] = [kind_manager("taxi", ta_data, ta_starters, ta_levels, {
        "missionCheckpointSprite2": "taxiDestinationIcon", "inTaxiMissionButton": "#taxiRequestButton",
        "starterCamera": "#sceneCamera", "mainCamera": "#gameCamera",
        "minOrderWaitInSeconds": CALL_WAIT["taxi"][0], "maxOrderWaitInSeconds": CALL_WAIT["taxi"][1]})] + \
        ta_starters + ta_levels
    po_starters, po_levels, po_data, po_props = police_levels()
    containers["police"] = [kind_manager("police", po_data, po_starters, po_levels, {
        "missionPropsContainers": [ref(p["id"]) for p in po_props],
        "missionCheckpointSpriteRobbery": "robberyIcon", "missionCheckpointSpritePoliceStation": "stationIcon",
        "inTaxiMissionButton": "#policeRequestButton", "bustedBarUi": "#policeBustedBarPanel",
        "starterCamera": "#sceneCamera", "mainCamera": "#gameCamera",
        "minOrderWaitInSeconds": CALL_WAIT["police"][0], "maxOrderWaitInSeconds": CALL_WAIT["police"][1]})] + \
        po_starters + po_levels + po_props
    children = [obj(k[0] + "Missions", k[0] + " levels", children=containers[k[0]]) for k in KINDS]
    children += [obj("carsMissions", "Car missions", comps=[comp("CarsMissionManager")]),
                 obj("motoMissions", "Motorbike missions", comps=[comp("MotoMissionManager")])]
    hub_fields = {"isTesting": False, "MissionsContainers": [ref(k[0] + "Missions") for k in KINDS],
                  "SpecialMissionsContainer": ["#taxiCallUi", "#policeCallUi"]}
    for k in KINDS:
        hub_fields[k[7]] = ref(k[0] + "Manager", k[2])
    hub_fields.update({"carsMissionManager": "#carsMissions:CarsMissionManager",
                       "motoMissionManager": "#motoMissions:MotoMissionManager",
                       "PlayerControls": "#walkControls", "VehicleContols": "#driveControls",
                       "PedestrianTextureList": list(SKINS), "PedestrianMalesTextureList": list(MALE_SKINS)})
    return obj("missions", "Missions", comps=[comp("AllMissionsManager", hub_fields)], children=children)


# Standalone gates: (number, start, finish, course points, reward). Their volumes react to any vehicle, so
# they all lie off the roads: the start and finish boxes far enough in from the sidewalk's middle that their
# edges stay clear of the kerb (7 and 8 wide), in the alleys between the buildings, and the course markers a
# little in too. Traffic passing by then neither offers a run nor finishes one.
GATE_BOX_INSET = 3.5
GATE_MARKER_INSET = 1.5
GATES = [
    (1, lot_point(4, 3, "e", -2.5, GATE_BOX_INSET), lot_point(3, 4, "w", -1, GATE_BOX_INSET),
     [lot_point(4, 3, "s", 10, GATE_MARKER_INSET), lot_point(3, 3, "e", 0, GATE_MARKER_INSET)], 1500),
    (2, lot_point(6, 7, "w", 12, GATE_BOX_INSET), lot_point(6, 7, "e", 0, GATE_BOX_INSET),
     [lot_point(6, 7, "n", 0, GATE_MARKER_INSET), lot_point(7, 7, "s", 0, GATE_MARKER_INSET)], 2000),
]


def gates():
    world, ui = [], []
    starts = []
    for number, (sx, sz), (fx, fz), course, reward in GATES:
        g = "gate%d" % number
        course_objs = [obj("%sCourse%d" % (g, k + 1), "Course marker", pos=(x, 0, z), comps=[
            renderer(3, 3, (0.9, 0.3, 0.9, 0.7), 2, shape="circle", label=str(k + 1))])
            for k, (x, z) in enumerate(course)]
        starts.append(obj(g + "Start", "Gate %d start" % number, pos=(sx, 0, sz), comps=[
            box(7, 3, 7, trigger=True), comp("AudioSource", {"clip": "gate"}),
            comp("MissionStart", {
                "missionName": "Mission_%d" % number, "activeMissionNumber": number,
                "missionStarters": "#gateStarters", "thisMissionStart": ref(g + "Start"),
                "missionToActivate": ref(g + "Course"), "thisMissionStartGUI": ref(g + "OfferPanel"),
                "waypointController": ref(g + "Waypoints"), "waypointArrow": "#gateArrow",
                "checkpointsGUIText": "#gateCheckpointsText"}),
            renderer(6, 6, (0.9, 0.3, 0.9, 0.6), 2, shape="circle", label="GATE %d" % number)]))
        world.append(obj(g + "Course", "Gate %d course" % number, active=False, children=course_objs))
        world.append(obj(g + "Waypoints", "Gate %d waypoints" % number, active=False, children=[
            obj("%sWaypoint%d" % (g, k + 1), "Waypoint", pos=(x, 0, z), comps=[
                comp("WaypointMarker", {"color": [0.9, 0.3, 0.9, 1], "size": 1, "label": str(k + 1)})])
            for k, (x, z) in enumerate(course)] + [
            obj(g + "Finish", "Gate %d finish" % number, pos=(fx, 0, fz), comps=[
                box(8, 3, 8, trigger=True), comp("AudioSource", {"clip": "gate"}),
                comp("WaypointMarker", {"color": [0.9, 0.3, 0.9, 1], "size": 1.4, "label": "FINISH"}),
                comp("MissionFinish", {
                    "moneyForThisMission": reward, "missionStarters": "#gateStarters",
                    "rewardText": ref(g + "RewardText", "Text"), "doubleRewardText": ref(g + "DoubleRewardText", "Text"),
                    "missionCompletedGUI": ref(g + "RewardPanel"), "waypointController": ref(g + "Waypoints"),
                    "waypointArrow": "#gateArrow", "checkpointsGUIText": "#gateCheckpointsText",
                    "finishLine": ref(g + "FinishLine")})],
                children=[obj(g + "FinishLine", "Finish line", comps=[
                    renderer(8, 1.2, (1, 1, 1, 0.9), 2, label="FINISH")])])]))
        ui.append(panel(g + "OfferPanel", pos=(0, -200), size=(560, 150), active=False, children=[
            label(g + "OfferText", "Gate run %d: reach the finish for $ %s" % (number, format(reward, ",")),
                  pos=(0, 40), size=(540, 40), font=24),
            button(g + "StartButton", "Go!", [listener(ref(g + "Start", "MissionStart"), "StartMission"), CLICK_SOUND],
                   pos=(0, -30), size=(220, 64), color=GO_GREEN)]))
        ui.append(panel(g + "RewardPanel", pos=(0, 20), size=(640, 260), active=False, children=[
            label(g + "RewardTitle", "<b>Gate run complete!</b>", pos=(0, 90), size=(600, 50), font=36, color=GOLD),
            button(g + "RewardButton", None, [listener(ref(g + "Finish", "MissionFinish"), "GetMissionReward"),
                                              CLICK_SOUND], pos=(-150, -30), size=(260, 120), color=GO_GREEN,
                   children=[label(g + "RewardText", "", size=(250, 110), font=26)]),
            button(g + "DoubleRewardButton", None, [listener(ref(g + "Finish", "MissionFinish"), "GetDoubleReward"),
                                                    CLICK_SOUND], pos=(150, -30), size=(260, 120),
                   color=(0.85, 0.6, 0.1, 1), children=[label(g + "DoubleRewardText", "", size=(250, 110), font=26)])]))
    world.insert(0, obj("gateStarters", "Gate starters", children=starts))
    world.append(obj("gateArrow", "Gate arrow", active=False, comps=[
        renderer(2, 3, (0.9, 0.3, 0.9, 0.9), 3, shape="arrow")]))
    ui.append(label("gateCheckpointsText", "Gate run: follow the purple markers to the finish", TOP, (0, -226),
                    (640, 36), font=24, color=(0.95, 0.6, 0.95, 1), active=False))
    return world, ui
