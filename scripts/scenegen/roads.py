"""The ground, the roads drawn on it, the walls round the city, the street graph, the traffic lanes and
the pedestrians' sidewalk paths."""

from .kit import ASPHALT, GRASS, LINE_YELLOW, ROADS, box, comp, obj, ref, renderer
import math

from .layout import (CENTRE, GRID, HALF_CITY, LINES, ROAD, SIDEWALK, bx, bz, half_block, inter, is_ring, ix, iz,
                     lane_point, neighbours)


RING_ROAD_DRAWN = 18.0      # the ring road is drawn wider than the streets (its lanes are where theirs are)
RING_ASPHALT = (0.22, 0.22, 0.25, 1)
WALL_MARGIN = 24.0          # from the ring road to the walls round the city


def ground_and_roads():
    world = []
    span = 2 * (HALF_CITY + WALL_MARGIN) + 56
    world.append(obj("ground", "Ground", comps=[renderer(span, span, GRASS, 0)]))
    roads = []
    for k in range(GRID + 1):
        width, color = (RING_ROAD_DRAWN, RING_ASPHALT) if is_ring(k) else (ROAD, ASPHALT)
        length = 2 * HALF_CITY + width
        roads.append(obj("road_row_%d" % k, "Road row %d" % k, pos=(0, 0, iz(k)),
                         comps=[renderer(length, width, color, ROADS)]))
        roads.append(obj("road_col_%d" % k, "Road column %d" % k, pos=(ix(k), 0, 0),
                         comps=[renderer(width, length, color, ROADS)]))
    # A centre line along each street (drawn over the asphalt).
    for k in range(GRID + 1):
        length = 2 * HALF_CITY
        roads.append(obj(None, "Centre line", pos=(0, 0, iz(k)), comps=[renderer(length, 0.3, LINE_YELLOW, ROADS)]))
        roads.append(obj(None, "Centre line", pos=(ix(k), 0, 0), comps=[renderer(0.3, length, LINE_YELLOW, ROADS)]))
    world.append(obj("roads", "Roads", children=roads))
    # Walls around the city so nothing drives off the map.
    edge = HALF_CITY + WALL_MARGIN
    walls = []
    for ident, x, z, w, l in (("wallNorth", 0, edge, 2 * edge + 2, 2), ("wallSouth", 0, -edge, 2 * edge + 2, 2),
                              ("wallEast", edge, 0, 2, 2 * edge + 2), ("wallWest", -edge, 0, 2, 2 * edge + 2)):
        walls.append(obj(ident, ident, pos=(x, 0, z), comps=[box(w, 4, l), renderer(w, l, (0.3, 0.3, 0.3, 1), 2)]))
    world.append(obj("cityWalls", "City walls", children=walls))
    return world


# The main streets the city map names: (name, street line, runs along x (east-west), where along it the name
# is written).
MAIN_STREETS = [
    ("Ring Road", 0, True, bx(8)),
    ("Main Street", 6, True, bx(8)),
    ("Park Avenue", 5, True, bx(1)),
    ("Harbour Road", 6, False, bz(1)),
]


def street_labels():
    labels = []
    for name, line, east_west, along in MAIN_STREETS:
        pos = (along, 0, iz(line)) if east_west else (ix(line), 0, along)
        ident = name[0].lower() + name.replace(" ", "")[1:] + "MapLabel"
        labels.append(obj(ident, name, pos=pos,
                          comps=[comp("MapLabel", {"text": name, "street": True, "alongZ": not east_west})]))
    return labels


# ------------------------------------------------------------------------------------------------------------
# Street graph and lanes.
#
# `streets`: one object per intersection, node_R_C, with a LaneNode listing the neighbouring intersections
# (both ways). These nodes are a map for tools and the autopilot, not lanes: their LaneNode is switched off,
# so traffic never drives the centre line. `lanes`: the traffic lanes, right-hand, one pair of nodes per
# direction of every road (entry just after the intersection it leaves, exit just before the one it reaches);
# an exit leads to the entries of the roads straight on and to the right (left only where there is nothing
# else). `sidewalkPaths`: the pedestrians' network, a node at each block corner, wired round the block and
# across the roads to the facing corners.

LANE_ENTRY = 7.0          # entry node: this far past the centre of the intersection left; close to the
                          # intersection, so a car turning right from the exit toward it stays off the kerb
JUNCTION_SPEED_KMH = 28.0  # cars slow to this to cross an intersection (the entry nodes' limit)
# What traffic drives along a road (the exit nodes' limit), km/h: slow in the centre, faster in the districts,
# fastest on the ring road.
ROAD_SPEED_KMH = {"centre": 35.0, "district": 50.0, "ring": 70.0}
# Traffic lights stand at the centre's intersections: north- and southbound traffic get green together, then
# east- and westbound (two phases; a car turning left waits for the oncoming cars in the intersection). A green
# for each approach in turn kept every car waiting three greens of the others. Every other intersection lets
# one car at a time through, like an all-way stop, except that traffic on the ring road has priority.
SIGNAL_TIMES = {"greenTime": 9.0, "amberTime": 2.0, "clearanceTime": 1.0, "phaseCount": 2}
APPROACH_PHASE = {(1, 0): 0, (-1, 0): 0, (0, 1): 1, (0, -1): 1}   # heading (rows, columns) -> its green
SIGNAL_OFFSET_STEP = 4.0  # seconds between neighbouring lights' cycles, so they do not all change at once
SIGNAL_CYCLE = SIGNAL_TIMES["phaseCount"] * (SIGNAL_TIMES["greenTime"] + SIGNAL_TIMES["amberTime"] +
                                             SIGNAL_TIMES["clearanceTime"])


