#!/usr/bin/env python3
"""Writes scenes/Levels.json, the twenty numbered stunt levels, and the driving line of each
course (tests/scenarios/levels/DrivingLines.json) that the test driver follows.

Every course starts at the origin facing north (+z) on a deck at height 0 and floats over an
abyss: fail volumes lie under every gap and under the whole course, so leaving the track
anywhere fails. A course is written as a run of pieces (straights, ramps, gaps, planks,
banked turns, crate walls) laid one after the other by a Course cursor
that keeps the position, heading and height of the track's end. Each level is one function.
Run it from anywhere:

    python3 scenes/tools/make_levels.py
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_city as city  # noqa: E402  (the cars, the scene helpers and the canvas pieces)

from make_city import obj, inst, label, button, panel, rect, set_active  # noqa: E402

SCENES = city.SCENES
LINES = SCENES.parent / "tests" / "scenarios" / "levels" / "DrivingLines.json"
# The minimap's inset on the left, between the balances and the driving aids on the left edge
# (the right holds the grip, ABS and ESP controls).
MINIMAP_RECT = [0.015, 0.36, 0.21, 0.373]
CAR_HEIGHT = 0.6      # start poses and checkpoints sit this far above the deck
DECK = 1.0            # thickness of every deck, ramp and plank
ROAD = 12.0           # width of an ordinary stretch of road
ABYSS_DEPTH = 4.0     # the top of the fail volume under a course lies this far below its lowest deck


def r3(v):
    # Adding 0.0 turns a rounded -0.0 into 0.0.
    return round(v, 3) + 0.0


class Course:
    """A cursor laying track pieces end to end. Headings in degrees: 0 faces +z, 90 faces +x.
    The driving line gets a point at the end of every piece, with the speed (km/h) the driver
    should hold towards it."""

    def __init__(self, number):
        self.number = number
        self.x, self.z, self.y, self.heading = 0.0, 0.0, 0.0, 0.0
        self.parts = []
        self.line = []
        self.counts = {}
        self.lowest = 0.0

    # -- geometry ---------------------------------------------------------------------------
    def forward(self, heading=None):
        h = math.radians(self.heading if heading is None else heading)
        return math.sin(h), math.cos(h)

    def right(self, heading=None):
        h = math.radians(self.heading if heading is None else heading)
        return math.cos(h), -math.sin(h)

    def name(self, kind):
        n = self.counts.get(kind, 0)
        self.counts[kind] = n + 1
        return f"{kind}{n}"

    def section(self, x, z, y, heading, width, bank):
        """The four corners (top left, top right, bottom right, bottom left) of a cross section."""
        rx, rz = self.right(heading)
        lift = width / 2 * math.tan(math.radians(bank))
        left = (x - rx * width / 2, z - rz * width / 2)
        right = (x + rx * width / 2, z + rz * width / 2)
        return [(left[0], y - lift, left[1]), (right[0], y + lift, right[1]),
                (right[0], y + lift - DECK, right[1]), (left[0], y - lift - DECK, left[1])]

    def slab(self, kind, start, end):
        """A solid piece between two cross sections given as (x, z, y, heading, width, bank)."""
        corners = self.section(*start) + self.section(*end)
        cx = sum(c[0] for c in corners) / 8
        cz = sum(c[2] for c in corners) / 8
        cy = max(start[2], end[2])
        vertices = [[r3(c[0] - cx), r3(c[1] - cy), r3(c[2] - cz)] for c in corners]
        self.parts.append(obj(self.name(kind), [{"type": "MeshCollider", "fields": {"convex": True, "vertices": vertices}}],
                              position=[r3(cx), r3(cy), r3(cz)]))
        self.lowest = min(self.lowest, start[2], end[2])

    def drive_to(self, kmh, nitro=False):
        self.line.append([r3(self.x), r3(self.z), kmh] + ([True] if nitro else []))

    # -- pieces -----------------------------------------------------------------------------
    def straight(self, length, kmh, width=ROAD, rise=0.0, kind="Deck", nitro=False):
        """Flat road, or a slope when rise is not 0."""
        fx, fz = self.forward()
        start = (self.x, self.z, self.y, self.heading, width, 0.0)
        self.x, self.z, self.y = self.x + fx * length, self.z + fz * length, self.y + rise
        self.slab(kind, start, (self.x, self.z, self.y, self.heading, width, 0.0))
        self.drive_to(kmh, nitro)

    def plank(self, length, width, kmh):
        self.straight(length, kmh, width=width, kind="Plank")

    def ramp(self, length, rise, kmh, width=ROAD):
        self.straight(length, kmh, width=width, rise=rise, kind="Ramp")

    def gap(self, length, drop=0.0):
        """Open air: the next piece starts length further on, drop lower (negative: higher). A
        fail volume fills the space under the gap."""
        fx, fz = self.forward()
        mid_x, mid_z = self.x + fx * length / 2, self.z + fz * length / 2
        top = min(self.y, self.y - drop) - 3.0
        self.parts.append(inst("FailVolume.json", self.name("GapFail"), position=[r3(mid_x), r3(top - 8.0), r3(mid_z)],
                               rotation=[0, r3(self.heading), 0],
                               overrides=[{"path": "", "component": "BoxCollider",
                                           "fields": {"size": [ROAD + 8, 8, length], "center": [0, 4, 0]}}]))
        self.x, self.z, self.y = self.x + fx * length, self.z + fz * length, self.y - drop

    def turn(self, angle, radius, kmh, bank=0.0, width=ROAD, rise=0.0):
        """An arc turning by angle degrees (positive: to the right), banked towards its inside by
        bank degrees, climbing by rise; laid as short slabs that share their cross sections."""
        steps = max(4, int(abs(angle) / 10))
        side = 1.0 if angle > 0 else -1.0
        rx, rz = self.right()
        cx, cz = self.x + rx * radius * side, self.z + rz * radius * side

        def tilt(i):
            # A right turn lifts the left (outer) edge; the bank grows over the first two slabs
            # and eases off over the last two, so the road twists smoothly in and out of it.
            return -bank * side * min(1.0, i / 2, (steps - i) / 2)
        prev = (self.x, self.z, self.y, self.heading, width, 0.0)
        y0, h0 = self.y, self.heading
        for i in range(1, steps + 1):
            h = h0 + angle * i / steps
            ox, oz = self.right(h)
            x, z = cx - ox * radius * side, cz - oz * radius * side
            cur = (x, z, y0 + rise * i / steps, h, width, tilt(i))
            self.slab("Bend", prev, cur)
            prev = cur
            self.x, self.z, self.y, self.heading = x, z, cur[2], h
            if i % 2 == 0 or i == steps:
                self.drive_to(kmh)

    # -- volumes and props ------------------------------------------------------------------
    def here(self, ahead=0.0, lift=0.0):
        fx, fz = self.forward()
        return [r3(self.x + fx * ahead), r3(self.y + lift), r3(self.z + fz * ahead)]

    def rotation(self):
        return [0, r3(self.heading), 0]

    def checkpoint(self, ahead=-4.0):
        """A checkpoint across the road, a little before the cursor; its pose is the respawn
        pose, at car height facing along the track."""
        self.parts.append(inst("Checkpoint.json", self.name("Checkpoint"), active=True,
                               position=self.here(ahead, CAR_HEIGHT), rotation=self.rotation()))

    def nos(self, ahead=-6.0):
        self.parts.append(inst("Nitro.json", self.name("Nitro"), position=self.here(ahead), rotation=self.rotation()))

    def action(self, ahead=-10.0):
        self.parts.append(inst("CameraVolume.json", self.name("CameraVolume"), position=self.here(ahead),
                               rotation=self.rotation()))

    def goal(self, ahead=-6.0):
        self.parts.append(inst("Goal.json", "Goal", position=self.here(ahead), rotation=self.rotation()))

    def crates(self, ahead=-8.0, across=3, rows=2):
        """A wall of loose crates across the road that the car breaks through."""
        fx, fz = self.forward()
        rx, rz = self.right()
        cx, cz = self.x + fx * ahead, self.z + fz * ahead
        wall = []
        for row in range(rows):
            for k in range(across):
                off = (k - (across - 1) / 2) * 1.6
                wall.append(inst("Crate.json", f"Crate{row}{k}", position=[r3(cx + rx * off), r3(self.y + 0.6 + row * 1.2),
                                                                          r3(cz + rz * off)], rotation=self.rotation()))
        self.parts.append(obj(self.name("CrateWall"), children=wall))

    # -- the level object -------------------------------------------------------------------
    def level(self):
        xs = [p[0] for p in self.line] + [0.0]
        zs = [p[1] for p in self.line] + [0.0]
        pad = 40
        abyss = inst("FailVolume.json", "Abyss",
                     position=[r3((min(xs) + max(xs)) / 2), r3(self.lowest - ABYSS_DEPTH - 20), r3((min(zs) + max(zs)) / 2)],
                     overrides=[{"path": "", "component": "BoxCollider",
                                 "fields": {"size": [r3(max(xs) - min(xs) + 2 * pad), 20, r3(max(zs) - min(zs) + 2 * pad)],
                                            "center": [0, 10, 0]}}])
        return obj(f"Level{self.number}", active=False, children=self.parts + [abyss])


# --- The courses -------------------------------------------------------------------------------
# The driving line: for each level, points [x, z, km/h] or [x, z, km/h, true] where the driver
# holds the nitro control on the way to the point.
# Speeds the driver holds: CRUISE on plain road, PLANK on the narrow stretches, BEND in turns,
# and per jump the approach speed that clears its gap with room to spare.
CRUISE = 70
PLANK = 55
BEND = 45


def start(c, length=30):
    """The start deck reaches back behind the car's start pose."""
    c.z = -12.0
    c.straight(length + 12, CRUISE)


