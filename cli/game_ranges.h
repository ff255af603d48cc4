// The parts of the game's memory a refresh of any category can read, for capturing snapshots.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/game_link.h"
#include "gamelink/snapshot_capture.h"

// The four bytes of each of the fifteen values at `addresses`, then every table of the game's
// table list that `link`'s values locate, in the list's order, as far as a refresh can read in it
// (its reachable records).
std::vector<MemoryRange> GameSnapshotRanges(const std::uint32_t (&addresses)[kGameValueCount],
                                            const GameLink& link);
