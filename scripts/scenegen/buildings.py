"""What stands on each block of the centre: tall ordinary buildings, the special blocks (showroom, vendors,
warehouses, school, stadium, park, lake ...) and the money props; districts.py builds the blocks round it."""

from .street_furniture import KNOCK_OVER
from .kit import FLOOR, GOLD, PAVEMENT, STOP_RED, WATER, WHITE, box, comp, num, obj, ref, renderer, sphere
from .districts import district_block, district_of
from .layout import GRID, LOT, SIDEWALK, bx, bz, half_block, lane_point, side_point
from .levels import CHASE_LOOP, SCHOOL, WAREHOUSE_LETTERS, WAREHOUSES
from .vehicles import CAR_PARK_ROW_Z, vehicle


# The City: ground, roads, blocks.

# What stands on each block; blocks not named here get ordinary buildings.
SPECIAL_BLOCKS = {
    (3, 3): "warehouse0", (3, 5): "park", (3, 7): "warehouse1", (4, 4): "vendor1", (4, 5): "garage",
    (4, 7): "lake", (5, 4): "shops", (5, 5): "carPark", (5, 6): "showroom", (6, 4): "policeStation",
    (6, 6): "vendor2", (6, 7): "construction", (7, 3): "warehouse2", (7, 4): "stadium", (7, 6): "school",
    (1, 3): "warehouse3", (1, 8): "warehouse4",
}
BUILDING_NAMES = [
    "Apartments", "Offices", "Bakery", "Hotel", "Bank", "Cinema", "Diner", "Library", "Gym", "Pharmacy",
    "Bookshop", "Flats", "Tower", "Market", "Cafe", "Clinic", "Studio", "Arcade", "Laundry", "Post office",
]
# Heights of the centre's buildings (their colliders' height, which the 3D view draws), metres.
CENTRE_HEIGHTS = [18, 24, 30, 36, 45, 56, 64]
BUILDING_COLOURS = [
    (0.62, 0.48, 0.42, 1), (0.52, 0.56, 0.64, 1), (0.70, 0.64, 0.50, 1), (0.46, 0.52, 0.48, 1),
    (0.66, 0.58, 0.62, 1), (0.58, 0.50, 0.38, 1), (0.44, 0.46, 0.56, 1), (0.72, 0.70, 0.66, 1),
]


def building(ident, name, x, z, w, l, color, height=8, rot=0, comps=None, children=None, lbl=None):
    """A static building: a solid box the player bumps into, drawn with its name."""
    return obj(ident, name, pos=(x, 0, z), rot=rot, comps=[
        box(w, height, l), renderer(w, l, color, 2, label=lbl if lbl is not None else name)] + (comps or []),
        children=children)


class Counter:
    """A small deterministic source of variety (building sizes, colours)."""

    def __init__(self, seed):
        self.state = seed

    def name_index(self):
        """Walks the building names in a fixed stride, so neighbours rarely share one."""
        self.names = (getattr(self, "names", -7) + 7) % len(BUILDING_NAMES)
        return self.names

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return (self.state >> 16) % n


def ordinary_block(br, bc, counter, skip_quadrant=None):
    """Up to four tall buildings, one per quadrant of the lot, with alleys between them: the dense centre."""
    x0, z0 = bx(bc), bz(br)
    out = []
    for q, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        if q == skip_quadrant:
            continue
        w = 16 + counter.next(6)
        l = 16 + counter.next(6)
        name = BUILDING_NAMES[counter.name_index()]
        color = BUILDING_COLOURS[counter.next(len(BUILDING_COLOURS))]
        height = CENTRE_HEIGHTS[counter.next(len(CENTRE_HEIGHTS))]
        cx = x0 + sx * (LOT / 2 - 3 - w / 2)
        cz = z0 + sz * (LOT / 2 - 3 - l / 2)
        out.append(building("building_%d_%d_%d" % (br, bc, q), name, cx, cz, w, l, color, height=height))
    return out


def block_base(br, bc, lot_color=(0.40, 0.55, 0.36, 1)):
    x, z = bx(bc), bz(br)
    w, l = 2 * half_block(bc), 2 * half_block(br)
    return [obj(None, "Sidewalk", pos=(x, 0, z), comps=[renderer(w, l, PAVEMENT, 0)]),
            obj(None, "Lot", pos=(x, 0, z), comps=[renderer(w - 2 * SIDEWALK, l - 2 * SIDEWALK, lot_color, 0)])]


# ------------------------------------------------------------------------------------------------------------
# Special blocks and props.

SHOWROOM_CARS = [  # name, colour, price
    ("Hatchback", (0.2, 0.6, 0.9, 1), 3000), ("Roadster", (0.9, 0.2, 0.3, 1), 5000),
    ("Pickup", (0.45, 0.6, 0.3, 1), 8000), ("Coupe", (0.95, 0.75, 0.1, 1), 12000),
    ("Muscle car", (0.2, 0.2, 0.25, 1), 18000), ("Supercar", (0.95, 0.45, 0.05, 1), 25000),
]
VENDOR_PRICES = {"vendor1": 4000, "vendor2": 2500}
GIFT_URLS = {"youtube": "https://www.youtube.com/@citydrive", "instagram": "https://www.instagram.com/citydrive",
             "facebook": "https://www.facebook.com/citydrive", "twitter": "https://twitter.com/citydrive"}


# A warehouse's door: a sliding panel on its front wall that moves its own width aside while the warehouse's
# state machine is "opened", uncovering the dark doorway behind it.
DOOR_WIDTH = 10
DOOR_HEIGHT = 6
DOOR_SLIDE_SECONDS = 1.5


def warehouse_block(i):
    (br, bc), side = WAREHOUSES[i]
    x, z = bx(bc), bz(br)
    sign = 1 if side == "n" else -1
    wall_z = z - sign * 8 + sign * 11  # the front wall, facing the loading bay
    animator = "#warehouse%d:Animator" % i
    return block_base(br, bc, (0.45, 0.45, 0.42, 1)) + [
        obj("warehouse%d" % i, "Warehouse %s" % WAREHOUSE_LETTERS[i], pos=(x, 0, z - sign * 8), comps=[
            box(30, 9, 22), renderer(30, 22, (0.55, 0.45, 0.35, 1), 2, label="WAREHOUSE %s" % WAREHOUSE_LETTERS[i]),
            # A trigger for the state the door is already in is taken and does nothing, so none waits.
            comp("Animator", {"defaultState": "closed", "transitions": [
                "closed>open>opened", "opened>close>closed", "opened>open>opened", "closed>close>closed"]}),
            comp("WhareHouseWithDoor", {"ani": animator})]),
        obj("warehouse%dDoorway" % i, "Doorway", pos=(x, 0, wall_z - sign * 0.1), comps=[
            box(DOOR_WIDTH, DOOR_HEIGHT, 0.4), renderer(DOOR_WIDTH, 0.4, (0.08, 0.08, 0.09, 1), 2)]),
        obj("warehouse%dDoor" % i, "Door", pos=(x, 0, wall_z + sign * 0.35), comps=[
            comp("Rigidbody", {"isKinematic": True}), box(DOOR_WIDTH, DOOR_HEIGHT, 0.6),
            renderer(DOOR_WIDTH, 0.6, (0.5, 0.53, 0.58, 1), 2),
            comp("StatePose", {"animator": animator, "states": ["opened"], "offset": [DOOR_WIDTH, 0, 0],
                               "seconds": DOOR_SLIDE_SECONDS})]),
        obj(None, "Crates", pos=(x + 18, 0, z - sign * 16), comps=[
            box(4, 2, 4), renderer(4, 4, (0.6, 0.45, 0.25, 1), 2, label="crates")]),
    ]


