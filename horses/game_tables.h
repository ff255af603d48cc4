// The game's tables in one list: for each, the value of Zelkor.dat that gives its address, its
// record size, the records the game keeps in it and how far the index fields that point into it
// reach. The read cache fetches by this list and a snapshot captures by it, so the two always
// agree on where the tables lie and how far a refresh reads in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/game_layout.h"

struct GameTable {
    const char* name;          // what the table holds, for messages
    int addressValue;          // the game value (1 to 15, key DATAnn) that holds its address
    std::uint32_t recordSize;  // bytes
    std::uint32_t capacity;    // records the game keeps; 0 where a count value gives them
    int countValue;            // the game value that holds the record count; 0 for none
    std::uint32_t indexReach;  // records that the index fields pointing into it can name
};

// How far a refresh reads in each table, decided here once for the cache and the snapshot:
// - A reader follows an index as far as its bits can name, even past the records the game keeps:
//   sire and mated-stallion indices are 11 bits wide (2048 stallions, 2000 kept), dam indices 14
//   bits (16384 broodmares, 10000 kept). A snapshot holds such a table that far, and the read
//   cache gets the stretch behind the table as an extent of its own: the table is still fetched
//   in one read, and only a record behind it brings the stretch in. Where the game's memory
//   there cannot be read, the cache narrows its fetch down to the page that fails and reads any
//   record touching that page as asked, so such a record fails exactly as without the cache.
// - The name-piece dictionary holds as many pieces as DATA09 says, but piece numbers are 16 bits
//   and a piece at or beyond the count is never read: it reaches min(DATA09, 65536) pieces.
// - The indices into the other tables are as wide as the table (abilities 15 bits, pedigrees 16
//   bits through the historical entries, sire lines 8 bits) or are checked against the capacity
//   before they are read (free pieces, historical horses, female families, female lines); the
//   category and growth tables are walked to their capacity.
inline constexpr GameTable kGameTables[] = {
    {"young horses", 1, kYoungHorseRecordSize, kYoungHorseCapacity, 0, kYoungHorseCapacity},
    {"racehorses", 2, kRacehorseRecordSize, kRacehorseCapacity, 0, kRacehorseCapacity},
    {"stallions", 3, kStallionRecordSize, kStallionCapacity, 0, std::uint32_t{1} << 11},
    {"broodmares", 4, kBroodmareRecordSize, kBroodmareCapacity, 0, std::uint32_t{1} << 14},
    {"abilities", 5, kAbilityRecordSize, std::uint32_t{1} << 15, 0, std::uint32_t{1} << 15},
    {"pedigrees", 6, kPedigreeRecordSize, std::uint32_t{1} << 16, 0, std::uint32_t{1} << 16},
    {"sire lines", 7, kSireLineRecordSize, std::uint32_t{1} << 8, 0, std::uint32_t{1} << 8},
    {"name pieces", 8, kNamePieceRecordSize, 0, 9, std::uint32_t{1} << 16},
    {"free name pieces", 10, kFreeNamePieceSize, kLastFreeNamePiece - kFirstFreeNamePiece + 1, 0,
     kLastFreeNamePiece - kFirstFreeNamePiece + 1},
    {"historical horses", 11, kHistoricalEntrySize, kHistoricalCapacity, 0, kHistoricalCapacity},
    {"racehorse growth", 12, kRacehorseGrowthRecordSize, kRacehorseGrowthCapacity, 0,
     kRacehorseGrowthCapacity},
    {"young horse growth", 13, kYoungHorseGrowthRecordSize, kYoungHorseGrowthCapacity, 0,
     kYoungHorseGrowthCapacity},
    {"female families", 14, kFemaleFamilyRecordSize, kFemaleFamilyCapacity, 0,
     kFemaleFamilyCapacity},
    {"female lines", 15, kFemaleLineRecordSize, kFemaleLineCapacity, 0, kFemaleLineCapacity},
};
inline constexpr std::size_t kGameTableCount = std::size(kGameTables);

// The address of `table` in the game that `link` is open on.
std::uint32_t TableAddress(const GameTable& table, const GameLink& link);

// The records of `table` that the game keeps and the readers walk: its capacity, or its count
// (up to the reach of the indices) where a count value gives it.
std::uint32_t TableRecords(const GameTable& table, const GameLink& link);

// The records of `table` that a refresh can read: its records, or as far as the indices into it
// reach when that is further. A table with a count is read below its count only.
std::uint32_t ReachableRecords(const GameTable& table, const GameLink& link);

// The read cache's extents for the game that `link` is open on: every table first, then, for a
// table whose indices reach past it, the stretch behind it. Returns the number written.
inline constexpr std::size_t kGameCacheExtentCount = 2 * kGameTableCount;
static_assert(kGameCacheExtentCount <= ReadCache::kMaxExtents);
std::size_t GameCacheExtents(const GameLink& link, CacheExtent (&extents)[kGameCacheExtentCount]);
