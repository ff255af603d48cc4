// What the four category readers share beyond the game reads: their heap blocks, the frame every
// reader runs in (link check, kana switch, read cache, scratch rows, the final copy), the walk of
// a table's slots, the one owner test, pending growth, and filling the fields that come from the
// ability record and from a horse's own pedigree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/game_layout.h"
#include "horses/game_tables.h"
#include "horses/horse_row.h"

// The readers' heap: std::malloc (rows are freed with FreeHorseRows). Tests set
// horseAllocationsBeforeFailure to n to let the next n allocations succeed and the following
// one fail; negative means never fail.
void* AllocateHorseMemory(std::size_t bytes);
extern std::int32_t horseAllocationsBeforeFailure;

// Frees a readers' block at the end of its scope.
struct HorseMemoryFree {
    void operator()(void* p) const { std::free(p); }
};

// Copies the eighteen ability fields, the ability record's address and its index into `row`.
void FillAbilityFields(HorseRow& row, const AbilityRecord& ability, std::uint32_t abilityIndex);

// Young horses and racehorses: the sire's pedigree (through the stallion table) gives `sireName`
// and the sire line, the dam's (through the broodmare table) `damName` and the female line.
ResultCode ReadParentNames(std::uint32_t sireIndex, std::uint32_t damIndex, HorseRow& row);

// Stallions and broodmares: the own pedigree gives the name, the sire's and dam's pedigrees give
// their names, and the own pedigree's indices give the sire line and the female line.
ResultCode ReadOwnPedigreeNames(std::uint32_t pedigreeIndex, HorseRow& row, PedigreeRecord* own);

// Who holds a horse, as the owner test sees it.
enum class HorseHolder : std::uint8_t { Player, SecondOwner, SelectedOwner, Other };

// Young horses and racehorses are held by their owner code: 43, 44, 45 (the "セ" box).
HorseHolder HolderOfOwnerCode(std::uint32_t ownerCode);

// Stallions and broodmares are held by the farm they are kept on: 30, 32 and 33 are the player's,
// 31 the second owner's.
HorseHolder HolderOfFarm(std::uint32_t farmCode);

// The owner test of every category. Every horse passes with kNoOwnerTest. Else, with
// kSelectedOwnerBit, only the selected owner's horses pass; else the player's pass with
// kPlayerOwnerBit and the second owner's with kSecondOwnerBit, and no other horse passes.
bool IsOwnerSelected(std::uint8_t ownerMask, HorseHolder holder);

// The owner mask as a category without the "セ" box sees it: that bit plays no part there.
constexpr std::uint8_t WithoutSelectedOwnerBit(std::uint8_t ownerMask) {
    return static_cast<std::uint8_t>(ownerMask & ~kSelectedOwnerBit);
}

// Stallions and broodmares: the region test (unless kNoRegionTest) and the owner test on the
// farm the horse is kept on.
bool IsBreedingFarmSelected(const HorseFilter& filter, std::uint32_t farmCode);

// The pending growth of a category's horses, read before its table when the filter asks for
// growth (else empty); freed at the end of the read.
struct PendingGrowth {
    std::unique_ptr<GrowthEntry, HorseMemoryFree> list;
    std::int32_t count = 0;
};
using GrowthListReader = ResultCode (*)(GrowthEntry** list, std::int32_t* count);
ResultCode ReadPendingGrowth(const HorseFilter& filter, GrowthListReader read,
                             PendingGrowth& growth);

// Sets every "not applicable" field in `fields` to 255.
template <class... Field>
void MarkNotApplicable(Field&... fields) {
    ((fields = kNotApplicable), ...);
}

// Runs one category read: link check (UnexpectedError with the out-parameters untouched), the
// kana switch, the read cache for the length of the call, a zeroed scratch block of
// `scratchRows` rows, `walk(scratch, accepted)` that fills the accepted rows in table order, and
// the copy into a block of exactly the accepted size. Every failure after the link check stores
// null and 0; every block is freed on every path.
template <class Walk>
ResultCode RunCategoryRead(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter,
                           std::uint32_t scratchRows, Walk&& walk) {
    if (!IsGameOpen() || rowCount == nullptr || rows == nullptr) {
        return ResultCode::UnexpectedError;
    }
    *rows = nullptr;
    *rowCount = 0;
    if (filter.kanaForeignNames != 0) gameLink.kanaNamesOnly = 1;
    CacheExtent tables[kGameCacheExtentCount];
    ReadCacheScope cache(tables, GameCacheExtents(gameLink, tables));

    HorseRow* scratch =
        static_cast<HorseRow*>(AllocateHorseMemory(std::size_t{scratchRows} * sizeof(HorseRow)));
    if (scratch == nullptr) return ResultCode::OutOfMemory;
    std::uint32_t accepted = 0;
    ResultCode code = walk(scratch, accepted);
    if (code == ResultCode::Success && accepted > 0) {
        auto* result =
            static_cast<HorseRow*>(AllocateHorseMemory(std::size_t{accepted} * sizeof(HorseRow)));
        if (result == nullptr) {
            code = ResultCode::OutOfMemory;
        } else {
            std::memcpy(result, scratch, std::size_t{accepted} * sizeof(HorseRow));
            *rows = result;
            *rowCount = static_cast<std::int32_t>(accepted);
        }
    }
    std::free(scratch);
    return code;
}

// Walks slots 0 to `capacity` - 1 in table order: `readSlot(slot, row, taken)` reads one slot
// into the next free scratch row and sets `taken` when the filter accepts its horse. Stops at
// the first failure and returns it.
template <class ReadSlot>
ResultCode WalkSlots(std::uint32_t capacity, HorseRow* scratch, std::uint32_t& accepted,
                     ReadSlot&& readSlot) {
    for (std::uint32_t slot = 0; slot < capacity; ++slot) {
        bool taken = false;
        const ResultCode code = readSlot(slot, scratch[accepted], taken);
        if (code != ResultCode::Success) return code;
        if (taken) ++accepted;
    }
    return ResultCode::Success;
}