def finish(c, length=40):
    c.straight(length, 40)
    c.goal()


def kicker(c, gap, kmh, rise=1.2, length=8.0, landing=40, drop=0.0, width=ROAD, nos=False, action=False, runup=30):
    """A run-up, a kicker ramp, the gap and a landing deck long enough to settle on. Before a
    long jump a nitro pickup lies at the start of the run-up, and the driving line holds the
    nitro control along it."""
    if nos:
        c.nos(ahead=-12)
    c.straight(runup, kmh, width=width, nitro=nos)
    if action:
        c.action(ahead=-6)
    c.ramp(length, rise, kmh, width=width)
    c.gap(gap, drop=drop + rise)
    c.straight(landing, kmh - 10, width=width)


def level1():
    c = Course(1)
    start(c, 40)
    c.checkpoint()
    c.ramp(14, 1.5, 50)
    c.straight(20, 50)
    c.ramp(14, -1.5, 50)
    c.straight(30, CRUISE)
    c.checkpoint()
    finish(c)
    return c


def level2():
    c = Course(2)
    start(c, 40)
    c.checkpoint()
    kicker(c, gap=6, kmh=60)
    c.checkpoint()
    finish(c)
    return c


def level3():
    c = Course(3)
    start(c)
    kicker(c, gap=6, kmh=60)
    c.checkpoint()
    kicker(c, gap=10, kmh=70, nos=True, action=True)
    c.checkpoint()
    finish(c)
    return c


