#!/usr/bin/env bash
# Builds Zelkor for Windows and runs it under Wine against the simulated game. Without a display
# it runs under Xvfb.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
zelkor_install_packages

build=${ZELKOR_BUILD_DIR:-$ZELKOR_ROOT/build}
mkdir -p "$build"
zelkor_build "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$ZELKOR_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DZELKOR_TESTS=OFF
bin="$build/windows/bin"

trap 'zelkor_cleanup' EXIT
zelkor_display
zelkor_wine_prefix "$build/wine-run"

# The simulated game writes Zelkor.dat beside the programs and stays until told to quit.
rm -f "$bin/Zelkor.dat"
(cd "$bin" && exec "$ZELKOR_ROOT/scripts/wine-run.sh" WP8.EXE .) &
game=$!
for _ in $(seq 300); do [ -f "$bin/Zelkor.dat" ] && break; sleep 0.1; done
[ -f "$bin/Zelkor.dat" ] || { echo "The simulated game did not start." >&2; exit 1; }

echo "== What Zelkor reads from the simulated game"
"$ZELKOR_ROOT/scripts/wine-run.sh" "$bin/zelkor-cli.exe" status
"$ZELKOR_ROOT/scripts/wine-run.sh" "$bin/WP8.EXE" --quit || true
wait "$game" || true
