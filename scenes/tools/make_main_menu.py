#!/usr/bin/env python3
"""Writes scenes/MainMenu.json, the main menu with the garage.

The scene holds the garage's turntable with the fourteen cars of the city (the same car
template and object names, so a car's saved tuning is the same car in both scenes), the camera
that orbits them, the menu's panels (main menu, car list with its colour pickers, settings,
the video-reward store, the notice of a too-low balance, the loading panel) and the three
dialogues of the main menu. Every control is bound to its operation here. Run it from
anywhere:

    python3 scenes/tools/make_main_menu.py
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_city import CARS, button, call as city_call, car_model, inst, label, obj, rect, set_active  # noqa: E402
from make_city import panel as city_panel  # noqa: E402

SCENES = pathlib.Path(__file__).resolve().parent.parent
GARAGE = "Garage"  # the object carrying MainMenu

# --- The cars ----------------------------------------------------------------------------------
# The economy: a city task pays 300 to 1,200 and each kind pays a 1,000 first-completion bonus,
# so the cheapest car (2,500) is two or three tasks away and every cash car after it costs about
# half as much again as the one before; the diamond cars follow the store's diamond offers (40,
# 90 and 200 after 10, 20 and 30 videos) with the pickups, milestones and bonuses on the way.
# Diamond-only cars have no cash price (0: never charged, the cash price is hidden for them).
#   (name, cash price, diamond price shown or None)
PRICES = [
    ("Rookie", 0, None),           # 0: the free car
    ("Hatch", 2500, None),         # 1
    ("Courier", 4000, None),       # 2
    ("Roadster", 5000, None),      # 3
    ("Crossline", 8000, None),     # 4
    ("Emerald GT", 0, 22),         # 5: diamonds only
    ("Stormrider", 12000, 30),     # 6: cash, or diamonds when the cash falls short
    ("Blaze", 0, 40),              # 7: diamonds only
    ("Nightshade", 15000, None),   # 8
    ("Crimson R", 0, 50),          # 9: diamonds only
    ("Tidebreaker", 25000, None),  # 10
    ("Sandstorm", 35000, None),    # 11
    ("Vanguard", 60000, 100),      # 12: cash, or diamonds when the cash falls short
    ("Goldrush", 0, 200),          # 13: diamonds only
]
DIAMOND_ONLY = {5, 7, 9, 13}


def diamonds_array():
    return [d if d is not None else 0 for _, _, d in PRICES]


def power(car):
    """Ratings on the 0-100 scale from the car's own figures in the city."""
    mass, top, torque, _layout, _smoke = car
    return {"speed": round((top - 150) / 1.1), "braking": round(100 - (mass - 1100) / 7),
            "nitro": round(torque / 45)}


def garage_cars():
    cars = []
    for n, (mass, top, torque, layout, smoke) in enumerate(CARS):
        # On the turntable the car is only shown: no physics, no controls, wheels left alone.
        cars.append(inst("Car.json", f"Car{n}", active=False, overrides=[
            {"path": "", "component": "RigidBody", "fields": {"mass": mass, "isKinematic": True, "useGravity": False}},
            {"path": "", "component": "CarController", "enabled": False,
             "fields": {"isPlayer": False, "canControl": False, "maximumSpeed": top, "maximumTorque": torque,
                        "drivetrain": layout, "wheelsSmokeColor": smoke}}],
            components=[{"type": "MeshRenderer", "fields": {"materials": [f"Car{n}Body", f"Car{n}Ring"]}}, car_model(n)],
            children=[obj("WheelSmokes", [{"type": "ParticleSystem", "fields": {"loop": True}},
                                          {"type": "MeshRenderer", "fields": {"materials": [f"Car{n}Smoke"]}}],
                          position=[0, 0.1, -1.4], active=False)]))
    return cars


def vehicle_settings():
    out = []
    for n, ((name, price, _), car) in enumerate(zip(PRICES, CARS)):
        path = f"Turntable/Cars/Car{n}"
        out.append({"name": name, "price": price, "vehicle": path, "wheelSmokes": path + "/WheelSmokes",
                    "ringMat": f"Car{n}Ring", "smokeMat": f"Car{n}Smoke", "CarMat": f"Car{n}Body",
                    "rearWheels1": path + "/Wheels/RearLeft/Model", "rearWheels2": path + "/Wheels/RearRight/Model",
                    "vehiclePower": power(car), "Bought": n == 0})
    return out


