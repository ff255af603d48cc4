// The young horse page's rows: every young horse the filter accepts, with its sire, its dam (whose
// name it is listed under unless it is a historical horse) and pending growth on request.
#include <memory>

#include "horses/growth.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"
#include "horses/record_decoders.h"

namespace {

bool IsOwnerSelected(std::uint8_t ownerMask, std::uint32_t ownerCode) {
    if ((ownerMask & 0x08) != 0) return true;
    if ((ownerMask & 0x04) != 0) return ownerCode == kSelectedYoungOwner;
    if (ownerCode == kPlayerOwner) return (ownerMask & 0x01) != 0;
    if (ownerCode == kSecondOwner) return (ownerMask & 0x02) != 0;
    return false;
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

}  // namespace

ResultCode ReadYoungHorses(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    return RunCategoryRead(
        rowCount, rows, filter, kYoungHorseCapacity,
        [&filter](HorseRow* scratch, std::uint32_t& accepted) -> ResultCode {
            std::unique_ptr<GrowthEntry, HorseMemoryFree> growth;
            std::int32_t growthCount = 0;
            if (filter.applyGrowth != 0) {
                GrowthEntry* list = nullptr;
                const ResultCode code = ReadYoungHorseGrowthList(&list, &growthCount);
                growth.reset(list);
                if (code != ResultCode::Success) return code;
            }
            const bool selectedOnly = (filter.ownerMask & 0x04) != 0;
            const bool regionTest = !selectedOnly && (filter.regionMask & 0x08) == 0;

            for (std::uint32_t slot = 0; slot < kYoungHorseCapacity; ++slot) {
                YoungHorseRecord young{};
                ResultCode code = ReadYoungHorseRecord(slot, &young);
                if (code != ResultCode::Success) return code;
                if (young.abilityIndex == kEmptyAbilityIndex) continue;
                if (!IsOwnerSelected(filter.ownerMask, young.ownerCode)) continue;
                // "セ" shows its horses of every age and region.
                if (!selectedOnly && !IsAgeSelected(filter.ageMask, young.age + 1)) continue;
                AbilityRecord ability{};
                code = ReadAbilityRecord(young.abilityIndex, &ability);
                if (code != ResultCode::Success) return code;
                if (regionTest && !IsRegionSelected(filter.regionMask, ability.farmCode)) continue;

                HorseRow& row = scratch[accepted];
                row = HorseRow{};
                code = ReadParentNames(young.sireIndex, young.damIndex, row);
                if (code != ResultCode::Success) return code;
                // Listed as its dam's foal until it is a historical horse with a name of its own.
                std::memcpy(row.name, row.damName, sizeof row.name);
                FillAbilityFields(row, ability, young.abilityIndex);
                FillYoungHorseFields(row, young, slot);
                row.isHistorical = 0;
                if (young.historicalIndex < kNotHistorical) {
                    code = ReadHistoricalName(young.historicalIndex, ability.farmCode, row.name,
                                              sizeof row.name);
                    if (code != ResultCode::Success) return code;
                    row.isHistorical = 1;
                }
                if (filter.applyGrowth != 0 &&
                    (young.ownerCode == kPlayerOwner || young.ownerCode == kSecondOwner)) {
                    ApplyGrowthList(row, slot, growth.get(), growthCount);
                }
                ++accepted;
            }
            return ResultCode::Success;
        });
}
