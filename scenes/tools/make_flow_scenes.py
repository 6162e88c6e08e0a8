#!/usr/bin/env python3
"""Writes scenes/Start.json and scenes/LevelSelection.json, the screens around the main menu.

The start scene shows the title and the loading bar while its controller takes the game on to
the main menu. The selection screen offers the city or the numbered levels; the levels' panel
holds twenty level buttons in level order, each with its caption first and its lock image
second (the controller finds the lock as the button's second child). Both scenes hold the two
ad wrappers, so that whichever scene the game starts in creates them. Run it from anywhere:

    python3 scenes/tools/make_flow_scenes.py
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_city import button, call, label, obj, panel, rect, set_active  # noqa: E402

SCENES = pathlib.Path(__file__).resolve().parent.parent
LEVELS = 20
GRID_COLUMNS = 5
SELECTION = "LevelSelection"


def ads_managers():
    return obj("AdsManagers", [{"type": "MediationAdsManager"}, {"type": "NetworkAdsManager"}])


def loading_panel(active):
    """The loading panel with its bar: a filled image the loader fills from 0."""
    bar = obj("Bar", [rect((0, -120), (1000, 40)),
                      {"type": "Image", "fields": {"color": [0.95, 0.6, 0.1, 1], "fillAmount": 0, "raycastTarget": False}}])
    loading = full_screen("Loading", (0.02, 0.03, 0.06, 1), [label("Caption", "LOADING", (0, 40), size=(800, 100), font=72), bar])
    loading["active"] = active
    return loading


def start_scene():
    objects = [
        obj("GameStart", [{"type": "GameStartScript", "fields": {"loadingBar": "Canvas/Loading/Bar"}}]),
        obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "AudioListener"}]),
        obj("Canvas", [{"type": "Canvas"}], [
            loading_panel(active=True),
            label("Title", "KERBSIDE", (0, 260), size=(1400, 200), font=120)]),
        ads_managers(),
    ]
    return {"objects": objects}


def selection(method, arg=None):
    return call(method, target=SELECTION, component="LevelSelectionScript", arg=arg)


def full_screen(name, color, children):
    """A panel stretched over the whole screen, whatever its shape."""
    o = panel(name, children, size=(0, 0), color=color, active=True)
    o["components"][0]["fields"].update({"anchorMin": [0, 0], "anchorMax": [1, 1]})
    return o


def level_button(index):
    """Level index + 1: caption first, lock image second (a padlock in the button's corner,
    shown while the level is locked)."""
    column, row = index % GRID_COLUMNS, index // GRID_COLUMNS
    b = button(f"Level{index + 1}", str(index + 1), (-520 + 260 * column, 230 - 170 * row),
               [selection("SelectLevel", index)], size=(220, 140))
    b["children"] = [obj("Lock", [rect((70, -40), (70, 70)),
                                  {"type": "Image", "fields": {"sprite": "lock", "color": [1, 1, 1, 1],
                                                               "raycastTarget": False}}])]
    return b


def choice_card(name, caption, note, pos, method):
    """One of the two places to drive: a large button with a line saying what waits there."""
    card = button(name, caption, pos, [selection(method)], size=(640, 300))
    card["children"] = [label("Note", note, (0, -190), size=(640, 70), font=36)]
    return card


def selection_scene():
    choice = full_screen("Choice", (0.06, 0.09, 0.16, 1), [
        obj("Stripe", [rect((0, 80), (2560, 420)), {"type": "Image", "fields": {"color": [0.1, 0.15, 0.26, 1],
                                                                              "raycastTarget": False}}]),
        label("Title", "CHOOSE WHERE TO DRIVE", (0, 420), size=(1600, 120), font=80),
        # The choice is made first, start then goes: the city at once, the levels to their panel.
        choice_card("City", "CITY", "FREE DRIVING AND TASKS", (-400, 100), "CityClicked"),
        choice_card("Levels", "LEVELS", "TWENTY STUNT COURSES", (400, 100), "LevelsClick"),
        # START also shows the levels' stars on their panel.
        button("Start", "START", (0, -330), [selection("StartClicked"),
                                             call("TotalStarsOfLevel", target="StarsData", component="StarsData")],
               size=(420, 130)),
        button("Back", "BACK", (220, -120), [selection("BackClicked")], anchor=(0, 1))])
    levels = obj("Levels", [rect((0, -40), (1300, 700))], [level_button(i) for i in range(LEVELS)])
    levels_panel = full_screen("LevelsPanel", (0.05, 0.07, 0.12, 1), [
        label("Title", "LEVELS", (0, 420), size=(1000, 110), font=80),
        label("StarsCaption", "STARS", (-760, 420), size=(260, 80)),
        label("Stars", "0", (-580, 420), size=(120, 80)),
        label("Hint", "FINISH A LEVEL TO OPEN THE NEXT", (0, 320), size=(1400, 70), font=36),
        levels,
        button("Close", "X", (-120, -120), [set_active("Canvas/LevelsPanel", False)], size=(110, 110), anchor=(1, 1))])
    levels_panel["active"] = False
    objects = [
        obj(SELECTION, [{"type": "LevelSelectionScript",
                         "fields": {"LevelsPanel": "Canvas/LevelsPanel", "LocksParent": "Canvas/LevelsPanel/Levels",
                                    "Loading": "Canvas/Loading", "loadingBar": "Canvas/Loading/Bar"}}]),
        obj("StarsData", [{"type": "StarsData", "fields": {"starsText": "Canvas/LevelsPanel/Stars"}}]),
        obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "AudioListener"}]),
        obj("Canvas", [{"type": "Canvas"}], [choice, levels_panel, loading_panel(active=False)]),
        ads_managers(),
    ]
    return {"objects": objects}


def main():
    for name, scene in (("Start", start_scene()), (SELECTION, selection_scene())):
        out = SCENES / f"{name}.json"
        out.write_text(json.dumps(scene, indent=1) + "\n")
        print(f"wrote {out}")


if __name__ == "__main__":
    main()
