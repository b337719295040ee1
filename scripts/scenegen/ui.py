"""The consent splash scene and the City's canvas: HUD, mission screens, shop, gifts and menus."""

from .buildings import GIFT_URLS, SHOWROOM_CARS
from .kit import BUTTON, GOLD, GO_GREEN, GREY_BUTTON, STOP_RED, comp, listener, obj, ref
from .levels import CALL_WAIT, KIND, KINDS
from .widgets import (BOTTOM_LEFT, BOTTOM_RIGHT, CLICK_SOUND, HUD, TOP, TOP_RIGHT, backdrop, button, closes_on_back,
                      dialog, label, panel, rect, set_false, set_true, text_comp)


# The consent splash: the game's first scene. It waits, asks for the privacy policy and the advert consent when
# they are not answered yet, then loads the City behind a bar and a percentage.

PRIVACY_URL = "https://citydrive.example.com/privacy"


def splash_scene():
    splash = ref("splash", "SplashScreenOK")
    privacy = panel("splashPrivacyWindow", size=(760, 420), children=[
        label("splashPrivacyTitle", "<b>Your privacy</b>", pos=(0, 160), size=(700, 50), font=34),
        obj("splashPolicyText", "splashPolicyText", comps=[
            rect(pos=(0, 75), size=(700, 110)),
            text_comp("We save your progress on this device and show adverts to keep the game free.\n"
                      "Please read our <link=" + PRIVACY_URL + "><color=#66ccff>privacy policy</color></link>.", 22),
            comp("OpenHyperlinksRichText", {"pText": "#splashPolicyText:Text", "pCamera": "#splashCamera:Camera"})]),
        button("splashPolicyLinkButton", "Read the privacy policy",
               [listener(splash, "OpenURL", PRIVACY_URL)], pos=(0, 0), size=(320, 48), color=GREY_BUTTON, font=22),
        obj("splashPolicyToggle", "splashPolicyToggle", comps=[
            rect(pos=(-150, -70), size=(40, 40)),
            comp("Toggle", {"onValueChanged": [
                listener(splash, "SetConfirmButtonInteractable", "#splashPolicyToggle:Toggle")]})]),
        label("splashPolicyToggleLabel", "I have read and accept the privacy policy", pos=(80, -70), size=(420, 40),
              font=22),
        button("splashAcceptButton", "Accept", [listener(splash, "ConfirmButtonPressed")], pos=(120, -150),
               size=(240, 70), color=GO_GREEN, interactable=False),
        button("splashQuitButton", "Quit", [listener(splash, "QuitAppButtonPressed")], pos=(-160, -150),
               size=(200, 70), color=STOP_RED),
    ])
    ads = panel("splashAdsWindow", size=(760, 360), children=[
        label("splashAdsTitle", "<b>Adverts</b>", pos=(0, 130), size=(700, 50), font=34),
        label("splashAdsText", "May we show adverts that match your interests?\n"
              "You will see adverts either way; this only changes which ones.", pos=(0, 50), size=(700, 90), font=22),
        button("splashPersonalizedAdsButton", "Yes, personalised", [listener(splash, "PersonalizedAdsButtonPressed")],
               pos=(-180, -100), size=(320, 80), color=GO_GREEN),
        button("splashNonPersonalizedAdsButton", "No, thanks", [listener(splash, "NonPersonalizedAdsButtonPressed")],
               pos=(180, -100), size=(320, 80), color=GREY_BUTTON),
    ])
    canvas = obj("splashCanvas", "Canvas", comps=[rect(stretch=True)], children=[
        panel("splashBackground", size=(1280, 720), color=(0.06, 0.08, 0.12, 1),
              extra=[], children=[
                  label("splashTitle", "<b>CITY DRIVE</b>", pos=(0, 170), size=(900, 120), font=96, color=GOLD),
                  label("splashSubtitle", "Missions, money and mayhem", pos=(0, 90), size=(900, 50), font=32),
                  obj("splashLoadingBar", "splashLoadingBar", comps=[
                      rect(pos=(0, -200), size=(700, 30)), comp("Slider", {"minValue": 0, "maxValue": 1,
                                                                           "interactable": False})]),
                  label("splashPercentText", "0%", pos=(0, -245), size=(200, 40), font=26),
              ]),
        # The consent questions are dialogs (the splash waits for their answers without stopping its time).
        obj("splashGDPRPanel", "splashGDPRPanel", active=False, comps=[rect(stretch=True)],
            children=[dialog(privacy, first="splashPolicyToggle", stops_time=False), dialog(ads, stops_time=False)]),
    ])
    objects = [
        obj("save", "SaveManager", comps=[comp("SaveManager")]),
        obj("audio", "Audio", comps=[comp("AudioSource"), comp("AudioManager", {"buttonClicked": "click"})]),
        obj("splashCamera", "Splash camera", comps=[comp("Camera", {"background": [0.06, 0.08, 0.12, 1]})]),
        obj("splash", "Splash", comps=[comp("SplashScreenOK", {
            "NextSceneToLoad": "City", "delay": 3, "loadingBar": "#splashLoadingBar:Slider",
            "percentText": "#splashPercentText:Text", "GDPRPanel": "#splashGDPRPanel",
            "WindowGDPR": "#splashPrivacyWindow", "confirmButton": "#splashAcceptButton:Button",
            "WindowUserConsentAds": "#splashAdsWindow"})]),
        canvas,
    ]
    return {"assets": {"clips": {"click": {"synth": "click", "length": 0.06, "tone": 1200}}}, "objects": objects}


