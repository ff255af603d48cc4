// The ranges a snapshot takes: the word of each of the fifteen values, and of each table the
// records a refresh can reach.
#include "cli/game_ranges.h"

#include "horses/game_tables.h"

std::vector<MemoryRange> GameSnapshotRanges(const std::uint32_t (&addresses)[kGameValueCount],
                                            const GameLink& link) {
    std::vector<MemoryRange> ranges;
    for (std::uint32_t address : addresses) ranges.push_back({address, 4});
    for (const GameTable& table : kGameTables) {
        ranges.push_back(
            {TableAddress(table, link), ReachableRecords(table, link) * table.recordSize});
    }
    return ranges;
}
