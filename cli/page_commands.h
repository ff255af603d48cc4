// The page commands: a page's CSV (export) and what changed on a page between two snapshots
// (diff), read as the window's pages read them.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace cli {

// zelkor export CATEGORY [options]
int Export(const std::vector<std::string>& args, CliConsole& console);

// zelkor diff OLD NEW CATEGORY [options]
int Diff(const std::vector<std::string>& args, CliConsole& console);

// The usage text on what diff lists and how.
std::string DiffUsage();

}  // namespace cli
