#!/usr/bin/env bash
# Carousel benchmark: the example carousel scene at 1080 x 1920 while its pictures glide or are
# dragged through the linked page, update and layout alone and the whole frame drawn by the
# software renderer offscreen. Pinned to one core, as the targets are per core.
#
#   bench/carousel/run.sh [REPETITIONS]      (default 5; BUILD_DIR and CPU can be set)
set -euo pipefail

REPETITIONS="${1:-5}"
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build-bench}"
CPU="${CPU:-0}"

if ! log="$(cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTESSARY_BENCH=ON -DTESSARY_TESTS=OFF 2>&1 && ninja -C "$BUILD_DIR" carousel_bench 2>&1)"; then
  echo "$log" >&2
  exit 1
fi

exec taskset -c "$CPU" "$BUILD_DIR/bench/carousel_bench" --benchmark_repetitions="$REPETITIONS" \
  --benchmark_report_aggregates_only=true --benchmark_min_time=2
