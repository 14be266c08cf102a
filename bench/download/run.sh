#!/usr/bin/env bash
# Download benchmark (docs/benchmarks.md, "Downloads"): an add-on (a real ZIP archive holding two
# nested .mcpack archives, one stored, one deflated) served by a local nginx over
# https://localhost (a test CA made here with openssl) and over http://localhost, fetched as whole
# processes by the curl command line and by the `tessary` host running the loader scene
# (bench/download/loader_scene.json) as a user runs it: `call /Loader AddonLoad "URL"`, then
# `wait-for 300s http state!=InProgress`, then `quit`. Both write to the same file system; the
# ceiling is nginx -> `curl -o /dev/null` (nothing written). Every process is measured from
# outside (bench/lib/proc_time.py: what /usr/bin/time -f '%e %U %S %M' gives, to the
# microsecond): wall time, CPU (user + system) and peak RSS.
# Two references over https: `curl --cacert CA` (curl's own store, the system's CAs read from the
# hashed folder /etc/ssl/certs as OpenSSL needs them, plus the test CA: the trust that
# `tessary --ca-file CA` has, read the same way; the targets are judged against it) and
# `curl+bundle`, curl given the system's whole bundle with the test CA appended as its one CA file,
# which it parses whole before the handshake (the way the host read the system's CAs before).
# The host runs on a data folder that its first start made (not timed), as a user's download
# does; between rounds only the add-on is removed.
# Rounds are interleaved, and every other round runs its commands in the reverse order, so
# neither side always gets the warmer page cache or the quieter moment; before every command the
# dirty pages of the one before are written out (`sync`, not timed).
#
#   bench/download/run.sh [ROUNDS]   (default 5)
#     SIZE_MIB=64        the add-on's size (64 by default; 1024 for a GiB)
#     SCHEMES="https http"
#     BUILD_DIR=...      the Release tree to build and run (build-bench/ by default)
#     HOSTS="16k=PATH 1m=PATH ..."   several host binaries side by side instead (not built here)
#     SCRATCH=/var/tmp   where the add-on and the downloads go (needs twice SIZE_MIB free)
#     KEEP_RESULTS=FILE  also copy the raw lines (size scheme who round wall user sys rss_kib)
#
# Prints a line per command and, per scheme, a row per command: median and range of wall time,
# throughput and CPU seconds, the peak RSS, and the ratios to curl and (https) to curl+bundle; the
# load average throughout.
set -euo pipefail

ROUNDS="${1:-5}"
SIZE_MIB="${SIZE_MIB:-64}"
SCHEMES="${SCHEMES:-https http}"
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build-bench}"
SCRATCH="${SCRATCH:-/var/tmp}"

for tool in nginx curl zip openssl python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./dev installs it)" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

declare -a WHO_NAMES WHO_BINS
if [[ -n "${HOSTS:-}" ]]; then
  for entry in $HOSTS; do WHO_NAMES+=("${entry%%=*}"); WHO_BINS+=("${entry#*=}"); done
else
  if ! log="$(cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTESSARY_BENCH=ON -DTESSARY_TESTS=OFF 2>&1 && ninja -C "$BUILD_DIR" tessary 2>&1)"; then
    echo "$log" >&2
    exit 1
  fi
  WHO_NAMES=(host); WHO_BINS=("$BUILD_DIR/hosts/tessary")
fi