# ------------------------------------------------------------------------------------------------------------
# The canvas. Layout (1280x720, origin bottom-left): money and HUD buttons top-left, the minimap (drawn by the
# front end) top-right with the call buttons under it, timer and goal top-centre under the advert banner,
# offers and results in the centre, controls along the bottom. Later elements draw on top and take presses
# first, so the modal panels come last.


def hud():
    hub = "#missions:AllMissionsManager"
    return obj("hud", "HUD", comps=[rect(stretch=True)], children=[
        panel("moneyDisplay", HUD, (16, -16), (270, 50), pivot=(0, 1), color=(0, 0, 0, 0.85), extra=[
            comp("Animator", {"defaultState": "shown", "transitions": ["*>CollectMoney>shown"]}),
            comp("UpdateMoneyGarage", {"totalMoneyTextUI": "#moneyText:Text", "moneyTextUIAnimator":
                                       "#moneyDisplay:Animator"})],
            children=[label("moneyText", "$ 0", size=(260, 46), font=32, color=(0.45, 1, 0.45, 1))]),
        panel("cashDisplay", HUD, (16, -72), (270, 36), pivot=(0, 1), color=(0, 0, 0, 0.85), extra=[
            comp("Animator", {"defaultState": "shown", "transitions": ["*>CollectMoney>shown"]})],
            children=[label("cashLabel", "Gate cash", pos=(-70, 0), size=(120, 30), font=18),
                      label("cashText", "$ 0", pos=(60, 0), size=(140, 30), font=22, color=(1, 0.85, 0.3, 1))]),
        panel("pickupCounterDisplay", HUD, (16, -114), (270, 30), pivot=(0, 1), color=(0, 0, 0, 0.8), extra=[
            comp("CollectibleCounter", {"counterText": "#pickupCounterText:Text", "prefix": "Pickups: "})],
            children=[label("pickupCounterText", "Pickups: 0", size=(260, 28), font=18)]),
        button("pauseButton", "Pause", [listener("#pauseMenu:PauseMenu", "PauseGame"), CLICK_SOUND], HUD, (16, -156),
               (190, 56), pivot=(0, 1), color=GREY_BUTTON),
        button("giftButton", "Gifts", [listener("#giftController:GiftButton", "ShowGiftPanel"), CLICK_SOUND], HUD,
               (16, -218), (190, 56), pivot=(0, 1), color=(0.75, 0.25, 0.55, 1)),
        button("freeMoneyButton", "+$1000 (video)", [listener(hub, "ShowAdConsensus", "1000Reward"), CLICK_SOUND],
               HUD, (16, -280), (190, 56), pivot=(0, 1), color=(0.85, 0.6, 0.1, 1), font=22),
        obj("taxiCallUi", "Taxi calls", active=False, comps=[rect(stretch=True)], children=[
            button("taxiRequestButton", "Find a fare", [listener(hub, "StartSpecialMission"), CLICK_SOUND],
                   TOP_RIGHT, (-12, -214), (190, 60), pivot=(1, 1), color=(0.85, 0.7, 0.05, 1), active=False)]),
        obj("policeCallUi", "Police calls", active=False, comps=[rect(stretch=True)], children=[
            button("policeRequestButton", "Take a call", [listener(hub, "StartSpecialMission"), CLICK_SOUND],
                   TOP_RIGHT, (-12, -214), (190, 60), pivot=(1, 1), color=(0.2, 0.35, 0.85, 1), active=False)]),
        # First-run hints, high in the middle where the mission panels come; they hide while any is up.
        panel("hintPanel", TOP, (0, -100), (660, 56), color=(0.08, 0.2, 0.38, 0.92), active=False, children=[
            label("hintText", "", size=(640, 50), font=22, color=(1, 1, 1, 1))]),
        panel("walkControls", BOTTOM_LEFT, (16, 16), (290, 56), pivot=(0, 0), color=(0, 0, 0, 0.8), children=[
            label("walkHint", "On foot: WASD walk, Shift run\nE: get into a vehicle", size=(280, 52), font=18)]),
        obj("driveControls", "driveControls", active=False, comps=[rect(stretch=True)], children=[
            panel("driveHintPanel", BOTTOM_LEFT, (16, 78), (290, 56), pivot=(0, 0), color=(0, 0, 0, 0.8), children=[
                label("driveHint", "Driving: W/S speed, A/D steer\nSpace brake, E get out", size=(280, 52),
                      font=18)]),
            button("getOutButton", "Get out", [listener("#player:VehicleEntering", "LeaveVehicle")], BOTTOM_RIGHT,
                   (-16, 16), (190, 64), pivot=(1, 0), color=GREY_BUTTON),
            # The speed under the corner map and the call buttons: clear of the mission panels in the middle,
            # the shop's panel at the bottom and the touch pads.
            panel("speedometer", TOP_RIGHT, (-12, -286), (190, 56), pivot=(1, 1), color=(0, 0, 0, 0.85), extra=[
                comp("Speedometer", {"speedText": "#speedText:Text"})], children=[
                label("speedText", "0 km/h", size=(180, 50), font=32, color=(1, 1, 1, 1))])]),
    ])


