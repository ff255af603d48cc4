// The page commands: a page's CSV (export) and what changed on a page between two snapshots
// (diff), read as the window's pages read them.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "gamelink/image_memory.h"
#include "pages/page_refresh.h"

namespace cli {

// The page of `kind` read under `filter` as its refresh reads it, from `snapshot` (the running
// game when null). False, with the page's message printed, when the refresh failed.
bool ReadPageRows(GameMemory* snapshot, const std::uint32_t (&addresses)[kGameValueCount],
                  const PageKind& kind, const ColumnTable& table, HorseFilter filter,
                  PageRows& page, CliConsole& console);

// Loads the snapshot that --snapshot names, or leaves `snapshot` empty for the running game.
// False, with the error printed, when it cannot be loaded or there is no running game here.
bool LoadGameSource(const PageOptions& options, ImageMemory& snapshot,
                    std::uint32_t (&addresses)[kGameValueCount], CliConsole& console);

// zelkor export CATEGORY [options]
int Export(const std::vector<std::string>& args, CliConsole& console);

// zelkor diff OLD NEW CATEGORY [options]
int Diff(const std::vector<std::string>& args, CliConsole& console);

// The usage text on what diff lists and how.
std::string DiffUsage();

}  // namespace cli
