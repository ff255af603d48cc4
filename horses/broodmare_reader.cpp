// The broodmare page's rows: every active mare the filter accepts, named from her own pedigree,
// with her current mating: the stallion she was mated with and the historical horse recorded
// with that mating.
#include "horses/game_reads.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"

namespace {

// Broodmare rows hold 65535 where other categories hold an owner code.
constexpr std::uint16_t kNoOwner = 65535;

constexpr std::uint32_t kEmptyMare = 0;
constexpr std::uint32_t kNotInFoal = 2;

// An active mare in the slot.
bool AcceptsRecord(const BroodmareRecord& mare) {
    return mare.inactive == 0 && mare.abilityIndex != kEmptyAbilityIndex;
}

// The name of the stallion of the current mating, cut to the 16 bytes of the field. An empty mare
// has none; a mare not in foal keeps it only on a farm of the player.
ResultCode ReadMatedStallionName(const BroodmareRecord& mare, std::uint32_t farmCode,
                                 HorseRow& row) {
    std::memset(row.matedStallionName, 0, sizeof row.matedStallionName);
    if (mare.conceptionState == kEmptyMare) return ResultCode::Success;
    if (mare.conceptionState == kNotInFoal &&
        (farmCode < kPlayerFarmJapan || farmCode > kPlayerFarmEurope)) {
        return ResultCode::Success;
    }
    StallionRecord stallion{};
    ResultCode code = ReadStallionRecord(mare.matedStallionIndex, &stallion);
    if (code != ResultCode::Success) return code;
    PedigreeRecord pedigree{};
    char name[kHorseNameSize];
    code = ReadPedigree(stallion.pedigreeIndex, &pedigree, name);
    if (code != ResultCode::Success) return code;
    CopyGameText(reinterpret_cast<const std::uint8_t*>(name), sizeof name, row.matedStallionName,
                 sizeof row.matedStallionName);
    return ResultCode::Success;
}

// The names of an accepted mare: her own, her parents' and lines from her pedigree (kept in
// `own`), the historical horse of her mating and the stallion she was mated with.
ResultCode ReadMareNames(const BroodmareRecord& mare, const AbilityRecord& ability, HorseRow& row,
                         PedigreeRecord& own) {
    ResultCode code = ReadOwnPedigreeNames(mare.pedigreeIndex, row, &own);
    if (code != ResultCode::Success) return code;
    row.isHistorical = mare.historicalIndex < kNotHistorical ? 1 : 0;
    std::memset(row.matingHistoricalName, 0, sizeof row.matingHistoricalName);
    if (mare.matingHistoricalIndex < kNotHistorical) {
        code = ReadHistoricalName(mare.matingHistoricalIndex, ability.farmCode,
                                  row.matingHistoricalName, sizeof row.matingHistoricalName);
        if (code != ResultCode::Success) return code;
    }
    return ReadMatedStallionName(mare, ability.farmCode, row);
}

// The row of an accepted mare: her names, the ability and record fields.
ResultCode FillRow(const BroodmareRecord& mare, const AbilityRecord& ability, std::uint32_t slot,
                   HorseRow& row) {
    row = HorseRow{};
    PedigreeRecord own{};
    const ResultCode code = ReadMareNames(mare, ability, row, own);
    if (code != ResultCode::Success) return code;
    FillAbilityFields(row, ability, mare.abilityIndex);
    row.sex = 1;
    row.ageCode = static_cast<std::uint8_t>(mare.age + 3);
    row.factors = static_cast<std::uint8_t>(own.factors);
    row.conceptionState = static_cast<std::uint8_t>(mare.conceptionState);
    row.amuletRank = static_cast<std::uint8_t>(mare.amuletRank);
    row.priceUnits = static_cast<std::uint16_t>(mare.valuation);
    row.ownerCode = kNoOwner;
    MarkNotApplicable(row.flagRight, row.flagLeft, row.growthDegree, row.longevity, row.stride,
                      row.legTrouble, row.throatTrouble, row.backTrouble, row.raceSense,
                      row.growthLimit, row.condition, row.conditionTrend, row.fatigue,
                      row.trendHidden);
    row.horseAddress = mare.address;
    row.tableIndex = static_cast<std::uint16_t>(slot);
    row.listIndex = 0;
    return ResultCode::Success;
}

// Reads slot `slot` and, when the filter accepts its mare, fills `row` and sets `accepted`.
ResultCode ReadSlot(const HorseFilter& filter, std::uint32_t slot, HorseRow& row, bool& accepted) {
    accepted = false;
    BroodmareRecord mare{};
    ResultCode code = ReadBroodmareRecord(slot, &mare);
    if (code != ResultCode::Success || !AcceptsRecord(mare)) return code;
    AbilityRecord ability{};
    code = ReadAbilityRecord(mare.abilityIndex, &ability);
    if (code != ResultCode::Success || !IsBreedingFarmSelected(filter, ability.farmCode)) {
        return code;
    }
    accepted = true;
    return FillRow(mare, ability, slot, row);
}

}  // namespace

ResultCode ReadBroodmares(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    return RunCategoryRead(rowCount, rows, filter, kBroodmareCapacity,
                           [&filter](HorseRow* scratch, std::uint32_t& accepted) -> ResultCode {
                               return WalkSlots(
                                   kBroodmareCapacity, scratch, accepted,
                                   [&filter](std::uint32_t slot, HorseRow& row, bool& taken) {
                                       return ReadSlot(filter, slot, row, taken);
                                   });
                           });
}
