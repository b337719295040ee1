"""Where things are: the city grid, intersections, blocks, sidewalks and the lanes between them."""

import math

from .kit import num


# The city grid. Blocks are PITCH apart; between them run two-lane roads ROAD wide (one lane each way, right-hand
# traffic); each block has a SIDEWALK ring and a lot inside it. Intersection (r, c) for r, c in 0..GRID sits at
# (ix(c), iz(r)); block (br, bc) for br, bc in 0..GRID-1 is centred at (bx(bc), bz(br)). +z is north, +x east.

GRID = 5
PITCH = 72.0
ROAD = 12.0
SIDEWALK = 4.0
BLOCK = PITCH - ROAD            # 60: kerb to kerb
LOT = BLOCK - 2 * SIDEWALK      # 52: inside the sidewalk ring
LANE = 3.0                      # lane centre from the road centre
HALF_CITY = GRID / 2 * PITCH    # 180: outer roads


def ix(c):
    return (c - GRID / 2) * PITCH


def iz(r):
    return (r - GRID / 2) * PITCH


def bx(bc):
    return (bc - (GRID - 1) / 2) * PITCH


def bz(br):
    return (br - (GRID - 1) / 2) * PITCH


def inter(r, c):
    return (ix(c), iz(r))


def side_point(br, bc, side, along=0.0):
    """Middle of the sidewalk on one side ("n", "s", "e", "w") of a block, `along` metres along that side."""
    x, z = bx(bc), bz(br)
    d = BLOCK / 2 - SIDEWALK / 2
    return {"n": (x + along, z + d), "s": (x + along, z - d), "e": (x + d, z + along), "w": (x - d, z + along)}[side]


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


def neighbours(r, c):
    out = []
    for dr, dc in ((1, 0), (0, 1), (-1, 0), (0, -1)):
        if 0 <= r + dr <= GRID and 0 <= c + dc <= GRID:
            out.append((r + dr, c + dc))
    return out

def ring_points(br, bc, count, start=0.0, inset=0.0):
    """`count` points spread along the sidewalk ring of a block, going round anticlockwise from its south-west."""
    d = BLOCK / 2 - SIDEWALK / 2 - inset
    x0, z0 = bx(bc), bz(br)
    corners = [(x0 - d, z0 - d), (x0 + d, z0 - d), (x0 + d, z0 + d), (x0 - d, z0 + d)]
    out = []
    for i in range(count):
        t = (start + i / count) % 1.0 * 4
        k = int(t)
        f = t - k
        (ax, az), (cx, cz) = corners[k], corners[(k + 1) % 4]
        out.append((ax + (cx - ax) * f, az + (cz - az) * f))
    return out
