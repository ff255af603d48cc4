#!/bin/sh
# Checks that every C++ source of the tree is laid out as .clang-format says; lists the files
# that are not and exits non-zero. Tables laid out by hand are fenced with
# "// clang-format off" ... "// clang-format on". To fix a file: clang-format -i FILE.
# usage: format-check.sh [TREE]   (the tree's root; this script's own tree by default)
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 2; }
bad=0
for file in $(find base gamelink horses presentation pages app framework cli demo resources \
        tests bench fuzz -path tests/layering/crossing_tree -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print 2>/dev/null | LC_ALL=C sort); do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file"
        bad=1
    fi
done
exit $bad