def hidden_panels(roots):
    """Ids of the screens and panels under `roots` that start hidden (the outermost of each nest): what the
    first-run hints must never cover."""
    out = []

    def walk(o):
        if o.get("active", True) is False and o.get("id"):
            types = {c["type"] for c in o.get("components", [])}
            if "Button" not in types and ("Image" in types or o["id"].endswith("Screen")):
                out.append(o["id"])
                return
        for child in o.get("children", []):
            walk(child)

    for root in roots:
        walk(root)
    return out


def first_steps_hints(roots):
    return comp("FirstStepsHints", {"hintPanel": "#hintPanel", "hintText": "#hintText:Text",
                                    "blockers": ["#" + i for i in hidden_panels(roots)]})


def running_screen(kind):
    hub = "#missions:AllMissionsManager"
    kids = [
        panel(kind + "TimerPanel", TOP, (0, -122), (640, 96), color=(0, 0, 0, 0.8), children=[
            label(kind + "TimerText", "00:00:00", pos=(0, 20), size=(280, 48), font=40),
            label(kind + "GoalText", "", pos=(20, -24), size=(580, 36), font=24, color=(1, 0.9, 0.5, 1)),
            obj(kind + "GoalIcon", kind + "GoalIcon", comps=[rect(pos=(-295, -24), size=(30, 30)),
                                                            comp("Image", {"sprite": KIND[kind][8]})])]),
        button(kind + "QuitButton", "Quit mission", [listener(hub, "QuitMissionButton"), CLICK_SOUND], BOTTOM_RIGHT,
               (-16, 96), (190, 60), pivot=(1, 0), color=STOP_RED, font=22),
    ]
    if kind == "police":
        # The bar's two ends are named under it, on the panel, so they read over any street.
        kids.append(panel("policeBustedBarPanel", TOP, (0, -200), (420, 50), color=(0, 0, 0, 0.6), active=False,
                          children=[
                              obj("policeBustedBar", "Busted bar", comps=[rect(pos=(0, 11), size=(410, 18))], children=[
                                  obj("policeBustedBarFill", "Fill", comps=[rect(size=(205, 18), pivot=(0, 0.5)),
                                                                            comp("Image", {"color": [0.2, 0.45, 1, 1]})])]),
                              label("policeBustedLabel", "BUSTED", pos=(-140, -12), size=(130, 22), font=16),
                              label("policeEscapedLabel", "ESCAPED", pos=(140, -12), size=(130, 22), font=16)]))
    return obj(kind + "RunningScreen", kind + " running", active=False, comps=[rect(stretch=True)], children=kids)