# --- Canvas pieces -------------------------------------------------------------------------------

def call(method, arg=None):
    return city_call(method, target=GARAGE, component="MainMenu", arg=arg)


def menu_call(method, arg=None):
    return city_call(method, target="MainMenu", component="MainMenuScript", arg=arg)


def image(name, pos, size, color, children=None, active=True, anchor=(0.5, 0.5), extra=None):
    components = [rect(pos, size, anchor), {"type": "Image", "fields": {"color": list(color)}}] + (extra or [])
    return obj(name, components, children, active=active)


def panel(name, children, size=(1600, 1000), color=(0.05, 0.07, 0.12, 0.92), active=False):
    return city_panel(name, children, size=size, color=color, active=active)


def toggle(name, caption, pos, handler, path, group=None):
    fields = {"onValueChanged": [call(handler, path)]}
    if group:
        fields["group"] = group
    return image(name, pos, (360, 90), (0.2, 0.25, 0.35, 1), active=True, extra=[{"type": "Toggle", "fields": fields}],
                 children=[label("Caption", caption, (0, 0), size=(360, 90), font=40)])


def slider(name, pos, value=0.0, bindings=None, interactable=False, size=(600, 40)):
    fields = {"minValue": 0, "maxValue": 1, "value": value, "interactable": interactable}
    if bindings:
        fields["onValueChanged"] = bindings
    return image(name, pos, size, (0.3, 0.3, 0.3, 1), extra=[{"type": "Slider", "fields": fields}])


SWATCHES = [(1, 1, 1), (0.1, 0.1, 0.1), (0.85, 0.1, 0.1), (0.1, 0.35, 0.85), (0.1, 0.7, 0.2), (0.95, 0.8, 0.1),
            (1.0, 0.45, 0.0), (0.5, 0.15, 0.65)]


def picker(name, handler):
    """A row of colour swatches; each passes itself to the handler, which reads its colour."""
    path = f"Canvas/SelectVehicle/CustomizeVehicle/{name}"
    swatches = []
    for i, c in enumerate(SWATCHES):
        swatches.append(image(f"Swatch{i}", (-420 + i * 120, 0), (100, 100), c + (1,),
                              extra=[{"type": "Button", "fields": {"onClick": [call(handler, f"{path}/Swatch{i}")]}}]))
    return image(name, (0, -330), (1000, 130), (0.1, 0.1, 0.1, 0.8), swatches, active=False)


def main_panel():
    # Left of the middle, so the chosen car shows on its turntable beside the menu.
    menu = panel("MainMenuPanel", [
        label("Title", "KERBSIDE", (0, 440), size=(1000, 140), font=110),
        label("CashCaption", "CASH", (-250, 340), size=(400, 60), font=36),
        label("AccountGameScore", "0", (-250, 280), font=56),
        label("DiamondCaption", "DIAMONDS", (250, 340), size=(400, 60), font=36),
        label("AccountDiamondText", "0", (250, 280), font=56),
        # Straight to level selection with the chosen car.
        button("Play", "PLAY", (0, 140), [call("StartGame")], size=(500, 130)),
        button("Garage", "GARAGE", (-210, -10), [call("CurrentPanel", 1)], size=(380, 110)),
        button("Settings", "SETTINGS", (210, -10), [call("SettingActive", True), call("CurrentPanel", 3)], size=(380, 110)),
        button("Store", "STORE", (-210, -150), [set_active("Canvas/StorePanel", True)], size=(380, 110)),
        # One diamond for a rewarded video.
        button("Video", "FREE DIAMOND", (210, -150), [call("WatchVideoClicked")], size=(380, 110)),
        button("MoreGames", "MORE GAMES", (-210, -290), [menu_call("MoreApps_Clicked")], size=(380, 110)),
        button("Exit", "EXIT", (210, -290), [menu_call("ShowExitdialouge")], size=(380, 110)),
    ], size=(1000, 1160), active=True)
    menu["components"][0]["fields"]["anchoredPosition"] = [-660, 0]
    return menu


