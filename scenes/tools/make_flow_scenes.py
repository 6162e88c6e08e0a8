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
    return panel("Loading", [label("Caption", "LOADING", (0, 40), size=(800, 100), font=72), bar],
                 size=(1920, 1080), color=(0.02, 0.03, 0.06, 1), active=active)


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


def level_button(index):
    """Level index + 1: caption first, lock image second."""
    column, row = index % GRID_COLUMNS, index // GRID_COLUMNS
    b = button(f"Level{index + 1}", str(index + 1), (-440 + 220 * column, 220 - 150 * row),
               [selection("SelectLevel", index)], size=(180, 120))
    b["children"] = [obj("Lock", [rect(size=(180, 120)),
                                  {"type": "Image", "fields": {"sprite": "lock", "color": [1, 1, 1, 1],
                                                               "raycastTarget": False}}])]
    return b


def selection_scene():
    choice = obj("Choice", [rect(size=(1920, 1080))], [
        label("Title", "CHOOSE WHERE TO DRIVE", (0, 380), size=(1400, 120), font=80),
        # The choice is made first, start then goes: the city at once, the levels to their panel.
        button("City", "CITY", (-300, 80), [selection("CityClicked")], size=(480, 240)),
        button("Levels", "LEVELS", (300, 80), [selection("LevelsClick")], size=(480, 240)),
        # START also shows the levels' stars on their panel.
        button("Start", "START", (0, -260), [selection("StartClicked"),
                                             call("TotalStarsOfLevel", target="StarsData", component="StarsData")]),
        button("Back", "BACK", (220, -120), [selection("BackClicked")], anchor=(0, 1))])
    levels = obj("Levels", [rect(size=(1200, 700))], [level_button(i) for i in range(LEVELS)])
    levels_panel = panel("LevelsPanel", [
        label("Title", "LEVELS", (0, 400), size=(1000, 100), font=72),
        label("StarsCaption", "STARS", (-720, 400), size=(300, 80)),
        label("Stars", "0", (-540, 400), size=(160, 80)),
        levels,
        button("Close", "X", (880, 460), [set_active("Canvas/LevelsPanel", False)], size=(110, 110))],
        size=(1920, 1080), color=(0.05, 0.07, 0.12, 0.95))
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
