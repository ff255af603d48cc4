// The game commands: the running game's values (status), snapshots of the running game and of the
// simulated one (snapshot, demo-snapshot), and the check of Zelkor.dat's values (check).
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace cli {

// zelkor status [--encoding ENC]
int Status(const std::vector<std::string>& args, CliConsole& console);

// zelkor snapshot FILE
int Snapshot(const std::vector<std::string>& args, CliConsole& console);

// zelkor demo-snapshot FILE [--seed N]
int DemoSnapshot(const std::vector<std::string>& args, CliConsole& console);

// zelkor check [--snapshot FILE] [--encoding ENC]
int Check(const std::vector<std::string>& args, CliConsole& console);

}  // namespace cli