def kind_screens(kind):
    """The row of mission screens of one kind, all kinds alike but for their ids ("<kind>OfferScreen", ...)."""
    hub = "#missions:AllMissionsManager"
    k = kind
    offer_buttons = [button(k + "StartButton", "Start", [listener(hub, "StartMission"), CLICK_SOUND],
                            pos=(-140, -80), size=(240, 64), color=GO_GREEN, font=30)]
    if kind in CALL_WAIT:
        offer_buttons.append(button(k + "RejectButton", "Reject", [listener(hub, "RejectSpecialMission"), CLICK_SOUND],
                                    pos=(140, -80), size=(240, 64), color=STOP_RED, font=30, active=False))
    screens = [
        # Back turns a call down as its Reject button does, and puts a starter's offer away (walking back in
        # brings it again).
        # Offers, results and failures sit high, under the banner: the player's vehicle stays in sight in the
        # middle below them.
        closes_on_back(panel(k + "OfferScreen", TOP, (0, -192), (640, 240), active=False, children=[
            label(k + "TitleText", "", pos=(0, 92), size=(600, 44), font=34, color=GOLD),
            label(k + "RewardText", "", pos=(0, 56), size=(600, 34), font=26, color=(0.45, 1, 0.45, 1)),
            label(k + "DescriptionText", "", pos=(0, 6), size=(600, 64), font=20)] + offer_buttons),
            [listener(hub, "RejectSpecialMission")] if kind in CALL_WAIT else [set_false(k + "OfferScreen")]),
        # Above the middle of the screen, where the cameras keep the player's vehicle.
        obj(k + "CountdownScreen", k + "CountdownScreen", active=False, comps=[rect(pos=(0, 165), size=(320, 180))],
            children=[label(k + "CountdownText", "3", size=(320, 180), font=140, color=GOLD)]),
        running_screen(kind),
        # The ending screens are dialogs over the time the level has stopped itself.
        dialog(panel(k + "FinishedScreen", TOP, (0, -192), (680, 240), active=False, children=[
            label(k + "FinishedTitle", "<b>Mission complete!</b>", pos=(0, 82), size=(640, 56), font=40,
                  color=GOLD),
            button(k + "RewardButton", None, [listener(hub, "GetReward"), CLICK_SOUND], pos=(-165, -45),
                   size=(300, 116), color=GO_GREEN, children=[
                       label(k + "RewardButtonLabel", "Take reward", pos=(0, 25), size=(280, 40), font=26),
                       label(k + "RewardAmountText", "$ 0", pos=(0, -20), size=(280, 50), font=36)]),
            button(k + "DoubleRewardButton", None, [listener(hub, "ShowAdConsensus", "doubleReward"), CLICK_SOUND],
                   pos=(165, -45), size=(300, 116), color=(0.85, 0.6, 0.1, 1), children=[
                       label(k + "DoubleRewardButtonLabel", "Double it (video)", pos=(0, 25), size=(280, 40),
                             font=26),
                       label(k + "DoubleRewardAmountText", "$ 0", pos=(0, -20), size=(280, 50), font=36)])]),
            first=k + "RewardButton", stops_time=False),
        dialog(panel(k + "FailedScreen", TOP, (0, -192), (680, 240), active=False, children=[
            label(k + "FailedTitle", "<b>Time is up!</b>", pos=(0, 76), size=(640, 56), font=42,
                  color=(1, 0.4, 0.3, 1)),
            button(k + "RetryButton", "Retry", [listener(hub, "ResetMissionButton"), CLICK_SOUND], pos=(-230, -50),
                   size=(200, 84), color=BUTTON),
            button(k + "MoreTimeButton", "+60 s (video)", [listener(hub, "ShowAdConsensus", "moreTime"), CLICK_SOUND],
                   pos=(0, -50), size=(200, 84), color=(0.85, 0.6, 0.1, 1), font=24),
            button(k + "FailedQuitButton", "Quit", [listener(hub, "QuitMissionButton"), CLICK_SOUND],
                   pos=(230, -50), size=(200, 84), color=STOP_RED)]), first=k + "RetryButton", stops_time=False),
    ]
    vehicle_sprite = KIND[kind][9]
    if vehicle_sprite:
        screens += [
            panel(k + "VehicleRequiredScreen", pos=(0, -140), size=(560, 120), active=False, children=[
                obj(k + "VehicleRequiredImage", k + "VehicleRequiredImage",
                    comps=[rect(pos=(-225, 0), size=(90, 90)), comp("Image", {"sprite": vehicle_sprite})]),
                label(k + "VehicleRequiredText", "", pos=(45, 0), size=(450, 100), font=24)]),
            panel(k + "OutOfVehicleScreen", pos=(0, 130), size=(720, 130), active=False,
                  color=(0.35, 0.05, 0.05, 0.85), children=[
                      label(k + "OutOfVehicleText", "", pos=(0, 25), size=(690, 44), font=28),
                      label(k + "OutOfVehicleTimerText", "", pos=(0, -28), size=(690, 44), font=30,
                            color=(1, 0.9, 0.2, 1))]),
        ]
    return obj(k + "Screens", kind + " screens", comps=[rect(stretch=True)], children=screens)


def mission_screens():
    return obj("missionScreens", "Mission screens", comps=[rect(stretch=True)],
               children=[kind_screens(k[0]) for k in KINDS])


