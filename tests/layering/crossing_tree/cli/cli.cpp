// The command-line tool reaching for the window layer.
#include "cli/cli.h"
#include "framework/text.h"
#include "pages/page_filter.h"
