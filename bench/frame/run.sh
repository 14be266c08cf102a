#!/usr/bin/env bash
# Frame benchmark: a 300-element scene at 1080 x 1920, update and layout alone, the whole frame
# drawn by the software renderer offscreen, and a frame in which nothing changed; the example
# addon page while its carousel glides and while its side menu is dragged. Pinned to one core, as
# the targets are per core.
#
#   bench/frame/run.sh [REPETITIONS [BENCHMARK FLAGS...]]   (default 5; BUILD_DIR and CPU can be set)
#   bench/frame/run.sh 5 --benchmark_filter=AddonPage      the addon page's frames alone
set -euo pipefail

REPETITIONS="${1:-5}"
shift || true
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build-bench}"
CPU="${CPU:-0}"

if ! log="$(cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTESSARY_BENCH=ON -DTESSARY_TESTS=OFF 2>&1 && ninja -C "$BUILD_DIR" frame_bench 2>&1)"; then
  echo "$log" >&2
  exit 1
fi

exec taskset -c "$CPU" "$BUILD_DIR/bench/frame_bench" --benchmark_repetitions="$REPETITIONS" \
  --benchmark_report_aggregates_only=true --benchmark_min_time=2 "$@"
