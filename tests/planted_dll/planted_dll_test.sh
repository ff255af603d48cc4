#!/usr/bin/env bash
# A DLL planted beside the programs is never run. Copies of Zelkor.exe and zelkor-cli.exe sit in a
# folder with our own DLL, which leaves a file NAME.ran when loaded and ends the process, under
# two names of system DLLs that are not known DLLs: COMCTL32.dll, which Zelkor once imported, and
# UXTHEME.dll, which the system's window code loads by name once a window is up. Wine is told to
# prefer native DLLs of those names, so that it looks for them as Windows does, in the program's
# folder before the system folder. The command-line tool then reads the simulated game and Zelkor
# opens its window and fills a list on "更新"; the planted DLL must have left no mark.
#
#   planted_dll_test.sh BIN PLANTED_DLL
#     BIN: a 64-bit Windows build's bin folder (Zelkor.exe, zelkor-cli.exe, WP8.EXE and
#          ZelkorDemoDriver.exe); PLANTED_DLL: the built planted COMCTL32.dll
set -uo pipefail
bin=$(cd "$1" && pwd) planted=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_run="$root/scripts/wine-run.sh"
planted_names=(COMCTL32.dll UXTHEME.dll)
# Wine's own order for these is its built-in DLL; native first makes it search the folders.
planted_overrides="comctl32,uxtheme=n,b"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkor-planted-dll.XXXXXX")

# Fails, naming `program`, for each planted DLL that left its mark, and clears the marks. A mark
# is named as the program asked for the DLL, so its letter case may differ.
check_marks() {
    local program=$1 name mark
    for name in "${planted_names[@]}"; do
        mark=$(find "$work" -maxdepth 1 -iname "$name.ran")
        [ -n "$mark" ] && fail "$program ran the planted $name"
        [ -n "$mark" ] && rm -f "$mark"
    done
}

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
for name in "${planted_names[@]}"; do cp "$planted" "$work/$name" || exit 1; done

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
check_marks zelkor-cli.exe

(cd "$work" && WINEDLLOVERRIDES=$planted_overrides exec "$wine_run" "$work/Zelkor.exe") &
zelkor=$!
# Waits for the window, presses "更新" on the shown page and waits for the caption's horse count.
driven=$("$wine_run" "$bin/ZelkorDemoDriver.exe" refresh 2>&1) ||
    fail "Zelkor's window did not fill its list: $driven"
check_marks Zelkor.exe

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "neither program ran the planted DLL, and both worked"
