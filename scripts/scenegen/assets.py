"""The scenes' sprites, skins, synthesised sounds and animations."""

from .kit import GOLD, num


# Assets.

SPRITES = {
    "checkpointIcon": (1.0, 0.82, 0.1, 1), "coinIcon": GOLD, "parcelIcon": (0.8, 0.55, 0.25, 1),
    "deliveryIcon": (0.95, 0.6, 0.2, 1), "busStopIcon": (0.2, 0.7, 1.0, 1), "schoolIcon": (0.95, 0.85, 0.2, 1),
    "taxiPickupIcon": (1.0, 0.85, 0.0, 1), "taxiDestinationIcon": (0.3, 0.9, 0.4, 1),
    "policeIcon": (0.2, 0.4, 1.0, 1), "robberyIcon": (0.9, 0.2, 0.2, 1), "stationIcon": (0.3, 0.5, 1.0, 1),
    "needPoliceCar": (0.2, 0.35, 0.9, 1), "needTaxi": (1.0, 0.85, 0.0, 1), "needSchoolBus": (1.0, 0.7, 0.1, 1),
    "needVan": (0.85, 0.85, 0.85, 1),
}
SKINS = {
    "skinRed": (0.85, 0.25, 0.25, 1), "skinBlue": (0.25, 0.4, 0.85, 1), "skinGreen": (0.25, 0.7, 0.35, 1),
    "skinPurple": (0.6, 0.3, 0.75, 1), "skinOrange": (0.95, 0.55, 0.15, 1), "skinTeal": (0.15, 0.65, 0.65, 1),
}
MALE_SKINS = {"skinNavy": (0.12, 0.18, 0.45, 1), "skinBrown": (0.5, 0.32, 0.2, 1), "skinGrey": (0.45, 0.45, 0.5, 1)}
# Clips: the game's designed sound each plays, and the plain tone (seconds, pitch in Hz) it falls back to.
CLIPS = {
    "click": ("click", 0.06, 1200), "checkpoint": ("checkpoint", 0.25, 1320), "coin": ("coin", 0.15, 1760),
    "missionStarter": ("missionStarter", 0.4, 660), "money": ("money", 0.3, 1046),
    "timerBeep": ("timerBeep", 0.12, 880), "countdownBeep": ("countdownBeep", 0.15, 880),
    "countdownGo": ("countdownGo", 0.5, 1760), "missionSuccess": ("success", 1.0, 523),
    "missionFailed": ("failure", 1.4, 466), "taxiCall": ("taxiCall", 0.5, 520),
    "busStop": ("busStop", 0.45, 440), "policeStop": ("policeStop", 0.6, 750),
    "pickup": ("coin", 0.2, 1568), "gate": ("missionStarter", 0.35, 587),
}
ANIMATIONS = {"idle": (1.0, True), "walk": (0.8, True), "wave": (1.5, True)}


def assets():
    return {
        "sprites": {k: {"color": [num(x) for x in v]} for k, v in SPRITES.items()},
        "textures": {k: {"color": [num(x) for x in v]} for k, v in {**SKINS, **MALE_SKINS}.items()},
        "clips": {k: {"synth": synth, "length": num(s), "tone": hz} for k, (synth, s, hz) in CLIPS.items()},
        "animations": {k: {"length": num(s), "loop": loop} for k, (s, loop) in ANIMATIONS.items()},
    }
