#!/usr/bin/env bash
# Regenerates the README's screenshots of the app's journey (docs/images/app-*.png): the headless
# host on content/scenes/app.json, manual clock, a fixed seed, a fresh data folder, a phone-like
# screen. Waits on states, not frame counts, wherever the app waits on I/O.
#
#   scripts/screenshots.sh          (BUILD_DIR: a configured build folder, default build/)
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build}"
OUT="$SOURCE_DIR/docs/images"
SCREEN="${SCREEN:-540x960}"

if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARY_TESTS=OFF >&2
fi
# The host and the app's own add-ons, which the build makes into its assets folder.
cmake --build "$BUILD_DIR" --target tessary tessary_content >&2

WORK="$(mktemp -d /tmp/tessary-screenshots-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/game" "$WORK/shots"

cat >"$WORK/journey.script" <<SCRIPT
# Consent comes first on a first launch; the loading screen fills behind it.
wait-for 5s /Canvas/Consent/AcceptButton activeInHierarchy=true
wait 1
screenshot $WORK/shots/app-consent.png
tap /Canvas/Consent/AcceptButton
wait 1.5
screenshot $WORK/shots/app-loading.png
wait-for 15s /Canvas/Loading/StartButton activeInHierarchy=true
tap /Canvas/Loading/StartButton
wait-for 5s ad_call format=app-open what=show
wait 0.5
ad applovin app-open close
wait 1
screenshot $WORK/shots/app-catalogue.png
tap /Canvas/Catalogue/List/Content/Card-cosyCabin
wait 1.5
screenshot $WORK/shots/app-addon.png
tap /Canvas/Addon/Bottom/Versions
wait 1
screenshot $WORK/shots/app-dialog.png
tap /Canvas/VersionsBox/Panel/Ok
wait 1
tap /Canvas/Addon/Bottom/Get
wait 1
ad admob interstitial close
wait-for 10s /Canvas/OpenMod/OpenMod activeInHierarchy=true
wait 1
screenshot $WORK/shots/app-open-mod.png
back
wait 1.2
back
wait 1.2
tap /Canvas/Catalogue/Header/Menu
wait 1.5
screenshot $WORK/shots/app-side-menu.png
quit
SCRIPT

"$BUILD_DIR/hosts/tessary" --headless --clock manual --seed 1 --screen "$SCREEN" \
  --scene "$SOURCE_DIR/content/scenes/app.json" --data-dir "$WORK/data" \
  --game-dir "$WORK/game" --open-with '' --open-url-with '' --device-language en \
  --script "$WORK/journey.script" --events "$WORK/events.jsonl"

mkdir -p "$OUT"
for shot in "$WORK"/shots/*.png; do
  cp "$shot" "$OUT/"
  echo "wrote docs/images/$(basename "$shot")"
done