def level4():
    c = Course(4)
    start(c)
    c.checkpoint()
    c.turn(90, 30, BEND)
    c.straight(30, CRUISE)
    c.checkpoint()
    kicker(c, gap=8, kmh=65)
    c.turn(-90, 30, BEND)
    c.checkpoint()
    finish(c)
    return c


def level5():
    c = Course(5)
    start(c)
    c.checkpoint()
    c.plank(50, 6, PLANK)
    c.straight(20, CRUISE)
    kicker(c, gap=8, kmh=65)
    c.checkpoint()
    c.plank(40, 6, PLANK)
    finish(c)
    return c


def level6():
    c = Course(6)
    start(c)
    c.checkpoint()
    c.turn(180, 35, 50, bank=12)
    c.straight(30, CRUISE)
    c.checkpoint()
    kicker(c, gap=10, kmh=70, nos=True, action=True)
    c.checkpoint()
    finish(c)
    return c


def level7():
    c = Course(7)
    start(c)
    c.crates()
    c.straight(30, CRUISE)
    c.checkpoint()
    kicker(c, gap=10, kmh=70, runup=50)
    c.plank(40, 5.5, PLANK)
    c.checkpoint()
    c.straight(20, CRUISE)
    c.crates(across=4)
    c.checkpoint()
    finish(c)
    return c


