// The command-line tool reaching for the window layer.
#include "cli/cli.h"
#include "framework/wnd.h"
#include "pages/page_filter.h"
