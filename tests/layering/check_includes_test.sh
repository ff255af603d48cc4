#!/bin/sh
# The include check on a small tree that crosses the layer order in known places: it lists
# exactly those includes, by file and line, and fails. Includes that keep the order, angle-bracket
# includes, commented-out includes and the tests outside their support folder are not listed.
set -u
here=$(cd "$(dirname "$0")" && pwd)

output=$(sh "$here/check_includes.sh" "$here/crossing_tree")
status=$?
listed=$(printf '%s\n' "$output" | grep -E '^[a-z]+/[^:]+:[0-9]+: ' | cut -d' ' -f1 | LC_ALL=C sort)
expected='cli/cli.cpp:3:
cli/cli.cpp:5:
demo/world.cpp:3:
framework/list.h:7:
gamelink/link.cpp:2:
pages/page.cpp:2:
tests/support/fixture.h:5:
tests/support/fixture.h:7:
tests/support/fixture.h:9:'

if [ "$status" -ne 1 ] || [ "$listed" != "$expected" ]; then
    printf 'exit %s; the check said:\n%s\nexpected exit 1 listing:\n%s\n' "$status" "$output" "$expected"
    exit 1
fi
echo "the check lists every crossing include and fails"