def showroom_block():
    br, bc = 5, 6
    x, z = bx(bc), bz(br)
    gate_x = x - 22
    wall = (0.75, 0.75, 0.8, 1)
    parts = block_base(br, bc, (0.82, 0.82, 0.85, 1))
    parts += [
        obj("showroomWallNorth", "Showroom wall", pos=(x, 0, z + 20), comps=[box(44, 3, 1), renderer(44, 1, wall, 2)]),
        obj("showroomWallSouth", "Showroom wall", pos=(x, 0, z - 20), comps=[box(44, 3, 1), renderer(44, 1, wall, 2)]),
        obj("showroomWallEast", "Showroom wall", pos=(x + 22, 0, z), comps=[box(1, 3, 40), renderer(1, 40, wall, 2)]),
        obj("showroomWallWestN", "Showroom wall", pos=(gate_x, 0, z + 14), comps=[box(1, 3, 12), renderer(1, 12, wall, 2)]),
        obj("showroomWallWestS", "Showroom wall", pos=(gate_x, 0, z - 14), comps=[box(1, 3, 12), renderer(1, 12, wall, 2)]),
        obj("showroomSign", "Showroom sign", pos=(x + 14, 0, z + 14), comps=[
            renderer(6, 1.2, GOLD, 2, label="CARS"), comp("SimpleSpin", {"speed": 45, "useY": True})]),
        obj("showroomPlatform", "Display platform", pos=(x + 6, 0, z), comps=[
            renderer(9, 9, (0.3, 0.3, 0.35, 1), FLOOR, shape="circle")]),
        obj("showroomDisplaySpot", "Display spot", pos=(x + 6, 0, z), rot=270),
        obj("showroomEntrance", "Showroom entrance", pos=(gate_x, 0, z), comps=[
            box(4, 3, 16, trigger=True), comp("ShowroomTriggerEnter", {"vendorManager": "#showroom:CarVendorManager"})]),
        obj("showroomExit", "Showroom exit", pos=(gate_x, 0, z), comps=[
            box(4, 3, 16, trigger=True), comp("ShowroomTriggerExit", {"vendorManager": "#showroom:CarVendorManager"})]),
        obj("showroomSalesSpot", "Sales desk", pos=(x + 6, 0, z - 8), comps=[
            box(4, 3, 3, trigger=True), comp("VenderTrigger", {"vendorManager": "#showroom:CarVendorManager"}),
            renderer(4, 3, (0.2, 0.7, 0.3, 0.5), FLOOR, label="SALES")]),
        obj("showroomMarker", "Showroom marker", pos=(gate_x - 4, 0, z), comps=[comp("ParticleSystem", {
            "duration": 2, "startLifetime": 1.5, "startSize": 1, "startSpeed": 2.5, "startColor": [1, 0.85, 0.2, 0.8],
            "loop": True, "playOnAwake": True})]),
    ]
    cars = []
    for i, (name, color, _) in enumerate(SHOWROOM_CARS):
        cars.append(vehicle("showroomCar%d" % (i + 1), "sportsCar", x + 16, z - 14 + 5 * i, 270, active=False,
                            fields={"Renderer": {"color": [num(c) for c in color], "label": name}}))
        cars.append(obj("showroomDisplayCar%d" % (i + 1), name + " (display)", pos=(x + 16, 0, z - 14 + 5 * i),
                        rot=270, active=False, comps=[renderer(2.0, 4.3, color, 3, label=name)],
                        children=[obj(None, "Cabin", pos=(0, 0, 0.5),
                                      comps=[renderer(1.7, 1.5, (0.1, 0.1, 0.1, 1), 3)])]))
    ROOT_VEHICLES.extend(cars)
    parts.append(obj("showroom", "Showroom", comps=[comp("CarVendorManager", {
        "carsUnlocked": [0] * len(SHOWROOM_CARS),
        "showroomDinamicCars": ["#showroomCar%d" % (i + 1) for i in range(len(SHOWROOM_CARS))],
        "showroomStaticCars": ["#showroomDisplayCar%d" % (i + 1) for i in range(len(SHOWROOM_CARS))],
        "carCostMoney": [p for _, _, p in SHOWROOM_CARS],
        "VenderCenter": "#showroomDisplaySpot", "vendorUIPanel": "#showroomPanel", "buyButton": "#showroomBuyButton",
        "carPriceText": "#showroomPriceText:Text", "notEnoughtMoneyUI": "#showroomNotEnoughMoney",
        "moneyNeededForCurrentCarText": "#showroomMoneyNeededText:Text", "nextButton": "#showroomNextButton",
        "prevButton": "#showroomPrevButton", "driveNowButton": "#showroomDriveNowButton",
        "particleEffectCircle": "#showroomMarker", "showroomTriggerEnter": "#showroomEntrance",
        "showroomTriggerExit": "#showroomExit"})]))
    return parts


