#!/usr/bin/env bash
# Packs the programs of a built Windows tree into the zip a player downloads:
# OUTDIR/Zelkor-VERSION-ARCH.zip holding Zelkor.exe, zelkor-cli.exe and the Japanese guide
# 使い方.txt, and nothing else of the tree (no simulated game, tests or benchmarks). Prints the
# zip's path. release.sh calls it for its Release trees; the tests call it for theirs.
#
#   package-release.sh BUILD_DIR win64|win32 OUTDIR
#
# The guide goes in as UTF-8 with a byte-order mark and CR LF line ends, which Notepad shows
# correctly whatever the system's code page. Its name is stored as UTF-8 with the zip's UTF-8
# flag, which Explorer and 7-Zip honour. The zip is refused when a program is not of ARCH or the
# guide's source is not plain UTF-8 text with LF line ends.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR win64|win32 OUTDIR" >&2
    exit 2
fi
build=$1 arch=$2 outdir=$3
root=$(cd "$(dirname "$0")/.." && pwd)

programs=(Zelkor.exe zelkor-cli.exe)
guide_source=$root/resources/guide_ja.txt
guide_name=使い方.txt

fail() {
    echo "package-release: $*" >&2
    exit 1
}

# The machine field of a program's PE header: 8664 for x86-64, 14c for x86.
case $arch in
    win64) machine=8664 ;;
    win32) machine=14c ;;
    *) fail "unknown architecture '$arch' (win64 or win32)" ;;
esac
pe_machine() {
    local header
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ' | sed 's/^0*//'
}

# The version the tree was built with, from its version header.
version_header=$build/generated/base/version.h
[ -f "$version_header" ] || fail "$version_header is missing: is $build a configured tree?"
version=$(sed -n 's/^#define ZELKOR_VERSION_TEXT "\(.*\)"$/\1/p' "$version_header")
[ -n "$version" ] || fail "no version in $version_header"

for program in "${programs[@]}"; do
    [ -f "$build/bin/$program" ] || fail "$build/bin/$program is missing: build the tree first"
    [ "$(pe_machine "$build/bin/$program")" = "$machine" ] ||
        fail "$build/bin/$program is not a $arch program"
done

# The guide's source must convert as it is: UTF-8 without a byte-order mark, LF line ends, a
# line end at the end.
bytes_at() { od -An -tx1 | tr -d ' \n'; }
if ! iconv -f UTF-8 -t UTF-8 "$guide_source" >/dev/null 2>&1; then
    fail "$guide_source is not UTF-8"
fi
if [ "$(head -c 3 "$guide_source" | bytes_at)" = efbbbf ]; then
    fail "$guide_source starts with a byte-order mark"
fi
if grep -q $'\r' "$guide_source"; then
    fail "$guide_source holds a carriage return"
fi
if [ "$(tail -c 1 "$guide_source" | bytes_at)" != 0a ]; then
    fail "$guide_source does not end with a line end"
fi

stage=$(mktemp -d "${TMPDIR:-/tmp}/zelkor-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
for program in "${programs[@]}"; do
    cp "$build/bin/$program" "$stage/$program"
    chmod 755 "$stage/$program"
done
{
    printf '\357\273\277'
    sed 's/$/\r/' "$guide_source"
} >"$stage/$guide_name"
chmod 644 "$stage/$guide_name"

# Entries in a fixed order, all dated to SOURCE_DATE_EPOCH or else the sources' last commit, so
# that a rebuild of the same sources lists the same; without either, to now. The zip keeps its
# dates as local time: TZ=UTC below.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)}
date=$(date -u -d "@${epoch:-$(date +%s)}" '+%Y-%m-%d %H:%M:%S UTC')

mkdir -p "$outdir"
zip=$(cd "$outdir" && pwd)/Zelkor-$version-$arch.zip
rm -f "$zip" "$zip.tmp"
# libarchive stores a name as UTF-8, with the flag, only under a UTF-8 locale; C.UTF-8 is part
# of every Debian system.
(cd "$stage" && LC_ALL=C.UTF-8 TZ=UTC cmake -E tar cf "$zip.tmp" --format=zip --mtime="$date" -- \
    "${programs[@]}" "$guide_name")
mv "$zip.tmp" "$zip"
echo "$zip"
