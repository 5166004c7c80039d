#!/bin/sh
# Renders the hicolor PNG icons from the SVG drawings (needs rsvg-convert: librsvg2-bin).
# The small sizes come from drawings made on their own pixel grid; the larger ones from the
# main drawing. Run it after changing a drawing and commit the PNGs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
main=$here/../sorobina.svg

render() { # size drawing
  out=$here/hicolor/$1x$1/apps/sorobina.png
  mkdir -p "$(dirname "$out")"
  rsvg-convert -w "$1" -h "$1" "$2" -o "$out"
}

render 16 "$here/sorobina-16.svg"
render 24 "$here/sorobina-24.svg"
for size in 32 48 64 128 256; do
  render "$size" "$main"
done
# The 24 px drawing leaves its outer pixel empty, so 22 px is the same picture without it.
mkdir -p "$here/hicolor/22x22/apps"
rsvg-convert -w 24 -h 24 --page-width 22 --page-height 22 --left=-1 --top=-1 \
  "$here/sorobina-24.svg" -o "$here/hicolor/22x22/apps/sorobina.png"
