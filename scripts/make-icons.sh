#!/usr/bin/env bash
# Renders the application icon from resources/icons/vorla.svg into
#   resources/icons/vorla-<size>.png   (Qt resources, hicolor theme)
#   resources/icons/vorla.ico          (Windows, every size)
# for each size in VORLA_ICON_SIZES, read from resources/CMakeLists.txt.
# The generated files are committed, so building never needs this script; run it
# again after changing the SVG and commit the results.
#
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick (Debian: imagemagick).
# Override the tools with RSVG_CONVERT=... and CONVERT=... if they live elsewhere.
#
# The artwork keeps every edge on a whole unit of its 16 x 16 grid and each size
# is a whole multiple of 16, so the renderings are pixel-exact; the script checks
# that no anti-aliased colour crept in.
set -euo pipefail

cd "$(dirname "$0")/.."
icons=resources/icons
svg=$icons/vorla.svg
read -ra sizes < <(sed -n 's/^set_property(GLOBAL PROPERTY VORLA_ICON_SIZES \(.*\))$/\1/p' \
  resources/CMakeLists.txt)
if ((${#sizes[@]} == 0)); then
  echo "make-icons: no VORLA_ICON_SIZES line in resources/CMakeLists.txt" >&2
  exit 1
fi
# Colours used by the artwork: frame, lines, empty cells, living cells.
expected_colours=4

rsvg=${RSVG_CONVERT:-rsvg-convert}
if [[ -z ${CONVERT:-} ]]; then
  if command -v magick >/dev/null 2>&1; then CONVERT=magick; else CONVERT=convert; fi
fi

for tool in "$rsvg" "$CONVERT"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make-icons: '$tool' not found (install librsvg2-bin and imagemagick)" >&2
    exit 1
  fi
done
[[ -f $svg ]] || { echo "make-icons: $svg is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pngs=()
expected_frames=
for size in "${sizes[@]}"; do
  if ((size % 16 != 0)); then
    echo "make-icons: $size is not a multiple of 16; the artwork would blur" >&2
    exit 1
  fi
  out=$icons/vorla-$size.png
  "$rsvg" --width="$size" --height="$size" --format=png --output="$work/raw.png" "$svg"
  # Plain 8-bit RGB, no alpha, no time stamps: the output depends only on the SVG.
  "$CONVERT" "$work/raw.png" -strip -alpha off \
    -define png:exclude-chunks=date,time PNG24:"$out"

  geometry=$("$CONVERT" "$out" -format '%wx%h' info:)
  colours=$("$CONVERT" "$out" -format '%k' info:)
  if [[ $geometry != "${size}x${size}" ]]; then
    echo "make-icons: $out is $geometry, expected ${size}x${size}" >&2
    exit 1
  fi
  if ((colours != expected_colours)); then
    echo "make-icons: $out has $colours colours, expected $expected_colours (blurred edges?)" >&2
    exit 1
  fi
  pngs+=("$out")
  expected_frames+="${size}x${size} "
  echo "make-icons: wrote $out"
done

"$CONVERT" "${pngs[@]}" "$icons/vorla.ico"
frames=$("$CONVERT" "$icons/vorla.ico" -format '%wx%h ' info:)
if [[ $frames != "$expected_frames" ]]; then
  echo "make-icons: $icons/vorla.ico holds '$frames', expected '$expected_frames'" >&2
  exit 1
fi
echo "make-icons: wrote $icons/vorla.ico ($frames)"
