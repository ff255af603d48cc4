# Gives the programs started from here a UTF-8 locale when the environment has none (no LANG, or
# a locale of another character set): Wine maps file names through the Unix locale, and without
# UTF-8 a path outside ASCII cannot be made. Sourced by the scripts that start Wine; POSIX sh.
case "$(LC_ALL=${LC_ALL:-} LC_CTYPE=${LC_CTYPE:-} LANG=${LANG:-} locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac
