"""UI building blocks: rect transforms, labels, panels, buttons and the anchors they use."""

from .kit import BUTTON, PANEL, WHITE, comp, listener, num, obj, ref, vec


# UI helpers. The canvas is 1280x720 with the origin bottom-left; `at` anchors an element to a point of its
# parent (fractions) and places its pivot `pos` away from it.


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 30), pivot=None, stretch=False):
    if stretch:
        return comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    f = {"anchorMin": vec(*anchor), "anchorMax": vec(*anchor), "anchoredPosition": vec(*pos), "sizeDelta": vec(*size)}
    if pivot:
        f["pivot"] = vec(*pivot)
    return comp("RectTransform", f)


def text_comp(text, size=24, color=WHITE):
    f = {"text": text, "fontSize": size}
    if color != WHITE:
        f["color"] = [num(c) for c in color]
    return comp("Text", f)


def label(ident, text, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 40), font=24, color=WHITE, name=None,
          active=True, pivot=None):
    return obj(ident, name or ident, active=active,
               comps=[rect(anchor, pos, size, pivot), text_comp(text, font, color)])


def panel(ident, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 300), color=PANEL, children=None, active=True,
          name=None, pivot=None, extra=None):
    comps = [rect(anchor, pos, size, pivot), comp("Image", {"color": [num(c) for c in color]})]
    return obj(ident, name or ident, active=active, comps=comps + (extra or []), children=children)


def button(ident, caption, clicks, anchor=(0.5, 0.5), pos=(0, 0), size=(220, 64), color=BUTTON, font=26,
           active=True, interactable=True, children=None, name=None, pivot=None):
    fields = {"onClick": clicks}
    if not interactable:
        fields = {"interactable": False, **fields}
    kids = [obj(None, "Label", comps=[rect(stretch=True), text_comp(caption, font)])] if caption else []
    return obj(ident, name or ident, active=active,
               comps=[rect(anchor, pos, size, pivot), comp("Image", {"color": [num(c) for c in color]}),
                      comp("Button", fields)],
               children=kids + (children or []))


def set_false(ident):
    return listener("#exitController:exit", "SetFalse", ref(ident))


def set_true(ident):
    return listener("#exitController:exit", "SetTrue", ref(ident))


CLICK_SOUND = listener("#audio:AudioManager", "PlaySoundButtonClicked")

# Anchors.
HUD = (0, 1)          # anchor: top-left
TOP = (0.5, 1)        # anchor: top-centre
BOTTOM_LEFT = (0, 0)
BOTTOM_RIGHT = (1, 0)
TOP_RIGHT = (1, 1)


def closes_on_back(panel_obj, listeners):
    """The back key closes `panel_obj` (doing what `listeners` do) before it reaches the pause menu."""
    panel_obj.setdefault("components", []).append(comp("BackKeyCloses", {"onBack": listeners}))
    return panel_obj


def dialog(panel_obj, first=None, stops_time=True):
    """`panel_obj` is a dialog: while it is up the keys, the gamepad and the focus are its alone (the focus
    starting on the control `first`), and unless `stops_time` is false the game's time stands still under it."""
    fields = {}
    if first:
        fields["firstSelected"] = ref(first)
    if not stops_time:
        fields["stopsTime"] = False
    panel_obj.setdefault("components", []).append(comp("ModalPanel", fields))
    return panel_obj


def backdrop(ident, box, active=False, dim=0.55):
    """A dim full-screen backdrop named `ident` around `box`, so nothing behind the box takes a press or the
    focus while it is up."""
    return obj(ident, ident, active=active, comps=[rect(stretch=True), comp("Image", {"color": [0, 0, 0, dim]})],
               children=[box])
