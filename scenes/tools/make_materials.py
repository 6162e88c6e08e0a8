#!/usr/bin/env python3
"""Writes scenes/materials.json, the shared materials of every scene: the scenery's surfaces
and, for each car of the catalogue (scenes/cars.json), its paint, rims, tyre smoke and tail
lights, named Car<n>Body, Car<n>Ring, Car<n>Smoke and Car<n>TailLight.

    python3 scenes/tools/make_materials.py
"""
import json
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent.parent


def material(name, color, texture=None, **floats):
    m = {"name": name, "colors": {"_Color": color}}
    if texture:
        m["textures"] = {"_MainTex": texture}
    if floats:
        m["floats"] = {"_" + k[0].upper() + k[1:]: v for k, v in floats.items()}
    return m


SCENERY = [
    material("Asphalt", [0.42, 0.42, 0.44, 1], "asphalt", glossiness=0.08),
    material("Grass", [0.36, 0.56, 0.24, 1], "grass"),
    material("Pavement", [0.72, 0.7, 0.66, 1], "tiles", glossiness=0.05),
    material("Building", [0.86, 0.8, 0.7, 1], "windows", glossiness=0.15, tintVariety=0.45),
    material("Concrete", [0.7, 0.7, 0.68, 1], "concrete"),
    material("Ramp", [0.95, 0.5, 0.08, 1], "stripes", glossiness=0.2),
    material("Kerb", [0.85, 0.12, 0.1, 1], "stripes"),
    material("Checkpoint", [1.0, 0.78, 0.1, 0.32], emission=0.9),
    material("ModeVolume", [0.2, 0.75, 1.0, 0.3], emission=0.9),
    material("Water", [0.16, 0.42, 0.62, 0.88], "water", glossiness=0.95),
    material("Cash", [0.25, 0.85, 0.3, 1], emission=0.5, glossiness=0.4),
    material("Diamond", [0.35, 0.9, 1.0, 1], emission=0.7, glossiness=1.0),
    material("Bomb", [0.12, 0.12, 0.13, 1], glossiness=0.6),
    material("Start", [0.95, 0.95, 0.95, 1], "checker"),
]


def cars():
    out = []
    for n, car in enumerate(json.loads((SCENES / "cars.json").read_text())["cars"]):
        out.append(material(f"Car{n}Body", car["paint"], glossiness=0.75))
        out.append({"name": f"Car{n}Ring", "colors": {"_DiffuseColor": [0.82, 0.82, 0.84, 1]},
                    "floats": {"_Glossiness": 0.8}})
        out.append({"name": f"Car{n}Smoke", "colors": {"_TintColor": [0.8, 0.8, 0.8, 0.2]}})
        out.append(material(f"Car{n}TailLight", [100 / 255, 0, 0, 1], emission=1.6, glossiness=0.5))
    return out


def main():
    out = SCENES / "materials.json"
    out.write_text(json.dumps({"materials": SCENERY + cars()}, indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
