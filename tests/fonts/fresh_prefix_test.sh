#!/usr/bin/env bash
# Zelkor's fonts as a player meets them: in a Wine prefix of this test's own, made fresh and with
# no font mapped (no FontSubstitutes for the faces Zelkor asks for), the Windows tests AppFonts.*
# and FrameworkMessageDialog.* run with ZELKOR_FONT_CASE telling them what the prefix holds:
#   unmapped  the system's Japanese fonts (fonts-ipafont-gothic) but no mapping: every control and
#             the message box must show Japanese through a face Zelkor chose itself;
#   none      a fontconfig configuration without any Japanese font (FONTCONFIG_FILE), from the
#             prefix's first start on: Zelkor must say what to install, and still open.
# The test command's shared prefix is left alone: this prefix has its own wineserver, ended at
# the end, and is removed.
#
#   fresh_prefix_test.sh BIN unmapped|none
#     BIN: a 64-bit Windows build's bin folder (zelkor_windows_tests.exe and Zelkor.exe)
set -uo pipefail
bin=$(cd "$1" && pwd) case=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/utf8-locale.sh"
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkor-fonts-prefix.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all
finish() {
    "$wineserver" -k </dev/null >/dev/null 2>&1
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no display: run under Xvfb, as test.sh does"

case $case in
    unmapped)
        [ -n "$(fc-list :lang=ja)" ] ||
            fail "the system has no Japanese font (fonts-ipafont-gothic is one of the packages)"
        ;;
    none)
        # The fonts of DejaVu alone, as text fonts (not its mathematical one): a system with
        # fonts, none of them Japanese.
        mkdir -p "$work/fontconfig"
        cat >"$work/fontconfig/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/fontconfig/cache</cachedir>
  <selectfont><rejectfont><glob>*Math*</glob></rejectfont></selectfont>
</fontconfig>
CONF
        export FONTCONFIG_FILE=$work/fontconfig/fonts.conf
        [ -n "$(fc-list)" ] || fail "the fontconfig configuration lists no font at all"
        [ -z "$(fc-list :lang=ja)" ] || fail "the fontconfig configuration lists a Japanese font"
        ;;
    *) fail "unknown case '$case' (unmapped or none)" ;;
esac

"$wineserver" -p </dev/null >/dev/null 2>&1
WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init </dev/null >/dev/null 2>&1
# Windows shown and hidden without a window manager's part, as in the shared prefix.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
"$wine" reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'MS UI Gothic' </dev/null >/dev/null 2>&1 && fail "the fresh prefix maps MS UI Gothic"

ZELKOR_FONT_CASE=$case "$root/scripts/wine-run.sh" "$bin/zelkor_windows_tests.exe" \
    --gtest_filter='AppFonts.*:FrameworkMessageDialog.*' --gtest_brief=1
