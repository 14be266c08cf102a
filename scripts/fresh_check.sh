#!/usr/bin/env bash
# What a new user meets: a minimal Debian 12 made from scratch (debootstrap --variant=minbase)
# gets a clone of this repository's HEAD and runs the README's two commands in it, then every
# `./dev` example of README.md and docs/command-line.md, as typed. Prints each step's time and
# result and the tests' summary, checks that no `sqlite3` command came with the set-up and that
# no service was left running or enabled, and exits 1 when anything failed. docs/fresh-check.md.
#
#   scripts/fresh_check.sh [--new-base] [--keep]     (run as root; ./dev fresh-check runs it)
#
# The system comes from the mirror that apt on this machine uses. It is made once into
# $FRESH_CHECK_DIR/base (default /var/tmp/tessary-fresh-check) and copied for every check;
# --new-base makes it again. --keep leaves the checked system in $FRESH_CHECK_DIR/root.
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
SCRATCH="${FRESH_CHECK_DIR:-/var/tmp/tessary-fresh-check}"
BASE="$SCRATCH/base"
ROOT="$SCRATCH/root"
LOGS="$SCRATCH/logs"
SUITE=bookworm
new_base="" keep=""
for arg in "$@"; do
  case "$arg" in
    --new-base) new_base=1 ;;
    --keep) keep=1 ;;
    *) echo "fresh-check: unknown argument '$arg' (--new-base, --keep)" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "fresh-check: needs root (debootstrap, mounts, chroot)" >&2; exit 2; }

failures=()
fail() { failures+=("$1"); echo "fresh-check: FAILED: $1"; }
clock() { date +%s.%N; }
seconds_since() { awk -v a="$1" -v b="$(clock)" 'BEGIN { printf "%.0f s", b - a }'; }

# The archive apt here fetches the suite from (never a fixed host: the machine's own setting).
mirror() {
  apt-get indextargets --format '$(SITE) $(RELEASE) $(TARGET_OF)' |
    awk -v suite="$SUITE" '$2 == suite && $3 == "deb" { print $1; exit }'
}

# Kills whatever still runs inside the checked system (a server a step left behind counts as a
# failure, see below) so that its mounts go with the namespace.
processes_in_root() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$ROOT" ] && echo "${p#/proc/}"
  done
  return 0
}
cleanup() {
  local pids
  pids=$(processes_in_root)
  [ -n "$pids" ] && kill -9 $pids 2>/dev/null
  if [ -z "$keep" ]; then rm -rf "$ROOT"; fi
}
trap cleanup EXIT

mkdir -p "$SCRATCH" "$LOGS"
if [ -n "$new_base" ] || [ ! -e "$BASE/.complete" ]; then
  site=$(mirror)
  [ -n "$site" ] || { echo "fresh-check: apt here has no source for $SUITE" >&2; exit 2; }
  echo "fresh-check: debootstrap --variant=minbase $SUITE from $site"
  start=$(clock)
  rm -rf "$BASE"
  if ! debootstrap --variant=minbase "$SUITE" "$BASE" "$site" >"$LOGS/debootstrap.log" 2>&1; then
    echo "fresh-check: debootstrap failed, see $LOGS/debootstrap.log" >&2
    exit 1
  fi
  touch "$BASE/.complete"
  echo "fresh-check: base system made in $(seconds_since "$start")"
fi

echo "fresh-check: a copy of the base system with a clone of HEAD ($(git -C "$SOURCE_DIR" rev-parse --short HEAD))"
[ -z "$(git -C "$SOURCE_DIR" status --porcelain)" ] ||
  echo "fresh-check: note: uncommitted changes are not part of the check (it clones HEAD)"
