#!/bin/sh
# Draws the application icon, a gold horseshoe on a turf-green tile, at 16, 24, 32 and 48 pixels
# and packs the four into zelkor.ico. Each size is drawn on its own pixel grid, not scaled down,
# so the shoe stays crisp at 16 pixels. Needs ImageMagick (convert). Run it from anywhere:
#   resources/make_icon.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tile='#2E7D32'
edge='#1B5E20'
gold='#F2C14E'
nail='#7A5A12'

# calc EXPRESSION: evaluates with awk, two decimals; s, cx, cy, outer, inner are known.
calc() { awk -v s="$s" -v cx="$cx" -v cy="$cy" -v outer="$outer" -v inner="$inner" \
             "BEGIN { printf \"%.2f\", $1 }"; }

draw() {
    s=$1
    cx=$(calc 's / 2'); cy=$(calc 's * 0.45')
    # The shoe is a U: a half ring over two legs, its opening facing down. At 16 pixels the band
    # must stay at least 2.5 pixels wide to read.
    outer=$(calc 's * 0.37'); inner=$(calc '(s * 0.37) - ((s * 0.15 < 2.5) ? 2.5 : s * 0.15)')
    bottom=$(calc 's * 0.85')
    corner=$(calc 's * 0.18'); far=$(calc 's - 1.5')
    set -- -size "${s}x${s}" xc:none \
        -fill "$tile" -stroke "$edge" -strokewidth 1 \
        -draw "roundrectangle 0.5,0.5 $far,$far $corner,$corner" -stroke none \
        -fill "$gold" -draw "circle $cx,$cy $(calc 'cx + outer'),$cy" \
        -draw "rectangle $(calc 'cx - outer'),$cy $(calc 'cx + outer'),$bottom" \
        -fill "$tile" -draw "circle $cx,$cy $(calc 'cx + inner'),$cy" \
        -draw "rectangle $(calc 'cx - inner'),$cy $(calc 'cx + inner'),$(calc 's - 2')"
    if [ "$s" -ge 32 ]; then
        # Nail holes along the middle of the band, only where there are pixels to show them.
        set -- "$@" -fill "$nail"
        middle=$(calc '(outer + inner) / 2')
        dot=$(calc 's * 0.035')
        for a in 200 240 300 340; do
            nx=$(calc "cx + $middle * cos($a * 3.14159265 / 180)")
            ny=$(calc "cy + $middle * sin($a * 3.14159265 / 180)")
            set -- "$@" -draw "circle $nx,$ny $(calc "$nx + $dot"),$ny"
        done
        ly=$(calc 'cy + s * 0.22')
        for lx in $(calc "cx - $middle") $(calc "cx + $middle"); do
            set -- "$@" -draw "circle $lx,$ly $(calc "$lx + $dot"),$ly"
        done
    fi
    convert "$@" -define png:color-type=6 "$work/icon$s.png"
}

for size in 16 24 32 48; do draw "$size"; done
convert "$work/icon16.png" "$work/icon24.png" "$work/icon32.png" "$work/icon48.png" "$here/zelkor.ico"
echo "wrote $here/zelkor.ico"
