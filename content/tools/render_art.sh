#!/usr/bin/env bash
# Renders the SVG sources under content/art to the PNGs the content uses, at each SVG's own
# size: content/art/PATH.svg becomes content/PATH.png. The PNGs are committed, so building
# needs no renderer; run this after changing a drawing, and commit both.
#   content/tools/render_art.sh [--check]   --check: render into a scratch folder and name the
#                                           PNGs that differ from their rendering (same renderer)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
  echo "render_art: rsvg-convert is missing (Debian package librsvg2-bin; ./dev installs it)" >&2
  exit 1
fi

check=0
[ "${1:-}" = "--check" ] && check=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

stale=0
while IFS= read -r -d '' svg; do
  rel=${svg#art/}
  png=${rel%.svg}.png
  if [ "$check" = 1 ]; then
    mkdir -p "$scratch/$(dirname "$png")"
    rsvg-convert "$svg" -o "$scratch/$png"
    if ! cmp -s "$scratch/$png" "$png"; then
      echo "render_art: $png is not the rendering of art/$rel" >&2
      stale=1
    fi
  else
    mkdir -p "$(dirname "$png")"
    rsvg-convert "$svg" -o "$png"
  fi
done < <(find art -name '*.svg' -print0 | sort -z)
exit "$stale"
