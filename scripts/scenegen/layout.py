"""Where things are: the city grid, intersections, blocks, sidewalks and the lanes between them."""

import math

from .kit import num


# The city grid. Streets run along LINES (the same positions east-west and north-south): 72 apart in the centre,
# 144 apart in the districts round it, and the ring road along the outermost line. Between them run two-lane
# roads ROAD wide (one lane each way, right-hand traffic); each block has a SIDEWALK ring and a lot inside it.
# Intersection (r, c) for r, c in 0..GRID sits at (ix(c), iz(r)); block (br, bc) for br, bc in 0..GRID-1 lies
# between intersections (br, bc) and (br + 1, bc + 1), centred at (bx(bc), bz(br)). +z is north, +x east; the
# centre of the city is the origin.

CENTRE_LINES = [-180.0, -108.0, -36.0, 36.0, 108.0, 180.0]
LINES = [-612.0, -468.0, -324.0] + CENTRE_LINES + [324.0, 468.0, 612.0]
GRID = len(LINES) - 1          # 11 blocks a side
CENTRE = 3                     # the centre's first block (and street line); its blocks are CENTRE..CENTRE + 4
PITCH = 72.0                   # block pitch in the centre
ROAD = 12.0
SIDEWALK = 4.0
BLOCK = PITCH - ROAD            # 60: a centre block, kerb to kerb
LOT = BLOCK - 2 * SIDEWALK      # 52: inside its sidewalk ring
LANE = 3.0                      # lane centre from the road centre
HALF_CITY = LINES[-1]           # 612: the ring road


def c(k):
    """Block or intersection index k of the old 5 x 5 centre, counted from the centre's south-west corner."""
    return CENTRE + k


def ix(col):
    return LINES[col]


def iz(r):
    return LINES[r]


def bx(bc):
    return (LINES[bc] + LINES[bc + 1]) / 2


def bz(br):
    return (LINES[br] + LINES[br + 1]) / 2


def half_block(k):
    """Half the kerb-to-kerb width of blocks in column (or row) k."""
    return (LINES[k + 1] - LINES[k] - ROAD) / 2


def is_ring(k):
    """Whether street line k is the ring road."""
    return k in (0, GRID)


def inter(r, col):
    return (ix(col), iz(r))


def side_point(br, bc, side, along=0.0):
    """Middle of the sidewalk on one side ("n", "s", "e", "w") of a block, `along` metres along that side."""
    x, z = bx(bc), bz(br)
    dx, dz = half_block(bc) - SIDEWALK / 2, half_block(br) - SIDEWALK / 2
    return {"n": (x + along, z + dz), "s": (x + along, z - dz), "e": (x + dx, z + along),
            "w": (x - dx, z + along)}[side]


def lot_point(br, bc, side, along=0.0, inset=0.0):
    """A point `inset` metres in from the middle of a block's sidewalk on one side, towards the block's centre
    (clear of the road beyond the kerb), `along` metres along that side."""
    x, z = side_point(br, bc, side, along)
    dx, dz = {"n": (0, -inset), "s": (0, inset), "e": (-inset, 0), "w": (inset, 0)}[side]
    return (x + dx, z + dz)


def heading(dx, dz):
    """Yaw in degrees of a direction in the ground plane (0 = +z, 90 = +x)."""
    return num(math.degrees(math.atan2(dx, dz)) % 360)


def right_of(dx, dz):
    return (dz, -dx)


def lane_point(a, b, dist):
    """On the right-hand lane from intersection a to intersection b, `dist` metres from a's centre."""
    (ax, az), (bx_, bz_) = inter(*a), inter(*b)
    length = math.hypot(bx_ - ax, bz_ - az)
    dx, dz = (bx_ - ax) / length, (bz_ - az) / length
    rx, rz = right_of(dx, dz)
    return (ax + dx * dist + rx * LANE, az + dz * dist + rz * LANE), heading(dx, dz)


def neighbours(r, col):
    out = []
    for dr, dc in ((1, 0), (0, 1), (-1, 0), (0, -1)):
        if 0 <= r + dr <= GRID and 0 <= col + dc <= GRID:
            out.append((r + dr, col + dc))
    return out


def ring_points(br, bc, count, start=0.0, inset=0.0):
    """`count` points spread along the sidewalk ring of a block, going round anticlockwise from its south-west."""
    dx, dz = half_block(bc) - SIDEWALK / 2 - inset, half_block(br) - SIDEWALK / 2 - inset
    x0, z0 = bx(bc), bz(br)
    corners = [(x0 - dx, z0 - dz), (x0 + dx, z0 - dz), (x0 + dx, z0 + dz), (x0 - dx, z0 + dz)]
    out = []
    for i in range(count):
        t = (start + i / count) % 1.0 * 4
        k = int(t)
        f = t - k
        (ax, az), (cx, cz) = corners[k], corners[(k + 1) % 4]
        out.append((ax + (cx - ax) * f, az + (cz - az) * f))
    return out
