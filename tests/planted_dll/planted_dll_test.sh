#!/usr/bin/env bash
# A DLL planted beside the programs is never run: a copy of Zelkor.exe and zelkor-cli.exe sits in
# a folder with our own COMCTL32.dll, which leaves a file when loaded, and Wine is told to prefer
# a native comctl32, so that it looks for the DLL as Windows does, in the program's folder before
# the system folder. The command-line tool then reads the simulated game and Zelkor opens its
# window and fills a list on "更新"; the planted DLL must have left no mark.
#
#   planted_dll_test.sh BIN PLANTED_DLL
#     BIN: a 64-bit Windows build's bin folder (Zelkor.exe, zelkor-cli.exe, WP8.EXE and
#          ZelkorDemoDriver.exe); PLANTED_DLL: the built planted COMCTL32.dll
set -uo pipefail
bin=$(cd "$1" && pwd) planted=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_run="$root/scripts/wine-run.sh"
# Wine's own order for comctl32 is its built-in one; native first makes it search the folders.
planted_overrides="comctl32=n,b"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkor-planted-dll.XXXXXX")
mark="$work/planted-dll-ran"

# Waits up to 30 s for the program run by `wine_run` as process $1 to end, then ends it: its
# Wine process is that script's child.
stop() {
    for _ in $(seq 300); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && pkill -KILL -P "$1"
    wait "$1"
}

game=""
zelkor=""
finish() {
    if [ -n "$zelkor" ] && kill -0 "$zelkor" 2>/dev/null; then
        "$wine_run" "$bin/ZelkorDemoDriver.exe" close >/dev/null 2>&1
    fi
    [ -n "$zelkor" ] && stop "$zelkor"
    if [ -n "$game" ]; then
        "$wine_run" "$bin/WP8.EXE" --quit >/dev/null 2>&1
        stop "$game"
    fi
    rm -rf "$work"
}
trap finish EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cp "$bin/Zelkor.exe" "$bin/zelkor-cli.exe" "$work/" || exit 1
cp "$planted" "$work/COMCTL32.dll" || exit 1

# The simulated game writes Zelkor.dat into the folder of the copies.
(cd "$work" && exec "$wine_run" "$bin/WP8.EXE" . >/dev/null) &
game=$!
for _ in $(seq 300); do [ -f "$work/Zelkor.dat" ] && break; sleep 0.1; done
[ -f "$work/Zelkor.dat" ] || { echo "FAIL: the simulated game did not start"; exit 1; }

version=$(WINEDLLOVERRIDES=$planted_overrides "$wine_run" "$work/zelkor-cli.exe" --version) ||
    fail "zelkor-cli --version failed: $version"
[ -n "$version" ] || fail "zelkor-cli --version printed nothing"
status=$(WINEDLLOVERRIDES=$planted_overrides "$wine_run" "$work/zelkor-cli.exe" status) ||
    fail "zelkor-cli status failed: $status"
[ -e "$mark" ] && fail "zelkor-cli.exe ran the planted COMCTL32.dll"
rm -f "$mark"

(cd "$work" && WINEDLLOVERRIDES=$planted_overrides exec "$wine_run" "$work/Zelkor.exe") &
zelkor=$!
# Waits for the window, presses "更新" on the shown page and waits for the caption's horse count.
driven=$("$wine_run" "$bin/ZelkorDemoDriver.exe" refresh 2>&1) ||
    fail "Zelkor's window did not fill its list: $driven"
[ -e "$mark" ] && fail "Zelkor.exe ran the planted COMCTL32.dll"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "neither program ran the planted DLL, and both worked"
