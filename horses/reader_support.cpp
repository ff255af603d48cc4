// The readers' shared pieces: heap blocks, a row's ability and pedigree fields, the owner and
// breeding-farm tests, and pending growth read when the filter asks for it.
#include "horses/reader_support.h"

#include "horses/game_reads.h"

// Fills the parts of a row that come from ability and pedigree records, and decides whether a
// filter lets an owner or a farm through. The name readers chain game reads, later ones taking
// their index from a record already read, and stop at the first failure, so a failed call can
// leave the row partly filled. Owner codes and farm codes are both turned into a HorseHolder
// first, so one owner test serves both. The counter below is kept between calls: negative leaves
// allocation alone, while 2 lets two calls through and makes later ones return null.
std::int32_t horseAllocationsBeforeFailure = -1;

// The count stays at 0 once it gets there, so calls keep failing until it is set again. The block
// is uninitialised and must be released with free.
void* AllocateHorseMemory(std::size_t bytes) {
    if (horseAllocationsBeforeFailure == 0) return nullptr;
    if (horseAllocationsBeforeFailure > 0) --horseAllocationsBeforeFailure;
    return std::malloc(bytes);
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
    // Needs 16 bits: a 9-bit value such as 300 would become 44 in a byte.
    row.farmCode = static_cast<std::uint16_t>(a.farmCode);
    row.abilityAddress = a.address;
    row.abilityIndex = static_cast<std::uint16_t>(abilityIndex);
}

// The indexes point into the stallion and broodmare tables, so each parent takes two reads: its
// record, then the pedigree that record names.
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
    // Overwrites the sire's pedigree, so the sire line must already have been read.
    code = ReadPedigree(dam.pedigreeIndex, &pedigree, row.damName);
    if (code != ResultCode::Success) return code;
    // Its female line is its dam's.
    std::memset(row.femaleLineName, 0, sizeof row.femaleLineName);
    // Without a family the name stays empty and the result is still Success.
    if (pedigree.femaleFamilyIndex < kNoFemaleFamily) {
        code = ReadFemaleLineName(pedigree.femaleFamilyIndex, row.femaleLineName);
    }
    return code;
}

// Parents are reached by pedigree index directly, and both line names come from the horse's own
// pedigree, which the caller gets back in `own`.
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

HorseHolder HolderOfOwnerCode(std::uint32_t ownerCode) {
    if (ownerCode == kPlayerOwner) return HorseHolder::Player;
    if (ownerCode == kSecondOwner) return HorseHolder::SecondOwner;
    if (ownerCode == kSelectedYoungOwner) return HorseHolder::SelectedOwner;
    return HorseHolder::Other;
}

HorseHolder HolderOfFarm(std::uint32_t farmCode) {
    if (IsPlayerFarm(farmCode)) return HorseHolder::Player;
    if (farmCode == kSecondOwnerFarm) return HorseHolder::SecondOwner;
    return HorseHolder::Other;
}

// The order decides: kNoOwnerTest accepts everyone, then kSelectedOwnerBit overrides the player
// and second-owner bits. With the selected and player bits both set, a player's horse is refused.
bool IsOwnerSelected(std::uint8_t ownerMask, HorseHolder holder) {
    if ((ownerMask & kNoOwnerTest) != 0) return true;
    if ((ownerMask & kSelectedOwnerBit) != 0) return holder == HorseHolder::SelectedOwner;
    if (holder == HorseHolder::Player) return (ownerMask & kPlayerOwnerBit) != 0;
    if (holder == HorseHolder::SecondOwner) return (ownerMask & kSecondOwnerBit) != 0;
    return false;
}

bool IsBreedingFarmSelected(const HorseFilter& filter, std::uint32_t farmCode) {
    if ((filter.regionMask & kNoRegionTest) == 0 &&
        !IsRegionSelected(filter.regionMask, farmCode)) {
        return false;
    }
    // HolderOfFarm never gives SelectedOwner, so a selected-owner bit left in the mask could
    // refuse every farm.
    return IsOwnerSelected(WithoutSelectedOwnerBit(filter.ownerMask), HolderOfFarm(farmCode));
}

ResultCode ReadPendingGrowth(const HorseFilter& filter, GrowthListReader read,
                             PendingGrowth& growth) {
    if (filter.applyGrowth == kGrowthOff) return ResultCode::Success;
    GrowthEntry* list = nullptr;
    const ResultCode code = read(&list, &growth.count);
    // Ownership is taken before the caller sees the code, so a list handed back by a failed read
    // is still released.
    growth.list.reset(list);
    return code;
}