def shop_ui():
    shop = "#showroom:CarVendorManager"
    price0 = SHOWROOM_CARS[0][2]
    out = [panel("showroomPanel", (0.5, 0), (0, 16), (580, 150), pivot=(0.5, 0), active=False, children=[
        label("showroomTitle", "<b>Showroom</b>", pos=(-185, 45), size=(190, 40), font=28, color=GOLD),
        label("showroomPriceText", "$ %s" % format(price0, ","), pos=(-185, 0), size=(190, 44), font=32),
        button("showroomPrevButton", "<", [listener(shop, "PrevCar"), CLICK_SOUND], pos=(-55, -35), size=(80, 60)),
        button("showroomNextButton", ">", [listener(shop, "NextCar"), CLICK_SOUND], pos=(35, -35), size=(80, 60)),
        button("showroomBuyButton", "Buy", [listener(shop, "BuyCar"), CLICK_SOUND], pos=(185, -35), size=(190, 60),
               color=GO_GREEN, active=False),
        panel("showroomNotEnoughMoney", pos=(150, 30), size=(270, 56), color=(0.4, 0.08, 0.08, 0.9), active=False,
              children=[label("showroomNotEnoughLabel", "Not enough money. Price:", pos=(0, 12), size=(270, 26),
                              font=18),
                        label("showroomMoneyNeededText", "", pos=(0, -14), size=(270, 26), font=20,
                              color=(1, 0.85, 0.3, 1))]),
        button("showroomDriveNowButton", "Drive it (E)", [listener(shop, "DriveCurrentCar"), CLICK_SOUND],
               pos=(-10, 35), size=(170, 48), color=GREY_BUTTON, font=20),
    ])]
    for ident, backup in (("vendor1", False), ("vendor2", True)):
        kind = "CarVendorBackup" if backup else "CarVendor"
        # The price itself is on the car's price tag, as the vendor writes it.
        out.append(button(ident + "BuyButton", "Buy this car%s" % (" (gate cash)" if backup else ""),
                          [listener(ref(ident, kind), "BuyItem"), CLICK_SOUND], (0.5, 0), (0, 180), (380, 70),
                          pivot=(0.5, 0), color=GO_GREEN, active=False, font=24))
        out.append(panel(ident + "NotEnoughMoney", (0.5, 0), (0, 180), (540, 60), pivot=(0.5, 0),
                         color=(0.4, 0.08, 0.08, 0.9), active=False, children=[
                             label(ident + "NotEnoughText", "Not enough %s for this car" % (
                                 "gate cash" if backup else "money"), size=(530, 50), font=22)]))
    closes_on_back(next(o for o in out if o["id"] == "showroomPanel"), [listener(shop, "CloseShopWindow")])
    return out


def gift_ui():
    gifts = "#giftController:GiftButton"
    rows = []
    for k, (service, caption, method) in enumerate((
            ("youtube", "YouTube", "Youtube"), ("instagram", "Instagram", "Instagram"),
            ("facebook", "Facebook", "Facebook"), ("twitter", "Twitter", "Twitter"))):
        y = 120 - 80 * k
        cap = service[0].upper() + service[1:]
        rows += [
            label("gift%sText" % cap, "", pos=(-110, y), size=(440, 60), font=22),
            button("gift%sButton" % cap, caption, [listener(gifts, method + "ButtonClickedWait"), CLICK_SOUND],
                   pos=(220, y), size=(180, 60), color=(0.75, 0.25, 0.55, 1)),
            panel("gift%sClaimed" % cap, pos=(220, y), size=(180, 60), color=(0.25, 0.25, 0.3, 1), active=False,
                  children=[label("gift%sClaimedLabel" % cap, "Claimed", size=(170, 50), font=24)]),
        ]
    close = button("giftCloseButton", "Close", [set_false("giftPanel"), CLICK_SOUND], pos=(0, -200), size=(200, 60),
                   color=GREY_BUTTON)
    box = panel("giftBox", pos=(0, 0), size=(720, 480), children=[
        label("giftTitle", "<b>Free gifts</b>", pos=(0, 195), size=(680, 50), font=36, color=GOLD)] + rows + [close])
    return closes_on_back(dialog(backdrop("giftPanel", box), first="giftYoutubeButton"), [set_false("giftPanel")])


SETTINGS = "#settingsPanel:SettingsMenu"


def settings_slider(ident, caption, y, low, high, method, value_label=None):
    """A labelled slider row of the settings screen; the slider hands its value to the settings menu."""
    row = [label(ident + "Label", caption, pos=(-300, y), size=(240, 40), font=24),
           obj(ident, ident, comps=[rect(pos=(40, y), size=(380, 36)),
                                    comp("Slider", {"minValue": low, "maxValue": high,
                                                    "onValueChanged": [listener(SETTINGS, method)]})])]
    if value_label:
        row.append(label(value_label, "", pos=(300, y), size=(120, 40), font=22))
    return row


