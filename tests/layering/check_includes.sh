#!/bin/sh
# Checks that the includes of our own headers follow the dependency order of the layers:
# gamelink <- horses <- presentation <- pages <- app, the window layer framework/ apart from the
# game. Every #include "dir/..." in a layer's folder must name a folder that layer may use. No
# layer but the tests' support may include tests/, so no program a player gets holds test code.
# Prints each include that crosses the order as file:line and exits 1 when there is one.
#
#   check_includes.sh [ROOT]    ROOT: the source tree, by default the one holding this script
set -u

root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
[ -d "$root" ] || { echo "no source tree at $root" >&2; exit 2; }
cd "$root" || exit 2

# The folders a layer may include from, its own among them. base/, where portable helpers for
# every layer would live, is open to all. A folder in the list may be a subfolder (tests/support):
# an include is allowed when its path begins with an allowed folder. The rest of tests/, bench/
# and fuzz/ sit on top of everything and are not checked.
allowed() {
    case $1 in
        base) echo "base" ;;
        gamelink) echo "base gamelink" ;;
        horses) echo "base gamelink horses" ;;
        presentation) echo "base gamelink horses presentation" ;;
        # The pages show themselves through the window layer and name their controls by the
        # resource header's ids.
        pages) echo "base gamelink horses presentation pages framework resources" ;;
        app) echo "base gamelink horses presentation pages framework resources app" ;;
        # The window layer knows nothing of the game.
        framework) echo "base framework" ;;
        # The command-line tool: the game layers, the page logic and the simulated world for its
        # snapshots, but no window.
        cli) echo "base gamelink horses presentation pages demo cli" ;;
        # The simulated game lays out the memory that the readers read and checks what they
        # return; its driver presses the refresh button by the resource header's id.
        demo) echo "base gamelink horses demo resources" ;;
        # The version resources read the version header.
        resources) echo "base resources" ;;
        # What tests, fuzz targets and benchmarks share: the portable layers, the command-line
        # tool it runs in memory and the simulated world, but no window (the fuzz engine build
        # has none) and nothing of the tests, targets or benchmarks that use it.
        tests/support) echo "base gamelink horses presentation pages cli demo tests/support" ;;
    esac
}

offences=0
for layer in base gamelink horses presentation pages app framework cli demo resources \
    tests/support; do
    [ -d "$layer" ] || continue
    files=$(find "$layer" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' \
        -o -name '*.cpp' -o -name '*.rc' \) | LC_ALL=C sort)
    [ -n "$files" ] || continue
    # $files is split into one word per file: our file names hold no blanks.
    found=$(awk -v layer="$layer" -v allowed="$(allowed "$layer")" '
        BEGIN { n = split(allowed, list, " "); for (i = 1; i <= n; i++) ok[list[i]] = 1 }
        /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\// {
            path = $0
            sub(/^[^"]*"/, "", path)
            sub(/".*/, "", path)
            allowedHere = 0
            for (folder in ok) if (index(path, folder "/") == 1) allowedHere = 1
            if (!allowedHere) {
                line = $0
                sub(/^[ \t]+/, "", line)
                printf "%s:%d: %s  (%s may include only %s)\n", FILENAME, FNR, line, layer, allowed
            }
        }' $files)
    if [ -n "$found" ]; then
        printf '%s\n' "$found"
        offences=$((offences + $(printf '%s\n' "$found" | wc -l)))
    fi
done

if [ "$offences" -gt 0 ]; then
    echo "$offences include(s) cross the layer order"
    exit 1
fi
echo "every include follows the layer order"