def signalled(r, col):
    return CENTRE <= r <= CENTRE + 5 and CENTRE <= col <= CENTRE + 5


def road_kind(a, b):
    """"ring", "centre" or "district" for the road between neighbouring intersections a and b."""
    if a[0] == b[0] and is_ring(a[0]) or a[1] == b[1] and is_ring(a[1]):
        return "ring"
    if signalled(*a) and signalled(*b):
        return "centre"
    return "district"


def junction_ref(r, col):
    node = "#node_%d_%d" % (r, col)
    return node + (":TrafficLight" if signalled(r, col) else ":GiveWayJunction")


def streets_graph():
    nodes = []
    for r in range(GRID + 1):
        for col in range(GRID + 1):
            x, z = inter(r, col)
            comps = [comp("LaneNode", {"next": [ref("node_%d_%d" % n, "LaneNode") for n in neighbours(r, col)]},
                          enabled=False)]
            if signalled(r, col):
                offset = ((r + col) * SIGNAL_OFFSET_STEP) % SIGNAL_CYCLE
                comps.append(comp("TrafficLight", {**SIGNAL_TIMES, "offset": offset}))
            else:
                comps.append(comp("GiveWayJunction"))
            nodes.append(obj("node_%d_%d" % (r, col), "node_%d_%d" % (r, col), pos=(x, 0, z), comps=comps))
    return obj("streets", "Streets", children=nodes)


def lane_ids(a, b):
    tag = "%d_%d_to_%d_%d" % (a[0], a[1], b[0], b[1])
    return "lane_in_" + tag, "lane_out_" + tag


def onward_roads(a, b):
    """Where a car that came from a may go on from intersection b: straight on, right or left, never back."""
    dr, dc = b[0] - a[0], b[1] - a[1]
    straight = (b[0] + dr, b[1] + dc)
    right = (b[0] - dc, b[1] + dr)       # heading (dr, dc) = (north, east) components; right of north is east
    left = (b[0] + dc, b[1] - dr)
    return [n for n in (straight, right, left) if n in neighbours(*b)]


def lanes_graph():
    nodes = []
    for r in range(GRID + 1):
        for col in range(GRID + 1):
            for b in neighbours(r, col):
                a = (r, col)
                entry_id, exit_id = lane_ids(a, b)
                length = math.hypot(ix(b[1]) - ix(a[1]), iz(b[0]) - iz(a[0]))
                (ex, ez), yaw = lane_point(a, b, LANE_ENTRY)
                (xx, xz), _ = lane_point(a, b, length - LANE_ENTRY)
                nodes.append(obj(entry_id, entry_id, pos=(ex, 0, ez), rot=yaw, comps=[
                    comp("LaneNode", {"next": [ref(exit_id, "LaneNode")], "speedLimit": JUNCTION_SPEED_KMH})]))
                onward = [ref(lane_ids(b, n)[0], "LaneNode") for n in onward_roads(a, b)]
                kind = road_kind(a, b)
                fields = {"next": onward, "speedLimit": ROAD_SPEED_KMH[kind]}
                if kind != "ring":  # the ring road has priority: its traffic asks no junction
                    fields["junction"] = junction_ref(*b)
                if signalled(*b):
                    fields["signalPhase"] = APPROACH_PHASE[(b[0] - a[0], b[1] - a[1])]
                nodes.append(obj(exit_id, exit_id, pos=(xx, 0, xz), rot=yaw, comps=[comp("LaneNode", fields)]))
    return obj("lanes", "Traffic lanes", children=nodes)


def corner_id(br, bc, sx, sz):
    return "walk_%d_%d_%s%s" % (br, bc, "n" if sz > 0 else "s", "e" if sx > 0 else "w")


def sidewalk_graph():
    """One-way paths, so two walkers never meet head-on (they do not step aside): round each block
    anticlockwise, and over each road two crossings, one each way (north and east crossings lead east and north,
    south and west ones west and south)."""
    ring = {(-1, -1): (1, -1), (1, -1): (1, 1), (1, 1): (-1, 1), (-1, 1): (-1, -1)}
    nodes = []
    for br in range(GRID):
        for bc in range(GRID):
            for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                nxt = [ref(corner_id(br, bc, *ring[(sx, sz)]), "LaneNode")]
                if (sx, sz) == (1, 1) and bc + 1 < GRID:      # north crossing, eastbound
                    nxt.append(ref(corner_id(br, bc + 1, -1, 1), "LaneNode"))
                if (sx, sz) == (-1, -1) and bc > 0:           # south crossing, westbound
                    nxt.append(ref(corner_id(br, bc - 1, 1, -1), "LaneNode"))
                if (sx, sz) == (1, 1) and br + 1 < GRID:      # east crossing, northbound
                    nxt.append(ref(corner_id(br + 1, bc, 1, -1), "LaneNode"))
                if (sx, sz) == (-1, -1) and br > 0:           # west crossing, southbound
                    nxt.append(ref(corner_id(br - 1, bc, -1, 1), "LaneNode"))
                ident = corner_id(br, bc, sx, sz)
                dx, dz = half_block(bc) - SIDEWALK / 2, half_block(br) - SIDEWALK / 2
                nodes.append(obj(ident, ident, pos=(bx(bc) + sx * dx, 0, bz(br) + sz * dz),
                                 comps=[comp("LaneNode", {"next": nxt, "sidewalk": True})]))
    return obj("sidewalkPaths", "Sidewalk paths", children=nodes)