def settings_panel():
    """Reached from the pause menu; every value is applied at once and kept across runs."""
    quality = [button("settingsQuality" + name, name, [listener(SETTINGS, "SetGraphicsQuality", index), CLICK_SOUND],
                      pos=(-60 + 150 * index, 95), size=(140, 48), font=22)
               for index, name in enumerate(("Low", "Medium", "High"))]
    children = [label("settingsTitle", "<b>Settings</b>", pos=(0, 300), size=(400, 60), font=44)]
    children += settings_slider("settingsMasterVolumeSlider", "Master volume", 235, 0, 1, "SetMasterVolume")
    children += settings_slider("settingsEffectsVolumeSlider", "Effects volume", 165, 0, 1, "SetEffectsVolume")
    children += [label("settingsQualityLabel", "Graphics quality", pos=(-300, 95), size=(240, 40), font=24)] + quality
    children += settings_slider("settingsViewDistanceSlider", "View distance", 25, 100, 600, "SetViewDistance",
                                "settingsViewDistanceText")
    children += [
        label("settingsFullScreenLabel", "Full screen (F11)", pos=(-300, -40), size=(240, 40), font=24),
        obj("settingsFullScreenToggle", "settingsFullScreenToggle", comps=[
            rect(pos=(-150, -40), size=(40, 40)),
            comp("Toggle", {"onValueChanged": [listener(SETTINGS, "SetFullScreen")]})]),
        label("settingsResolutionLabel", "Lower resolution", pos=(20, -40), size=(220, 40), font=24),
    ]
    # Each press draws the world at that share of the present resolution, full screen, and starts the city
    # again; the next run is back at full resolution.
    children += [button("settingsResolution" + name, caption,
                        [listener("#resolution:ReduceResolution", "SetResolution", factor), CLICK_SOUND],
                        pos=(200 + 130 * k, -40), size=(110, 44), font=22)
                 for k, (name, caption, factor) in enumerate((("ThreeQuarters", "3/4", 0.75),
                                                              ("Half", "1/2", 0.5)))]
    # The camera beside the keys: the same choice as the C key, kept across runs.
    children += [label("settingsCameraLabel", "Camera (C)", pos=(-300, -95), size=(240, 40), font=24)]
    children += [button("settingsCamera" + name, caption, [listener(SETTINGS, "SetCameraView", view), CLICK_SOUND],
                        pos=(-60 + 150 * k, -95), size=(140, 44), font=22)
                 for k, (name, caption, view) in enumerate((("Top", "Top-down", "top"), ("Chase", "Chase", "chase")))]
    children += [
        label("settingsControlsText", "Keyboard: WASD or arrows drive, E gets in and out, Escape pauses.",
              pos=(-240, -230), size=(460, 210), font=14),
        label("settingsPadControlsText", "Controller: triggers drive, the left stick steers, Y gets in and out.",
              pos=(240, -230), size=(460, 210), font=14),
        # Over the sliders' column, so Down from it goes to the first row and Up from that row comes back.
        button("settingsCloseButton", "Close", [set_false("settingsPanel"), CLICK_SOUND], pos=(280, 300),
               size=(150, 56), color=GO_GREEN),
    ]
    fields = {"masterVolumeSlider": "#settingsMasterVolumeSlider:Slider",
              "effectsVolumeSlider": "#settingsEffectsVolumeSlider:Slider",
              "viewDistanceSlider": "#settingsViewDistanceSlider:Slider",
              "fullScreenToggle": "#settingsFullScreenToggle:Toggle",
              "qualityLowButton": "#settingsQualityLow:Button", "qualityMediumButton": "#settingsQualityMedium:Button",
              "qualityHighButton": "#settingsQualityHigh:Button",
              "cameraTopButton": "#settingsCameraTop:Button", "cameraChaseButton": "#settingsCameraChase:Button",
              "viewDistanceText": "#settingsViewDistanceText:Text", "controlsText": "#settingsControlsText:Text",
              "padControlsText": "#settingsPadControlsText:Text"}
    return closes_on_back(dialog(panel("settingsPanel", size=(1000, 700), color=(0.08, 0.09, 0.13, 1), active=False,
                                       children=children, extra=[comp("SettingsMenu", fields)]),
                                 first="settingsMasterVolumeSlider"), [set_false("settingsPanel")])


