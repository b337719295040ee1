"""The ground, the roads drawn on it, the walls round the city, the street graph, the traffic lanes and
the pedestrians' sidewalk paths."""

from .kit import ASPHALT, GRASS, LINE_YELLOW, ROADS, box, comp, obj, ref, renderer
from .layout import BLOCK, GRID, HALF_CITY, PITCH, ROAD, SIDEWALK, bx, bz, inter, ix, iz, lane_point, neighbours


def ground_and_roads():
    world = []
    span = 2 * HALF_CITY + 80
    world.append(obj("ground", "Ground", comps=[renderer(span, span, GRASS, 0)]))
    roads = []
    length = 2 * HALF_CITY + ROAD
    for r in range(GRID + 1):
        roads.append(obj("road_row_%d" % r, "Road row %d" % r, pos=(0, 0, iz(r)),
                         comps=[renderer(length, ROAD, ASPHALT, ROADS)]))
    for c in range(GRID + 1):
        roads.append(obj("road_col_%d" % c, "Road column %d" % c, pos=(ix(c), 0, 0),
                         comps=[renderer(ROAD, length, ASPHALT, ROADS)]))
    # Centre lines between intersections (drawn over the asphalt).
    for r in range(GRID + 1):
        for c in range(GRID):
            x = (ix(c) + ix(c + 1)) / 2
            roads.append(obj(None, "Centre line", pos=(x, 0, iz(r)),
                             comps=[renderer(PITCH - ROAD - 4, 0.3, LINE_YELLOW, ROADS)]))
    for c in range(GRID + 1):
        for r in range(GRID):
            z = (iz(r) + iz(r + 1)) / 2
            roads.append(obj(None, "Centre line", pos=(ix(c), 0, z),
                             comps=[renderer(0.3, PITCH - ROAD - 4, LINE_YELLOW, ROADS)]))
    world.append(obj("roads", "Roads", children=roads))
    # Walls around the city so nothing drives off the map.
    edge = HALF_CITY + 24
    walls = []
    for ident, x, z, w, l in (("wallNorth", 0, edge, 2 * edge + 2, 2), ("wallSouth", 0, -edge, 2 * edge + 2, 2),
                              ("wallEast", edge, 0, 2, 2 * edge + 2), ("wallWest", -edge, 0, 2, 2 * edge + 2)):
        walls.append(obj(ident, ident, pos=(x, 0, z), comps=[box(w, 4, l), renderer(w, l, (0.3, 0.3, 0.3, 1), 2)]))
    world.append(obj("cityWalls", "City walls", children=walls))
    return world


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
EXIT_SPEED_KMH = 28.0     # cars slow to this approaching an intersection


def streets_graph():
    nodes = []
    for r in range(GRID + 1):
        for c in range(GRID + 1):
            x, z = inter(r, c)
            nodes.append(obj("node_%d_%d" % (r, c), "node_%d_%d" % (r, c), pos=(x, 0, z), comps=[
                comp("LaneNode", {"next": [ref("node_%d_%d" % n, "LaneNode") for n in neighbours(r, c)]},
                     enabled=False)]))
    return obj("streets", "Streets", children=nodes)


def lane_ids(a, b):
    tag = "%d_%d_to_%d_%d" % (a[0], a[1], b[0], b[1])
    return "lane_in_" + tag, "lane_out_" + tag


def onward_roads(a, b):
    """Where a car that came from a may go on from intersection b: straight on or right. Left turns cut across
    the oncoming lane, and cars that meet there wait for each other for ever (the traffic AI gives way to
    whatever is ahead of it and has no rule for who goes first), so a left turn is taken only where there is
    no other way, at the edge of the city."""
    dr, dc = b[0] - a[0], b[1] - a[1]
    straight = (b[0] + dr, b[1] + dc)
    right = (b[0] - dc, b[1] + dr)       # heading (dr, dc) = (north, east) components; right of north is east
    left = (b[0] + dc, b[1] - dr)
    ways = [n for n in (straight, right) if n in neighbours(*b)]
    return ways or [n for n in (left,) if n in neighbours(*b)]


def lanes_graph():
    nodes = []
    for r in range(GRID + 1):
        for c in range(GRID + 1):
            for b in neighbours(r, c):
                a = (r, c)
                entry_id, exit_id = lane_ids(a, b)
                (ex, ez), yaw = lane_point(a, b, LANE_ENTRY)
                (xx, xz), _ = lane_point(a, b, PITCH - LANE_ENTRY)
                nodes.append(obj(entry_id, entry_id, pos=(ex, 0, ez), rot=yaw,
                                 comps=[comp("LaneNode", {"next": [ref(exit_id, "LaneNode")]})]))
                onward = [ref(lane_ids(b, n)[0], "LaneNode") for n in onward_roads(a, b)]
                nodes.append(obj(exit_id, exit_id, pos=(xx, 0, xz), rot=yaw,
                                 comps=[comp("LaneNode", {"next": onward, "speedLimit": EXIT_SPEED_KMH})]))
    return obj("lanes", "Traffic lanes", children=nodes)


def corner_id(br, bc, sx, sz):
    return "walk_%d_%d_%s%s" % (br, bc, "n" if sz > 0 else "s", "e" if sx > 0 else "w")


def sidewalk_graph():
    """One-way paths, so two walkers never meet head-on (they do not step aside): round each block
    anticlockwise, and over each road two crossings, one each way (north and east crossings lead east and north,
    south and west ones west and south)."""
    d = BLOCK / 2 - SIDEWALK / 2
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
                nodes.append(obj(ident, ident, pos=(bx(bc) + sx * d, 0, bz(br) + sz * d),
                                 comps=[comp("LaneNode", {"next": nxt, "sidewalk": True})]))
    return obj("sidewalkPaths", "Sidewalk paths", children=nodes)
