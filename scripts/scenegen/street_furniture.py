"""Light street furniture on the centre's pavements: sign poles and fire hydrants at the kerb, which a fast car
knocks over (KnockOverProp) and a slow one bumps against. The trees of the parks are knocked over alike."""

from .kit import box, comp, obj, renderer
from .layout import CENTRE, ROAD, SIDEWALK, bx, bz, half_block

PROPS = 2
POLE = (0.55, 0.57, 0.6, 1)
HYDRANT = (0.85, 0.12, 0.1, 1)
KNOCK_OVER = comp("KnockOverProp", {"knockSpeed": 25})

# Along each block's side, metres from its middle: where a pole (a street sign) or a hydrant stands.
SPOTS = (("n", -18, "pole"), ("s", 18, "pole"), ("e", 10, "hydrant"), ("w", -10, "hydrant"))


def kerb_point(br, bc, side, along):
    """On the pavement half a metre in from the kerb, `along` metres along that side of block (br, bc)."""
    x, z = bx(bc), bz(br)
    dx, dz = half_block(bc) - 0.5, half_block(br) - 0.5
    return {"n": (x + along, z + dz), "s": (x - along, z - dz), "e": (x + dx, z - along),
            "w": (x - dx, z + along)}[side]


def thing(kind, at):
    x, z = at
    if kind == "pole":
        return obj(None, "Sign pole", pos=(x, 0, z), comps=[
            box(0.25, 3.2, 0.25), renderer(0.25, 0.25, POLE, PROPS, "circle"), KNOCK_OVER])
    return obj(None, "Hydrant", pos=(x, 0, z), comps=[
        box(0.5, 0.8, 0.5), renderer(0.5, 0.5, HYDRANT, PROPS, "circle"), KNOCK_OVER])


def street_furniture():
    things = []
    for br in range(CENTRE, CENTRE + 5):
        for bc in range(CENTRE, CENTRE + 5):
            for k, (side, along, kind) in enumerate(SPOTS):
                # Every other block gets each kind, so the streets are not lined like a fence.
                if (br + bc + k) % 2 == 0:
                    things.append(thing(kind, kerb_point(br, bc, side, along)))
    return obj("streetFurniture", "Street furniture", children=things)
