#!/usr/bin/env python3
"""Writes scenes/City.json, the free-driving city.

The city is a 5 x 5 grid of streets (20 m wide, 80 m apart) with a building block between
each pair, a stunt park north of it and a pond west of it. The routes, the pickups and the
panels are laid out here from world coordinates, so the checkpoints of a route can be given
where they stand in the city and converted to the route's own frame. Run it from anywhere:

    python3 scenes/tools/make_city.py
"""
import json
import math
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent.parent
STREETS = [-160, -80, 0, 80, 160]  # street centre lines, both directions
STREET_WIDTH = 20
CITY_HALF = 170                    # the streets run from -170 to 170
CAR_HEIGHT = 0.6                   # start poses sit this far above the road

# Headings: 0 faces +z (north), 90 faces +x (east), 180 south, -90 west.


def yaw_towards(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def to_local(origin, yaw, point):
    """A world point at car height as seen from a pose at origin (x, z) turned by yaw, itself
    at car height: checkpoints stand where a respawned or skipping car is put."""
    dx, dz = point[0] - origin[0], point[1] - origin[1]
    r = math.radians(yaw)
    # Adding 0.0 turns a rounded -0.0 into 0.0.
    return [round(dx * math.cos(r) - dz * math.sin(r), 3) + 0.0, 0.0,
            round(dx * math.sin(r) + dz * math.cos(r), 3) + 0.0]


def wrap(angle):
    angle = (angle + 180.0) % 360.0 - 180.0
    return round(angle, 3) + 0.0


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def inst(template, name, **kw):
    o = {"template": "templates/" + template, "name": name}
    o.update(kw)
    return o


def renderer(material, **fields):
    f = {"materials": [material]}
    f.update(fields)
    return {"type": "MeshRenderer", "fields": f}


def box(size, center=None, trigger=False):
    fields = {"size": size}
    if center:
        fields["center"] = center
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def ground_pos(p, y=0.0):
    return [p[0], y, p[1]]


# --- Routes ----------------------------------------------------------------------------------
# Routes 0-4 (time trial, checkpoint run, drift run) follow the streets: a start on a street,
# then checkpoints on the street centre lines; a turn always happens at an intersection, at a
# checkpoint, so a driver heads from one checkpoint straight to the next.
ROUTES = [
    {"start": (0, -60), "points": [(0, -20), (0, 40), (0, 80), (40, 80), (80, 80), (80, 20), (80, -40)]},
    {"start": (-80, -40), "points": [(-80, 20), (-80, 80), (-30, 80), (0, 80), (0, 130)]},
    {"start": (40, -160), "heading": -90,
     "points": [(0, -160), (0, -120), (0, -80), (-40, -80), (-80, -80), (-80, -30)]},
    {"start": (160, -60), "points": [(160, -10), (160, 80), (110, 80), (80, 80), (80, 130), (80, 160)]},
    {"start": (-160, 120), "heading": 180,
     "points": [(-160, 70), (-160, 10), (-160, -40), (-160, -80), (-120, -80), (-80, -80), (-80, -120), (-80, -150)]},
]
# Parkour routes 5-7: gates along one street each. A gate object's pose is the spot 4 m before
# its posts where a paid skip puts the car, facing through the gate.
PARKOUR = [
    {"start": (-150, 0), "heading": 90, "points": [(-110, 0), (-60, 0), (-20, 0), (30, 0), (70, 0), (120, 0)]},
    {"start": (160, -150), "heading": 0, "points": [(160, -110), (160, -50), (160, 10), (160, 60), (160, 120)]},
    {"start": (150, -80), "heading": -90, "points": [(110, -80), (40, -80), (-40, -80), (-120, -80)]},
]
# The hazards on the way to each parkour gate, in the gate's own frame (x right, z forward; the
# gate object stands 4 m before its posts, 0.6 m up): a drop on one side of the street and two
# bombs on the other, mirrored from gate to gate, so a car on the centre line passes and one
# that strays or cuts across fails. They belong to the gate and go with it when it is passed.
PARKOUR_DROP = ((6.5, -14), (7, 12))  # centre, size (x, z)
PARKOUR_BOMBS = [(-6, -10), (-4.5, -18)]
# Stunt groups 8-12: every stunt starts at STUNT_START and runs north through the park; each
# group has its own ramps (z, height), checkpoints and hazards.
STUNT_START = (0, 215)
STUNTS = [
    {"ramps": [(0, 260, 2.5)], "points": [(0, 300), (0, 350), (0, 400)]},
    {"ramps": [(0, 250, 2.5), (0, 320, 3.0)], "points": [(0, 290), (0, 360), (0, 420), (0, 470)]},
    {"ramps": [(0, 250, 2.0)], "points": [(-8, 300), (8, 350), (-8, 400), (0, 450)]},
    {"ramps": [(0, 250, 3.0), (0, 340, 3.5)], "points": [(0, 300), (0, 390), (0, 440)]},
    {"ramps": [(0, 250, 2.0), (0, 310, 2.5), (0, 370, 3.0)], "points": [(0, 290), (0, 350), (0, 410), (0, 460), (0, 500)]},
]

CASH_ARRAY = [500, 400, 450, 450, 600, 300, 350, 300, 700, 800, 900, 1000, 1200]
TIME_ARRAY = [70.0, 50.0, 60.0, 60.0, 80.0]
TOTAL_DRIFT_DISTANCE = [150.0, 120.0, 140.0, 140.0, 180.0]
DRIFT_CASH_ARRAY = [600, 500, 550, 550, 700]

SPAWN = (0, -130)  # where the player's car stands when the city opens, facing north

CASH = [(-130, -160), (120, -160), (-120, 160), (120, 160), (-40, -160), (-160, 160), (80, -160), (-160, -160)]
DIAMONDS = [(-80, 130), (160, 150), (-160, -130), (80, -130), (40, 160)]
CAMERA_VOLUMES = [((-40, 160), 90), ((-100, -160), 90)]
MODE_VOLUMES = [  # name, tag, position, heading
    ("StuntMode", "stuntmode", (0, 185), 0),
    ("ParkourMode", "parkour", (-120, 80), 90),
    ("TimeMode", "timemode", (40, -80), 90),
    ("CheckPointsMode", "CheckPoints", (0, -105), 0),
    ("DriftMode", "driftCheckpoint", (-40, -80), 90),
]
WATER = ((-260, 0), (60, 60))


def segment_distance(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


def on_street(p):
    return any(abs(p[0] - s) < 1e-6 for s in STREETS) or any(abs(p[1] - s) < 1e-6 for s in STREETS)


def check_layout():
    """Routes stay on the streets, and no pickup or camera volume lies on a route of the city."""
    for i, r in enumerate(ROUTES + PARKOUR):
        path = [r["start"]] + r["points"]
        for a, b in zip(path, path[1:]):
            assert on_street(a) and on_street(b), f"route {i}: {a} or {b} is off the streets"
            assert a[0] == b[0] or a[1] == b[1], f"route {i}: {a} -> {b} is not along one street"
    for name, points in (("cash", CASH), ("diamond", DIAMONDS), ("camera", [p for p, _ in CAMERA_VOLUMES])):
        for p in points:
            assert on_street(p), f"{name} {p} is off the streets"
            for i, r in enumerate(ROUTES + PARKOUR):
                path = [r["start"]] + r["points"]
                for a, b in zip(path, path[1:]):
                    assert segment_distance(p, a, b) > 12, f"{name} {p} lies on route {i}"


# --- Scene parts ------------------------------------------------------------------------------

def city():
    streets = []
    for i, x in enumerate(STREETS):
        streets.append(obj(f"Avenue{i}", [box([STREET_WIDTH, 1, 2 * CITY_HALF]), renderer("Asphalt")], position=[x, -0.5, 0]))
    for i, z in enumerate(STREETS):
        # Drawn a hair lower than the avenues, so the crossings show one road surface.
        streets.append(obj(f"Street{i}", [box([2 * CITY_HALF, 1, STREET_WIDTH]), renderer("Asphalt", center=[0, -0.01, 0])],
                           position=[0, -0.5, z]))
    blocks = []
    centres = [-120, -40, 40, 120]
    for r, z in enumerate(centres):
        for c, x in enumerate(centres):
            height = 12 + ((r * 7 + c * 11) % 5) * 7
            blocks.append(inst("Building.json", f"Block{r}{c}", position=[x, 0, z],
                               overrides=[{"path": "", "component": "BoxCollider",
                                           "fields": {"size": [56, height, 56], "center": [0, height / 2, 0]}}]))
    return obj("City", children=[obj("Streets", children=streets), obj("Blocks", children=blocks)])


def route_checkpoints(start, heading, points, template, prefix):
    children = []
    previous = start
    for n, p in enumerate(points):
        along = yaw_towards(previous, p)
        children.append(inst(template, f"{prefix}{n}", position=to_local(start, heading, p),
                             rotation=[0, wrap(along - heading), 0], active=False))
        previous = p
    return children


def heading_of(route):
    return route.get("heading", yaw_towards(route["start"], route["points"][0]))


def parkour_hazards(n):
    side = 1 if n % 2 == 0 else -1
    (dx, dz), (sx, sz) = PARKOUR_DROP
    hazards = [inst("FailVolume.json", "Drop", position=[side * dx, -CAR_HEIGHT, dz],
                    overrides=[{"path": "", "component": "BoxCollider",
                                "fields": {"size": [sx, 4, sz], "center": [0, 2, 0]}}])]
    hazards += [inst("Bomb.json", f"Bomb{b}", position=[side * x, -CAR_HEIGHT, z]) for b, (x, z) in enumerate(PARKOUR_BOMBS)]
    return hazards


def routes():
    children = []
    for i, r in enumerate(ROUTES):
        h = heading_of(r)
        children.append(obj(f"Route{i}", position=ground_pos(r["start"], CAR_HEIGHT), rotation=[0, h, 0],
                            active=False, children=route_checkpoints(r["start"], h, r["points"], "Checkpoint.json", "Checkpoint")))
    for i, r in enumerate(PARKOUR):
        h = heading_of(r)
        gates = route_checkpoints(r["start"], h, r["points"], "ParkourGate.json", "Gate")
        for n, gate in enumerate(gates):
            gate["children"] = parkour_hazards(n)
        children.append(obj(f"ParkourRoute{i + 5}", position=ground_pos(r["start"], CAR_HEIGHT), rotation=[0, h, 0],
                            active=False, children=gates))
    for k, s in enumerate(STUNTS):
        parts = [obj("Route", position=ground_pos(STUNT_START, CAR_HEIGHT),
                     children=route_checkpoints(STUNT_START, 0, s["points"], "Checkpoint.json", "Checkpoint"))]
        # The run-out past the last checkpoint: a finish line that marks the end of the course,
        # then a ribbon that is gone for the rest of the visit once driven through.
        last = s["points"][-1]
        parts.append(obj("FinishLine", [box([20, 3, 2], [0, 1.5, 0], trigger=True)], tag="complete",
                         position=[last[0], 0, last[1] + 12]))
        parts.append(obj("FinishRibbon", [box([20, 3, 1], [0, 1.5, 0], trigger=True)], tag="completeCheckpoints",
                         position=[last[0], 0, last[1] + 22]))
        for n, (x, z, height) in enumerate(s["ramps"]):
            parts.append(inst("Ramp.json", f"Ramp{n}", position=[x, 0, z], scale=[1, height / 2.5, 1]))
        for n, (x, z) in enumerate([(-12, 280), (12, 380)]):
            parts.append(inst("Bomb.json", f"Bomb{n}", position=[x, 0, z]))
        for n, x in enumerate([-40, 40]):
            parts.append(inst("FailVolume.json", f"OffTrack{n}", position=[x, 0, 360],
                              overrides=[{"path": "", "component": "BoxCollider",
                                          "fields": {"size": [30, 4, 320], "center": [0, 2, 0]}}]))
        children.append(obj(f"StuntGroup{k + 8}", active=False, children=parts))
    return obj("CheckPointsLevels", children=children)


def checkpoint_counts():
    return [len(r["points"]) for r in ROUTES] + [len(r["points"]) for r in PARKOUR] + [len(s["points"]) for s in STUNTS]


def mode_volumes():
    return obj("All_Check_Point", children=[
        inst("ModeVolume.json", name, tag=tag, position=ground_pos(p), rotation=[0, h, 0])
        for name, tag, p, h in MODE_VOLUMES])


def pickups():
    cash = obj("EnvCash", children=[inst("Cash.json", f"Cash{n}", position=ground_pos(p)) for n, p in enumerate(CASH)])
    diamonds = obj("Diamonds", children=[inst("Diamond.json", f"Diamond{n}", position=ground_pos(p))
                                         for n, p in enumerate(DIAMONDS)])
    cameras = obj("CameraVolumes", children=[inst("CameraVolume.json", f"CameraVolume{n}", position=ground_pos(p),
                                                  rotation=[0, h, 0]) for n, (p, h) in enumerate(CAMERA_VOLUMES)])
    (wx, wz), (sx, sz) = WATER
    water = obj("Water", [box([sx, 3, sz], [0, 1.5, 0], trigger=True),
                          renderer("Water", mesh="box", size=[sx, 0.2, sz], center=[0, 0.05, 0], castShadows=False)],
                tag="water", position=[wx, 0, wz])
    return [cash, diamonds, cameras, water]


def stunt_park():
    stands = [obj(f"Grandstand{n}", [box([20, 8, 200], [0, 4, 0]), renderer("Concrete")], position=[x, 0, 360])
              for n, x in enumerate([-80, 80])]
    return obj("Stunts", active=False, children=stands)


CARS = [  # mass kg, top speed km/h, torque N m, drive layout (0 front, 1 rear, 2 all), tyre smoke colour
    (1350, 200, 2500, 1, [0.8, 0.1, 0.1, 1]),
    (1200, 180, 2100, 0, [0.1, 0.3, 0.8, 1]),
    (1400, 210, 2700, 1, [0.95, 0.95, 0.95, 1]),
    (1300, 190, 2300, 2, [0.1, 0.1, 0.1, 1]),
    (1250, 185, 2200, 0, [0.9, 0.8, 0.1, 1]),
    (1450, 220, 3000, 1, [0.2, 0.7, 0.2, 1]),
    (1500, 215, 3200, 2, [0.5, 0.5, 0.55, 1]),
    (1380, 205, 2600, 1, [1.0, 0.45, 0.0, 1]),
    (1320, 195, 2400, 2, [0.45, 0.1, 0.6, 1]),
    (1550, 230, 3500, 1, [0.7, 0.0, 0.2, 1]),
    (1600, 240, 3800, 2, [0.0, 0.6, 0.7, 1]),
    (1280, 200, 2450, 0, [0.85, 0.75, 0.6, 1]),
    (1420, 225, 3300, 1, [0.15, 0.2, 0.35, 1]),
    (1650, 250, 4200, 2, [0.9, 0.85, 0.2, 1]),
]


# The look of each car: scenes/cars.json, the car catalogue shared with the garage.
CATALOGUE = json.loads((SCENES / "cars.json").read_text())["cars"]


def car_model(n):
    fields = {k: v for k, v in CATALOGUE[n].items() if k not in ("name", "paint")}
    fields.update({"bodyMaterial": f"Car{n}Body", "wheelMaterial": f"Car{n}Ring", "smokeMaterial": f"Car{n}Smoke",
                   "tailLightMaterial": f"Car{n}TailLight"})
    return {"type": "CarModel", "fields": fields}


def cars():
    assert len(CATALOGUE) == len(CARS)
    children = []
    for n, (mass, top, torque, layout, smoke) in enumerate(CARS):
        children.append(inst("Car.json", f"Car{n}", active=False, position=ground_pos(SPAWN, CAR_HEIGHT),
                             overrides=[
                                 {"path": "", "component": "RigidBody", "fields": {"mass": mass}},
                                 {"path": "", "component": "CarController",
                                  "fields": {"maximumSpeed": top, "maximumTorque": torque, "drivetrain": layout,
                                             "wheelsSmokeColor": smoke}},
                             ],
                             components=[car_model(n), {"type": "DriftScript", "fields": {
                                 "CheckPointCountText": "Canvas/CheckpoinMode_UI/Count",
                                 "flashImage": "Canvas/FlashImage",
                                 "PointEffect": "PointEffect",
                                 "blastEffect": "BlastEffect",
                                 "PointSound": "Sounds/PointSound"}}]))
    return obj("Cars", children=children)


# --- Canvas -----------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(400, 80), anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def label(name, text, pos, size=(400, 80), anchor=(0.5, 0.5), font=48):
    return inst("Label.json", name, overrides=[
        {"path": "", "component": "RectTransform",
         "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}},
        {"path": "", "component": "Text", "fields": {"text": text, "fontSize": font}}])


def call(method, target="GameController", component="GameController", arg=None, dynamic=False):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    if dynamic:
        b["dynamic"] = True
    return b


def set_active(path, on):
    return {"target": path, "component": "GameObject", "method": "SetActive", "arg": on}


def button(name, caption, pos, clicks, size=(320, 110), anchor=(0.5, 0.5), shortcut=None):
    fields = {"onClick": clicks}
    if shortcut:
        fields["shortcut"] = shortcut  # the control action whose key or pad button presses it
    return inst("TextButton.json", name, overrides=[
        {"path": "", "component": "RectTransform",
         "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
                    "sizeDelta": list(size)}},
        {"path": "", "component": "Button", "fields": fields},
        {"path": "Caption", "component": "Text", "fields": {"text": caption}}])


def offer_panel(name, title, reward_caption, info_caption, accept, redraw, close):
    return inst("OfferPanel.json", name, overrides=[
        {"path": "Title", "component": "Text", "fields": {"text": title}},
        {"path": "RewardCaption", "component": "Text", "fields": {"text": reward_caption}},
        {"path": "InfoCaption", "component": "Text", "fields": {"text": info_caption}},
        {"path": "Reward", "component": "Text", "fields": {"text": "" if not reward_caption else "0"}},
        {"path": "Accept", "component": "Button", "fields": {"onClick": [call(accept)]}},
        {"path": "Redraw", "component": "Button", "fields": {"onClick": [call(redraw[0]), call(redraw[1])]}},
        {"path": "Close", "component": "Button", "fields": {"onClick": [call(close)]}}])


def panel(name, children, size=(1300, 800), color=(0.05, 0.07, 0.12, 0.9), active=False):
    return obj(name, [rect(size=size), {"type": "Image", "fields": {"color": list(color)}}], children, active=active)


def canvas():
    top_left, top = (0, 1), (0.5, 1)
    bottom_left, bottom_right = (0, 0), (1, 0)
    hud = obj("HUD", children=[
        label("CashCaption", "CASH", (110, -60), size=(180, 80), anchor=top_left, font=36),
        label("TotalCash", "0", (320, -60), size=(240, 80), anchor=top_left),
        label("DiamondCaption", "DIAMONDS", (130, -140), size=(220, 80), anchor=top_left, font=36),
        label("TotalDiamonds", "0", (320, -140), size=(240, 80), anchor=top_left),
        # Flips the car back onto its wheels where it stands.
        button("Flip", "FLIP", (220, 120), [call("ResetCar")], anchor=bottom_left, shortcut="reset"),
        # Brings the mode volumes back; a running task goes on.
        button("Modes", "TASKS", (220, 260), [call("LeaveCurrentLevel")], anchor=bottom_left),
        minimap_frame()])
    checkpoint_ui = obj("CheckpoinMode_UI", children=[
        label("CountCaption", "CHECKPOINTS", (0, -60), anchor=top),
        label("Count", "0 / 0", (0, -140), anchor=top, font=64)], active=False)
    time_ui = obj("Timemode_UI", children=[
        label("Time", "00:00", (0, -230), anchor=top, font=64),
        # Ten more seconds for a diamond.
        button("AddTime", "+10 S", (-220, 120), [call("Increase5Seconds")], anchor=bottom_right)], active=False)
    drift_ui = obj("driftmode_UI", children=[
        label("DriftDistance", "0", (0, -230), anchor=top, font=64),
        label("DriftAdd", "0", (-200, -320), anchor=top),
        label("TotalDrift", "0", (200, -320), anchor=top),
        # Two more drift multiplier points for a diamond.
        button("Drift2x", "DRIFT +2X", (-220, 120), [call("drift2x")], anchor=bottom_right)], active=False)
    offers = [
        offer_panel("stuntPanel", "STUNT", "REWARD", "", "StartStuntMode",
                    ("ChangeStuntTarget", "ShowStuntMode"), "HideStuntMode"),
        offer_panel("ParkourPanel", "PARKOUR", "REWARD", "", "StartParkourMode",
                    ("ChangeParkourTarget", "ShowParkourMode"), "HideParkourMode"),
        offer_panel("TimeTrialPanel", "TIME TRIAL", "REWARD", "TIME", "StartTimeTrialMode",
                    ("changeTarget", "ShowTimeTrialMode"), "HideTimeTrialMode"),
        offer_panel("checkpointPanel", "CHECKPOINTS", "REWARD", "CHECKPOINTS", "StartCheckPointMode",
                    ("changeTarget", "ShowCheckPointsMode"), "HideCheckPointsMode"),
        offer_panel("driftPanel", "DRIFT", "REWARD", "TARGET", "StartDriftingMode",
                    ("changeTarget", "ShowDriftMode"), "HideDriftMode"),
    ]
    complete = panel("GameCompletePanel", [
        label("Title", "TASK COMPLETE", (0, 300), size=(1000, 100), font=72),
        label("RewardCaption", "REWARD", (-250, 120)),
        label("RewardCash", "0", (250, 120), font=64),
        label("TotalCaption", "TOTAL", (-250, 0)),
        label("TotalCash", "0", (250, 0), font=64),
        # Back to free driving, out of a stunt's park; the doubling is offered again on the next
        # panel.
        button("Continue", "CONTINUE", (250, -280),
               [set_active("Canvas/GameCompletePanel", False), call("StuntModeComplete"),
                set_active("Canvas/GameCompletePanel/DoubleCash", True)]),
        # Pays the reward twice more, once a panel: the button goes when used.
        button("DoubleCash", "DOUBLE CASH", (-250, -280),
               [call("DoubleCash"), set_active("Canvas/GameCompletePanel/DoubleCash", False)])])
    # Leaving a failed stunt or parkour: the count back to 0 with the standard handling, out of a
    # stunt's park (rear-wheel drive again), the city as it is between tasks.
    leave_task = [call("PlayAgainLevelsMode"), call("StuntModeComplete"), set_active("Canvas/CheckpoinMode_UI", False),
                  set_active("Canvas/SkipButton", False), set_active("EnvCash", True)]
    fail_stunt = panel("GameFailStuntPanel", [
        label("Title", "FAILED", (0, 300), size=(1000, 100), font=72),
        label("Counter", "5", (0, 120), font=96),
        # The revive offer: a rewarded video respawns the car at the last checkpoint.
        button("Revive", "REVIVE", (0, -100), [call("ResetCarLastPoint")]),
        button("Leave", "LEAVE", (0, -280), [set_active("Canvas/GameFailStuntPanel", False)] + leave_task)])
    fail_time = panel("FailPanelTimeMode", [
        label("Title", "TIME UP", (0, 300), size=(1000, 100), font=72),
        button("Retry", "TRY AGAIN", (-250, -280),
               [set_active("Canvas/FailPanelTimeMode", False), call("PlayTimeModeAgain")]),
        button("Leave", "LEAVE", (250, -280),
               [set_active("Canvas/FailPanelTimeMode", False), call("LeaveCurrentLevel")])])
    fail_drift = panel("FailPanel", [
        label("Title", "NOT ENOUGH DRIFT", (0, 300), size=(1000, 100), font=72),
        button("Retry", "TRY AGAIN", (-250, -280), [set_active("Canvas/FailPanel", False), call("PlayAgainDriftMode")]),
        # Leaving restores the city music and the normal drift multiplier.
        button("Leave", "LEAVE", (250, -280), [set_active("Canvas/FailPanel", False), call("StuntModeComplete")])])
    bonus_cash = panel("BonusCash", [label("Amount", "+1000", (0, 0), font=64)], size=(700, 160),
                       color=(0.1, 0.5, 0.1, 0.9))
    bonus_diamonds = panel("BonusDiamonds", [label("Amount", "10", (0, 0), font=64)], size=(700, 160),
                           color=(0.1, 0.3, 0.6, 0.9))
    # The parkour's paid skip: one diamond moves the car to one of the route's first three gates.
    skip = button("SkipButton", "SKIP", (-220, 120), [call("SkipCheckpoint")], anchor=bottom_right)
    skip["active"] = False
    # The window fades it over the whole view rather than drawing it as a widget.
    flash = obj("FlashImage", [rect(size=(0, 0)), {"type": "Image", "fields": {"color": [1, 1, 1, 0.6], "raycastTarget": False}},
                               {"type": "ScreenFade", "fields": {"fadeSeconds": 0.3}}],
                active=False)
    flash["components"][0]["fields"].update({"anchorMin": [0, 0], "anchorMax": [1, 1]})
    return obj("Canvas", [{"type": "Canvas"}],
               [hud, checkpoint_ui, time_ui, drift_ui] + offers +
               [complete, fail_stunt, fail_time, fail_drift, bonus_cash, bonus_diamonds, skip, flash])


def sounds():
    def source(name, loop=False, play=False, volume=1.0, length=1.0):
        return obj(name, [{"type": "AudioSource", "fields": {"clip": name, "loop": loop, "playOnAwake": play,
                                                             "volume": volume, "clipLength": length}}])
    return obj("Sounds", children=[
        source("GameSound", loop=True, play=True, length=120),
        source("DriftSound", loop=True, volume=0, length=90),
        source("DiamondSound"),
        source("completeSound", length=2),
        source("PointSound", length=0.5)])


def game_controller():
    refs = {
        "GameCompletePanel": "Canvas/GameCompletePanel",
        "RewardCashText": "Canvas/GameCompletePanel/RewardCash",
        "TotalCashText": "Canvas/GameCompletePanel/TotalCash",
        "TimeTrialPanel": "Canvas/TimeTrialPanel",
        "Timemode_UI": "Canvas/Timemode_UI",
        "_timetocompleteText": "Canvas/TimeTrialPanel/Info",
        "_timeTrialCashText": "Canvas/TimeTrialPanel/Reward",
        "TimeText": "Canvas/Timemode_UI/Time",
        "FailPanelTimeMode": "Canvas/FailPanelTimeMode",
        "checkpointPanel": "Canvas/checkpointPanel",
        "CheckpoinMode_UI": "Canvas/CheckpoinMode_UI",
        "AllCheckPoints": "All_Check_Point",
        "CheckPointsLevels": "CheckPointsLevels",
        "_checkpointCashText": "Canvas/checkpointPanel/Reward",
        "_TotalCheckpoints": "Canvas/checkpointPanel/Info",
        "driftPanel": "Canvas/driftPanel",
        "driftmode_UI": "Canvas/driftmode_UI",
        "driftDistanceText": "Canvas/driftmode_UI/DriftDistance",
        "TotalDriftText": "Canvas/driftmode_UI/TotalDrift",
        "driftAddText": "Canvas/driftmode_UI/DriftAdd",
        "totalDriftTextpanel": "Canvas/driftPanel/Info",
        "DriftRewardText": "Canvas/driftPanel/Reward",
        "ParkourPanel": "Canvas/ParkourPanel",
        "_parkourRewardCashText": "Canvas/ParkourPanel/Reward",
        "stuntPanel": "Canvas/stuntPanel",
        "GameFailStuntPanel": "Canvas/GameFailStuntPanel",
        "_StuntPointCashText": "Canvas/stuntPanel/Reward",
        "counterText": "Canvas/GameFailStuntPanel/Counter",
        "ReviveButton": "Canvas/GameFailStuntPanel/Revive",
        "FailPanel": "Canvas/FailPanel",
        "envCash": "EnvCash",
        "City": "City",
        "Stunts": "Stunts",
        "StuntPosition": "StuntPosition",
        "carPosition": "CarPosition",
        "totalCashText": "Canvas/HUD/TotalCash",
        "totalDiamondsText": "Canvas/HUD/TotalDiamonds",
        "skipBtn": "Canvas/SkipButton",
        "GameSound": "Sounds/GameSound",
        "DriftSound": "Sounds/DriftSound",
        "DiamondSound": "Sounds/DiamondSound",
        "completeSound": "Sounds/completeSound",
        "bonusCash": "Canvas/BonusCash",
        "bonusDiamonds": "Canvas/BonusDiamonds",
        "bonusdiamondsText": "Canvas/BonusDiamonds/Amount",
    }
    fields = dict(refs)
    fields.update({"CheckpointArray": checkpoint_counts(), "CashArray": CASH_ARRAY, "TimeArray": TIME_ARRAY,
                   "TotalDriftDistance": TOTAL_DRIFT_DISTANCE, "DriftCashArray": DRIFT_CASH_ARRAY})
    return obj("GameController", [{"type": "GameController", "fields": fields}])


def scene():
    check_layout()
    assert len(CASH_ARRAY) == 13 and len(checkpoint_counts()) == 13
    assert len(TIME_ARRAY) == len(TOTAL_DRIFT_DISTANCE) == len(DRIFT_CASH_ARRAY) == 5
    spawn_heading = 0
    objects = [
        obj("VehicleManager", [{"type": "VehicleManagerScript",
                                "fields": {"Cars": [f"Cars/Car{n}" for n in range(len(CARS))]}}]),
        obj("Ground", [box([800, 1, 1000]), renderer("Grass", center=[0, -0.03, 0])], position=[0, -0.5, 100]),
        city(),
        stunt_park(),
        cars(),
        routes(),
        mode_volumes(),
        *pickups(),
        obj("StuntPosition", position=ground_pos(STUNT_START, CAR_HEIGHT)),
        obj("CarPosition", position=ground_pos(SPAWN, CAR_HEIGHT), rotation=[0, spawn_heading, 0]),
        obj("PointEffect", [{"type": "ParticleSystem", "fields": {
            "loop": False, "duration": 1, "startColor": [1, 0.9, 0.4, 1], "startSize": 0.8, "startSpeed": 6,
            "emissionRate": 80, "startLifetime": 0.8, "shapeRadius": 1, "gravity": 6, "additive": True}}], active=False),
        obj("BlastEffect", [{"type": "ParticleSystem", "fields": {
            "loop": False, "duration": 2, "startColor": [1, 0.5, 0.1, 1], "startSize": 2.5, "startSpeed": 7,
            "emissionRate": 60, "startLifetime": 1.2, "shapeRadius": 1, "gravity": -2, "additive": True}}], active=False),
        obj("VehicleCamera", [{"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "AudioListener"},
                              {"type": "CarCamera"}, {"type": "ColorCorrection", "fields": {"saturation": 1.1}}],
            tag="MainCamera", position=[0, 3, -140]),
        obj("Sun", [{"type": "Light", "fields": {"color": [1, 0.95, 0.85, 1], "intensity": 1.05}}], rotation=[50, -30, 0]),
        sounds(),
        canvas(),
        game_controller(),
        # The two ad wrappers; the first of each the game creates lives for the whole run, a copy
        # in a later load of the city removes itself.
        obj("AdsManagers", [{"type": "MediationAdsManager"}, {"type": "NetworkAdsManager"}]),
    ]
    return {"objects": objects}


# --- Tuning, navigation and scenery -----------------------------------------------------------
# The tuning panel (opened by the TUNE control, or the T key), an arrow at the screen border for
# each mode volume, the minimap camera over the car, and the animated scenery.

def slider(name, pos, low, high, value, calls, whole=False, width=520):
    return obj(name, [rect(pos, (width, 60)), {"type": "Image", "fields": {"color": [0.3, 0.35, 0.45, 1]}},
                      {"type": "Slider", "fields": {"minValue": low, "maxValue": high, "wholeNumbers": whole,
                                                    "value": value, "onValueChanged": calls}}])


def toggle(name, pos, on, calls):
    return obj(name, [rect(pos, (240, 70)), {"type": "Image", "fields": {"color": [0.25, 0.5, 0.3, 1]}},
                      {"type": "Toggle", "fields": {"isOn": on, "onValueChanged": calls}}],
               [label("Caption", name.upper(), (0, 0), size=(240, 70), font=32)])


TUNER = "Tuning"
TUNING = "Canvas/TuningPanel"


def tune(method, arg=None):
    return call(method, target=TUNER, component="CustomizerPanel", arg=arg)


def tuned_slider(name, caption, pos, low, high, value, method, whole=False):
    """A slider with its caption, handing itself to one tuning operation."""
    return [label(name + "Caption", caption, (pos[0] - 420, pos[1]), size=(300, 60), font=32),
            slider(name, pos, low, high, value, [tune(method, f"{TUNING}/{name}")], whole)]


def tuning_panel():
    children = [label("Title", "TUNING", (0, 440), size=(800, 100), font=64)]
    rows = [("FrontCamber", "FRONT CAMBER", -10, 10, 0, "SetFrontCambersBySlider", False),
            ("RearCamber", "REAR CAMBER", -10, 10, 0, "SetRearCambersBySlider", False),
            ("FrontSuspension", "FRONT TRAVEL", 0, 0.5, 0.2, "SetFrontSuspensionDistancesBySlider", False),
            ("RearSuspension", "REAR TRAVEL", 0, 0.5, 0.2, "SetRearSuspensionDistancesBySlider", False),
            ("FrontHeight", "FRONT HEIGHT", 0, 1, 0.5, "SetFrontSuspensionTargetsBySlider", False),
            ("RearHeight", "REAR HEIGHT", 0, 1, 0.5, "SetRearSuspensionTargetsBySlider", False),
            ("Springs", "SPRINGS", 5000, 110000, 35000, "SetFrontSuspensionsSpringForceBySlider", False),
            ("Dampers", "DAMPERS", 500, 12000, 3500, "SetFrontSuspensionsSpringDamperBySlider", False),
            ("GearShift", "GEAR SHIFT", 0.3, 1, 0.85, "SetGearShiftingThresholdBySlider", False),
            ("Clutch", "CLUTCH", 0, 1, 0.3, "SetClutchThresholdBySlider", False),
            ("Wheels", "WHEELS", 0, 2, 0, "ChangeWheelsBySlider", True),
            ("SteeringHelp", "STEER HELP", 0, 1, 0.1, "SetSHStrength", False)]
    for n, (name, caption, low, high, value, method, whole) in enumerate(rows):
        children += tuned_slider(name, caption, (-200, 330 - n * 62), low, high, value, method, whole)
    # Both ends of the car share one spring and one damper slider.
    children[-1 - 2 * 5]["components"][2]["fields"]["onValueChanged"].append(tune("SetRearSuspensionsSpringForceBySlider", f"{TUNING}/Springs"))
    children[-1 - 2 * 4]["components"][2]["fields"]["onValueChanged"].append(tune("SetRearSuspensionsSpringDamperBySlider", f"{TUNING}/Dampers"))
    switches = [("Nos", "SetNOSByToggle", True), ("Turbo", "SetTurboByToggle", False), ("Abs", "SetABS", True),
                ("Esp", "SetESP", False), ("Tcs", "SetTCS", True), ("Flame", "SetExhaustFlameByToggle", False),
                ("Limiter", "SetRevLimiterByToggle", True), ("Counter", "SetCounterSteeringByToggle", True),
                ("Automatic", "SetTransmission", True), ("SmokeView", "TogglePreviewSmokeByToggle", False)]
    for n, (name, method, on) in enumerate(switches):
        children.append(toggle(name, (380 + (n % 2) * 260, 330 - (n // 2) * 90), on, [tune(method, f"{TUNING}/{name}")]))
    children.append(obj("Drivetrain", [rect((510, -140), (500, 70)), {"type": "Image"},
                                       {"type": "Dropdown", "fields": {"options": ["FWD", "RWD", "AWD"], "value": 1,
                                                                        "onValueChanged": [tune("SetDriveTrainModeByDropdown", f"{TUNING}/Drivetrain")]}}]))
    children.append(obj("MaximumSpeed", [rect((510, -230), (500, 70)), {"type": "Image"},
                                         {"type": "InputField", "fields": {"text": "200",
                                                                           "onEndEdit": [tune("SetMaximumSpeedByInputField", f"{TUNING}/MaximumSpeed")]}}]))
    # The tyre smoke colour: four channel sliders on the car package's colour picker.
    picker = f"{TUNING}/SmokeColor"
    channels = [slider(ch, (0, 60 - n * 40), 0, 1, 1, [call(f"set{ch}", target=picker, component="ColorPicker", dynamic=True),
                                                        tune("SetSmokeColorByColorPicker", picker)], width=400)
                for n, ch in enumerate(["Red", "Green", "Blue", "Alpha"])]
    children.append(obj("SmokeColor", [rect((510, -380), (400, 160)), {"type": "ColorPicker"}], channels))
    buttons = [("Save", "SAVE", [tune("SaveStats")]), ("Load", "LOAD", [tune("LoadStats")]),
               ("Reset", "RESET", [tune("ResetStats")]), ("Repair", "REPAIR", [tune("RepairCar")]),
               ("Close", "CLOSE", [tune("SetCustomizationMode", False), set_active(TUNING, False)])]
    for n, (name, caption, clicks) in enumerate(buttons):
        children.append(button(name, caption, (-560 + n * 280, -470), clicks, size=(250, 90)))
    return panel("TuningPanel", children, size=(2200, 1100))


def tune_button():
    b = button("Tune", "TUNE", (220, 400), [tune("OpenMenu", TUNING), tune("SetCustomizationMode", True)],
               anchor=(0, 0))
    b["components"] = [{"type": "RunButton", "fields": {"keyPress": "T"}}]
    return b


def arrows():
    """One arrow per mode volume, placed in screen pixels from the bottom-left corner."""
    return obj("Arrows", children=[
        obj(f"{name}Arrow", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                                  "sizeDelta": [90, 90]}},
                              {"type": "Image", "fields": {"sprite": "arrow", "color": [1, 0.85, 0.1, 1],
                                                           "raycastTarget": False}}],
            active=False) for name, _, _, _ in MODE_VOLUMES])


def with_indicators(volumes):
    for v in volumes["children"]:
        v["components"] = [{"type": "Indicator", "fields": {"arrow": f"Canvas/Arrows/{v['name']}Arrow"}}]
    return volumes


# The minimap's inset: x, y (from the bottom left), width and height as fractions of the window,
# a square on a 16:9 window in the top-right corner below the balances.
MINIMAP_RECT = [0.775, 0.5, 0.21, 0.373]
MINIMAP_METRES = 45  # half the height of ground the map shows


def minimap(plane="Ground", inset=MINIMAP_RECT):
    """The top-down map camera and its follower; the levels use it as well. The camera draws an
    orthographic inset over the main view; it hangs 25 m over the plane, below the tallest
    roofs, so its near plane lies far behind it and whole buildings show from above."""
    camera = {"type": "Camera", "fields": {"fieldOfView": 50, "orthographic": True, "orthographicSize": MINIMAP_METRES,
                                           "rect": inset, "nearClipPlane": -200, "farClipPlane": 400, "depth": 1}}
    return [obj("MiniMapCamera", [camera], position=[0, 25, -130], rotation=[90, 0, 0]),
            obj("MiniMap", [{"type": "MiniMap", "fields": {"mapPlane": plane, "miniMapCamera": "MiniMapCamera"}}])]


def minimap_frame(inset=MINIMAP_RECT):
    """A frame round the minimap's inset and a marker for the car at its middle (the map turns
    with the car, so the car always points up). Anchored to the inset's corners, it fits the
    inset at every window size."""
    x, y, w, h = inset

    def bar(name, low, high, size, color=(0.95, 0.95, 0.95, 1)):
        return obj(name, [{"type": "RectTransform", "fields": {"anchorMin": low, "anchorMax": high,
                                                                "anchoredPosition": [0, 0], "sizeDelta": size}},
                          {"type": "Image", "fields": {"color": list(color), "raycastTarget": False}}])
    edge = 6
    middle = [x + w / 2, y + h / 2]
    return obj("MiniMapFrame", children=[
        bar("Top", [x, y + h], [x + w, y + h], [edge, edge]), bar("Bottom", [x, y], [x + w, y], [edge, edge]),
        bar("Left", [x, y], [x, y + h], [edge, edge]), bar("Right", [x + w, y], [x + w, y + h], [edge, edge]),
        bar("Car", middle, middle, [18, 28], color=(1, 0.85, 0.1, 1))])


def wheel_catalogue():
    rims = [obj(f"Rim{n}", [box([0.2, 0.68, 0.68])], active=False) for n in range(3)]
    return obj("WheelCatalogue", [{"type": "WheelCatalogue", "fields": {"wheels": [f"WheelCatalogue/Rim{n}" for n in range(3)]}}],
               rims)


def prop(name, position, size, script, material=None, **fields):
    components = [box(size, [0, size[1] / 2, 0])]
    if material:
        components.append({"type": "MeshRenderer", "fields": {"materials": [material]}})
    components.append({"type": script, "fields": fields} if fields else {"type": script})
    return obj(name, components, position=position)


def scenery():
    """Props on the building roofs and in the stunt park, out of the car's way."""
    roof = 12 + 7 * 4 + 1  # above the tallest block
    props = obj("Scenery", children=[
        prop("Windmill", [-120, roof, -120], [1, 8, 1], "Rotate", speed=[0, 0, 45]),
        prop("Billboard", [120, roof, 120], [8, 4, 0.5], "Rotate", speed=[0, 30, 0]),
        prop("SwingSign", [-40, roof, 40], [6, 2, 0.5], "Rotate1"),
        prop("Wheel", [40, roof, -40], [0.5, 6, 6], "Rotate2"),
        prop("Flag", [120, roof, -120], [3, 2, 0.2], "RotateSample1"),
        prop("NeonSign", [-120, roof, 120], [6, 3, 0.3], "SetScrollSpeed", "NeonSign", speed=0.5),
        prop("BoostStrip", [0, 0.02, 240], [6, 0.02, 10], "boosScroolUv", "BoostStrip", rend="BoostStrip", scrollSpeed=1.5),
        prop("CurveStrip", [0, 0.02, 290], [16, 0.02, 3], "CurveScrool", "CurveStrip", rend="CurveStrip"),
        obj("DriftSmoke", [{"type": "CarSmoke", "fields": {"smoke": ["Scenery/DriftSmoke/Left", "Scenery/DriftSmoke/Right"]}}],
            [obj("Left", [{"type": "ParticleSystem", "fields": {"playOnAwake": False}}]),
             obj("Right", [{"type": "ParticleSystem", "fields": {"playOnAwake": False}}])]),
        obj("Fountain", [box([4, 3, 4], [0, 1.5, 0])], position=[-200, 0, -200], active=False),
        obj("FountainSpawner", [{"type": "environmentScript", "fields": {"env": "Scenery/Fountain"}}]),
    ])
    return props


def with_world(scene_data):
    """Adds the tuning panel, the arrows, the minimap and the scenery to the city."""
    objects = scene_data["objects"]
    for o in objects:
        if o["name"] == "Canvas":
            o["children"] += [tuning_panel(), arrows()]
            hud = next(c for c in o["children"] if c["name"] == "HUD")
            hud["children"].append(tune_button())
        elif o["name"] == "All_Check_Point":
            with_indicators(o)
        elif o["name"] == "Water":
            o["components"] += [{"type": "MeshRenderer", "fields": {"materials": ["Water"]}}, {"type": "WaterMove"}]
    objects += [obj(TUNER, [{"type": "CustomizerPanel", "fields": {
                    "frontCamber": f"{TUNING}/FrontCamber", "rearCamber": f"{TUNING}/RearCamber",
                    "frontSuspensionDistances": f"{TUNING}/FrontSuspension",
                    "rearSuspensionDistances": f"{TUNING}/RearSuspension"}}]),
                wheel_catalogue(), *minimap(), scenery()]
    return scene_data


def main():
    out = SCENES / "City.json"
    out.write_text(json.dumps(with_world(scene()), indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
