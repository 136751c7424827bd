#!/usr/bin/env bash
# Renders the SVG sources in assets/sources to the JPEG pictures, the PNG icon and the Windows
# icon resource, and writes the review sheet docs/pictures.png with every picture at the size
# its page shows it.
#
#   tools/render-assets.sh            re-render into the tree (installs the art tools first)
#   tools/render-assets.sh DIR        render into DIR instead, touching nothing in the tree and
#                                     installing nothing; the tests compare DIR with the tree
#
# The output is reproducible: fixed quality settings, no metadata, no timestamps.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sources="$root/assets/sources"

if [[ $# -ge 1 ]]; then
    out="$1"
    pictures="$out/pictures"
    icon_dir="$out/icon"
    sheet="$out/pictures.png"
else
    "$root/tools/install-deps.sh" art
    pictures="$root/assets/pictures"
    icon_dir="$root/assets/icon"
    sheet="$root/docs/pictures.png"
fi
mkdir -p "$pictures" "$icon_dir" "$(dirname "$sheet")"

for tool in rsvg-convert cjpeg convert montage; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "render-assets: $tool not found (tools/install-deps.sh art installs it)" >&2
        exit 3
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name  stored-width stored-height  shown-width shown-height  JPEG quality
# The two largest backgrounds get a lower quality: they are shown shrunk to a quarter,
# and they would otherwise take most of the size budget.
pictures_table=(
    "background1 720 404 481 297 90"
    "background2 500 308 465 297 90"
    "background3 720 401 481 297 90"
    "background4 480 320 473 297 90"
    "background5 1680 1050 497 305 86"
    "background6 1920 1080 457 297 86"
    "background7 1920 1072 497 313 86"
    "background8 700 394 473 313 90"
    "success 600 600 209 225 90"
    "failure 720 408 265 169 90"
)

tiles=()
for row in "${pictures_table[@]}"; do
    read -r name width height shown_width shown_height quality <<<"$row"
    rsvg-convert --width "$width" --height "$height" --background-color white \
        --output "$work/$name.png" "$sources/$name.svg"
    # Baseline (SOF0), 4:2:0, optimised Huffman tables; cjpeg writes only the JFIF header.
    convert "$work/$name.png" -alpha remove -alpha off -depth 8 ppm:"$work/$name.ppm"
    cjpeg -quality "$quality" -baseline -optimize -sample 2x2,1x1,1x1 -dct int \
        -outfile "$pictures/$name.jpg" "$work/$name.ppm"
    # Each tile carries its own label: montage's -label loses the labels of a shorter last row.
    convert "$pictures/$name.jpg" -resize "${shown_width}x${shown_height}!" \
        -background '#f4f4f4' -fill black -font DejaVu-Sans -pointsize 14 label:"$name.jpg" \
        -gravity center -append -strip "$work/tile-$name.png"
    tiles+=("$work/tile-$name.png")
done

# The icon is drawn on whole pixels with crisp edges, so rendering yields only the colours of
# the source; -colors 16 is a safety net that keeps a retouched source within the icon's limit.
rsvg-convert --width 32 --height 32 --output "$work/icon.png" "$sources/../icon/multiplication-drill.svg"
convert "$work/icon.png" +dither -colors 16 -strip -define png:exclude-chunks=date,time \
    "PNG32:$icon_dir/icon32.png"

# The Windows program's icon resource: the 32 x 32 icon as it is, and larger renders of the same
# artwork for the task bar, Alt+Tab and Explorer at higher resolutions; 256 is stored as PNG.
for size in 48 64 256; do
    rsvg-convert --width "$size" --height "$size" --output "$work/icon$size.png" \
        "$sources/../icon/multiplication-drill.svg"
done
convert "$icon_dir/icon32.png" "$work/icon48.png" "$work/icon64.png" "$work/icon256.png" \
    "$icon_dir/project1.ico"

montage "${tiles[@]}" -tile 4x -geometry +12+10 \
    -background '#f4f4f4' -strip "$work/sheet.png"
convert "$work/sheet.png" -depth 8 -strip -define png:exclude-chunks=date,time "$sheet"

echo "render-assets: wrote $pictures, $icon_dir/icon32.png, $icon_dir/project1.ico and $sheet"
