// The stallion page's rows: every active stallion the filter accepts, named from its own
// pedigree, owned by the farm it stands on.
#include "horses/game_reads.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"

namespace {

// Room for more rows than the 2000 slots need, as the young horse table has.
constexpr std::uint32_t kStallionScratchRows = kYoungHorseCapacity;
static_assert(kStallionScratchRows >= kStallionCapacity);

// An active stallion in the slot.
bool AcceptsRecord(const StallionRecord& stallion) {
    return stallion.inactive == 0 && stallion.abilityIndex != kEmptyAbilityIndex;
}

// The row of an accepted stallion: names from its pedigree, the ability and record fields.
ResultCode FillRow(const StallionRecord& stallion, const AbilityRecord& ability, std::uint32_t slot,
                   HorseRow& row) {
    row = HorseRow{};
    PedigreeRecord own{};
    const ResultCode code = ReadOwnPedigreeNames(stallion.pedigreeIndex, row, &own);
    if (code != ResultCode::Success) return code;
    FillAbilityFields(row, ability, stallion.abilityIndex);
    row.sex = 0;
    row.ageCode = static_cast<std::uint8_t>(stallion.age + 3);
    row.factors = static_cast<std::uint8_t>(own.factors);
    row.isHistorical = stallion.historicalIndex < kNotHistorical ? 1 : 0;
    row.priceUnits = static_cast<std::uint16_t>(stallion.studFee);
    row.ownerCode = kNotApplicable;
    MarkNotApplicable(row.flagRight, row.flagLeft, row.growthDegree, row.longevity, row.stride,
                      row.legTrouble, row.throatTrouble, row.backTrouble, row.raceSense,
                      row.growthLimit, row.condition, row.conditionTrend, row.fatigue,
                      row.trendHidden, row.amuletRank);
    row.horseAddress = stallion.address;
    row.tableIndex = static_cast<std::uint16_t>(slot);
    row.listIndex = 0;
    return ResultCode::Success;
}

// Reads slot `slot` and, when the filter accepts its stallion, fills `row` and sets `accepted`.
ResultCode ReadSlot(const HorseFilter& filter, std::uint32_t slot, HorseRow& row, bool& accepted) {
    accepted = false;
    StallionRecord stallion{};
    ResultCode code = ReadStallionRecord(slot, &stallion);
    if (code != ResultCode::Success || !AcceptsRecord(stallion)) return code;
    AbilityRecord ability{};
    code = ReadAbilityRecord(stallion.abilityIndex, &ability);
    if (code != ResultCode::Success || !IsBreedingFarmSelected(filter, ability.farmCode)) {
        return code;
    }
    accepted = true;
    return FillRow(stallion, ability, slot, row);
}

}  // namespace

ResultCode ReadStallions(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    return RunCategoryRead(rowCount, rows, filter, kStallionScratchRows,
                           [&filter](HorseRow* scratch, std::uint32_t& accepted) -> ResultCode {
                               return WalkSlots(
                                   kStallionCapacity, scratch, accepted,
                                   [&filter](std::uint32_t slot, HorseRow& row, bool& taken) {
                                       return ReadSlot(filter, slot, row, taken);
                                   });
                           });
}
