// The racehorse page's rows: every racehorse the filter accepts, named from its own two name
// pieces, with its sire and dam and, for the player's horses, pending growth on request.
#include <memory>

#include "horses/growth.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"
#include "horses/record_decoders.h"

namespace {

bool IsOwnerSelected(std::uint8_t ownerMask, std::uint32_t ownerCode) {
    if ((ownerMask & 0x08) != 0) return true;
    if (ownerCode == kPlayerOwner) return (ownerMask & 0x01) != 0;
    if (ownerCode == kSecondOwner) return (ownerMask & 0x02) != 0;
    return false;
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

}  // namespace

ResultCode ReadRacehorses(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    return RunCategoryRead(
        rowCount, rows, filter, kRacehorseCapacity,
        [&filter](HorseRow* scratch, std::uint32_t& accepted) -> ResultCode {
            std::unique_ptr<GrowthEntry, HorseMemoryFree> growth;
            std::int32_t growthCount = 0;
            if (filter.applyGrowth != 0) {
                GrowthEntry* list = nullptr;
                const ResultCode code = ReadRacehorseGrowthList(&list, &growthCount);
                growth.reset(list);
                if (code != ResultCode::Success) return code;
            }
            const bool regionTest = (filter.regionMask & 0x08) == 0;

            for (std::uint32_t slot = 0; slot < kRacehorseCapacity; ++slot) {
                RacehorseRecord race{};
                ResultCode code = ReadRacehorseRecord(slot, &race);
                if (code != ResultCode::Success) return code;
                // Slots the game does not use carry the same empty mark as the other tables.
                if (race.abilityIndex == kEmptyAbilityIndex) continue;
                if (!IsAgeSelected(filter.ageMask, race.age + 3)) continue;
                if (!IsOwnerSelected(filter.ownerMask, race.ownerCode)) continue;
                AbilityRecord ability{};
                code = ReadAbilityRecord(race.abilityIndex, &ability);
                if (code != ResultCode::Success) return code;
                if (regionTest && !IsRegionSelected(filter.regionMask, ability.farmCode)) continue;

                HorseRow& row = scratch[accepted];
                row = HorseRow{};
                // The player's horses and horses kept in Japan always carry their kana name.
                const bool alphabet = gameLink.kanaNamesOnly == 0 &&
                                      !IsRegionSelected(0x01, ability.farmCode) &&
                                      race.ownerCode != kPlayerOwner;
                code = ComposeName(race.namePiece1, race.namePiece2, alphabet, row.name,
                                   sizeof row.name);
                if (code != ResultCode::Success) return code;
                code = ReadParentNames(race.sireIndex, race.damIndex, row);
                if (code != ResultCode::Success) return code;
                FillAbilityFields(row, ability, race.abilityIndex);
                FillRacehorseFields(row, race, slot);
                if (filter.applyGrowth != 0 && race.ownerCode == kPlayerOwner) {
                    ApplyGrowthList(row, slot, growth.get(), growthCount);
                }
                ++accepted;
            }
            return ResultCode::Success;
        });
}