def vendor_block(ident, br, bc, backup, counter):
    x, z = bx(bc) + 14, bz(br) + 14
    price = VENDOR_PRICES[ident]
    kind = "CarVendorBackup" if backup else "CarVendor"
    fields = {"showroomCarNumber": ident + "Sold", "showroomCar_Static": ref(ident + "DisplayCar"),
              "showroomCar_Dinamic": ref(ident + "Car")}
    if backup:
        fields["Money_System_Script"] = "#Canvas:Money_System"
    fields.update({"buyButtonUI": ref(ident + "BuyButton"), "notEnoughtMoneyUI": ref(ident + "NotEnoughMoney"),
                   "vendorSphereTrigger": ref(ident), "vehiclePrice": price, "priceText": ref(ident + "PriceTag", "Text"),
                   "priceCanvas": ref(ident + "PriceTag")})
    # The tag shows the price text the vendor writes (each vendor kind in its own format), not a label of ours.
    tag = renderer(6, 1.4, WHITE, 2)
    tag["fields"]["labelText"] = ref(ident + "PriceTag", "Text")
    color = (0.3, 0.8, 0.5, 1) if not backup else (0.7, 0.3, 0.8, 1)
    ROOT_VEHICLES.append(vehicle(ident + "Car", "car", x, z, 180, active=False,
                                 fields={"Renderer": {"color": [num(c) for c in color]}}))
    return block_base(br, bc) + ordinary_block(br, bc, counter, skip_quadrant=3) + [
        obj(ident + "Lot", "Used car lot", pos=(x, 0, z), comps=[renderer(20, 20, (0.55, 0.55, 0.5, 1), FLOOR)]),
        obj(ident + "DisplayCar", "Car for sale", pos=(x, 0, z), rot=180, comps=[
            box(2.0, 1.6, 4.4), renderer(2.0, 4.4, color, 3, label="FOR SALE")]),
        obj(ident + "PriceTag", "Price tag", pos=(x, 0, z - 5), comps=[
            tag, comp("Text", {"text": "", "fontSize": 20}),
            comp("LookAtCameraText", {"myCamera": "#vehicleCamera:Camera"})]),
        obj(ident, ident, pos=(x, 0, z), comps=[sphere(6, trigger=True), comp(kind, fields)]),
    ]


def police_station_block():
    br, bc = 6, 4
    x, z = bx(bc), bz(br)
    return block_base(br, bc, (0.5, 0.52, 0.58, 1)) + [
        building("policeStation", "Police station", x, z + 10, 34, 22, (0.3, 0.4, 0.65, 1), lbl="POLICE STATION"),
        obj(None, "Police yard", pos=(x, 0, z - 14), comps=[renderer(44, 18, (0.35, 0.35, 0.38, 1), FLOOR)]),
    ]


def school_block():
    br, bc = 7, 6
    x, z = bx(bc), bz(br)
    return block_base(br, bc, (0.55, 0.62, 0.45, 1)) + [
        building("school", "School", x, z + 12, 36, 20, (0.85, 0.7, 0.45, 1), lbl="SCHOOL"),
        obj(None, "Schoolyard", pos=(x, 0, z - 8), comps=[renderer(40, 14, (0.7, 0.55, 0.35, 1), FLOOR, label="playground")]),
        obj(None, "Bus bay", pos=(SCHOOL[0], 0, SCHOOL[1]), comps=[renderer(14, 3.6, (0.95, 0.85, 0.2, 1), FLOOR, label="SCHOOL BUS")]),
    ]


def stadium_block():
    br, bc = 7, 4
    x, z = bx(bc), bz(br)
    stand = (0.6, 0.6, 0.65, 1)
    return block_base(br, bc, (0.45, 0.45, 0.5, 1)) + [
        obj("stadium", "Stadium", pos=(x, 0, z), children=[
            obj(None, "Pitch", comps=[renderer(34, 22, (0.2, 0.6, 0.25, 1), FLOOR, label="STADIUM")]),
            obj(None, "Stand north", pos=(0, 0, 15), comps=[box(44, 6, 5), renderer(44, 5, stand, 2)]),
            obj(None, "Stand south", pos=(0, 0, -15), comps=[box(44, 6, 5), renderer(44, 5, stand, 2)]),
            obj(None, "Stand east", pos=(21, 0, 0), comps=[box(5, 6, 25), renderer(5, 25, stand, 2)]),
            obj(None, "Stand west north", pos=(-21, 0, 8), comps=[box(5, 6, 9), renderer(5, 9, stand, 2)]),
            obj(None, "Stand west south", pos=(-21, 0, -8), comps=[box(5, 6, 9), renderer(5, 9, stand, 2)]),
            # The arrow floats at 0.12 x (0, ~10, -400) below its anchor: the anchor stands 48 north of the pitch.
            obj("stadiumArrowAnchor", "Arrow anchor", pos=(0, 0, 48), children=[
                obj("stadiumArrow", "Floating arrow", rot=180, comps=[
                    renderer(5, 7, (1, 0.3, 0.2, 0.9), 3, shape="arrow"), comp("StaduimFloatingArrow", {"speed": 2})])]),
            obj("stadiumBall", "Ball", pos=(2, 0, 1), comps=[
                comp("Rigidbody", {"mass": 5, "drag": 0.2}), sphere(0.6), renderer(1.2, 1.2, WHITE, 3, shape="circle"),
                comp("BallRollFactor", {"rollSmoothTime": 0.999, "RB": "#stadiumBall:Rigidbody"})]),
        ])]


def garage_block():
    br, bc = 4, 5
    x, z = bx(bc), bz(br)
    return block_base(br, bc, (0.4, 0.4, 0.42, 1)) + [
        building("garage", "Parking garage", x + 10, z + 8, 26, 30, (0.5, 0.5, 0.55, 1), lbl="GARAGE"),
        obj("elevatorTrack", "Car lift track", pos=(x - 14, 0, z), comps=[renderer(6, 20, (0.25, 0.25, 0.28, 1), FLOOR)]),
        obj("elevatorPointA", "Car lift stop A", pos=(x - 14, 0, z - 7)),
        obj("elevatorPointB", "Car lift stop B", pos=(x - 14, 0, z + 7)),
        obj("elevator", "Car lift", pos=(x - 14, 0, z - 7), comps=[
            renderer(5, 5, (0.85, 0.6, 0.15, 1), 2, label="LIFT"),
            comp("ElevatorScript", {"speed": 3, "smoothTime": 0.05, "delayOnPoint": 3,
                                    "elevatorPoints": ["#elevatorPointA", "#elevatorPointB"]})]),
    ]


