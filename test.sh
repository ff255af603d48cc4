#!/usr/bin/env bash
# Builds every build from scratch and runs every test: the native unit tests (under
# AddressSanitizer and UndefinedBehaviorSanitizer), the search over fifty game-sized worlds (in
# Release) and the Windows tests under 64-bit Wine, in one ctest run. The release (both zips,
# 64-bit and 32-bit, in Release) is built too, so that a Release-only compile error cannot go
# unseen; the 32-bit build is compiled only. Exits non-zero on any failure, and says at the end
# how long it took.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
started=$SECONDS
zelkor_install_packages

build=${ZELKOR_BUILD_DIR:-$ZELKOR_ROOT/build}
rm -rf "$build/native" "$build/windows" "$build/win32" "$build/wine" "$build/worlds"
mkdir -p "$build"
finish() {
    local status=$?
    zelkor_cleanup
    local took=$((SECONDS - started))
    echo "== The test command took $((took / 60)) min $((took % 60)) s"
    exit $status
}
trap finish EXIT
ZELKOR_FORCE_XVFB=1 zelkor_display
zelkor_wine_prefix "$build/wine"
zelkor_wine_unmanaged

echo "== Windows, 64-bit"
zelkor_build "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$ZELKOR_ROOT/cmake/mingw-w64-x86_64.cmake"
echo "== The release, 64-bit and 32-bit (compiled, not run)"
ZELKOR_BUILD_DIR=$build "$ZELKOR_ROOT/release.sh" | grep -v '^    '
echo "== The search over game-sized worlds, in Release"
cmake -G Ninja -S "$ZELKOR_ROOT" -B "$build/worlds" -DCMAKE_BUILD_TYPE=Release \
    -DZELKOR_TESTS=OFF >/dev/null
cmake --build "$build/worlds" --target zelkor_locate_worlds
echo "== Native, with sanitizers"
zelkor_build "$build/native" -DZELKOR_SANITIZE=ON \
    -DZELKOR_WINDOWS_TESTS="$build/windows/tests/CTestTestfile.cmake" \
    -DZELKOR_LOCATE_WORLDS="$build/worlds/tests/worlds/zelkor_locate_worlds"

"$ZELKOR_ROOT/scripts/fuzz.sh" smoke
echo "== Tests"
ctest --test-dir "$build/native" --output-on-failure -j2 --timeout 600
