# Shared steps of the README's commands (sourced by run.sh, test.sh and release.sh).

# Debian packages the builds and tests need; 64-bit only (these machines cannot run 32-bit code,
# and Wine's 32-bit packages would only break the wine wrapper).
# fontconfig's tools and DejaVu let the font tests see what the system offers Wine.
ZELKOR_PACKAGES=(cmake ninja-build g++ googletest g++-mingw-w64-x86-64 g++-mingw-w64-i686
                 wine64 xvfb xauth fonts-ipafont-gothic fontconfig fonts-dejavu-core imagemagick
                 afl++ clang-format)

# Installs what is missing, and nothing when everything is there.
zelkor_install_packages() {
    local missing=() p
    for p in "${ZELKOR_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

ZELKOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Wine maps file names through the Unix locale: without a UTF-8 one, a path outside ASCII (a
# Japanese file name, the tests' own temporary folders) cannot exist. C.UTF-8 is always there.
source "$ZELKOR_ROOT/scripts/utf8-locale.sh"
ZELKOR_WINE=/usr/lib/wine/wine64
ZELKOR_WINESERVER=/usr/lib/wine/wineserver

# Prepares the Wine prefix $1 (created once) with Japanese fonts for the dialog and list fonts,
# and starts its persistent wineserver so that every Windows program of a run shares it.
zelkor_wine_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all
    "$ZELKOR_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
    if [ ! -f "$WINEPREFIX/.zelkor-ready" ]; then
        echo "Preparing the Wine prefix $WINEPREFIX"
        # No .NET or HTML engine is needed; without this Wine may stop to offer to install them.
        WINEDLLOVERRIDES="mscoree,mshtml=" "$ZELKOR_WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
        # Map the Japanese UI fonts that dialogs and lists ask for to IPA Gothic. A .reg file
        # with non-ASCII names must be UTF-16LE with a byte-order mark.
        local reg="$WINEPREFIX/zelkor-fonts.reg"
        {
            printf '\xff\xfe'
            printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
                '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
                '"MS UI Gothic"="IPAPGothic"' '"MS Gothic"="IPAGothic"' '"MS PGothic"="IPAPGothic"' \
                '"ＭＳ ゴシック"="IPAGothic"' '"ＭＳ Ｐゴシック"="IPAPGothic"' \
                '"MS Shell Dlg"="IPAPGothic"' '"MS Shell Dlg 2"="IPAPGothic"' \
                '"Meiryo UI"="IPAPGothic"' '"メイリオ"="IPAPGothic"' '' | iconv -f UTF-8 -t UTF-16LE
        } >"$reg"
        "$ZELKOR_WINE" regedit /S "$reg" </dev/null >/dev/null 2>&1
        "$ZELKOR_WINESERVER" -w </dev/null >/dev/null 2>&1 || true
        "$ZELKOR_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
        touch "$WINEPREFIX/.zelkor-ready"
    fi
    # Start Wine's own background processes now, away from any test's output.
    "$ZELKOR_WINE" wineboot </dev/null >/dev/null 2>&1 || true
}

# Lets Wine show and hide top-level windows without a window manager's part in it (the tests
# run under Xvfb, where none runs). Otherwise Wine waits up to two seconds for a manager to
# withdraw every window that closes, which doubled the Windows tests' time. Not for run.sh: a
# player's desktop has a window manager, and its windows need their frames.
zelkor_wine_unmanaged() {
    "$ZELKOR_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        </dev/null >/dev/null 2>&1
}

# Starts Xvfb on a free display unless a display is already there; exports DISPLAY.
# Xvfb picks the display itself and writes its number to a descriptor once it accepts clients
# (-displayfd), so there is no guessing at lock files and no polling of a socket. On a fresh
# machine its first start can be slow, hence the generous limit; when it does not come up, its
# own error is shown.
ZELKOR_XVFB_PID=""
ZELKOR_XVFB_SECONDS=${ZELKOR_XVFB_SECONDS:-60}
zelkor_display() {
    if [ -n "${DISPLAY:-}" ] && [ "${ZELKOR_FORCE_XVFB:-0}" != 1 ]; then return 0; fi
    local dir number=""
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zelkor-xvfb.XXXXXX")
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" </dev/null &
    ZELKOR_XVFB_PID=$!
    local i
    for i in $(seq $((ZELKOR_XVFB_SECONDS * 10))); do
        # The number is complete once its line has ended.
        if [ "$(wc -l <"$dir/display")" -ge 1 ]; then number=$(head -n 1 "$dir/display"); break; fi
        kill -0 "$ZELKOR_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "Xvfb did not start within ${ZELKOR_XVFB_SECONDS} s. What it said:" >&2
        sed 's/^/    /' "$dir/log" >&2
        kill "$ZELKOR_XVFB_PID" 2>/dev/null || true
        ZELKOR_XVFB_PID=""
        rm -rf "$dir"
        return 1
    fi
    rm -rf "$dir"
    export DISPLAY=":$number"
}

# Ends what zelkor_wine_prefix and zelkor_display started.
zelkor_cleanup() {
    [ -n "${WINEPREFIX:-}" ] && "$ZELKOR_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    [ -n "$ZELKOR_XVFB_PID" ] && kill "$ZELKOR_XVFB_PID" 2>/dev/null || true
}

# Configures and builds one tree: zelkor_build DIR [cmake options...]
# The options come after the default build type on cmake's line, so one of them may replace it.
zelkor_build() {
    local dir=$1
    shift
    cmake -G Ninja -S "$ZELKOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir"
}
