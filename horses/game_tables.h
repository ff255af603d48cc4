// The game's tables in one list: for each, the value of Zelkor.dat that gives its address, its
// record size, the records the game keeps in it and how far the index fields that point into it
// reach. The read cache fetches by this list and a snapshot captures by it, so the two always
// agree on where the tables lie and how far a refresh reads in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "gamelink/snapshot_capture.h"
#include "horses/game_layout.h"

// The game values by what they hold: the numbers of their keys DATA01 to DATA15.
namespace game_value {
constexpr int kYoungHorses = 1;
constexpr int kRacehorses = 2;
constexpr int kStallions = 3;
constexpr int kBroodmares = 4;
constexpr int kAbilities = 5;
constexpr int kPedigrees = 6;
constexpr int kSireLines = 7;
constexpr int kNamePieces = 8;
constexpr int kNamePieceCount = 9;  // a count, not an address
constexpr int kFreeNamePieces = 10;
constexpr int kHistoricalHorses = 11;
constexpr int kRacehorseGrowth = 12;
constexpr int kYoungHorseGrowth = 13;
constexpr int kFemaleFamilies = 14;
constexpr int kFemaleLines = 15;

// The two growth tables, and the category table whose horses each one grows.
constexpr bool IsGrowthTable(int key) {
    return key == kRacehorseGrowth || key == kYoungHorseGrowth;
}
constexpr int GrownTable(int growthKey) {
    return growthKey == kYoungHorseGrowth ? kYoungHorses : kRacehorses;
}
}  // namespace game_value

struct GameTable {
    const char* name;          // what the table holds, as reports name it (code page 932)
    int addressValue;          // the game value (1 to 15, key DATAnn) that holds its address
    std::uint32_t recordSize;  // bytes
    std::uint32_t capacity;    // records the game keeps; 0 where a count value gives them
    int countValue;            // the game value that holds the record count; 0 for none
    std::uint32_t indexReach;  // records that the index fields pointing into it can name
    bool walked;               // the readers walk every record of it, so a refresh reads it whole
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
//   category and growth tables are walked to their capacity (`walked`).
inline constexpr GameTable kGameTables[] = {
    {"幼駒", game_value::kYoungHorses, kYoungHorseRecordSize, kYoungHorseCapacity, 0,
     kYoungHorseCapacity, true},
    {"競走馬", game_value::kRacehorses, kRacehorseRecordSize, kRacehorseCapacity, 0,
     kRacehorseCapacity, true},
    {"種牡馬", game_value::kStallions, kStallionRecordSize, kStallionCapacity, 0,
     std::uint32_t{1} << 11, true},
    {"繁殖牝馬", game_value::kBroodmares, kBroodmareRecordSize, kBroodmareCapacity, 0,
     std::uint32_t{1} << 14, true},
    {"能力", game_value::kAbilities, kAbilityRecordSize, std::uint32_t{1} << 15, 0,
     std::uint32_t{1} << 15, false},
    {"血統", game_value::kPedigrees, kPedigreeRecordSize, std::uint32_t{1} << 16, 0,
     std::uint32_t{1} << 16, false},
    {"父系", game_value::kSireLines, kSireLineRecordSize, std::uint32_t{1} << 8, 0,
     std::uint32_t{1} << 8, false},
    {"馬名辞書", game_value::kNamePieces, kNamePieceRecordSize, 0, game_value::kNamePieceCount,
     std::uint32_t{1} << 16, false},
    {"自由馬名", game_value::kFreeNamePieces, kFreeNamePieceSize,
     kLastFreeNamePiece - kFirstFreeNamePiece + 1, 0, kLastFreeNamePiece - kFirstFreeNamePiece + 1,
     false},
    {"史実馬", game_value::kHistoricalHorses, kHistoricalEntrySize, kHistoricalCapacity, 0,
     kHistoricalCapacity, false},
    {"競走馬の成長", game_value::kRacehorseGrowth, kRacehorseGrowthRecordSize,
     kRacehorseGrowthCapacity, 0, kRacehorseGrowthCapacity, true},
    {"幼駒の成長", game_value::kYoungHorseGrowth, kYoungHorseGrowthRecordSize,
     kYoungHorseGrowthCapacity, 0, kYoungHorseGrowthCapacity, true},
    {"牝系ファミリー", game_value::kFemaleFamilies, kFemaleFamilyRecordSize, kFemaleFamilyCapacity,
     0, kFemaleFamilyCapacity, false},
    {"牝系", game_value::kFemaleLines, kFemaleLineRecordSize, kFemaleLineCapacity, 0,
     kFemaleLineCapacity, false},
};
inline constexpr std::size_t kGameTableCount = std::size(kGameTables);

// What the name-piece count (DATA09) is called in reports, code page 932.
inline constexpr const char* kNamePieceCountName = "馬名辞書の件数";

// The table that game value `number` (1 to 15) locates; null for the count (DATA09) and for a
// number outside 1 to 15.
const GameTable* TableOfGameValue(int number);

// What game value `number` leads to, as reports name it: its table's name, or the count's; "" for
// a number outside 1 to 15.
const char* GameValueName(int number);

// The address of `table` in the game that `link` is open on.
std::uint32_t TableAddress(const GameTable& table, const GameLink& link);

// The records of `table` that the game keeps and the readers walk: its capacity, or its count
// (up to the reach of the indices) where a count value gives it, `count` being that value.
std::uint32_t TableRecords(const GameTable& table, std::uint32_t count);
std::uint32_t TableRecords(const GameTable& table, const GameLink& link);

// The records of `table` that a refresh can read: its records, or as far as the indices into it
// reach when that is further. A table with a count is read below its count only.
std::uint32_t ReachableRecords(const GameTable& table, const GameLink& link);

// The read cache's extents for the game that `link` is open on: every table first, then, for a
// table whose indices reach past it, the stretch behind it. Returns the number written.
inline constexpr std::size_t kGameCacheExtentCount = 2 * kGameTableCount;
static_assert(kGameCacheExtentCount <= ReadCache::kMaxExtents);
std::size_t GameCacheExtents(const GameLink& link, CacheExtent (&extents)[kGameCacheExtentCount]);

// What a snapshot of the game takes: the four bytes of each of the fifteen values at
// `addresses`, then every table of the list that `link`'s values locate, in the list's order, as
// far as a refresh can read in it (its reachable records).
std::vector<MemoryRange> GameSnapshotRanges(const std::uint32_t (&addresses)[kGameValueCount],
                                            const GameLink& link);
