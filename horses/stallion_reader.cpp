// The stallion page's rows: every active stallion the filter accepts, named from its own
// pedigree, owned by the farm it stands on.
#include "horses/horse_row.h"
#include "horses/reader_support.h"
#include "horses/record_decoders.h"

namespace {

// Room for more rows than the 2000 slots need, as the young horse table has.
constexpr std::uint32_t kStallionScratchRows = kYoungHorseCapacity;
static_assert(kStallionScratchRows >= kStallionCapacity);

}  // namespace

ResultCode ReadStallions(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    return RunCategoryRead(
        rowCount, rows, filter, kStallionScratchRows,
        [&filter](HorseRow* scratch, std::uint32_t& accepted) -> ResultCode {
            const bool regionTest = (filter.regionMask & 0x08) == 0;
            for (std::uint32_t slot = 0; slot < kStallionCapacity; ++slot) {
                StallionRecord stallion{};
                ResultCode code = ReadStallionRecord(slot, &stallion);
                if (code != ResultCode::Success) return code;
                if (stallion.inactive != 0 || stallion.abilityIndex == kEmptyAbilityIndex) continue;
                AbilityRecord ability{};
                code = ReadAbilityRecord(stallion.abilityIndex, &ability);
                if (code != ResultCode::Success) return code;
                if (regionTest && !IsRegionSelected(filter.regionMask, ability.farmCode)) continue;
                if (!IsFarmOwnerSelected(filter.ownerMask, ability.farmCode)) continue;

                HorseRow& row = scratch[accepted];
                row = HorseRow{};
                PedigreeRecord own{};
                code = ReadOwnPedigreeNames(stallion.pedigreeIndex, row, &own);
                if (code != ResultCode::Success) return code;
                FillAbilityFields(row, ability, stallion.abilityIndex);
                row.sex = 0;
                row.ageCode = static_cast<std::uint8_t>(stallion.age + 3);
                row.factors = static_cast<std::uint8_t>(own.factors);
                row.isHistorical = stallion.historicalIndex < kNotHistorical ? 1 : 0;
                row.priceUnits = static_cast<std::uint16_t>(stallion.studFee);
                row.ownerCode = kNotApplicable;
                MarkNotApplicable(row.flagRight, row.flagLeft, row.growthDegree, row.longevity,
                                  row.stride, row.legTrouble, row.throatTrouble, row.backTrouble,
                                  row.raceSense, row.growthLimit, row.condition, row.conditionTrend,
                                  row.fatigue, row.trendHidden, row.amuletRank);
                row.horseAddress = stallion.address;
                row.tableIndex = static_cast<std::uint16_t>(slot);
                row.listIndex = 0;
                ++accepted;
            }
            return ResultCode::Success;
        });
}
