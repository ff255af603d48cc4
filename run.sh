#!/usr/bin/env bash
# Builds Zelkor for Windows and runs it under Wine against the simulated game.
# With a display, Zelkor's window opens there; close it to end the run. Without one, everything
# runs under Xvfb: the run presses "更新" on the shown page and saves a screenshot.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
zelkor_install_packages

build=${ZELKOR_BUILD_DIR:-$ZELKOR_ROOT/build}
mkdir -p "$build"
zelkor_build "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$ZELKOR_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DZELKOR_TESTS=OFF
bin="$build/windows/bin"
wine_run="$ZELKOR_ROOT/scripts/wine-run.sh"

headless=0
[ -n "${DISPLAY:-}" ] || headless=1
trap 'zelkor_cleanup' EXIT
zelkor_display
zelkor_wine_prefix "$build/wine-run"

# The simulated game writes Zelkor.dat beside the programs and stays until told to quit.
rm -f "$bin/Zelkor.dat"
(cd "$bin" && exec "$wine_run" WP8.EXE .) &
game=$!
for _ in $(seq 300); do [ -f "$bin/Zelkor.dat" ] && break; sleep 0.1; done
[ -f "$bin/Zelkor.dat" ] || { echo "The simulated game did not start." >&2; exit 1; }
echo "== The simulated game is running; what Zelkor.dat leads to:"
"$wine_run" "$bin/zelkor-cli.exe" status

echo "== Zelkor"
(cd "$bin" && exec "$wine_run" Zelkor.exe) &
zelkor=$!
if [ "$headless" = 1 ]; then
    "$wine_run" "$bin/ZelkorDemoDriver.exe" refresh
    sleep 1
    shot="$build/zelkor-screenshot.png"
    import -window root -display "$DISPLAY" "$shot"
    # No window manager runs under Xvfb: cut the empty screen around the window.
    convert "$shot" -trim +repage "$shot" || true
    echo "Screenshot of the window after pressing 更新: $shot"
    "$wine_run" "$bin/ZelkorDemoDriver.exe" close
fi
wait "$zelkor" || true
"$wine_run" "$bin/WP8.EXE" --quit || true
# Only the game: Xvfb, when the run started one, is a child too and runs until the cleanup.
wait "$game" || true
