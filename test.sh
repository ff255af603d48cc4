#!/usr/bin/env bash
# Builds every build from scratch and runs every test: the native unit tests (under
# AddressSanitizer and UndefinedBehaviorSanitizer) and the Windows tests under 64-bit Wine, in one
# ctest run. The 32-bit Windows build is compiled only. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
zelkor_install_packages

build=${ZELKOR_BUILD_DIR:-$ZELKOR_ROOT/build}
rm -rf "$build/native" "$build/windows" "$build/win32" "$build/wine"
mkdir -p "$build"
trap zelkor_cleanup EXIT
ZELKOR_FORCE_XVFB=1 zelkor_display
zelkor_wine_prefix "$build/wine"
zelkor_wine_unmanaged

echo "== Windows, 64-bit"
zelkor_build "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$ZELKOR_ROOT/cmake/mingw-w64-x86_64.cmake"
echo "== Windows, 32-bit (compiled, not run)"
zelkor_build "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$ZELKOR_ROOT/cmake/mingw-w64-i686.cmake"
echo "== Native, with sanitizers"
zelkor_build "$build/native" -DZELKOR_SANITIZE=ON \
    -DZELKOR_WINDOWS_TESTS="$build/windows/tests/CTestTestfile.cmake"

"$ZELKOR_ROOT/scripts/fuzz.sh" smoke
echo "== Tests"
ctest --test-dir "$build/native" --output-on-failure -j2 --timeout 600