def level8():
    c = Course(8)
    start(c)
    c.checkpoint()
    c.turn(45, 30, BEND, width=8)
    c.turn(-90, 30, BEND, width=8)
    c.turn(45, 30, BEND, width=8)
    c.plank(40, 5, PLANK)
    c.checkpoint()
    kicker(c, gap=9, kmh=68)
    c.turn(-60, 35, BEND, bank=8)
    c.checkpoint()
    finish(c)
    return c


def level9():
    c = Course(9)
    start(c)
    c.checkpoint()
    kicker(c, gap=6, kmh=70, rise=2.0, drop=-1.0)
    kicker(c, gap=6, kmh=70, rise=2.0, drop=-1.0)
    c.checkpoint()
    c.ramp(20, -2.0, 60)
    kicker(c, gap=10, kmh=72, nos=True, action=True)
    c.checkpoint()
    finish(c)
    return c


def level10():
    c = Course(10)
    start(c)
    c.checkpoint()
    kicker(c, gap=8, kmh=65)
    c.turn(90, 35, 50, bank=10)
    c.straight(20, CRUISE)
    c.checkpoint()
    kicker(c, gap=16, kmh=80, nos=True, action=True, landing=50)
    c.checkpoint()
    finish(c)
    return c


def level11():
    c = Course(11)
    start(c)
    c.checkpoint()
    kicker(c, gap=8, kmh=65, drop=3.0)
    c.turn(-120, 32, 50, bank=12)
    c.straight(20, CRUISE)
    c.checkpoint()
    kicker(c, gap=10, kmh=70, drop=3.0)
    c.turn(120, 32, 50, bank=12)
    c.checkpoint()
    c.plank(40, 5, PLANK)
    finish(c)
    return c


def level12():
    c = Course(12)
    start(c)
    c.checkpoint()
    c.plank(40, 5, PLANK)
    c.straight(20, CRUISE)
    c.crates(across=4)
    c.turn(90, 30, BEND, bank=10)
    c.checkpoint()
    c.straight(40, CRUISE)
    kicker(c, gap=12, kmh=75, nos=True, action=True)
    c.crates(across=4)
    c.turn(-90, 30, BEND, bank=10)
    c.checkpoint()
    finish(c)
    return c


def level13():
    c = Course(13)
    start(c)
    c.checkpoint()
    c.plank(40, 4.5, PLANK)
    c.turn(30, 40, 45, width=5)
    c.plank(30, 4.5, PLANK)
    c.turn(-30, 40, 45, width=5)
    c.checkpoint()
    kicker(c, gap=10, kmh=70)
    c.plank(40, 4.5, PLANK)
    c.checkpoint()
    finish(c)
    return c


def level14():
    c = Course(14)
    start(c)
    c.checkpoint()
    kicker(c, gap=8, kmh=68, landing=30)
    kicker(c, gap=10, kmh=72, landing=30)
    c.checkpoint()
    kicker(c, gap=12, kmh=75, nos=True, action=True, landing=30)
    kicker(c, gap=10, kmh=72, landing=40)
    c.checkpoint()
    finish(c)
    return c


