// A snapshot named on the command line, which the page commands and check read instead of the
// running game.
#pragma once

#include <cstdint>
#include <string>

#include "cli/cli.h"
#include "gamelink/game_link.h"
#include "gamelink/snapshot.h"

namespace cli {

// Loads the snapshot `file` into `memory` and `addresses` (and a whole snapshot's image ranges
// into `image`, when given). False, with the error printed, when it cannot be loaded.
bool LoadSnapshotFile(const std::string& file, ImageMemory& memory,
                      std::uint32_t (&addresses)[kGameValueCount], CliConsole& console,
                      SnapshotImage* image = nullptr);

}  // namespace cli
