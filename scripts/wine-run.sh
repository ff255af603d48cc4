#!/bin/sh
# Runs a Windows program of the 64-bit build under 64-bit Wine. The 32-bit Wine wrapper is not
# used: these machines cannot execute 32-bit code.
. "$(dirname "$0")/utf8-locale.sh"
: "${WINEPREFIX:=$HOME/.zelkor-wine}"
: "${WINEDEBUG:=-all}"
export WINEPREFIX WINEDEBUG
# Make sure a persistent wineserver runs, started with no inherited output.
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
# Wine may start its own background processes (services, devices, the desktop) from the program;
# they would inherit our output and keep it open long after the program ended, and whoever reads
# it (ctest) would wait forever. So the program writes to a file that is passed on at the end.
out=$(mktemp "${TMPDIR:-/tmp}/zelkor-wine.XXXXXX")
/usr/lib/wine/wine64 "$@" >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit $status
