"""The districts round the centre and what stands on their blocks: garden suburbs, the lakeside park and the
industrial harbour. Each district is a rectangle of blocks in DISTRICTS; the first that holds a block names
it. The scene also gets one TrafficZone per district, so the traffic spawner keeps fewer cars and walkers
around the player outside the centre."""

from .street_furniture import KNOCK_OVER
from .kit import FLOOR, PROPS, WATER, box, comp, obj, renderer, sphere
from .layout import GRID, LINES, SIDEWALK, bx, bz, half_block

# name, label, rows (first, last), columns (first, last), car density, pedestrian density. The densities
# scale the traffic spawner's counts while the player is in the district.
DISTRICTS = [
    ("centre", "City centre", (3, 7), (3, 7), 1.0, 1.0),
    ("park", "Lakeside park", (4, 6), (0, 2), 0.3, 0.5),
    ("harbour", "Harbour", (0, 1), (0, GRID - 1), 0.5, 0.2),
    ("homes", "Garden suburbs", (0, GRID - 1), (0, GRID - 1), 0.45, 0.4),
]
DISTRICT_NAMES = [d[0] for d in DISTRICTS]
LAKE_BLOCK = (5, 1)  # the park's lake: a wasted volume like the centre's pond

HOUSE_COLOURS = [(0.85, 0.78, 0.66, 1), (0.78, 0.52, 0.42, 1), (0.92, 0.88, 0.80, 1), (0.62, 0.66, 0.72, 1),
                 (0.80, 0.70, 0.50, 1)]
GARDEN = (0.36, 0.62, 0.32, 1)
HEDGE_LOT = (0.30, 0.48, 0.27, 1)
TREE = (0.15, 0.42, 0.18, 1)
QUAY = (0.48, 0.47, 0.45, 1)
CONTAINER_COLOURS = [(0.75, 0.2, 0.15, 1), (0.15, 0.35, 0.7, 1), (0.2, 0.55, 0.3, 1), (0.9, 0.6, 0.1, 1)]


def district_of(br, bc):
    for name, _, (r0, r1), (c0, c1), _, _ in DISTRICTS:
        if r0 <= br <= r1 and c0 <= bc <= c1:
            return name
    return DISTRICTS[-1][0]


def base(br, bc, lot_color, sidewalk=True):
    x, z = bx(bc), bz(br)
    w, l = 2 * half_block(bc), 2 * half_block(br)
    lot = obj(None, "Lot", pos=(x, 0, z), comps=[renderer(w - 2 * SIDEWALK, l - 2 * SIDEWALK, lot_color, FLOOR)])
    if not sidewalk:
        return [lot]
    return [obj(None, "Sidewalk", pos=(x, 0, z), comps=[renderer(w, l, (0.66, 0.66, 0.63, 1), FLOOR)]), lot]


def homes_block(br, bc, counter):
    """Four houses, one per quadrant, each on its garden and near the street it faces."""
    hx, hz = half_block(bc) - SIDEWALK, half_block(br) - SIDEWALK
    x0, z0 = bx(bc), bz(br)
    out = base(br, bc, HEDGE_LOT)
    for q, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        gw, gl = hx - 3, hz - 3
        gx, gz = x0 + sx * (hx / 2), z0 + sz * (hz / 2)
        w = min(14, gw - 6) - counter.next(3)
        l = min(12, gl - 6) - counter.next(3)
        # The house stands toward the street on its garden's north or south side.
        house_z = gz + sz * (gl / 2 - l / 2 - 3)
        out.append(obj(None, "Garden", pos=(gx, 0, gz), comps=[renderer(gw, gl, GARDEN, FLOOR)]))
        out.append(obj("house_%d_%d_%d" % (br, bc, q), "House", pos=(gx, 0, house_z), comps=[
            box(w, 5 + counter.next(4), l), renderer(w, l, HOUSE_COLOURS[counter.next(len(HOUSE_COLOURS))], PROPS)]))
    return out


