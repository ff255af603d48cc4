// What the four category readers share beyond the record decoders: their heap blocks, the frame
// every reader runs in (link check, kana switch, read cache, scratch rows, the final copy), and
// filling the fields that come from the ability record and from a horse's own pedigree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/game_layout.h"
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

// The owner test of stallions and broodmares, on the farm where the horse is kept.
bool IsFarmOwnerSelected(std::uint8_t ownerMask, std::uint32_t farmCode);

// Where the game's tables lie, from the open link's values and the capacities the readers walk:
// the read cache fetches inside these stretches only. Returns the number of extents written.
constexpr std::size_t kGameTableCount = 14;
std::size_t GameTableExtents(CacheExtent (&extents)[kGameTableCount]);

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
    CacheExtent tables[kGameTableCount];
    ReadCacheScope cache(tables, GameTableExtents(tables));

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
