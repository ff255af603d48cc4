#!/bin/sh
# Runs a Windows program of the 64-bit build under 64-bit Wine. The 32-bit Wine wrapper is not
# used: these machines cannot execute 32-bit code.
: "${WINEPREFIX:=$HOME/.zelkor-wine}"
: "${WINEDEBUG:=-all}"
export WINEPREFIX WINEDEBUG
# Make sure a persistent wineserver runs, started with no inherited output: a server that Wine
# starts by itself keeps the caller's pipes open, and whoever reads them (ctest) waits forever.
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
exec /usr/lib/wine/wine64 "$@"