def level15():
    c = Course(15)
    start(c)
    c.checkpoint()
    c.turn(90, 30, 50, bank=12)
    kicker(c, gap=10, kmh=70)
    c.turn(-180, 30, 50, bank=14)
    c.checkpoint()
    kicker(c, gap=12, kmh=75, nos=True, action=True)
    c.turn(90, 30, 50, bank=12)
    c.checkpoint()
    finish(c)
    return c


def level16():
    c = Course(16)
    start(c)
    c.checkpoint()
    kicker(c, gap=10, kmh=70)
    c.checkpoint()
    kicker(c, gap=20, kmh=90, nos=True, action=True, landing=60)
    c.plank(40, 5, PLANK)
    c.checkpoint()
    finish(c)
    return c


def level17():
    c = Course(17)
    start(c)
    c.checkpoint()
    c.plank(30, 5, PLANK)
    c.crates(across=2)
    c.plank(30, 5, PLANK)
    c.checkpoint()
    kicker(c, gap=12, kmh=75, width=6, nos=True, action=True)
    c.turn(-90, 30, BEND, bank=10, width=7)
    c.plank(30, 5, PLANK)
    c.crates(across=2)
    c.plank(20, 5, PLANK)
    c.checkpoint()
    finish(c)
    return c


def level18():
    c = Course(18)
    start(c)
    c.checkpoint()
    c.turn(270, 32, 45, bank=12, rise=8.0)
    c.straight(30, CRUISE)
    c.checkpoint()
    kicker(c, gap=14, kmh=78, drop=6.0, nos=True, action=True)
    c.turn(-90, 32, 50, bank=10)
    c.checkpoint()
    finish(c)
    return c


def level19():
    c = Course(19)
    start(c)
    c.checkpoint()
    c.plank(40, 4.5, PLANK)
    kicker(c, gap=12, kmh=75, nos=True, action=True)
    c.checkpoint()
    c.straight(60, 60, width=16)
    c.turn(120, 32, 50, bank=12)
    c.checkpoint()
    kicker(c, gap=14, kmh=78, width=8, runup=60)
    c.crates(across=2)
    c.plank(30, 4.5, PLANK)
    c.checkpoint()
    finish(c)
    return c


def level20():
    c = Course(20)
    start(c)
    c.checkpoint()
    c.plank(40, 4, PLANK)
    kicker(c, gap=12, kmh=75, width=6, landing=30)
    c.turn(-90, 30, 45, bank=12, width=7)
    c.checkpoint()
    c.straight(70, 60, width=16)
    kicker(c, gap=20, kmh=90, nos=True, action=True, landing=50)
    c.checkpoint()
    c.turn(180, 30, 45, bank=14, rise=6.0, width=8)
    kicker(c, gap=14, kmh=78, width=6, drop=6.0)
    c.crates(across=2)
    c.plank(40, 4, PLANK)
    c.checkpoint()
    c.turn(90, 30, 45, bank=12, width=7)
    c.plank(30, 4, PLANK)
    c.checkpoint()
    finish(c)
    return c


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
          level11, level12, level13, level14, level15, level16, level17, level18, level19, level20]
LEVELS_CASH = [0, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1500,
               1600, 1700, 1800, 1900, 2000, 2200, 2400, 2600, 2800, 3000]


def check_course(c):
    kinds = [p["name"] for p in c.parts]
    checkpoints = sum(1 for k in kinds if k.startswith("Checkpoint"))
    assert 2 <= checkpoints <= 6, f"level {c.number}: {checkpoints} checkpoints"
    assert kinds.count("Goal") == 1, f"level {c.number}: one goal"


# --- The rest of the scene ---------------------------------------------------------------------

# The numbered levels' contact handler and nitro on every car (after its model from the catalogue).
CAR_HANDLERS = [{"type": "pointScript", "fields": {"flashImage": "Canvas/FlashImage", "PointEffect": "PointEffect"}},
                {"type": "VehicleNitro", "fields": {"mode": 0, "value": 10, "maxVelocity": 50}}]


