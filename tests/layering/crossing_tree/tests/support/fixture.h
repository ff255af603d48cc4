// The tests' support reaching for the window layer, for a test's own folder and for a folder
// whose name only begins like its own.
#pragma once

#include "app/zelkor_dlg.h"
#include "cli/cli.h"
#include "tests/native/cli_test_cases.h"
#include "tests/support/memory_output.h"
#include "tests/supported/list.h"