def park_block(br, bc, counter):
    """Lawn with scattered trees; the lake block holds the park's lake instead."""
    x0, z0 = bx(bc), bz(br)
    hx, hz = half_block(bc) - SIDEWALK, half_block(br) - SIDEWALK
    out = base(br, bc, (0.33, 0.6, 0.3, 1))
    if (br, bc) == LAKE_BLOCK:
        out.append(obj("parkLake", "Lake", pos=(x0, 0, z0), comps=[
            box(2 * hx - 10, 3, 2 * hz - 10, trigger=True), comp("WastedTrigger"),
            renderer(2 * hx - 14, 2 * hz - 14, WATER, FLOOR, label="LAKE")]))
        return out
    for k in range(6):
        tx = x0 + (counter.next(90) / 90.0 - 0.5) * (2 * hx - 8)
        tz = z0 + (counter.next(90) / 90.0 - 0.5) * (2 * hz - 8)
        out.append(obj(None, "Tree", pos=(tx, 0, tz), comps=[sphere(1.2), renderer(5, 5, TREE, PROPS, "circle"), KNOCK_OVER]))
    return out


def harbour_block(br, bc, counter):
    """Quays with a basin, a crane and container stacks on the waterfront row; warehouses behind it."""
    x0, z0 = bx(bc), bz(br)
    hx, hz = half_block(bc) - SIDEWALK, half_block(br) - SIDEWALK
    out = base(br, bc, QUAY, sidewalk=False)
    if br == 0:
        bw, bl = 2 * hx - 30, hz
        out.append(obj("harbourBasin_%d" % bc, "Harbour basin", pos=(x0, 0, z0 - hz / 2 + 4), comps=[
            box(bw, 3, bl - 4, trigger=True), comp("WastedTrigger"), renderer(bw, bl - 4, WATER, FLOOR)]))
        out.append(obj(None, "Crane", pos=(x0 - hx + 10, 0, z0 + 6), comps=[
            box(6, 34, 6), renderer(6, 6, (0.95, 0.7, 0.1, 1), PROPS, label="CRANE")]))
        stacks = 2
    else:
        out.append(obj(None, "Warehouse", pos=(x0 - hx / 3, 0, z0), comps=[
            box(hx, 12, 2 * hz - 30), renderer(hx, 2 * hz - 30, (0.55, 0.45, 0.35, 1), PROPS, label="DEPOT")]))
        stacks = 2
    for k in range(stacks):
        cx = x0 + hx / 3 + 16 * k
        cz = z0 + (hz / 2 if br == 0 else 0)
        color = CONTAINER_COLOURS[counter.next(len(CONTAINER_COLOURS))]
        out.append(obj(None, "Containers", pos=(cx, 0, cz), comps=[
            box(6, 5 + 2.5 * counter.next(3), 24), renderer(6, 24, color, PROPS)]))
    return out


DISTRICT_BUILDERS = {"homes": homes_block, "park": park_block, "harbour": harbour_block}


def district_block(district, br, bc, counter):
    """What stands on a block outside the centre: (what it is, its objects)."""
    return district, DISTRICT_BUILDERS[district](br, bc, counter)


def traffic_zones():
    """One TrafficZone per district, in DISTRICTS order (the spawner takes the first that holds the player)."""
    zones = []
    for name, label, (r0, r1), (c0, c1), cars, walkers in DISTRICTS:
        x0, x1, z0, z1 = LINES[c0], LINES[c1 + 1], LINES[r0], LINES[r1 + 1]
        zones.append(obj(name + "District", label, pos=((x0 + x1) / 2, 0, (z0 + z1) / 2), comps=[
            comp("TrafficZone", {"district": name, "size": [x1 - x0, z1 - z0], "carDensity": cars,
                                 "pedestrianDensity": walkers})]))
    return obj("districts", "Districts", children=zones)