def cars():
    children = []
    for n, (mass, top, torque, layout, smoke) in enumerate(city.CARS):
        children.append(inst("Car.json", f"Car{n}", active=False, position=[0, CAR_HEIGHT, 0],
                             overrides=[
                                 {"path": "", "component": "RigidBody", "fields": {"mass": mass}},
                                 {"path": "", "component": "CarController",
                                  "fields": {"maximumSpeed": top, "maximumTorque": torque, "drivetrain": layout,
                                             "wheelsSmokeColor": smoke}},
                             ],
                             components=[city.car_model(n)] + CAR_HANDLERS))
    return obj("Cars", children=children)


def play(method, arg=None):
    return city.call(method, target="GamePlay", component="GamePlayScript", arg=arg)


# The rating a finished level earns: every way on from the complete panel stores it (the star
# ratings keep the best one), and the panel says so.
FINISH_STARS = 3


def rate_finish():
    return city.call("SetStars", target="StarsData", component="StarsData", arg=FINISH_STARS)


def press_control(name, caption, pos, method, anchor, shortcut):
    """A control held down: its press calls method(true), its release method(false); the control
    action `shortcut` (a key or pad button) holds it too."""
    b = button(name, caption, pos, [], anchor=anchor)
    b["components"] = [{"type": "EventTrigger", "fields": {"onPointerDown": [play(method, True)],
                                                           "onPointerUp": [play(method, False)],
                                                           "shortcut": shortcut}}]
    return b


