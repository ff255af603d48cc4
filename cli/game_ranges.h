// The parts of the game's memory a refresh of any category can read, for capturing snapshots.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/game_link.h"
#include "gamelink/snapshot_capture.h"

// The four bytes of each of the fifteen values at `addresses`, and every table that `link`'s
// values locate: each table at its full capacity, or as far as the index fields that point into
// it can reach when that is further (a sire index reaches 2048 stallions, a dam index 16384
// broodmares), and the name-piece dictionary at its stated count (data09), up to the 65536
// entries a 16-bit piece number can name.
std::vector<MemoryRange> GameSnapshotRanges(const std::uint32_t (&addresses)[kGameValueCount],
                                            const GameLink& link);