def menus():
    hub = "#missions:AllMissionsManager"
    out = []
    # The offer covers the whole screen with a dim backdrop, so nothing behind it (the finished screen's
    # reward buttons, the HUD) takes a press while it asks.
    out.append(obj("adConsensusPanel", "adConsensusPanel", active=False, comps=[
        rect(stretch=True), comp("Image", {"color": [0, 0, 0, 0.55]})], children=[
        panel("adConsensusBox", pos=(0, 0), size=(540, 300), color=(0.05, 0.05, 0.1, 0.96), children=[
                         label("adConsensusTitle", "Watch a short video to get", pos=(0, 105), size=(500, 40), font=28),
                         panel("adCashWindow", pos=(0, 40), size=(360, 70), color=(0.15, 0.3, 0.15, 1), children=[
                             label("adRewardAmountText", "", size=(350, 64), font=40, color=(0.5, 1, 0.5, 1))]),
                         button("adWatchButton", "Watch", [listener(hub, "AdConsensusWatchButton"), CLICK_SOUND],
                                pos=(-120, -80), size=(210, 72), color=GO_GREEN),
                         button("adCancelButton", "No, thanks", [
                             listener("#adConsensus:AdConsensusManager", "HideAdConsensus"),
                             listener("#adManager:AdManager", "ShowBanner"), CLICK_SOUND],
                                pos=(120, -80), size=(210, 72), color=GREY_BUTTON)])]))
    rate = listener("#ratePopup:RateGamePopup", "ForceShowPopup")
    out.append(dialog(panel("pauseScreen", size=(1280, 720), color=(0, 0, 0, 0.7), active=False, children=[
        label("pauseTitle", "<b>PAUSED</b>", pos=(0, 250), size=(600, 80), font=64),
        button("resumeButton", "Resume", [listener("#pauseMenu:PauseMenu", "UnpauseGame"), CLICK_SOUND],
               pos=(0, 170), size=(320, 64), color=GO_GREEN),
        button("settingsButton", "Settings", [set_true("settingsPanel"), CLICK_SOUND], pos=(0, 96), size=(320, 64)),
        button("restartButton", "Restart", [listener("#loader:LoadRestartLevelAsync", "RestartLevel"), CLICK_SOUND],
               pos=(0, 22), size=(320, 64)),
        button("rateButton", "Rate the game", [rate, CLICK_SOUND], pos=(0, -52), size=(320, 64)),
        button("rateUsButton", "Rate us in the store", [listener("#storeLinks:RateUsMoreGamesLink", "RateUsLink"),
                                                         CLICK_SOUND], pos=(0, -126), size=(320, 64), font=24),
        button("moreGamesButton", "More games", [listener("#storeLinks:RateUsMoreGamesLink", "MoreGamesLink"),
                                                 CLICK_SOUND], pos=(0, -200), size=(320, 64)),
        button("exitGameButton", "Exit game", [set_true("exitMenu"), CLICK_SOUND], pos=(0, -274), size=(320, 64),
               color=STOP_RED),
        obj("moreGamesIconsContainer", "More games icons", active=False, comps=[rect(pos=(420, 0), size=(200, 420))],
            children=[
                button("moreGamesIcon1", "Sky Racer", [listener("#moreGames:MoreGamesIcons", "IconOneClicked")],
                       pos=(0, 100), size=(180, 150), color=(0.9, 0.4, 0.2, 1), active=False, font=22),
                button("moreGamesIcon2", "Harbour Boss", [listener("#moreGames:MoreGamesIcons", "IconTwoClicked")],
                       pos=(0, -100), size=(180, 150), color=(0.3, 0.7, 0.9, 1), active=False, font=22)]),
    ]), first="resumeButton"))
    dialog(next(o for o in out if o["id"] == "adConsensusPanel"), first="adWatchButton")
    closes_on_back(next(o for o in out if o["id"] == "adConsensusPanel"), [
        listener("#adConsensus:AdConsensusManager", "HideAdConsensus"),
                             listener("#adManager:AdManager", "ShowBanner")])
    out.append(settings_panel())
    # The back key closes the quit question through its own rule (exit); the focus starts on staying.
    out.append(dialog(backdrop("exitMenu", panel("exitBox", size=(560, 240), color=(0.1, 0.1, 0.15, 0.97), children=[
        label("exitQuestion", "Quit the game?", pos=(0, 60), size=(520, 60), font=38),
        button("exitYesButton", "Quit", [listener("#exitController:exit", "ExitGame")], pos=(-130, -50),
               size=(220, 72), color=STOP_RED),
        button("exitNoButton", "Keep playing", [set_false("exitMenu"), CLICK_SOUND], pos=(130, -50), size=(220, 72),
               color=GO_GREEN, font=24)])), first="exitNoButton"))
    # Messages over the gifts or a video offer: the back key closes the message first, as its OK does.
    for ident, text in (("noInternetPanel", "No internet connection. Try again later."),
                        ("noVideosAvailablePanel", "No videos available right now. Try again later.")):
        box = panel(ident + "Box", size=(560, 200), color=(0.15, 0.1, 0.1, 0.97), children=[
            label(ident + "Text", text, pos=(0, 40), size=(520, 60), font=26),
            button(ident + "OkButton", "OK", [set_false(ident), CLICK_SOUND], pos=(0, -50), size=(180, 64))])
        out.append(closes_on_back(dialog(backdrop(ident, box, dim=0.3), first=ident + "OkButton"), [set_false(ident)]))
    out.append(dialog(panel("wastedPanel", size=(1280, 720), color=(0.35, 0, 0, 0.75), active=False, children=[
        label("wastedTitle", "<b>WASTED</b>", pos=(0, 80), size=(800, 140), font=110, color=(1, 0.25, 0.2, 1)),
        button("wastedRestartButton", "Try again", [listener("#wastedManager:WastedManager", "RestartLevel")],
               pos=(0, -100), size=(300, 80), color=GREY_BUTTON)]), first="wastedRestartButton", stops_time=False))
    out.append(panel("loadingScreen", size=(1280, 720), color=(0.05, 0.06, 0.1, 1), active=False, children=[
        label("loadingTitle", "Loading...", pos=(0, 40), size=(600, 80), font=48),
        obj("loadingBar", "loadingBar", comps=[rect(pos=(0, -60), size=(700, 30)),
                                               comp("Slider", {"minValue": 0, "maxValue": 1, "interactable": False})])]))
    # Low in the middle, between the touch pads: the mission panels and the vehicle take the upper half.
    out.append(label("notificationText", "", (0.5, 0), (0, 190), (560, 50), font=34, color=(1, 0.9, 0.2, 1),
                     active=False))
    return out


