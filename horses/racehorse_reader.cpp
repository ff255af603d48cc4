// The racehorse page's rows: every racehorse the filter accepts, named from its own two name
// pieces, with its sire and dam and, for the player's horses, pending growth on request.
#include "horses/game_reads.h"
#include "horses/growth.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"

namespace {

// What a walk of the racehorse table decides once from the filter.
struct RacehorseWalk {
    explicit RacehorseWalk(const HorseFilter& f) : filter(f) {}

    HorseFilter filter;
    bool regionTest = (filter.regionMask & kNoRegionTest) == 0;
    PendingGrowth growth;
};

// The tests on the record's own fields: a horse in the slot, its age and its owner.
bool AcceptsRecord(const RacehorseWalk& walk, const RacehorseRecord& race) {
    // Slots the game does not use carry the same empty mark as the other tables.
    if (race.abilityIndex == kEmptyAbilityIndex) return false;
    if (!IsAgeSelected(walk.filter.ageMask, race.age + 3)) return false;
    return IsOwnerSelected(WithoutSelectedOwnerBit(walk.filter.ownerMask),
                           HolderOfOwnerCode(race.ownerCode));
}

// The tests on the ability record: the region of the farm.
bool AcceptsAbility(const RacehorseWalk& walk, const AbilityRecord& ability) {
    return !walk.regionTest || IsRegionSelected(walk.filter.regionMask, ability.farmCode);
}

void FillRacehorseFields(HorseRow& row, const RacehorseRecord& r, std::uint32_t slot) {
    const auto byte = [](std::uint32_t v) { return static_cast<std::uint8_t>(v); };
    row.sex = byte(r.sex == 0 && r.gelded != 0 ? 2 : r.sex);
    row.ageCode = byte(r.age + 3);
    row.flagRight = byte(r.flagRight);
    row.flagLeft = byte(r.flagLeft);
    row.growthDegree = byte(r.growthDegree);
    row.longevity = byte(r.longevity);
    row.stride = byte(r.stride);
    row.legTrouble = byte(r.legTrouble);
    row.throatTrouble = byte(r.throatTrouble);
    row.backTrouble = byte(r.backTrouble);
    row.raceSense = byte(r.raceSense);
    row.growthLimit = byte(r.growthLimit);
    row.condition = byte(r.condition);
    row.conditionTrend = byte(r.conditionTrend);
    row.fatigue = byte(r.fatigue);
    row.trendHidden = byte(r.trendHidden);
    row.ownerCode = static_cast<std::uint16_t>(r.ownerCode);
    row.isHistorical = r.historicalIndex < kNotHistorical ? 1 : 0;
    row.amuletRank = kNotApplicable;
    row.priceUnits = 0;
    row.horseAddress = r.address;
    row.tableIndex = static_cast<std::uint16_t>(slot);
    row.listIndex = 0;
}

// The row of an accepted horse: its own name, its parents, the ability and record fields, and its
// growth when asked for.
ResultCode FillRow(const RacehorseWalk& walk, const RacehorseRecord& race,
                   const AbilityRecord& ability, std::uint32_t slot, HorseRow& row) {
    row = HorseRow{};
    // The player's horses and horses kept in Japan always carry their kana name.
    const bool alphabet = gameLink.kanaNamesOnly == 0 &&
                          !IsRegionSelected(kJapanBit, ability.farmCode) &&
                          race.ownerCode != kPlayerOwner;
    ResultCode code =
        ComposeName(race.namePiece1, race.namePiece2, alphabet, row.name, sizeof row.name);
    if (code != ResultCode::Success) return code;
    code = ReadParentNames(race.sireIndex, race.damIndex, row);
    if (code != ResultCode::Success) return code;
    FillAbilityFields(row, ability, race.abilityIndex);
    FillRacehorseFields(row, race, slot);
    // Only the player's racehorses grow.
    if (walk.filter.applyGrowth != kGrowthOff && race.ownerCode == kPlayerOwner) {
        ApplyGrowthList(row, slot, walk.growth.list.get(), walk.growth.count);
    }
    return ResultCode::Success;
}

// Reads slot `slot` and, when the filter accepts its horse, fills `row` and sets `accepted`.
ResultCode ReadSlot(const RacehorseWalk& walk, std::uint32_t slot, HorseRow& row, bool& accepted) {
    accepted = false;
    RacehorseRecord race{};
    ResultCode code = ReadRacehorseRecord(slot, &race);
    if (code != ResultCode::Success || !AcceptsRecord(walk, race)) return code;
    AbilityRecord ability{};
    code = ReadAbilityRecord(race.abilityIndex, &ability);
    if (code != ResultCode::Success || !AcceptsAbility(walk, ability)) return code;
    accepted = true;
    return FillRow(walk, race, ability, slot, row);
}

}  // namespace

ResultCode ReadRacehorses(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    return RunCategoryRead(
        rowCount, rows, filter, kRacehorseCapacity,
        [&filter](HorseRow* scratch, std::uint32_t& accepted) -> ResultCode {
            RacehorseWalk walk(filter);
            const ResultCode code = ReadPendingGrowth(filter, ReadRacehorseGrowthList, walk.growth);
            if (code != ResultCode::Success) return code;
            return WalkSlots(kRacehorseCapacity, scratch, accepted,
                             [&walk](std::uint32_t slot, HorseRow& row, bool& taken) {
                                 return ReadSlot(walk, slot, row, taken);
                             });
        });
}
