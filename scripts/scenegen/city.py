"""The City scene put together, and the templates its spawners copy."""

from .assets import assets
from .buildings import ROOT_VEHICLES, city_blocks, props
from .districts import traffic_zones
from .kit import comp, listener, obj, renderer, sphere
from .levels import gates, missions_hub
from .street_furniture import street_furniture
from .roads import ground_and_roads, lanes_graph, sidewalk_graph, streets_graph
from .ui import first_steps_hints, frontend_objects, gift_ui, hud, menus, mission_screens, shop_ui
from .vehicles import VEHICLE_KINDS, bike_template, kit_objects, vehicle_template, walker_template
from .widgets import rect


# Templates: what spawners copy, and the repeated props.


def templates():
    t = {k: vehicle_template(k) for k in VEHICLE_KINDS}
    t["bike"] = bike_template()
    t["walker"] = walker_template()
    t["goalSpark"] = {"name": "Spark", "components": [
        comp("ParticleSystem", {"duration": 0.4, "startLifetime": 0.6, "startSize": 1.2, "startSpeed": 5,
                                "startColor": [1, 0.85, 0.2, 1], "loop": False, "playOnAwake": True}),
        comp("DispawnInSeconds", {"dispawnIn": 1.5})]}
    t["shatteredGlass"] = {"name": "Broken glass", "components": [comp("DispawnInSeconds", {"dispawnIn": 6})],
                           "children": [
        obj(None, "Shard", pos=(0.4, 0, 1), comps=[renderer(0.6, 0.9, (0.75, 0.9, 1, 0.8), 2)]),
        obj(None, "Shard", pos=(-0.3, 0, -0.8), comps=[renderer(0.5, 0.7, (0.75, 0.9, 1, 0.8), 2)]),
        obj(None, "Shard", pos=(0.8, 0, -0.2), comps=[renderer(0.4, 0.5, (0.75, 0.9, 1, 0.8), 2)]),
        obj(None, "Dust", comps=[comp("ParticleSystem", {
            "duration": 0.5, "startLifetime": 0.8, "startSize": 0.6, "startSpeed": 3,
            "startColor": [0.85, 0.95, 1, 0.9], "loop": False, "playOnAwake": True}), comp("DeleteOnFinished")])]}
    t["moneyPickup"] = {"name": "Money", "components": [
        sphere(1.3, trigger=True),
        comp("Collectible", {"moneyAmount": 250, "MeshObject": "#mesh", "PickupEffect": "#effect:ParticleSystem",
                             "PickupSounds": ["#sound:AudioSource"], "CollideWithTags": ["Player", "Vehicle"],
                             "OnCollected": [listener("#pickupCounterDisplay:CollectibleCounter", "OnCollected")]})],
        "children": [
            obj("mesh", "Coin", comps=[renderer(1.4, 1.4, (0.3, 0.85, 0.35, 1), 2, shape="circle", label="$")]),
            obj("effect", "Sparkle", active=False, comps=[comp("ParticleSystem", {
                "duration": 0.4, "startLifetime": 0.5, "startSize": 0.8, "startSpeed": 4,
                "startColor": [0.4, 1, 0.4, 1], "loop": False, "playOnAwake": False})]),
            obj("sound", "Pickup sound", active=False, comps=[comp("AudioSource", {"clip": "pickup"})])]}
    return t


def city_scene():
    gate_world, gate_ui = gates()
    panels = [mission_screens()] + gate_ui + shop_ui() + [gift_ui()] + menus()
    canvas = obj("Canvas", "Canvas", comps=[
        rect(stretch=True),
        comp("Money_System", {"totalMoneyTextUI": "#cashText:Text", "moneyTextUIAnimator": "#cashDisplay:Animator"}),
        first_steps_hints(panels)],
        children=[hud()] + panels)
    objects = [
        obj("save", "SaveManager", comps=[comp("SaveManager")]),
        obj("audio", "Audio", comps=[comp("AudioSource"), comp("AudioManager", {
            "buttonClicked": "click", "checkpointCompleted": "checkpoint", "coinCollected": "coin",
            "missionStarter": "missionStarter", "moneyCollected": "money", "timerbeep": "timerBeep",
            "TaxiCalling": "taxiCall", "BusStop": "busStop", "PoliceSound": "policeStop",
            "countdownBeep": "countdownBeep", "countdownGo": "countdownGo", "missionSuccess": "missionSuccess",
            "missionFailed": "missionFailed"})]),
    ]
    objects += ground_and_roads()
    objects.append(city_blocks())
    objects.append(street_furniture())
    objects += ROOT_VEHICLES
    objects += [streets_graph(), lanes_graph(), sidewalk_graph(), traffic_zones()]
    objects += kit_objects()
    objects.append(missions_hub())
    objects += props() + gate_world
    objects += frontend_objects()
    objects.append(canvas)
    return {"assets": assets(), "templates": templates(), "objects": objects}
