// Lookups in the list of the game's tables: the table a game value locates, its address, records
// and reach, the read cache's extents for a refresh and the ranges a snapshot takes.
#include "horses/game_tables.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Every table is at most 65536 records of at most 948 bytes: its bytes fit in 32 bits.
static_assert(std::all_of(std::begin(kGameTables), std::end(kGameTables), [](const GameTable& t) {
    return std::uint64_t{std::max(t.capacity, t.indexReach)} * t.recordSize < kAddressSpace;
}));

}  // namespace

const GameTable* TableOfGameValue(int number) {
    for (const GameTable& table : kGameTables) {
        if (table.addressValue == number) return &table;
    }
    return nullptr;
}

const char* GameValueName(int number) {
    if (number == game_value::kNamePieceCount) return kNamePieceCountName;
    const GameTable* table = TableOfGameValue(number);
    return table == nullptr ? "" : table->name;
}

std::uint32_t TableAddress(const GameTable& table, const GameLink& link) {
    return GameValue(link, table.addressValue);
}

std::uint32_t TableRecords(const GameTable& table, std::uint32_t count) {
    if (table.countValue == 0) return table.capacity;
    return std::min(count, table.indexReach);
}

std::uint32_t TableRecords(const GameTable& table, const GameLink& link) {
    return TableRecords(table, table.countValue == 0 ? 0 : GameValue(link, table.countValue));
}

std::uint32_t ReachableRecords(const GameTable& table, const GameLink& link) {
    const std::uint32_t records = TableRecords(table, link);
    return table.countValue != 0 ? records : std::max(records, table.indexReach);
}

std::size_t GameCacheExtents(const GameLink& link, CacheExtent (&extents)[kGameCacheExtentCount]) {
    std::size_t count = 0;
    for (const GameTable& table : kGameTables) {
        extents[count++] = {TableAddress(table, link),
                            TableRecords(table, link) * table.recordSize};
    }
    for (const GameTable& table : kGameTables) {
        const std::uint32_t records = TableRecords(table, link);
        const std::uint32_t reachable = ReachableRecords(table, link);
        const std::uint64_t behind =
            std::uint64_t{TableAddress(table, link)} + std::uint64_t{records} * table.recordSize;
        // Behind a table that ends at the top of the address space there is nothing to read.
        if (reachable > records && behind < kAddressSpace) {
            extents[count++] = {static_cast<std::uint32_t>(behind),
                                (reachable - records) * table.recordSize};
        }
    }
    return count;
}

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
