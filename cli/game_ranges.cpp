#include "cli/game_ranges.h"

#include <algorithm>

#include "horses/game_layout.h"

namespace {

// How far the index fields that point into a table reach, in records.
constexpr std::uint32_t kStallionIndexReach = 1u << 11;   // sire and mated-stallion indices
constexpr std::uint32_t kBroodmareIndexReach = 1u << 14;  // dam indices
constexpr std::uint32_t kAbilityIndexReach = 1u << 15;    // ability indices of every category
constexpr std::uint32_t kPedigreeIndexReach = 1u << 16;   // pedigree indices, historical entries
constexpr std::uint32_t kSireLineIndexReach = 1u << 8;
constexpr std::uint32_t kNamePieceReach = 1u << 16;  // piece numbers are 16-bit
constexpr std::uint32_t kFreePieceCount = kLastFreeNamePiece - kFirstFreeNamePiece + 1;

MemoryRange Table(std::uint32_t base, std::uint32_t records, std::uint32_t recordSize) {
    // At most 65536 records of at most 948 bytes: the product stays well inside 32 bits.
    return MemoryRange{base, records * recordSize};
}

}  // namespace

std::vector<MemoryRange> GameSnapshotRanges(const std::uint32_t (&addresses)[kGameValueCount],
                                            const GameLink& link) {
    std::vector<MemoryRange> ranges;
    for (std::uint32_t address : addresses) ranges.push_back({address, 4});
    ranges.push_back(Table(link.data01, kYoungHorseCapacity, kYoungHorseRecordSize));
    ranges.push_back(Table(link.data02, kRacehorseCapacity, kRacehorseRecordSize));
    ranges.push_back(
        Table(link.data03, std::max(kStallionCapacity, kStallionIndexReach), kStallionRecordSize));
    ranges.push_back(Table(link.data04, std::max(kBroodmareCapacity, kBroodmareIndexReach),
                           kBroodmareRecordSize));
    ranges.push_back(Table(link.data05, kAbilityIndexReach, kAbilityRecordSize));
    ranges.push_back(Table(link.data06, kPedigreeIndexReach, kPedigreeRecordSize));
    ranges.push_back(Table(link.data07, kSireLineIndexReach, kSireLineRecordSize));
    ranges.push_back(
        Table(link.data08, std::min(link.data09, kNamePieceReach), kNamePieceRecordSize));
    ranges.push_back(Table(link.data10, kFreePieceCount, kFreeNamePieceSize));
    ranges.push_back(Table(link.data11, kHistoricalCapacity, kHistoricalEntrySize));
    ranges.push_back(Table(link.data12, kRacehorseGrowthCapacity, kRacehorseGrowthRecordSize));
    ranges.push_back(Table(link.data13, kYoungHorseGrowthCapacity, kYoungHorseGrowthRecordSize));
    ranges.push_back(Table(link.data14, kFemaleFamilyCapacity, kFemaleFamilyRecordSize));
    ranges.push_back(Table(link.data15, kFemaleLineCapacity, kFemaleLineRecordSize));
    return ranges;
}
