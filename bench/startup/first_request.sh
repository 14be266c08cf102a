#!/usr/bin/env bash
# Exec -> the request reaching a local nginx, for a load asked for in the scene's first frame,
# side by side with the curl command line in the same run (docs/benchmarks.md, "Start-up").
#
#   bench/startup/first_request.sh [RUNS]     (default 21; BUILD_DIR, BASELINE=an older tessary)
#
# Rows: curl; download_bench (the loader in a one-object scene); the headless host on the demo
# scene and on that one-object scene, the load called by the script in frame 1. Medians of the
# runs after a warm-up, the commands taking turns (startup_times.py, nginx's $msec - $request_time,
# 1 ms steps).
set -euo pipefail

RUNS="${1:-21}"
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build-bench}"
TIMES="python3 $SOURCE_DIR/bench/startup/startup_times.py"

for tool in nginx curl zip python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./dev installs it)" >&2; exit 1; }
done

if ! log="$(cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTESSARY_BENCH=ON -DTESSARY_TESTS=OFF 2>&1 &&
      ninja -C "$BUILD_DIR" tessary download_bench 2>&1)"; then
  echo "$log" >&2
  exit 1
fi
HOST="$BUILD_DIR/hosts/tessary"
DOWNLOAD="$BUILD_DIR/bench/download_bench"
LOADER_SCENE="$SOURCE_DIR/bench/download/loader_scene.json"

WORK="$(mktemp -d /tmp/tessary-first-request-XXXXXX)"
source "$(dirname "$0")/../lib/nginx.sh"
cleanup() {
  stop_nginx
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/data" "$WORK/data-loader" "$WORK/data-baseline" "$WORK/out" "$WORK/www"
# A small add-on that passes the archive check (the row is about the start of the transfer, not
# its length): a manifest and one stored pack of a manifest and 1 MiB of random bytes.
mkdir -p "$WORK/make/pack"
printf '{"format_version": 2, "header": {"name": "bench"}}\n' >"$WORK/make/pack/manifest.json"
head -c $((1024 * 1024)) /dev/urandom >"$WORK/make/pack/part.bin"
(cd "$WORK/make/pack" && zip -q -0 ../pack.mcpack ./*)
cp "$WORK/make/pack/manifest.json" "$WORK/make/manifest.json"
(cd "$WORK/make" && zip -q -0 "$WORK/www/1.bin" manifest.json pack.mcpack)
chmod 644 "$WORK/www/1.bin"
start_nginx "$WORK" "log_format started '\$msec \$request_time \$status \$request'; access_log $WORK/logs/access.log started;"
URL="http://127.0.0.1:$PORT/1.bin"
wait_for_url "$URL"
ACCESS="$WORK/logs/access.log"

# The load of the start-up bench (run.sh), on the demo scene and on the one-object scene.
script() {
  printf 'set %s IsLoadFromServer true\nset %s ServerPathToMod %s\nset %s ModName bench.mcaddon\n' \
    "$1" "$1" "$URL" "$1"
  printf 'call %s AddonLoad\nframes 2\nquit\n' "$1"
}
script /Canvas/Loader >"$WORK/demo.script"
script /Loader >"$WORK/loader.script"

commands=("curl|request=$ACCESS|curl -s -o $WORK/out/curl.bin $URL"
  "download_bench|request=$ACCESS|$DOWNLOAD $URL $WORK/out/ours.bin"
  "tessary demo (frame 1)|request=$ACCESS|$HOST --headless --script $WORK/demo.script --data-dir $WORK/data"
  "tessary loader (frame 1)|request=$ACCESS|$HOST --headless --scene $LOADER_SCENE --script $WORK/loader.script --data-dir $WORK/data-loader")
if [[ -n "${BASELINE:-}" ]]; then
  commands+=("baseline demo (frame 1)|request=$ACCESS|$BASELINE --headless --script $WORK/demo.script --data-dir $WORK/data-baseline")
fi
echo "== exec -> the request reaching the server"
$TIMES "$RUNS" "${commands[@]}"