rm -rf "$ROOT"
cp -a "$BASE" "$ROOT"
# apt reads the same sources (and their date checks) as here; names resolve as here.
rm -f "$ROOT/etc/apt/sources.list"
cp -a /etc/apt/sources.list.d/. "$ROOT/etc/apt/sources.list.d/" 2>/dev/null || true
find "$ROOT/etc/apt/sources.list.d" -type f ! -name '*.list' ! -name '*.sources' -delete
[ -e /etc/apt/sources.list ] && cp /etc/apt/sources.list "$ROOT/etc/apt/"
apt-config dump | grep -E '^Acquire::Check-(Valid-Until|Date) ' >"$ROOT/etc/apt/apt.conf.d/99fresh-check" || true
cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
git clone -q --no-local "$SOURCE_DIR" "$ROOT/root/tessary"
services_before=$(cd "$ROOT" && ls -d etc/systemd/system/*.wants/* etc/rc[2-5].d/S* 2>/dev/null | sort || true)

# Runs a command line in the checked system as root, in the clone, with a login's bare
# environment (no display), inside a mount namespace of its own: the root bind-mounted onto
# itself, /proc, /dev and /sys mounted.
in_root() {
  unshare -m --propagation private -- bash -c '
    set -e
    root=$1; shift
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t sysfs sysfs "$root/sys"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c "cd /root/tessary && $*"' _ "$ROOT" "$@"
}

step() {  # step NAME LOG COMMAND-LINE
  local name=$1 log=$2 line=$3 start status=0
  start=$(clock)
  in_root "$line" >"$log" 2>&1 || status=$?
  if [ $status -eq 0 ]; then
    echo "fresh-check: $name: ok in $(seconds_since "$start")"
  else
    fail "$name: exit $status after $(seconds_since "$start"), see $log"
  fi
  return 0
}

step "./dev run" "$LOGS/run.log" "./dev run"
grep -q '"event":"open_file"' "$LOGS/run.log" ||
  fail "./dev run: the tour's event log has no hand-over (open_file)"
step "./dev test" "$LOGS/test.log" "./dev test"
grep -E 'tests passed|tests failed' "$LOGS/test.log" | sed 's/^/fresh-check:   /' || true
grep -A50 'The following tests FAILED' "$LOGS/test.log" | grep -E '^\s+[0-9]+ - ' |
  sed 's/^/fresh-check:   /' || true

# Every `./dev` example in a ```sh block of the README and the command-line doc, as typed; the
# two commands above and this check itself are not run again.
examples=$(cd "$ROOT/root/tessary" && awk '
  /^```sh/ { inside = 1; next } /^```/ { inside = 0; next }
  inside && /^\.\/dev / { sub(/[ \t]+#.*$/, ""); print }' README.md docs/command-line.md |
  grep -vxE '\./dev (run|test|fresh-check)' || true)
n=0
while IFS= read -r example; do
  [ -n "$example" ] || continue
  n=$((n + 1))
  step "example: $example" "$LOGS/example-$n.log" "$example"
done <<<"$examples"
[ $n -gt 0 ] || fail "no ./dev examples found in README.md or docs/command-line.md"

if in_root 'command -v sqlite3' >/dev/null 2>&1; then
  fail "the set-up installed the sqlite3 command"
else
  echo "fresh-check: no sqlite3 command in the checked system"
fi
left=$(processes_in_root)
if [ -n "$left" ]; then
  fail "processes left running: $(ps -o comm= -p $left | sort -u | tr '\n' ' ')"
else
  echo "fresh-check: nothing left running"
fi
services_after=$(cd "$ROOT" && ls -d etc/systemd/system/*.wants/* etc/rc[2-5].d/S* 2>/dev/null | sort || true)
enabled=$(comm -13 <(echo "$services_before") <(echo "$services_after") | tr '\n' ' ')
if [ -n "${enabled// /}" ]; then
  fail "services enabled by the set-up: $enabled"
else
  echo "fresh-check: no service enabled by the set-up"
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "fresh-check: ${#failures[@]} failure(s); logs in $LOGS"
  exit 1
fi
echo "fresh-check: passed; logs in $LOGS"
