#!/usr/bin/env python3
"""Brings the add-on page records up to date with the add-on folders of content/addons.

For every folder content/addons/NAME that holds a description.txt, the record NAME of the
records file gets:
  LocalizedDescriptions  the paragraph lists of `tessary-tools describe NAME/description.txt`
  SupportedVersions      the text of NAME/versions.txt
  Images                 one sprite per picture NAME/pictures/*.png, in name order
  ModName                NAME.mcaddon, the archive the build makes
and the sprites table gets those pictures and NAME/icon.png. IsLoadFromServer and
ServerPathToMod are the publisher's and stay as they are (a new record starts packaged).

  update_records.py [--tools PATH] [--check] [FILE]

FILE defaults to content/addons/records.json; --tools to build/hosts/tessary-tools. With
--check nothing is written: every difference is named on stderr and the exit status is 1.
"""
import argparse
import json
import subprocess
import sys
from pathlib import Path

CONTENT = Path(__file__).resolve().parent.parent
ADDONS = CONTENT / "addons"
# Where the build copies the pictures inside the packaged assets (content/CMakeLists.txt).
PICTURES_IN_ASSETS = "images/addons"


def describe(tools, description):
    run = subprocess.run([tools, "describe", str(description)], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"update_records: {run.stderr.strip()}")
    paragraphs = json.loads(run.stdout)
    return {"LocalizedTexts": [{"LocalizedDescription": p} for p in paragraphs]}


def expected_for(tools, folder):
    """The generated fields of one add-on's record and the sprites it needs."""
    name = folder.name
    sprites = {}
    images = []
    for n, picture in enumerate(sorted((folder / "pictures").glob("*.png")), 1):
        sprite = f"addon-{name}-{n}"
        sprites[sprite] = {"file": f"{PICTURES_IN_ASSETS}/{name}/{picture.name}"}
        images.append("$" + sprite)
    if (folder / "icon.png").exists():
        sprites[f"addon-{name}-icon"] = {"file": f"{PICTURES_IN_ASSETS}/{name}/icon.png"}
    fields = {
        "ModName": f"{name}.mcaddon",
        "LocalizedDescriptions": describe(tools, folder / "description.txt"),
        "Images": images,
        "SupportedVersions": (folder / "versions.txt").read_text(encoding="utf-8").strip(),
    }
    return fields, sprites


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=str(ADDONS / "records.json"))
    parser.add_argument("--tools", default=str(CONTENT.parent / "build/hosts/tessary-tools"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    path = Path(args.file)
    document = json.loads(path.read_text(encoding="utf-8"))
    records = document.setdefault("records", {})
    sprites = document.setdefault("sprites", {})
    folders = sorted(f for f in ADDONS.iterdir() if (f / "description.txt").is_file())
    differences = []

    for folder in folders:
        fields, wanted_sprites = expected_for(args.tools, folder)
        record = records.get(folder.name)
        if record is None:
            differences.append(f"{folder.name}: no record")
            record = records[folder.name] = {"IsLoadFromServer": False, "ServerPathToMod": ""}
        for key, value in fields.items():
            if record.get(key) != value:
                differences.append(f"{folder.name}: {key} differs from content/addons/{folder.name}")
                record[key] = value
        for sprite, value in wanted_sprites.items():
            if sprites.get(sprite) != value:
                differences.append(f"{folder.name}: sprite {sprite} differs")
                sprites[sprite] = value
    for name in records:
        if name not in {f.name for f in folders}:
            differences.append(f"{name}: a record without a folder content/addons/{name}")

    # Record fields in the order an addon page record declares them.
    order = ["ModName", "LocalizedDescriptions", "Images", "SupportedVersions",
             "IsLoadFromServer", "ServerPathToMod"]
    for name, record in records.items():
        records[name] = {k: record[k] for k in order if k in record} | {
            k: v for k, v in record.items() if k not in order}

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
