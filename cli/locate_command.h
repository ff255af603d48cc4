// zelkor locate: finds Zelkor.dat's fifteen words in a whole snapshot of the game, prints the
// file with its report, and writes it where -o says, keeping the file that was there.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace cli {

int Locate(const std::vector<std::string>& args, CliConsole& console);

// The paragraph of the usage text on locate.
std::string LocateUsage();

}  // namespace cli