def select_vehicle_panel():
    sv = "Canvas/SelectVehicle"
    customize = obj("CustomizeVehicle", [rect((0, 0), (1600, 1000))], [
        button("Wheels", "WHEELS", (-540, -200), [call("ActiveWheelColor", f"{sv}/CustomizeVehicle/WheelPicker")]),
        button("Smoke", "SMOKE", (-180, -200), [call("ActiveSmokeColor", f"{sv}/CustomizeVehicle/SmokePicker")]),
        button("Body", "BODY", (180, -200), [call("ActiveCarColor", f"{sv}/CustomizeVehicle/BodyPicker")]),
        button("Random", "RANDOM", (540, -200), [call("RandomColor")]),
        button("Done", "DONE", (600, -330), [call("OutCustomizeVehicle")], size=(200, 110)),
        picker("WheelPicker", "ActiveCurrentColor"),
        picker("SmokePicker", "ActiveCurrentColor"),
        picker("BodyPicker", "CahngeCarColor"),
    ])
    # The price: the cash price (its text also says "BOUGHT"), the diamond price, or both with
    # the "or" mark; the icons follow the shown car's class while browsing.
    buy = obj("BuyNewVehicle", [rect((0, -200), (900, 130))], [
        button("Buy", "BUY", (0, 0), [call("BuyVehiclediamonds")]),
    ], active=False)
    prices = obj("Prices", [rect((0, 250), (1200, 90))], [
        image("CostImg", (-300, 0), (500, 90), (0.1, 0.5, 0.1, 0.8), [label("VehiclePrice", "BOUGHT", (0, 0), size=(500, 90))]),
        image("SlashImg", (0, 0), (80, 90), (0.3, 0.3, 0.3, 0.8), [label("Or", "OR", (0, 0), size=(80, 90), font=36)],
              active=False),
        image("DiamondsImg", (300, 0), (400, 90), (0.1, 0.3, 0.7, 0.8),
              [label("DiamondPrice", "0", (0, 0), size=(400, 90))], active=False),
    ])
    cars = panel("SelectVehicle", [
        label("VehicleName", PRICES[0][0], (0, 400), size=(1000, 110), font=80),
        prices,
        # The car's figures in a column left of the car, the arrows at the sides.
        label("SpeedCaption", "SPEED", (-760, 150), size=(260, 80)), slider("VehicleSpeed", (-470, 150), size=(300, 40)),
        label("BrakingCaption", "BRAKING", (-760, 80), size=(260, 80)), slider("VehicleBraking", (-470, 80), size=(300, 40)),
        label("NitroCaption", "NITRO", (-760, 10), size=(260, 80)), slider("VehicleNitro", (-470, 10), size=(300, 40)),
        button("Previous", "<", (-1000, 0), [call("PreviousVehicle")], size=(140, 200)),
        button("Next", ">", (1000, 0), [call("NextVehicle")], size=(140, 200)),
        buy,
        customize,
        # The start controls show only while the shown car is owned.
        button("StartButton", "DRIVE", (560, -480), [call("StartGame")]),
        button("Back", "BACK", (-560, -480), [call("OutCustomizeVehicle"), call("CurrentPanel", 0)]),
        button("Video", "FREE DIAMOND", (0, -480), [call("WatchVideoClicked")], size=(380, 110)),
    ], color=(0, 0, 0, 0))
    # The car stands behind the list: a drag between the controls turns the camera round it.
    cars["components"][1]["fields"]["raycastTarget"] = False
    return cars


