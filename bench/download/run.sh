#!/usr/bin/env bash
# Download benchmark: a 1 GiB add-on (a real ZIP archive holding two nested .mcpack archives, one
# stored, one deflated) from a local nginx, fetched in interleaved rounds by the curl command line
# and by us: download_bench (the AddonLoader driven by a 60 fps frame loop, its archive check
# included) for the throughput and the check's own cost, and the `tessary` host itself, headless
# on a one-object scene loading the file as a user runs it, for the memory. Odd rounds run curl
# first, even rounds ours first, so neither always gets the warmer page cache or the quieter
# machine.
#
#   bench/download/run.sh [ROUNDS]        (default 3; SIZE_MIB=1024 and BUILD_DIR can be set;
#                                          HOST_WAIT=8s is how long the host's script waits)
#
# Prints one line per run and a summary: median throughput of each, the ratio ours/curl, the
# archive check's median time beside our transfer's, and the peak resident memory of curl and of
# the tessary host (both through /usr/bin/time -f %M).
set -euo pipefail

ROUNDS="${1:-3}"
SIZE_MIB="${SIZE_MIB:-1024}"
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build-bench}"

command -v nginx >/dev/null || { echo "nginx is missing (apt-get install nginx-light)" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is missing (apt-get install curl)" >&2; exit 1; }
command -v zip >/dev/null || { echo "zip is missing (apt-get install zip)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

if ! log="$(cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTESSARY_BENCH=ON -DTESSARY_TESTS=OFF 2>&1 && ninja -C "$BUILD_DIR" download_bench tessary 2>&1)"; then
  echo "$log" >&2
  exit 1
fi
BENCH="$BUILD_DIR/bench/download_bench"
HOST="$BUILD_DIR/hosts/tessary"
HOST_WAIT="${HOST_WAIT:-8s}"

WORK="$(mktemp -d /tmp/tessary-download-bench-XXXXXX)"
source "$(dirname "$0")/../lib/nginx.sh"
cleanup() {
  stop_nginx
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/www" "$WORK/logs" "$WORK/temp" "$WORK/out" "$WORK/host/assets" "$WORK/host/game"
chmod 755 "$WORK" "$WORK/www"
# Random bytes, as pictures and sounds are to a compressor: half in a pack stored in the add-on,
# half in a pack deflated into it (which the check inflates as it reads it, twice: for its tail
# and for its local headers), each pack of eight files and a manifest.
echo "making a $SIZE_MIB MiB add-on ..." >&2
PIECE_KIB=$((SIZE_MIB * 1024 / 16))
for pack in behaviour resources; do
  mkdir -p "$WORK/make/$pack"
  printf '{"format_version": 2, "header": {"name": "%s"}}\n' "$pack" >"$WORK/make/$pack/manifest.json"
  for i in $(seq 8); do head -c "$((PIECE_KIB * 1024))" /dev/urandom >"$WORK/make/$pack/part$i.bin"; done
done
(cd "$WORK/make/behaviour" && zip -q -0 ../behaviour.mcpack ./*)
(cd "$WORK/make/resources" && zip -q -0 ../resources.mcpack ./*)
cp "$WORK/make/behaviour/manifest.json" "$WORK/make/manifest.json"
(cd "$WORK/make" && zip -q -0 "$WORK/www/addon.mcaddon" manifest.json behaviour.mcpack &&
  zip -q -1 "$WORK/www/addon.mcaddon" resources.mcpack)
rm -rf "$WORK/make"
chmod 644 "$WORK/www/addon.mcaddon"

start_nginx "$WORK" "access_log off;"
URL="http://127.0.0.1:$PORT/addon.mcaddon"
wait_for_url "$URL"

TIME="/usr/bin/time -f %M"
SIZE_BYTES=$(stat -c %s "$WORK/www/addon.mcaddon")

run_curl() {
  rm -f "$WORK/out/"*
  local line speed size rss
  line="$( { $TIME curl -s -o "$WORK/out/curl.mcaddon" -w '%{speed_download} %{size_download}' "$URL"; } 2>"$WORK/curl.time")"
  read -r speed size <<<"$line"
  rss="$(tail -n1 "$WORK/curl.time")"
  echo "round $round curl bytes=$size bytes_per_s=$speed peak_rss_kib=$rss"
  CURL_SPEEDS+=("$speed"); CURL_RSS+=("$rss")
}

run_ours() {
  rm -f "$WORK/out/"*
  local line
  line="$("$BENCH" "$URL" "$WORK/out/ours.mcaddon")"
  echo "round $round $line"
  OURS_SPEEDS+=("$(sed -E 's/.*bytes_per_s=([0-9]+).*/\1/' <<<"$line")")
  OURS_SECONDS+=("$(sed -E 's/.* seconds=([0-9.]+).*/\1/' <<<"$line")")
  CHECK_SECONDS+=("$(sed -E 's/.*check_seconds=([0-9.]+).*/\1/' <<<"$line")")
  AFTER_BODY_SECONDS+=("$(sed -E 's/.*after_body_seconds=([0-9.]+).*/\1/' <<<"$line")")
  rm -f "$WORK/out/"*

  # The host as a user runs it: its whole process, from start to quit, measured from outside.
  rm -rf "$WORK/host/data"
  printf 'call /Loader AddonLoad "%s"\nwait %s\nquit\n' "$URL" "$HOST_WAIT" >"$WORK/host/script"
  $TIME -o "$WORK/host.time" "$HOST" --headless --scene "$SOURCE_DIR/bench/download/loader_scene.json" \
    --script "$WORK/host/script" --events "$WORK/host/events.jsonl" --data-dir "$WORK/host/data" \
    --assets-dir "$WORK/host/assets" --game-dir "$WORK/host/game" --open-with '' >/dev/null 2>"$WORK/host.err" \
    || { cat "$WORK/host.err" >&2; exit 1; }
  local got rss
  got="$(stat -c %s "$WORK/host/data/addon.mcaddon" 2>/dev/null || echo 0)"
  if [[ "$got" != "$SIZE_BYTES" ]]; then
    echo "the host loaded $got of $SIZE_BYTES bytes within $HOST_WAIT (raise HOST_WAIT)" >&2
    exit 1
  fi
  rss="$(tail -n1 "$WORK/host.time")"
  echo "round $round host bytes=$got peak_rss_kib=$rss"
  HOST_RSS+=("$rss")
  rm -rf "$WORK/host/data"
}

declare -a CURL_SPEEDS OURS_SPEEDS OURS_SECONDS CHECK_SECONDS AFTER_BODY_SECONDS CURL_RSS HOST_RSS
for round in $(seq "$ROUNDS"); do
  if (( round % 2 )); then
    run_curl; run_ours
  else
    run_ours; run_curl
  fi
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
max() { printf '%s\n' "$@" | sort -g | tail -n1; }
curl_median="$(median "${CURL_SPEEDS[@]}")"
ours_median="$(median "${OURS_SPEEDS[@]}")"
awk -v c="$curl_median" -v o="$ours_median" -v cr="$(max "${CURL_RSS[@]}")" \
    -v hp="$(max "${HOST_RSS[@]}")" -v n="$ROUNDS" -v mib="$SIZE_MIB" \
    -v ts="$(median "${OURS_SECONDS[@]}")" -v cs="$(median "${CHECK_SECONDS[@]}")" \
    -v ab="$(median "${AFTER_BODY_SECONDS[@]}")" 'BEGIN {
  printf "summary: %d rounds of a %d MiB add-on\n", n, mib
  printf "  curl median %.0f MiB/s, peak RSS %.1f MiB\n", c / 1048576, cr / 1024
  printf "  ours median %.0f MiB/s; tessary host peak RSS %.1f MiB (max over rounds)\n", o / 1048576, hp / 1024
  printf "  ratio ours/curl %.2f\n", o / c
  printf "  archive check median %.3f s on its own, beside our transfer median %.3f s (%.1f %%)\n", cs, ts, 100 * cs / ts
  printf "  inside the transfer: whole body seen to the end (check, rename, frames) median %.3f s\n", ab
}'