WORK="$(mktemp -d "$SCRATCH/tessary-download-bench-XXXXXX")"
source "$(dirname "$0")/../lib/nginx.sh"
cleanup() {
  stop_nginx
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/www" "$WORK/out" "$WORK/host/assets" "$WORK/host/game"
# Random bytes, as pictures and sounds are to a compressor: half in a pack stored in the add-on,
# half in a pack deflated into it (which the archive check inflates as it reads it), each pack of
# eight files and a manifest.
echo "making a $SIZE_MIB MiB add-on in $WORK ..." >&2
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
SIZE_BYTES=$(stat -c %s "$WORK/www/addon.mcaddon")

make_test_ca "$WORK"
SYSTEM_BUNDLE="$(curl-config --ca 2>/dev/null || true)"
[[ -s "$SYSTEM_BUNDLE" ]] || SYSTEM_BUNDLE=/etc/ssl/certs/ca-certificates.crt
cat "$SYSTEM_BUNDLE" "$CA_FILE" >"$WORK/tls/bundle-and-ca.pem"
start_nginx "$WORK" "access_log off;"
declare -A URLS=([http]="http://localhost:$PORT/addon.mcaddon" [https]="https://localhost:$TLS_PORT/addon.mcaddon")
for scheme in $SCHEMES; do
  wait_for_url "${URLS[$scheme]}" --cacert "$CA_FILE" || { echo "nginx does not answer ${URLS[$scheme]}" >&2; exit 1; }
  # nginx reads the add-on from the page cache from the first round on.
  curl -s -o /dev/null --cacert "$CA_FILE" "${URLS[$scheme]}"
done

RESULTS="$WORK/results"
: >"$RESULTS"
# As /usr/bin/time -f '%e %U %S %M', to the microsecond.
TIME=(python3 "$SOURCE_DIR/bench/lib/proc_time.py" "$WORK/time")

# record SCHEME WHO: appends the last /usr/bin/time line and prints it.
record() {
  local wall user sys rss
  read -r wall user sys rss <"$WORK/time"
  echo "$SIZE_MIB $1 $2 $round $wall $user $sys $rss" >>"$RESULTS"
  printf 'round %d %-5s %-8s wall %7.3f s  cpu %6.3f s (user %.3f, sys %.3f)  peak rss %6.1f MiB\n' \
    "$round" "$1" "$2" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN {print u + s}')" \
    "$user" "$sys" "$(awk -v r="$rss" 'BEGIN {print r / 1024}')"
}

run_ceiling() {
  sync
  "${TIME[@]}" curl -s -o /dev/null --cacert "$CA_FILE" "${URLS[$1]}"
  record "$1" ceiling
}

# run_curl SCHEME [NAME CA]: curl trusting CA (the test CA by default).
run_curl() {
  local name=${2:-curl} ca=${3:-$CA_FILE}
  rm -f "$WORK/out/"*
  sync
  local got
  got="$("${TIME[@]}" curl -s -o "$WORK/out/curl.mcaddon" -w '%{http_code} %{size_download}' \
    --cacert "$ca" "${URLS[$1]}")"
  [[ "$got" == "200 $SIZE_BYTES" ]] || { echo "$name got '$got' from ${URLS[$1]}" >&2; exit 1; }
  record "$1" "$name"
  rm -f "$WORK/out/"*
}

# run_host SCHEME INDEX: the host as a user runs it, start to quit, on the data folder its first
# start made.
run_host() {
  local data="$WORK/host/data$2" bin="${WHO_BINS[$2]}"
  if [[ ! -d "$data" ]]; then
    printf 'quit\n' >"$WORK/host/script"
    "$bin" --headless --scene "$SOURCE_DIR/bench/download/loader_scene.json" \
      --script "$WORK/host/script" --data-dir "$data" --assets-dir "$WORK/host/assets" \
      --game-dir "$WORK/host/game" --open-with '' >/dev/null 2>"$WORK/host.err" ||
      { cat "$WORK/host.err" >&2; exit 1; }
  fi
  printf 'call /Loader AddonLoad "%s"\nwait-for 300s http state!=InProgress\nquit\n' "${URLS[$1]}" \
    >"$WORK/host/script"
  sync
  "${TIME[@]}" "$bin" --headless --scene "$SOURCE_DIR/bench/download/loader_scene.json" \
    --script "$WORK/host/script" --events "$WORK/host/events.jsonl" --data-dir "$data" \
    --assets-dir "$WORK/host/assets" --game-dir "$WORK/host/game" --open-with '' \
    --ca-file "$CA_FILE" >/dev/null 2>"$WORK/host.err" || { cat "$WORK/host.err" >&2; exit 1; }
  local got
  got="$(stat -c %s "$data/addon.mcaddon" 2>/dev/null || echo 0)"
  if [[ "$got" != "$SIZE_BYTES" ]]; then
    echo "${WHO_NAMES[$2]} loaded $got of $SIZE_BYTES bytes from ${URLS[$1]}:" >&2
    grep '"http"' "$WORK/host/events.jsonl" | tail -n 2 >&2
    exit 1
  fi
  record "$1" "${WHO_NAMES[$2]}"
  rm -f "$data/addon.mcaddon"
}

# One round's commands for one scheme, in order; reversed in every other round.
commands_for() {
  local scheme=$1 i
  local list=("run_ceiling $scheme" "run_curl $scheme")
  [[ $scheme == https ]] && list+=("run_curl $scheme curl+bundle $WORK/tls/bundle-and-ca.pem")
  for i in "${!WHO_NAMES[@]}"; do list+=("run_host $scheme $i"); done
  if (( round % 2 == 0 )); then
    for ((i = ${#list[@]} - 1; i >= 0; i--)); do echo "${list[$i]}"; done
  else
    printf '%s\n' "${list[@]}"
  fi
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs)"
read -ra scheme_list <<<"$SCHEMES"
for round in $(seq "$ROUNDS"); do
  echo "round $round, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  order=("${scheme_list[@]}")
  if (( round % 2 == 0 )); then
    order=(); for ((i = ${#scheme_list[@]} - 1; i >= 0; i--)); do order+=("${scheme_list[$i]}"); done
  fi
  for scheme in "${order[@]}"; do
    while read -r command; do $command; done < <(commands_for "$scheme")
  done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
[[ -n "${KEEP_RESULTS:-}" ]] && cp "$RESULTS" "$KEEP_RESULTS"

# Per scheme and command: median (min-max) of wall s, MiB/s and CPU s; peak RSS (max of rounds);
# the ratios of medians to curl's (throughput: ours/curl; CPU: ours/curl).
echo "summary: $ROUNDS rounds, $SIZE_MIB MiB ($SIZE_BYTES bytes)"
echo "| size | scheme | command | wall s | MiB/s | × curl | × curl+bundle | CPU s (user+sys) | × curl | × curl+bundle | peak RSS MiB |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
awk -v bytes="$SIZE_BYTES" '
  function sortn(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
  }
  function med(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  {
    key = $2 SUBSEP $3
    if (!(key in n)) { order[++keys] = key; size[key] = $1 }
    k = ++n[key]
    wall[key, k] = $5; mibs[key, k] = bytes / $5 / 1048576; cpu[key, k] = $6 + $7
    if ($8 > rss[key]) rss[key] = $8
  }
  END {
    for (o = 1; o <= keys; o++) {
      key = order[o]; m = n[key]
      for (i = 1; i <= m; i++) { w[i] = wall[key, i]; t[i] = mibs[key, i]; c[i] = cpu[key, i] }
      sortn(w, m); sortn(t, m); sortn(c, m)
      mw[key] = med(w, m); mt[key] = med(t, m); mc[key] = med(c, m)
      rw[key] = sprintf("%.3f (%.3f–%.3f)", mw[key], w[1], w[m])
      rt[key] = sprintf("%.0f (%.0f–%.0f)", mt[key], t[1], t[m])
      rc[key] = sprintf("%.3f (%.3f–%.3f)", mc[key], c[1], c[m])
    }
    for (o = 1; o <= keys; o++) {
      key = order[o]; split(key, part, SUBSEP)
      ck = part[1] SUBSEP "curl"; bk = part[1] SUBSEP "curl+bundle"
      ref = part[2] ~ /^curl/
      tr = (ref || !(ck in mt)) ? "" : sprintf("%.2f", mt[key] / mt[ck])
      cr = (ref || !(ck in mc) || mc[ck] == 0) ? "" : sprintf("%.2f", mc[key] / mc[ck])
      tb = (ref || !(bk in mt)) ? "" : sprintf("%.2f", mt[key] / mt[bk])
      cb = (ref || !(bk in mc) || mc[bk] == 0) ? "" : sprintf("%.2f", mc[key] / mc[bk])
      printf "| %d MiB | %s | %s | %s | %s | %s | %s | %s | %s | %s | %.1f |\n", size[key], part[1],
        part[2], rw[key], rt[key], tr, tb, rc[key], cr, cb, rss[key] / 1024
    }
  }' "$RESULTS"