def park_block():
    br, bc = 3, 5
    x, z = bx(bc), bz(br)
    trees = []
    for k, (tx, tz) in enumerate(((-16, -14), (-4, -18), (12, -12), (18, 8), (-18, 12), (6, 16), (-8, 4))):
        trees.append(obj(None, "Tree", pos=(x + tx, 0, z + tz), comps=[
            sphere(1.4), renderer(4, 4, (0.15, 0.42, 0.18, 1), 2, shape="circle"), KNOCK_OVER]))
    return block_base(br, bc, (0.33, 0.6, 0.3, 1)) + trees + [
        obj("windmill", "Windmill", pos=(x + 4, 0, z - 2), comps=[
            box(2, 6, 2), renderer(8, 1, (0.9, 0.9, 0.9, 1), 2), comp("SimpleSpin", {"speed": 60, "useY": True})]),
        obj("parkSoundZone", "Park sound zone", pos=(x, 0, z), comps=[
            box(30, 3, 30, trigger=True), comp("SoundTrigger", {"TriggerFor": "Park"})]),
    ]


LAKE = LOT - 10  # the centre's pond, metres across


def lake_block():
    br, bc = 4, 7
    x, z = bx(bc), bz(br)
    return block_base(br, bc, WATER) + [
        # The wasted volume is the water drawn, with a shore round it between the water and the streets.
        obj("lakeWasted", "Lake", pos=(x, 0, z), comps=[box(LAKE, 3, LAKE, trigger=True), comp("WastedTrigger"),
                                                       renderer(LAKE, LAKE, (0.12, 0.3, 0.62, 1), FLOOR, label="LAKE")]),
    ]


