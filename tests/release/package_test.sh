#!/usr/bin/env bash
# Packs a built Windows tree's programs as a release does and opens the zip: it holds exactly
# Zelkor.exe, zelkor-cli.exe (the tree's own bytes) and 使い方.txt, although the tree also holds
# WP8.EXE and the test programs; the guide's name is stored as UTF-8 with the zip's UTF-8 flag;
# the guide is UTF-8 with a byte-order mark and CR LF line ends only, starts with its title and
# carries the whole source. Packed in the C locale, as on a fresh machine. A tree of the other architecture is refused with no zip written.
#
#   package_test.sh BUILD_DIR ARCH      (ARCH: the tree's own, win64 or win32)
set -euo pipefail
build=$1 arch=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkor-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

guide=使い方.txt
title="Zelkor 使い方"
expected_entries=$'Zelkor.exe\nzelkor-cli.exe\n'$guide

[ -f "$build/bin/WP8.EXE" ] || { echo "FAIL: $build/bin holds no WP8.EXE to leave out"; exit 1; }

version=$(sed -n 's/^#define ZELKOR_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/base/version.h")
# Packed in the C locale, as on a fresh machine without LANG.
zip=$(LC_ALL=C "$root/scripts/package-release.sh" "$build" "$arch" "$work/out") ||
    { echo "FAIL: the tree could not be packed"; exit 1; }
[ "$zip" = "$work/out/Zelkor-$version-$arch.zip" ] || fail "the zip is $zip"

entries=$(cmake -E tar tf "$zip")
[ "$entries" = "$expected_entries" ] || fail "the zip holds: $(echo $entries)"

# The central directory, found through the end record (the zip has no comment): per entry the
# general-purpose flags and whether its name is all ASCII.
read -r -a e <<<"$(tail -c 22 "$zip" | od -An -v -tu1 | tr '\n' ' ')"
[ "${e[0]} ${e[1]} ${e[2]} ${e[3]}" = "80 75 5 6" ] || fail "no end record at the zip's end"
directory_size=$((e[12] + 256 * e[13] + 65536 * e[14] + 16777216 * e[15]))
directory_offset=$((e[16] + 256 * e[17] + 65536 * e[18] + 16777216 * e[19]))
names=$(od -An -v -tu1 -j "$directory_offset" -N "$directory_size" "$zip" | awk '
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    END {
        p = 0
        while (p + 46 <= n && b[p] == 80 && b[p+1] == 75 && b[p+2] == 1 && b[p+3] == 2) {
            flags = b[p+8] + 256 * b[p+9]
            length_ = b[p+28] + 256 * b[p+29]
            ascii = 1
            for (k = 0; k < length_; k++) if (b[p+46+k] >= 128) ascii = 0
            printf "%s %s\n", ascii ? "ascii" : "utf8", int(flags / 2048) % 2 ? "flagged" : "plain"
            p += 46 + length_ + b[p+30] + 256 * b[p+31] + b[p+32] + 256 * b[p+33]
        }
    }')
[ "$(echo "$names" | grep -c .)" = 3 ] || fail "the central directory lists: $(echo $names)"
echo "$names" | grep -q '^utf8 flagged$' || fail "the guide's name is not flagged as UTF-8"
! echo "$names" | grep -q '^utf8 plain$' || fail "a non-ASCII name without the UTF-8 flag"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
for program in Zelkor.exe zelkor-cli.exe; do
    cmp -s "$build/bin/$program" "$work/unpacked/$program" || fail "$program differs from the tree's"
done

text=$work/unpacked/$guide
[ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the guide has no byte-order mark"
tail -c +4 "$text" >"$work/guide-body"
iconv -f UTF-8 -t UTF-8 "$work/guide-body" >/dev/null 2>&1 || fail "the guide is not UTF-8"
lines=$(tr -cd '\n' <"$work/guide-body" | wc -c)
crlf=$(grep -c $'\r$' "$work/guide-body" || true)
carriage_returns=$(tr -cd '\r' <"$work/guide-body" | wc -c)
[ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && [ "$carriage_returns" = "$lines" ] ||
    fail "the guide's line ends: $lines LF, $crlf CR LF, $carriage_returns CR"
[ "$(tail -c 2 "$work/guide-body" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
    fail "the guide's last line has no CR LF"
[ "$(head -n 1 "$work/guide-body")" = "$title"$'\r' ] || fail "the guide's first line is not $title"
sed 's/\r$//' "$work/guide-body" | cmp -s - "$root/resources/guide_ja.txt" ||
    fail "the guide is not the whole of resources/guide_ja.txt"

other=win32
[ "$arch" = win32 ] && other=win64
if "$root/scripts/package-release.sh" "$build" "$other" "$work/other" >/dev/null 2>&1; then
    fail "the $arch programs were packed as $other"
fi
[ -z "$(ls -A "$work/other" 2>/dev/null)" ] || fail "a refused package left $(ls "$work/other")"

[ "$failures" = 0 ] || exit 1
echo "the $arch zip holds the two programs and the guide, as a player needs them"
