// The command-line tool reaching for the window layer and for test code.
#include "cli/cli.h"
#include "framework/wnd.h"
#include "pages/page_filter.h"
#include "tests/support/expected_rows.h"