def settings_panel():
    s = "Canvas/Settings"
    quality = [button(f"Quality{q}", str(q), (-500 + (q - 1) * 200, 80), [call("QualitySetting", q)], size=(160, 100))
               for q in range(1, 7)]
    return panel("Settings", [
        label("Title", "SETTINGS", (0, 420), size=(800, 110), font=80),
        toggle("Audio", "SOUND", (-450, 280), "DisableAudioButton", f"{s}/Audio"),
        toggle("Music", "MUSIC", (0, 280), "DisableMusicButton", f"{s}/Music"),
        toggle("Vibrate", "VIBRATION", (450, 280), "DisableVibration", f"{s}/Vibrate"),
        label("QualityCaption", "GRAPHICS", (0, 180)),
        *quality,
        label("SensitivityCaption", "STEERING", (-500, -40)),
        slider("Sensitivity", (150, -40), value=1.0, interactable=True, bindings=[call("EditSensitivity")]),
        # The control schemes are one exclusive group: the toggle switched on reports last.
        obj("ControlModes", [rect((0, -170), (1200, 100)), {"type": "ToggleGroup", "fields": {"allowSwitchOff": True}}], [
            toggle("ButtonMode", "BUTTONS", (-400, 0), "ControlModeButtons", f"{s}/ControlModes/ButtonMode",
                   group=f"{s}/ControlModes"),
            toggle("AccelMode", "TILT", (0, 0), "ControlModeAccel", f"{s}/ControlModes/AccelMode",
                   group=f"{s}/ControlModes"),
            toggle("SteeringMode", "WHEEL", (400, 0), "ControlModeSteering", f"{s}/ControlModes/SteeringMode",
                   group=f"{s}/ControlModes"),
        ]),
        # The keys and pad buttons, remapped one action at a time.
        button("Controls", "CONTROLS", (0, -285), [set_active(f"{s}/ControlsPanel", True)], size=(380, 100)),
        button("Erase", "ERASE PROGRESS", (-300, -400), [set_active(f"{s}/EraseConfirm", True)], size=(480, 110)),
        button("Close", "CLOSE", (300, -400), [call("SettingActive", False), call("CurrentPanel", 0)]),
        panel("EraseConfirm", [
            label("Question", "ERASE ALL PROGRESS?", (0, 80), size=(900, 100), font=56),
            button("Yes", "ERASE", (-200, -100), [call("EraseSave")]),
            button("No", "KEEP", (200, -100), [set_active(f"{s}/EraseConfirm", False)]),
        ], size=(1000, 400)),
        # Opaque and under the title, so the settings behind it do not show through.
        inst("ControlsPanel.json", "ControlsPanel", active=False, overrides=[
            {"path": "", "component": "RectTransform", "fields": {"anchoredPosition": [0, -40]}},
            {"path": "", "component": "Image", "fields": {"color": [0.05, 0.07, 0.12, 1]}}], children=[
            button("Close", "X", (540, 360), [set_active(f"{s}/ControlsPanel", False)], size=(90, 80))]),
    ])


# The store's offers: (caption, what it pays); the videos still to watch show on each.
STORE_OFFERS = [("1,000 CASH", 4), ("20,000 CASH", 5), ("100,000 CASH", 6), ("40 DIAMONDS", 7), ("90 DIAMONDS", 8),
                ("200 DIAMONDS", 9), ("150,000 CASH + 100 DIAMONDS", 10)]


def store_panel():
    offers = []
    for k, (caption, argument) in enumerate(STORE_OFFERS, start=1):
        y = 330 - (k - 1) * 110
        offers.append(obj(f"Offer{k}", [rect((0, y), (1300, 100))], [
            label("Caption", caption, (-300, 0), size=(700, 100), font=40),
            label("Count", "0", (200, 0), size=(200, 100)),
            button("Watch", "WATCH", (480, 0), [store_call("VideoClicked", argument)], size=(240, 90)),
        ]))
    return panel("StorePanel", [label("Title", "VIDEO STORE", (0, 430), size=(900, 100), font=72)] + offers +
                 [button("Close", "CLOSE", (0, -440), [set_active("Canvas/StorePanel", False)])], size=(1600, 1040))


def store_call(method, arg):
    return city_call(method, target="Store", component="StoreScript", arg=arg)


def enough_money_panel():
    return panel("EnoughMoney", [
        label("Notice", "NOT ENOUGH MONEY", (0, 100), size=(1000, 100), font=64),
        button("Store", "STORE", (-200, -120),
               [set_active("Canvas/EnoughMoney", False), set_active("Canvas/StorePanel", True)]),
        button("Ok", "OK", (200, -120), [set_active("Canvas/EnoughMoney", False)]),
    ], size=(1100, 450))


def dialogues():
    return [
        panel("ExitDialouge", [
            label("Question", "QUIT THE GAME?", (0, 80), size=(900, 100), font=64),
            button("Yes", "QUIT", (-200, -100), [menu_call("ConfirmExit")]),
            button("No", "STAY", (200, -100), [menu_call("CancleExit")]),
        ], size=(1000, 400)),
        panel("RateDialouge", [
            label("Offer", "ENJOYING THE RIDE? RATE US FOR 20 DIAMONDS", (0, 80), size=(1300, 100), font=48),
            button("Rate", "RATE", (-200, -100), [menu_call("LikeClicked")]),
            button("Later", "LATER", (200, -100), [menu_call("LaterClicked")]),
        ], size=(1400, 400)),
        # Consent asked with two answers; either closes the dialogue.
        panel("privacyDial", [
            label("Question", "MAY WE SHOW ADS MADE FOR YOU?", (0, 150), size=(1300, 100), font=52),
            button("Policy", "PRIVACY POLICY", (0, 0), [menu_call("PrivacyClick")], size=(480, 110)),
            button("Agree", "AGREE", (-220, -160), [menu_call("SetConsent", True), set_active("Canvas/privacyDial", False)]),
            button("Decline", "NO, THANKS", (220, -160),
                   [menu_call("SetConsent", False), set_active("Canvas/privacyDial", False)]),
        ], size=(1400, 560)),
    ]