def construction_block():
    br, bc = 6, 7
    x, z = bx(bc), bz(br)
    # Loose crates: knocked about they scrape along the ground (their drag) and come to rest, where the debris
    # pile's sleep rule freezes them.
    crates = [obj(None, "Crate", pos=(x + 10 + 2.2 * (k % 3), 0, z + 10 + 2.2 * (k // 3)), comps=[
        comp("Rigidbody", {"mass": 40, "drag": 1.5, "angularDrag": 2}), box(2, 2, 2),
        renderer(2, 2, (0.65, 0.5, 0.3, 1), 2)]) for k in range(6)]
    return block_base(br, bc, (0.55, 0.48, 0.36, 1)) + [
        obj("constructionPit", "Construction pit", pos=(x - 8, 0, z - 6), comps=[
            box(18, 3, 18, trigger=True), comp("WastedTrigger"),
            renderer(18, 18, (0.2, 0.15, 0.1, 1), FLOOR, label="DANGER: PIT")]),
        obj(None, "Barrier", pos=(x - 8, 0, z + 4.5), comps=[box(20, 1.2, 0.6), renderer(20, 0.6, STOP_RED, 2)]),
        obj("debrisPile", "Debris pile", comps=[comp("DisableOnSleep")], children=crates),
        building("construction_office", "Site office", x + 14, z - 14, 12, 8, (0.8, 0.7, 0.2, 1)),
    ]


def shops_block():
    br, bc = 5, 4
    x, z = bx(bc), bz(br)
    out = block_base(br, bc) + [
        building("shopsRow", "Shops", x + 14, z, 18, 40, (0.7, 0.55, 0.5, 1), lbl="SHOPS"),
        building("shopsBack", "Flats", x - 12, z, 20, 40, (0.55, 0.5, 0.6, 1)),
    ]
    for k in range(3):
        gz = z - 12 + 12 * k
        out.append(obj("glass%d" % (k + 1), "Shop window", pos=(x + 24.2, 0, gz), comps=[
            box(0.6, 3, 6, trigger=True), comp("BreakableGlass", {
                "breakableGlass": "@shatteredGlass", "wholeGlass": "#glass%dPane" % (k + 1)})],
            children=[obj("glass%dPane" % (k + 1), "Pane", comps=[renderer(0.4, 6, (0.7, 0.9, 1, 0.8), 2)])]))
    return out


def car_park_block():
    br, bc = 5, 5
    x, z = bx(bc), bz(br)
    lines = [obj(None, "Bay line", pos=(x + k, 0, z + CAR_PARK_ROW_Z), comps=[renderer(0.2, 7, WHITE, FLOOR)])
             for k in range(-22, 20, 5)]
    return block_base(br, bc, (0.33, 0.33, 0.36, 1)) + lines + [
        obj(None, "Car park sign", pos=(x, 0, z - 6), comps=[renderer(16, 2, (0.2, 0.35, 0.75, 1), FLOOR, label="CAR PARK")]),
        obj("taxiStandSound", "Taxi stand", pos=(x + 24, 0, z), comps=[
            box(4, 3, 12, trigger=True), comp("SoundTrigger", {"TriggerFor": "Taxi"}),
            renderer(3, 10, (1, 0.85, 0.1, 0.5), FLOOR, label="TAXI")]),
    ]


# Drivable cars that blocks bring along (showroom, vendors); city_blocks() fills it and the scene puts them at the
# root with the other vehicles.
ROOT_VEHICLES = []
BLOCK_BUILDERS = {
    "park": park_block, "garage": garage_block, "lake": lake_block, "showroom": showroom_block,
    "school": school_block, "stadium": stadium_block, "construction": construction_block, "carPark": car_park_block,
    "shops": shops_block, "policeStation": police_station_block,
}


def city_blocks():
    del ROOT_VEHICLES[:]
    counter = Counter(20261223)
    out = []
    for br in range(GRID):
        for bc in range(GRID):
            kind = SPECIAL_BLOCKS.get((br, bc))
            district = district_of(br, bc)
            if kind is None and district != "centre":
                kind, parts = district_block(district, br, bc, counter)
            elif kind is None:
                parts = block_base(br, bc) + ordinary_block(br, bc, counter)
            elif kind.startswith("warehouse"):
                parts = warehouse_block(int(kind[-1]))
            elif kind in ("vendor1", "vendor2"):
                parts = vendor_block(kind, br, bc, kind == "vendor2", counter)
            else:
                parts = BLOCK_BUILDERS[kind]()
            out.append(obj("block_%d_%d" % (br, bc), "Block %d %d (%s: %s)" % (br, bc, district, kind or "town"),
                           children=parts))
    return obj("city", "City", children=out)


MONEY_PICKUPS = [side_point(5, 5, "s", -16), side_point(4, 5, "n", 12), side_point(6, 5, "w", -12),
                 side_point(5, 3, "s", 10), side_point(7, 5, "e", 8), side_point(3, 6, "w", -6)]
MONEY_SPOTS = [side_point(3, 4, "s", 8), side_point(4, 3, "e", -10), side_point(5, 7, "n", 10),
               side_point(6, 3, "s", -12), side_point(7, 7, "s", 12), side_point(3, 6, "e", 4),
               side_point(6, 6, "s", -10), side_point(4, 4, "n", -14), side_point(7, 5, "n", 0),
               side_point(5, 6, "e", 16)]


def props():
    out = []
    out.append(obj("moneyPickups", "Money pickups", children=[
        obj("moneyPickup%d" % (k + 1), "Money", template="moneyPickup", pos=(x, 0, z))
        for k, (x, z) in enumerate(MONEY_PICKUPS)]))
    out.append(obj("spawnedMoney", "Spawned money"))
    out.append(obj("moneySpawner", "Random money", comps=[comp("SpawnRandomMoney", {
        "numberOfObjectsToSpawn": 5, "objectToSpawn": "@moneyPickup", "instantiateParent": "#spawnedMoney",
        "spawnPoints": ["#moneySpot%d" % (k + 1) for k in range(len(MONEY_SPOTS))]})], children=[
        obj("moneySpot%d" % (k + 1), "Money spot", pos=(x, 0, z)) for k, (x, z) in enumerate(MONEY_SPOTS)]))
    # A gate on the chase route: a mission car passing it goes on to its next route point (the next point is
    # straight ahead there, so nothing is cut short).
    (gx, gz), yaw = lane_point(CHASE_LOOP[0], CHASE_LOOP[1], 36)
    out.append(obj("chaseRouteGate", "AI route gate", pos=(gx, 0, gz), rot=yaw, comps=[
        box(4, 3, 3, trigger=True), comp("AiCarTriggerPoint")]))
    return out