def frontend_objects():
    return [
        obj("adManager", "Ads", comps=[comp("AdManager", {"noInternetPanel": "#noInternetPanel",
                                                         "noVideosAvailablePanel": "#noVideosAvailablePanel"}),
                                       comp("DorvAdsInitialize")]),
        obj("adConsensus", "Video offer", comps=[comp("AdConsensusManager", {
            "adConsensusPanel": "#adConsensusPanel", "cashWindow": "#adCashWindow",
            "rewardAmountText": "#adRewardAmountText:Text", "cancelButton": "#adCancelButton:Button",
            "watchButton": "#adWatchButton:Button"})]),
        obj("pauseMenu", "Pause", comps=[comp("PauseMenu", {"PauseScreen": "#pauseScreen", "panelsUI": "#hud"})]),
        obj("exitController", "Exit", comps=[comp("exit", {"exitMenu": "#exitMenu"})]),
        obj("resolution", "Resolution", comps=[comp("ReduceResolution")]),
        obj("notification", "Notifications", comps=[comp("NotificationWindow", {
            "notificationText": "#notificationText:Text"})]),
        obj("loader", "Loader", comps=[comp("LoadRestartLevelAsync", {"loading": "#loadingScreen",
                                                                      "loadingBar": "#loadingBar:Slider"})]),
        obj("wastedManager", "Wasted", comps=[comp("WastedManager", {"wastedPanel": "#wastedPanel"})]),
        obj("ratePopup", "Rating", comps=[comp("RateGamePopup", {"rateButton": "#rateButton:Button"})]),
        obj("storeLinks", "Store links", comps=[comp("RateUsMoreGamesLink", {
            "buildForGoogleStore": True,
            "googleRateUsURL": "https://play.google.com/store/apps/details?id=com.example.citydrive",
            # The maker's games in the store's search, a page of its own: the build opens its developer page
            # (kDeveloperPage) after it.
            "googleMoreGamesURL": "https://play.google.com/store/search?q=pub:City%20Drive%20Games&c=apps",
            "buildForHuaweiStore": False,
            "huaweiRateUsURL": "https://appgallery.huawei.com/app/C000000000",
            "huaweiMoreGamesURL": "https://appgallery.huawei.com/developer/citydrive"})]),
        obj("moreGames", "More games", comps=[comp("MoreGamesIcons", {
            "moreGamesIconsContainer": "#moreGamesIconsContainer", "showGameIcon1": True,
            "gameIcon1": "#moreGamesIcon1", "showGameIcon2": True, "gameIcon2": "#moreGamesIcon2",
            "buildForGoogleStore": True,
            "googleGameOneURL": "https://play.google.com/store/apps/details?id=com.example.skyracer",
            "googleGameTwoURL": "https://play.google.com/store/apps/details?id=com.example.harbourboss",
            "huaweiGameOneURL": "https://appgallery.huawei.com/app/C000000001",
            "huaweiGameTwoURL": "https://appgallery.huawei.com/app/C000000002"})]),
        obj("giftController", "Gifts", comps=[comp("GiftButton", {
            "GiftPanel": "#giftPanel", "noInternetPanel": "#noInternetPanel",
            "textSmallYT": "#giftYoutubeText:Text", "youtubeButtonPressed": "#giftYoutubeClaimed",
            "youtubeButton": "#giftYoutubeButton", "youtubeUrl": GIFT_URLS["youtube"],
            "textSmallINST": "#giftInstagramText:Text", "instagramButtonPressed": "#giftInstagramClaimed",
            "instagramButton": "#giftInstagramButton", "instagramUrl": GIFT_URLS["instagram"],
            "textSmallFB": "#giftFacebookText:Text", "facebookButtonPressed": "#giftFacebookClaimed",
            "facebookButton": "#giftFacebookButton", "facebookUrl": GIFT_URLS["facebook"],
            "textSmallTW": "#giftTwitterText:Text", "twitterButtonPressed": "#giftTwitterClaimed",
            "twitterButton": "#giftTwitterButton", "twitterUrl": GIFT_URLS["twitter"],
            "YouTubeReward": 5000, "InstagramReward": 2000, "FBReward": 2000, "TwitterReward": 2000})]),
    ]