def loading_panel():
    bar = image("LoadingBar", (0, -200), (1200, 50), (0.95, 0.6, 0.1, 1))
    bar["components"][1]["fields"]["fillAmount"] = 0
    return panel("Loading", [label("Caption", "LOADING", (0, 0), size=(800, 100), font=72), bar],
                 size=(2560, 1440), color=(0, 0, 0, 1))


def canvas():
    top_left, top_right = (0, 1), (1, 1)
    hud = obj("HUD", children=[
        label("CashCaption", "CASH", (110, -60), size=(180, 80), anchor=top_left, font=36),
        label("GameScore", "0", (320, -60), size=(240, 80), anchor=top_left),
        label("DiamondCaption", "DIAMONDS", (-380, -60), size=(240, 80), anchor=top_right, font=36),
        label("DiamondText", "0", (-150, -60), size=(200, 80), anchor=top_right),
    ])
    return obj("Canvas", [{"type": "Canvas"}], [
        hud, main_panel(), select_vehicle_panel(), settings_panel(), store_panel(), enough_money_panel(),
        *dialogues(), loading_panel()])


def garage():
    sv = "Canvas/SelectVehicle"
    gui = {
        "GameScore": "Canvas/HUD/GameScore",
        "DiamondText": "Canvas/HUD/DiamondText",
        "AccountGameScore": "Canvas/MainMenuPanel/AccountGameScore",
        "AccountDiamondText": "Canvas/MainMenuPanel/AccountDiamondText",
        "VehicleName": f"{sv}/VehicleName",
        "VehiclePrice": f"{sv}/Prices/CostImg/VehiclePrice",
        "VehicleSpeed": f"{sv}/VehicleSpeed",
        "VehicleBraking": f"{sv}/VehicleBraking",
        "VehicleNitro": f"{sv}/VehicleNitro",
        "sensitivity": "Canvas/Settings/Sensitivity",
        "audio": "Canvas/Settings/Audio",
        "music": "Canvas/Settings/Music",
        "vibrateToggle": "Canvas/Settings/Vibrate",
        "ButtonMode": "Canvas/Settings/ControlModes/ButtonMode",
        "AccelMode": "Canvas/Settings/ControlModes/AccelMode",
        "wheelColor": f"{sv}/CustomizeVehicle/WheelPicker",
        "smokeColor": f"{sv}/CustomizeVehicle/SmokePicker",
        "carColor": f"{sv}/CustomizeVehicle/BodyPicker",
        "loadingBar": "Canvas/Loading/LoadingBar",
        "loading": "Canvas/Loading",
        "customizeVehicle": f"{sv}/CustomizeVehicle",
        "buyNewVehicle": f"{sv}/BuyNewVehicle",
        "startButton": f"{sv}/StartButton",
    }
    fields = {
        "cam": "GarageCamera",
        "DiamondsArray": diamonds_array(),
        "costImg": f"{sv}/Prices/CostImg",
        "DiamondsImg": f"{sv}/Prices/DiamondsImg",
        "SlashImg": f"{sv}/Prices/SlashImg",
        "diamondPriceText": f"{sv}/Prices/DiamondsImg/DiamondPrice",
        "cameraRotateSpeed": 2.0,
        "menuMusic": "MenuMusic",
        "vehicleRoot": "Turntable/VehicleRoot",
        "allRestMaterials": [m for n in range(len(CARS)) for m in (f"Car{n}Body", f"Car{n}Ring")],
        "menuPanels": {"MainMenu": "Canvas/MainMenuPanel", "SelectVehicle": sv, "EnoughMoney": "Canvas/EnoughMoney",
                       "Settings": "Canvas/Settings"},
        "menuGUI": gui,
        "vehicleSetting": vehicle_settings(),
    }
    return obj(GARAGE, [{"type": "MainMenu", "fields": fields}])


