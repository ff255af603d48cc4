// The breeding commands: a listed horse's pedigree or its crosses, and the mating list of one
// broodmare against every stallion or one stallion against every broodmare, read as the windows
// read them and written as their CSV.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace cli {

// zelkor pedigree PAGE HORSE [--crosses] [options]
int Pedigree(const std::vector<std::string>& args, CliConsole& console);

// zelkor mating broodmares|stallions HORSE [options]
int Mating(const std::vector<std::string>& args, CliConsole& console);

// The usage text on HORSE and what the two commands write.
std::string BreedingUsage();

}  // namespace cli
