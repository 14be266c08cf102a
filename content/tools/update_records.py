#!/usr/bin/env python3
"""Brings the add-on page records up to date with the add-on folders of content/addons.

The records are AddonPageData assets of a scene's asset tables: FILE is a scene (its "assets")
or a bare pair of tables, "objects" and "sprites". The app's records are in its catalogue file,
content/scenes/catalogue.json, beside its scene. The record of
the folder content/addons/NAME is the one whose ModName is NAME.mcaddon; for every folder that
holds a description.txt it gets:
  LocalizedDescriptions  the paragraph lists of `tessary-tools describe NAME/description.txt`
  SupportedVersions      the text of NAME/versions.txt
  Images                 one sprite per picture NAME/pictures/*.png, in name order
  ModSize, ModSha256     the length and SHA-256 of the built NAME.mcaddon (packaged or served),
                         which a load checks the file against
and the sprites table gets those pictures and NAME/icon.png. IsLoadFromServer and
ServerPathToMod are the publisher's and stay as they are (a new record starts packaged).

  update_records.py [--tools PATH] [--built DIR] [--check] [FILE]

FILE defaults to content/scenes/catalogue.json; --tools to build/hosts/tessary-tools; --built (the
built content) to the content folder of the tools' build. With
--check nothing is written: every difference is named on stderr and the exit status is 1.
"""
import argparse
import hashlib
import json
import subprocess
import sys
from pathlib import Path

CONTENT = Path(__file__).resolve().parent.parent
ADDONS = CONTENT / "addons"
# Where the build copies the pictures inside the packaged assets (content/CMakeLists.txt).
PICTURES_IN_ASSETS = "images/addons"
RECORD_TYPE = "UI.UIStates.AddonPageScripts.AddonPageData"
# Record fields in the order an addon page record declares them.
ORDER = ["ModName", "ModSize", "ModSha256", "LocalizedDescriptions", "Images", "SupportedVersions", "IsLoadFromServer",
         "ServerPathToMod"]


def asset_name(folder_name, suffix=""):
    """cosy-cabin → cosyCabin, the scenes' style of asset names."""
    first, *rest = folder_name.split("-")
    return first + "".join(part.capitalize() for part in rest) + suffix


def describe(tools, description):
    run = subprocess.run([tools, "describe", str(description)], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"update_records: {run.stderr.strip()}")
    paragraphs = json.loads(run.stdout)
    return {"LocalizedTexts": [{"LocalizedDescription": p} for p in paragraphs]}


def built_addon(built, name):
    """The built NAME.mcaddon, wherever the build put it (packaged or served)."""
    for place in (built / "assets", built / "server/addons"):
        if (place / f"{name}.mcaddon").is_file():
            return place / f"{name}.mcaddon"
    raise SystemExit(f"update_records: no built {name}.mcaddon under {built}; build first")


def expected_for(tools, built, folder):
    """The generated fields of one add-on's record and the sprites it needs."""
    name = folder.name
    sprites = {}
    images = []
    for n, picture in enumerate(sorted((folder / "pictures").glob("*.png")), 1):
        sprite = asset_name(name, str(n))
        sprites[sprite] = {"file": f"{PICTURES_IN_ASSETS}/{name}/{picture.name}"}
        images.append("$" + sprite)
    if (folder / "icon.png").exists():
        sprites[asset_name(name, "Icon")] = {"file": f"{PICTURES_IN_ASSETS}/{name}/icon.png"}
    addon = built_addon(built, name).read_bytes()
    fields = {
        "ModName": f"{name}.mcaddon",
        "ModSize": len(addon),
        "ModSha256": hashlib.sha256(addon).hexdigest(),
        "LocalizedDescriptions": describe(tools, folder / "description.txt"),
        "Images": images,
        "SupportedVersions": (folder / "versions.txt").read_text(encoding="utf-8").strip(),
    }
    return fields, sprites


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=str(CONTENT / "scenes/catalogue.json"))
    parser.add_argument("--tools", default=str(CONTENT.parent / "build/hosts/tessary-tools"))
    parser.add_argument("--built")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    built = Path(args.built) if args.built else Path(args.tools).resolve().parent.parent / "content"

    path = Path(args.file)
    document = json.loads(path.read_text(encoding="utf-8"))
    # A scene has a "format"; its asset tables are under "assets".
    tables = document.setdefault("assets", {}) if "format" in document else document
    objects = tables.setdefault("objects", {})
    sprites = tables.setdefault("sprites", {})
    records = {o["fields"].get("ModName"): o for o in objects.values()
               if isinstance(o, dict) and o.get("type") == RECORD_TYPE}
    folders = sorted(f for f in ADDONS.iterdir() if (f / "description.txt").is_file())
    differences = []

    for folder in folders:
        fields, wanted_sprites = expected_for(args.tools, built, folder)
        record = records.get(fields["ModName"])
        if record is None:
            differences.append(f"{folder.name}: no record with ModName {fields['ModName']}")
            record = objects[asset_name(folder.name)] = {
                "type": RECORD_TYPE, "fields": {"IsLoadFromServer": False, "ServerPathToMod": ""}}
            records[fields["ModName"]] = record
        for key, value in fields.items():
            if record["fields"].get(key) != value:
                differences.append(f"{folder.name}: {key} differs from content/addons/{folder.name}")
                record["fields"][key] = value
        for sprite, value in wanted_sprites.items():
            if sprites.get(sprite) != value:
                differences.append(f"{folder.name}: sprite {sprite} differs")
                sprites[sprite] = value
        record["fields"] = {k: record["fields"][k] for k in ORDER if k in record["fields"]} | {
            k: v for k, v in record["fields"].items() if k not in ORDER}

    if args.check:
        for line in differences:
            print(f"update_records: {path}: {line}", file=sys.stderr)
        return 1 if differences else 0
    path.write_text(json.dumps(document, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
    for line in differences:
        print(f"update_records: updated {line}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