def scene():
    assert len(PRICES) == len(CARS) == 14
    shown = diamonds_array()
    assert [shown[i] for i in (5, 6, 7, 9, 12, 13)] == [22, 30, 40, 50, 100, 200]
    assert all(PRICES[i][1] == 0 for i in DIAMOND_ONLY) and all(PRICES[i][1] > 0 for i in range(1, 14) if i not in DIAMOND_ONLY)
    objects = [
        obj("MainMenu", [{"type": "MainMenuScript", "fields": {
            "ExitDialouge": "Canvas/ExitDialouge", "RateDialouge": "Canvas/RateDialouge",
            "privacyDial": "Canvas/privacyDial"}}]),
        obj("Turntable", [{"type": "BoxCollider", "fields": {"size": [7, 0.2, 7], "center": [0, -0.1, 0]}}],
            [obj("VehicleRoot"), obj("Cars", children=garage_cars())], position=[0, 0.4, 0]),
        obj("GarageCamera", [{"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "AudioListener"}],
            tag="MainCamera", position=[0, 2.0, -7.5], rotation=[10, 0, 0]),
        obj("MenuMusic", [{"type": "AudioSource", "fields": {"clip": "MenuMusic", "loop": True, "playOnAwake": True,
                                                             "clipLength": 120}}]),
        obj("Sun", rotation=[50, -30, 0]),
        canvas(),
        garage(),
        obj("Store", [{"type": "StoreScript", "fields": {
            f"t{k}": f"Canvas/StorePanel/Offer{k}/Count" for k in range(1, len(STORE_OFFERS) + 1)}}]),
        # The two ad wrappers: the first of each the game creates lives for the whole run, a copy
        # in a later load of the menu removes itself.
        obj("AdsManagers", [{"type": "MediationAdsManager"}, {"type": "NetworkAdsManager"}]),
    ]
    return {"objects": objects}


# --- Camber and game services ----------------------------------------------------------------
# The camber slider on the customisation view previews the angle on the shown car's wheels and
# stores it per car; the main menu carries the leaderboard and achievements buttons of the
# game-services wrapper, which this scene creates once for the whole run.
WHEELS = ["FrontLeft", "FrontRight", "RearLeft", "RearRight"]
CAMBER = "Canvas/SelectVehicle/CustomizeVehicle/Camber"


def camber_slider():
    fields = {"minValue": -10, "maxValue": 10, "value": 0, "interactable": True,
              "onValueChanged": [city_call("SetFrontCambers", target=CAMBER, component="CustomeVehicle", arg=f"{CAMBER}/Slider")]}
    # Under the car's figures, in their column: the space round the car is where a drag turns
    # the camera, so the slider leaves it clear.
    return obj("Camber", [rect((-620, -80), (600, 90)), {"type": "CustomeVehicle", "fields": {"frontCamber": f"{CAMBER}/Slider"}}], [
        label("Caption", "CAMBER", (-140, 0), size=(260, 90)),
        image("Slider", (150, 0), (300, 40), (0.3, 0.3, 0.3, 1), extra=[{"type": "Slider", "fields": fields}])])


def services_call(method):
    return city_call(method, target="GameServices", component="GameServicesCenter")


def with_world(scene_data):
    for o in scene_data["objects"]:
        if o["name"] == "Turntable":
            cars = next(c for c in o["children"] if c["name"] == "Cars")
            for n, car in enumerate(cars["children"]):
                car["components"].append({"type": "CustomWheels", "fields": {
                    "wheels": [f"Turntable/Cars/Car{n}/Wheels/{w}" for w in WHEELS]}})
        elif o["name"] == "Canvas":
            for c in o["children"]:
                if c["name"] == "MainMenuPanel":
                    c["children"] += [
                        button("Leaderboard", "LEADERBOARD", (-210, -430), [services_call("ShowLeaderBoard_UI")], size=(380, 110)),
                        button("Achievements", "ACHIEVEMENTS", (210, -430), [services_call("ShowAchievement_UI")],
                               size=(380, 110))]
                elif c["name"] == "SelectVehicle":
                    customize = next(x for x in c["children"] if x["name"] == "CustomizeVehicle")
                    customize["children"].append(camber_slider())
    scene_data["objects"].append(
        obj("GameServices", [{"type": "GameServicesCenter", "fields": {"leaderboadrId": "kerbside_top_drivers"}}]))
    return scene_data


def main():
    out = SCENES / "MainMenu.json"
    out.write_text(json.dumps(with_world(scene()), indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
