"""Small builders for scene objects and components, the draw layers and the shared colours."""


# Small builders.


def num(x):
    """Rounded to millimetres, written as an integer when whole."""
    x = round(float(x), 3)
    return int(x) if x == int(x) else x


def vec(*xs):
    return [num(x) for x in xs]


def ref(ident, component=None):
    return "#" + ident + (":" + component if component else "")


def comp(kind, fields=None, enabled=True):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    if not enabled:
        c["enabled"] = False
    return c


def obj(ident=None, name=None, pos=None, rot=None, scale=None, tag=None, active=True, comps=None, children=None,
        template=None, fields=None):
    o = {}
    if template:
        o["template"] = template
    if ident:
        o["id"] = ident
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None:
        o["rotation"] = vec(0, rot, 0) if isinstance(rot, (int, float)) else vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if fields:
        o["fields"] = fields
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(w, l, color, layer, shape=None, label=None):
    f = {"size": vec(w, l), "color": [num(c) for c in color], "layer": layer}
    if shape:
        f["shape"] = shape
    if label:
        f["label"] = label
    return comp("Renderer", f)


def box(w, h, l, trigger=False, center=None):
    f = {"size": vec(w, h, l)}
    if trigger:
        f = {"isTrigger": True, **f}
    if center:
        f["center"] = vec(*center)
    return comp("BoxCollider", f)


def sphere(radius, trigger=False):
    f = {"radius": num(radius)}
    if trigger:
        f = {"isTrigger": True, **f}
    return comp("SphereCollider", f)


def listener(target, method, arg=None):
    entry = {"target": target, "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


# Draw layers: the ground and everything painted on it, roads (the minimap draws this layer as the street
# map), props and buildings, actors.
FLOOR, ROADS, PROPS, ACTORS = 0, 1, 2, 3

# Colours.
WHITE = (1, 1, 1, 1)
GRASS = (0.30, 0.52, 0.28, 1)
PAVEMENT = (0.68, 0.68, 0.66, 1)
ASPHALT = (0.27, 0.27, 0.30, 1)
LINE_YELLOW = (0.95, 0.80, 0.20, 1)
WATER = (0.16, 0.38, 0.70, 1)
PANEL = (0.07, 0.09, 0.13, 0.92)
BUTTON = (0.16, 0.42, 0.85, 1)
GO_GREEN = (0.15, 0.62, 0.28, 1)
STOP_RED = (0.78, 0.18, 0.16, 1)
GOLD = (1.0, 0.80, 0.10, 1)
GREY_BUTTON = (0.35, 0.37, 0.42, 1)
