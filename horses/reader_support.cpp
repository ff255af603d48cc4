#include "horses/reader_support.h"

#include <algorithm>
#include <iterator>

#include "horses/record_decoders.h"

std::int32_t horseAllocationsBeforeFailure = -1;

void* AllocateHorseMemory(std::size_t bytes) {
    if (horseAllocationsBeforeFailure == 0) return nullptr;
    if (horseAllocationsBeforeFailure > 0) --horseAllocationsBeforeFailure;
    return std::malloc(bytes);
}

std::size_t GameTableExtents(CacheExtent (&extents)[kGameTableCount]) {
    const auto extent = [](std::uint32_t address, std::uint64_t records, std::uint32_t size) {
        // A count so large that the table would pass the end of the address space is cut there.
        const std::uint64_t length = std::min<std::uint64_t>(records * size, 0xFFFFFFFFu);
        return CacheExtent{address, static_cast<std::uint32_t>(length)};
    };
    const GameLink& g = gameLink;
    const CacheExtent all[kGameTableCount] = {
        extent(g.data01, kYoungHorseCapacity, kYoungHorseRecordSize),
        extent(g.data02, kRacehorseCapacity, kRacehorseRecordSize),
        extent(g.data03, kStallionCapacity, kStallionRecordSize),
        extent(g.data04, kBroodmareCapacity, kBroodmareRecordSize),
        extent(g.data05, std::uint64_t{1} << 15, kAbilityRecordSize),  // 15-bit indices
        extent(g.data06, std::uint64_t{1} << 16, kPedigreeRecordSize),  // 16-bit indices
        extent(g.data07, std::uint64_t{1} << 8, kSireLineRecordSize),   // 8-bit indices
        extent(g.data08, g.data09, kNamePieceRecordSize),
        extent(g.data10, kLastFreeNamePiece - kFirstFreeNamePiece + 1, kFreeNamePieceSize),
        extent(g.data11, kHistoricalCapacity, kHistoricalEntrySize),
        extent(g.data12, kRacehorseGrowthCapacity, kRacehorseGrowthRecordSize),
        extent(g.data13, kYoungHorseGrowthCapacity, kYoungHorseGrowthRecordSize),
        extent(g.data14, kFemaleFamilyCapacity, kFemaleFamilyRecordSize),
        extent(g.data15, kFemaleLineCapacity, kFemaleLineRecordSize),
    };
    std::copy(std::begin(all), std::end(all), std::begin(extents));
    return kGameTableCount;
}

void FillAbilityFields(HorseRow& row, const AbilityRecord& a, std::uint32_t abilityIndex) {
    // Every ability field is at most 9 bits wide; the byte fields are at most 7.
    const auto byte = [](std::uint32_t v) { return static_cast<std::uint8_t>(v); };
    row.speed = byte(a.speed);
    row.stamina = byte(a.stamina);
    row.temperament = byte(a.temperament);
    row.power = byte(a.power);
    row.flexibility = byte(a.flexibility);
    row.burst = byte(a.burst);
    row.guts = byte(a.guts);
    row.wisdom = byte(a.wisdom);
    row.trackAptitude = byte(a.trackAptitude);
    row.mentality = byte(a.mentality);
    row.growthType = byte(a.growthType);
    row.health = byte(a.health);
    row.flagSmall = byte(a.flagSmall);
    row.growthPower = byte(a.growthPower);
    row.coatColor = byte(a.coatColor);
    row.produceRating = byte(a.produceRating);
    row.runningStyle = byte(a.runningStyle);
    row.farmCode = static_cast<std::uint16_t>(a.farmCode);
    row.abilityAddress = a.address;
    row.abilityIndex = static_cast<std::uint16_t>(abilityIndex);
}

ResultCode ReadParentNames(std::uint32_t sireIndex, std::uint32_t damIndex, HorseRow& row) {
    StallionRecord sire{};
    ResultCode code = ReadStallionRecord(sireIndex, &sire);
    if (code != ResultCode::Success) return code;
    PedigreeRecord pedigree{};
    code = ReadPedigree(sire.pedigreeIndex, &pedigree, row.sireName);
    if (code != ResultCode::Success) return code;
    // A young horse's or racehorse's line is its sire's line.
    code = ReadSireLineName(pedigree.sireLineIndex, row.sireLineName, sizeof row.sireLineName);
    if (code != ResultCode::Success) return code;

    BroodmareRecord dam{};
    code = ReadBroodmareRecord(damIndex, &dam);
    if (code != ResultCode::Success) return code;
    code = ReadPedigree(dam.pedigreeIndex, &pedigree, row.damName);
    if (code != ResultCode::Success) return code;
    // Its female line is its dam's.
    std::memset(row.femaleLineName, 0, sizeof row.femaleLineName);
    if (pedigree.femaleFamilyIndex < kNoFemaleFamily) {
        code = ReadFemaleLineName(pedigree.femaleFamilyIndex, row.femaleLineName);
    }
    return code;
}

ResultCode ReadOwnPedigreeNames(std::uint32_t pedigreeIndex, HorseRow& row, PedigreeRecord* own) {
    ResultCode code = ReadPedigree(pedigreeIndex, own, row.name);
    if (code != ResultCode::Success) return code;
    PedigreeRecord parent{};
    code = ReadPedigree(own->sirePedigreeIndex, &parent, row.sireName);
    if (code != ResultCode::Success) return code;
    code = ReadPedigree(own->damPedigreeIndex, &parent, row.damName);
    if (code != ResultCode::Success) return code;
    code = ReadSireLineName(own->sireLineIndex, row.sireLineName, sizeof row.sireLineName);
    if (code != ResultCode::Success) return code;
    std::memset(row.femaleLineName, 0, sizeof row.femaleLineName);
    if (own->femaleFamilyIndex < kNoFemaleFamily) {
        code = ReadFemaleLineName(own->femaleFamilyIndex, row.femaleLineName);
    }
    return code;
}

bool IsFarmOwnerSelected(std::uint8_t ownerMask, std::uint32_t farmCode) {
    if ((ownerMask & 0x08) != 0) return true;
    if (IsPlayerFarm(farmCode)) return (ownerMask & 0x01) != 0;
    if (farmCode == kSecondOwnerFarm) return (ownerMask & 0x02) != 0;
    return false;
}
