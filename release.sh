#!/usr/bin/env bash
# Builds both Windows builds in Release, 64-bit and 32-bit, with only the two programs a player
# gets (no tests, no simulated game), and packs each into the zip a player downloads:
# build/release/Zelkor-VERSION-win64.zip and Zelkor-VERSION-win32.zip. The 32-bit build is
# compiled here but never run. Lists both zips at the end; exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
zelkor_install_packages

build=${ZELKOR_BUILD_DIR:-$ZELKOR_ROOT/build}
out=$build/release
mkdir -p "$build"
rm -rf "$out"

for arch in win64 win32; do
    case $arch in
        win64) toolchain=mingw-w64-x86_64 ;;
        win32) toolchain=mingw-w64-i686 ;;
    esac
    echo "== Windows, $arch, Release"
    # A fresh tree: nothing of an earlier configuration or build can slip into the release.
    rm -rf "$build/release-$arch"
    zelkor_build "$build/release-$arch" -DCMAKE_TOOLCHAIN_FILE="$ZELKOR_ROOT/cmake/$toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZELKOR_TESTS=OFF -DZELKOR_DEV_TOOLS=OFF
    "$ZELKOR_ROOT/scripts/package-release.sh" "$build/release-$arch" "$arch" "$out" >/dev/null
done

echo "== The release, in $out"
for zip in "$out"/*.zip; do
    echo "$(basename "$zip")"
    LC_ALL=C.UTF-8 cmake -E tar tvf "$zip" | sed 's/^/    /'
done