def canvas():
    top_left, top_right, top = (0, 1), (1, 1), (0.5, 1)
    bottom_left, bottom_right = (0, 0), (1, 0)
    green, red = [0, 1, 0, 1], [1, 0, 0, 1]

    def indicator(name, pos):
        return obj(name, [rect(pos, (60, 60), top_right), {"type": "Image", "fields": {"color": red, "raycastTarget": False}}])

    controls = obj("Controls", active=False, children=[
        press_control("Brake", "BRAKE", (220, 140), "LightsStatus", bottom_left, "brake"),
        press_control("Nitro", "NITRO", (-220, 140), "NoseClicked", bottom_right, "nitro"),
        # The driving aids in a row under the pause button.
        button("Grip", "GRIP", (-220, -240), [play("Grip")], size=(220, 90), anchor=top_right),
        label("GripText", "Grip", (-220, -330), anchor=top_right, font=36),
        button("ABS", "ABS", (-480, -240), [play("ABS")], size=(220, 90), anchor=top_right),
        indicator("AbsIndicator", (-480, -330)),
        button("ESP", "ESP", (-740, -240), [play("ESP")], size=(220, 90), anchor=top_right),
        indicator("EspIndicator", (-740, -330)),
        button("Repair", "REPAIR", (220, 300), [play("RepairCar")], size=(220, 90), anchor=bottom_left),
        button("Reset", "FLIP", (220, 420), [play("ResetCar")], size=(220, 90), anchor=bottom_left, shortcut="reset"),
        button("Pause", "II", (-110, -100), [play("pausebuttonclicked")], size=(110, 110), anchor=top_right,
               shortcut="pause")])
    hud = obj("HUD", children=[
        label("CashCaption", "CASH", (110, -60), size=(180, 80), anchor=top_left, font=36),
        label("TotalCash", "0", (320, -60), size=(240, 80), anchor=top_left),
        label("DiamondCaption", "DIAMONDS", (130, -140), size=(220, 80), anchor=top_left, font=36),
        label("Diamonds", "0", (320, -140), size=(240, 80), anchor=top_left),
        label("LevelText", "Level 1", (0, -80), size=(600, 100), anchor=top, font=64),
        label("StartText", "3", (0, 0), size=(400, 300), font=200),
        city.minimap_frame(MINIMAP_RECT)])

    home = [play("HomeClicked")]
    pause = panel("PauseDialouge", [
        label("Title", "PAUSED", (0, 300), size=(1000, 100), font=72),
        button("Resume", "RESUME", (0, 120), [set_active("Canvas/PauseDialouge", False), play("Resume")]),
        button("Settings", "SETTINGS", (0, -20), [set_active("Canvas/SettingsPanel", True), play("SettingssssClicked")]),
        button("Restart", "RESTART", (-250, -200), [play("RestartGame")]),
        button("Home", "HOME", (250, -200), home)])
    settings = panel("SettingsPanel", [
        label("Title", "SETTINGS", (0, 300), size=(1000, 100), font=72),
        button("Close", "BACK", (0, -280), [set_active("Canvas/SettingsPanel", False)])])
    fail_stunt = panel("GameFailStuntPanel", [
        label("Title", "CRASHED", (0, 300), size=(1000, 100), font=72),
        label("Counter", "5", (0, 120), font=96),
        # The revive offer: a rewarded video respawns the car at the last checkpoint.
        button("Revive", "REVIVE", (0, -100), [play("ResetCarLastPoint")]),
        # Giving up ends the level.
        button("GiveUp", "NO THANKS", (0, -280), [set_active("Canvas/GameFailStuntPanel", False), play("ShowGameOver")])])
    game_over = panel("FailDialog", [
        label("Title", "GAME OVER", (0, 300), size=(1000, 100), font=72),
        button("Restart", "RESTART", (-250, -200), [play("RestartGame")]),
        button("Home", "HOME", (250, -200), home)])
    complete = panel("CompleteDialog", [
        label("Title", "LEVEL COMPLETE", (0, 300), size=(1000, 100), font=72),
        label("Stars", f"{FINISH_STARS} STARS", (0, 225), size=(700, 50), font=40),
        label("RewardCaption", "REWARD", (-250, 160)),
        label("RewardCash", "0", (250, 160), font=64),
        label("TotalCaption", "TOTAL", (-250, 60)),
        label("TotalCash", "0", (250, 60), font=64),
        button("DoubleCash", "DOUBLE", (0, -80), [play("DoubleCash")]),
        button("Next", "NEXT", (380, -260), [rate_finish(), play("NextClicked")]),
        button("Restart", "RESTART", (0, -260), [rate_finish(), play("RestartGame")]),
        button("Home", "HOME", (-380, -260), [rate_finish()] + home)])
    complete_img = panel("CompleteImg", [label("Caption", "COMPLETE!", (0, 0), size=(800, 160), font=96)],
                         size=(900, 240), color=(0.1, 0.5, 0.1, 0.9))
    failed_img = panel("FailedImg", [label("Caption", "FAILED!", (0, 0), size=(800, 160), font=96)],
                       size=(900, 240), color=(0.6, 0.1, 0.1, 0.9))
    bar = obj("LoadingBar", [rect((0, -300), (1600, 40)), {"type": "Image", "fields": {"color": [0.95, 0.6, 0.1, 1],
                                                                                       "fillAmount": 0}}])
    loading = panel("Loading", [label("Caption", "LOADING", (0, 0), size=(800, 160), font=96), bar],
                    size=(0, 0), color=(0, 0, 0, 1))
    loading["components"][0]["fields"].update({"anchorMin": [0, 0], "anchorMax": [1, 1]})
    # The window fades it over the whole view rather than drawing it as a widget.
    flash = obj("FlashImage", [rect(size=(0, 0)), {"type": "Image", "fields": {"color": [1, 1, 1, 0.6], "raycastTarget": False}},
                               {"type": "ScreenFade", "fields": {"fadeSeconds": 0.3}}],
                active=False)
    flash["components"][0]["fields"].update({"anchorMin": [0, 0], "anchorMax": [1, 1]})
    return obj("Canvas", [{"type": "Canvas"}],
               [hud, controls, pause, settings, fail_stunt, game_over, complete, complete_img, failed_img, flash, loading])


