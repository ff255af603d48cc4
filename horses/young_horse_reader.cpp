// The young horse page's rows: every young horse the filter accepts, with its sire, its dam (whose
// name it is listed under unless it is a historical horse) and pending growth on request.
#include "horses/game_reads.h"
#include "horses/growth.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"

namespace {

// What a walk of the young horse table decides once from the filter.
struct YoungHorseWalk {
    explicit YoungHorseWalk(const HorseFilter& f) : filter(f) {}

    HorseFilter filter;
    // "セ" shows its owner's horses of every age and region.
    bool selectedOnly = (filter.ownerMask & kSelectedOwnerBit) != 0;
    bool regionTest = !selectedOnly && (filter.regionMask & kNoRegionTest) == 0;
    PendingGrowth growth;
};

// The tests on the record's own fields: a horse in the slot, its owner and its age.
bool AcceptsRecord(const YoungHorseWalk& walk, const YoungHorseRecord& young) {
    if (young.abilityIndex == kEmptyAbilityIndex) return false;
    if (!IsOwnerSelected(walk.filter.ownerMask, HolderOfOwnerCode(young.ownerCode))) return false;
    return walk.selectedOnly || IsAgeSelected(walk.filter.ageMask, young.age + 1);
}

// The tests on the ability record: the region of the farm.
bool AcceptsAbility(const YoungHorseWalk& walk, const AbilityRecord& ability) {
    return !walk.regionTest || IsRegionSelected(walk.filter.regionMask, ability.farmCode);
}

// The fields that come from the young horse record and from the table position.
void FillYoungHorseFields(HorseRow& row, const YoungHorseRecord& y, std::uint32_t slot) {
    const auto byte = [](std::uint32_t v) { return static_cast<std::uint8_t>(v); };
    row.sex = byte(y.sex);
    row.ageCode = byte(y.age + 1);
    row.flagRight = byte(y.flagRight);
    row.flagLeft = byte(y.flagLeft);
    row.longevity = byte(y.longevity);
    row.legTrouble = byte(y.legTrouble);
    row.throatTrouble = byte(y.throatTrouble);
    row.backTrouble = byte(y.backTrouble);
    row.growthLimit = byte(y.growthLimit);
    row.amuletRank = byte(y.amuletRank);
    row.ownerCode = static_cast<std::uint16_t>(y.ownerCode);
    row.priceUnits = static_cast<std::uint16_t>(y.valuation);
    MarkNotApplicable(row.growthDegree, row.stride, row.raceSense, row.condition,
                      row.conditionTrend, row.fatigue, row.trendHidden);
    row.horseAddress = y.address;
    row.tableIndex = static_cast<std::uint16_t>(slot);
    row.listIndex = 0;
}

// The row of an accepted horse: its parents, its name, the ability and record fields, and its
// growth when asked for.
ResultCode FillRow(const YoungHorseWalk& walk, const YoungHorseRecord& young,
                   const AbilityRecord& ability, std::uint32_t slot, HorseRow& row) {
    row = HorseRow{};
    ResultCode code = ReadParentNames(young.sireIndex, young.damIndex, row);
    if (code != ResultCode::Success) return code;
    // Listed as its dam's foal until it is a historical horse with a name of its own.
    std::memcpy(row.name, row.damName, sizeof row.name);
    FillAbilityFields(row, ability, young.abilityIndex);
    FillYoungHorseFields(row, young, slot);
    row.isHistorical = 0;
    if (young.historicalIndex < kNotHistorical) {
        code =
            ReadHistoricalName(young.historicalIndex, ability.farmCode, row.name, sizeof row.name);
        if (code != ResultCode::Success) return code;
        row.isHistorical = 1;
    }
    // Both owners' young horses grow.
    if (walk.filter.applyGrowth != kGrowthOff &&
        (young.ownerCode == kPlayerOwner || young.ownerCode == kSecondOwner)) {
        ApplyGrowthList(row, slot, walk.growth.list.get(), walk.growth.count);
    }
    return ResultCode::Success;
}

// Reads slot `slot` and, when the filter accepts its horse, fills `row` and sets `accepted`.
ResultCode ReadSlot(const YoungHorseWalk& walk, std::uint32_t slot, HorseRow& row, bool& accepted) {
    accepted = false;
    YoungHorseRecord young{};
    ResultCode code = ReadYoungHorseRecord(slot, &young);
    if (code != ResultCode::Success || !AcceptsRecord(walk, young)) return code;
    AbilityRecord ability{};
    code = ReadAbilityRecord(young.abilityIndex, &ability);
    if (code != ResultCode::Success || !AcceptsAbility(walk, ability)) return code;
    accepted = true;
    return FillRow(walk, young, ability, slot, row);
}

}  // namespace

ResultCode ReadYoungHorses(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    return RunCategoryRead(rowCount, rows, filter, kYoungHorseCapacity,
                           [&filter](HorseRow* scratch, std::uint32_t& accepted) -> ResultCode {
                               YoungHorseWalk walk(filter);
                               const ResultCode code =
                                   ReadPendingGrowth(filter, ReadYoungHorseGrowthList, walk.growth);
                               if (code != ResultCode::Success) return code;
                               return WalkSlots(
                                   kYoungHorseCapacity, scratch, accepted,
                                   [&walk](std::uint32_t slot, HorseRow& row, bool& taken) {
                                       return ReadSlot(walk, slot, row, taken);
                                   });
                           });
}
