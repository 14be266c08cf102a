#!/usr/bin/env bash
# Start-up benchmark (docs/benchmarks.md, "Start-up"): exec -> first event of the headless host,
# exec -> first frame of the window against a minimal SDL program under Xvfb, the same for the
# app scene (content/scenes/app.json) headless and in a window, the loader's share, and exec ->
# the request of a load reaching a local nginx. Download speed is bench/download's.
#
#   bench/startup/run.sh [RUNS]     (default 11; BUILD_DIR, BASELINE=an older tessary binary,
#                                    APP_ONLY=1 for the app scene's rows alone)
#
# Every figure is the median over RUNS runs after a warm-up, the commands taking turns.
set -euo pipefail

RUNS="${1:-11}"
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build-bench}"
TIMES="python3 $SOURCE_DIR/bench/startup/startup_times.py"

for tool in nginx curl xvfb-run python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./dev installs it)" >&2; exit 1; }
done

if ! log="$(cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTESSARY_BENCH=ON -DTESSARY_TESTS=OFF 2>&1 &&
      ninja -C "$BUILD_DIR" tessary tessary_content first_frame_reference download_bench 2>&1)"; then
  echo "$log" >&2
  exit 1
fi
HOST="$BUILD_DIR/hosts/tessary"
REFERENCE="$BUILD_DIR/bench/first_frame_reference"
DOWNLOAD="$BUILD_DIR/bench/download_bench"

WORK="$(mktemp -d /tmp/tessary-startup-bench-XXXXXX)"
source "$(dirname "$0")/../lib/nginx.sh"
cleanup() {
  stop_nginx
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/data" "$WORK/data-baseline" "$WORK/out" "$WORK/game"
printf 'quit\n' >"$WORK/quit.script"

if [[ "${APP_ONLY:-}" != 1 ]]; then
  echo "== the dynamic loader (libraries mapped at exec; LD_DEBUG=statistics, median of 5)"
  for binary in "$HOST" ${BASELINE:+"$BASELINE"} "$REFERENCE"; do
    cycles="$(for _ in 1 2 3 4 5; do
      LD_DEBUG=statistics "$binary" --help 2>&1 >/dev/null | awk '/total startup time/ {print $(NF-1)}'
    done | sort -n | sed -n 3p)"
    echo "  $(basename "$binary") ($binary): $(ldd "$binary" | wc -l) libraries, $cycles cycles"
  done

  echo "== headless: exec -> first event (a one-line script: quit)"
  commands=("tessary|event|$HOST --headless --script $WORK/quit.script --events - --data-dir $WORK/data")
  if [[ -n "${BASELINE:-}" ]]; then
    commands+=("baseline|event|$BASELINE --headless --script $WORK/quit.script --events - --data-dir $WORK/data-baseline")
  fi
  $TIMES "$RUNS" "${commands[@]}"

  echo "== window under Xvfb: exec -> first frame, against the minimal SDL program"
  commands=("reference|frame|$REFERENCE"
         "tessary|frame|$HOST --mark-first-frame --script $WORK/quit.script --data-dir $WORK/data")
  if [[ -n "${BASELINE:-}" ]]; then
    commands+=("baseline|frame|$BASELINE --mark-first-frame --script $WORK/quit.script --data-dir $WORK/data-baseline")
  fi
  xvfb-run -a -s '-screen 0 1280x1024x24' $TIMES "$RUNS" "${commands[@]}"
fi

echo "== the app scene: exec -> first drawn frame, headless and in a window, against the SDL program"
# The window is the reference's size; headless draws every frame with --mark-first-frame.
APP="--scene $SOURCE_DIR/content/scenes/app.json --script $WORK/quit.script --open-with '' --game-dir $WORK/game"
commands=("reference|frame|$REFERENCE"
       "app, window|frame|$HOST --mark-first-frame $APP --data-dir $WORK/data-app-window"
       "app, headless|frame|$HOST --headless --screen 450x800 --mark-first-frame $APP --data-dir $WORK/data-app-headless"
       "app, headless 1080x1920|frame|$HOST --headless --screen 1080x1920 --mark-first-frame $APP --data-dir $WORK/data-app-phone")
if [[ -n "${BASELINE:-}" ]]; then
  commands+=("baseline app, window|frame|$BASELINE --mark-first-frame $APP --data-dir $WORK/data-app-window-baseline"
             "baseline app, headless|frame|$BASELINE --headless --screen 450x800 --mark-first-frame $APP --data-dir $WORK/data-app-headless-baseline")
fi
xvfb-run -a -s '-screen 0 1280x1024x24' $TIMES "$RUNS" "${commands[@]}"

[[ "${APP_ONLY:-}" == 1 ]] && exit 0

mkdir -p "$WORK/www" "$WORK/logs" "$WORK/temp"
chmod 755 "$WORK" "$WORK/www"
# A real add-on archive (a manifest and a stored payload), so the app's archive check passes.
command -v zip >/dev/null || { echo "zip is missing (apt-get install zip)" >&2; exit 1; }
mkdir -p "$WORK/make"
echo '{"format_version": 2, "header": {"name": "bench"}}' >"$WORK/make/manifest.json"
head -c "$((64 * 1024 * 1024))" /dev/urandom >"$WORK/make/payload.bin"
(cd "$WORK/make" && zip -q -0 "$WORK/www/64.bin" manifest.json payload.bin)
rm -f "$WORK/make/payload.bin"
chmod 644 "$WORK/www/"*.bin
start_nginx "$WORK" "log_format started '\$msec \$request_time \$status \$request'; access_log $WORK/logs/access.log started;"
BASE_URL="http://127.0.0.1:$PORT"
wait_for_url "$BASE_URL/64.bin"
ACCESS="$WORK/logs/access.log"

echo "== exec -> the request reaching the server (nginx \$msec - \$request_time, 1 ms steps)"
cat >"$WORK/load.script" <<SCRIPT
set /Canvas/Loader IsLoadFromServer true
set /Canvas/Loader ServerPathToMod $BASE_URL/64.bin
set /Canvas/Loader ModName bench.mcaddon
call /Canvas/Loader AddonLoad
frames 2
quit
SCRIPT
commands=("curl|request=$ACCESS|curl -s -o $WORK/out/curl.bin $BASE_URL/64.bin"
       "download_bench|request=$ACCESS|$DOWNLOAD $BASE_URL/64.bin $WORK/out/ours.bin"
       "tessary (frame 1)|request=$ACCESS|$HOST --headless --script $WORK/load.script --data-dir $WORK/data")
if [[ -n "${BASELINE:-}" ]]; then
  commands+=("baseline (frame 1)|request=$ACCESS|$BASELINE --headless --script $WORK/load.script --data-dir $WORK/data-baseline")
fi
$TIMES "$RUNS" "${commands[@]}"