def sounds():
    def source(name, loop=False, play_on_awake=False, length=1.0):
        return obj(name, [{"type": "AudioSource", "fields": {"clip": name, "loop": loop, "playOnAwake": play_on_awake,
                                                             "clipLength": length}}])
    return obj("Sounds", children=[source("GameSound", loop=True, play_on_awake=True, length=120),
                                   source("completeSound", length=2)])


def gameplay():
    fields = {
        "Controls": "Canvas/Controls",
        "Starttext": "Canvas/HUD/StartText",
        "levelText": "Canvas/HUD/LevelText",
        "PauseDialouge": "Canvas/PauseDialouge",
        "CompleteDialog": "Canvas/CompleteDialog",
        "FailDialog": "Canvas/FailDialog",
        "CompleteImg": "Canvas/CompleteImg",
        "FailedImg": "Canvas/FailedImg",
        "RewardCash": "Canvas/CompleteDialog/RewardCash",
        "Levelscash": LEVELS_CASH,
        # The cars' own tail-light materials, which their models draw.
        "backLights": [f"Car{n}TailLight" for n in range(len(city.CARS))],
        "abs": "Canvas/Controls/AbsIndicator",
        "esp": "Canvas/Controls/EspIndicator",
        "gripText": "Canvas/Controls/GripText",
        "carStartpos": "CarStartPos",
        "GameFailStuntPanel": "Canvas/GameFailStuntPanel",
        "doubleCashbtn": "Canvas/CompleteDialog/DoubleCash",
        "ReviveButton": "Canvas/GameFailStuntPanel/Revive",
        "counterText": "Canvas/GameFailStuntPanel/Counter",
        "TotalCashText": "Canvas/CompleteDialog/TotalCash",
        "GameSound": "Sounds/GameSound",
        "completeSound": "Sounds/completeSound",
        "diamondText": "Canvas/HUD/Diamonds",
        "loadingBar": "Canvas/Loading/LoadingBar",
        "Loading": "Canvas/Loading",
    }
    return obj("GamePlay", [{"type": "GamePlayScript", "fields": fields}])


def scene():
    courses = [make() for make in LEVELS]
    for c in courses:
        check_course(c)
    assert len(LEVELS_CASH) == 21 and LEVELS_CASH == sorted(LEVELS_CASH)
    objects = [
        obj("VehicleManager", [{"type": "VehicleManagerScript",
                                "fields": {"Cars": [f"Cars/Car{n}" for n in range(len(city.CARS))]}}]),
        obj("Levels", [{"type": "LevelsHandlerScript"}], [c.level() for c in courses]),
        cars(),
        obj("CarStartPos", position=[0, CAR_HEIGHT, 0]),
        obj("PointEffect", [{"type": "ParticleSystem", "fields": {"loop": False, "duration": 1}}], active=False),
        obj("VehicleCamera", [{"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "AudioListener"},
                              {"type": "CarCamera"}], position=[0, 3, -10]),
        obj("Sun", rotation=[50, -30, 0]),
        sounds(),
        canvas(),
        gameplay(),
        obj("AdsManagers", [{"type": "MediationAdsManager"}, {"type": "NetworkAdsManager"}]),
        obj("StarsData", [{"type": "StarsData"}]),
        # The minimap camera over the car; the courses' road level is the map's plane.
        obj("MapPlane"),
        *city.minimap("MapPlane", MINIMAP_RECT),
    ]
    lines = {"levels": [{"level": c.number, "line": c.line} for c in courses]}
    return {"objects": objects}, lines


def main():
    level_scene, lines = scene()
    out = SCENES / "Levels.json"
    out.write_text(json.dumps(level_scene, indent=1) + "\n")
    LINES.parent.mkdir(parents=True, exist_ok=True)
    LINES.write_text(json.dumps(lines, indent=1) + "\n")
    print(f"wrote {out} and {LINES}")


if __name__ == "__main__":
    main()
