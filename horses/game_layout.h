// The layout of the game's horse tables: record sizes, table capacities, the values that mark an
// empty or absent entry, the facts of the game's one-byte name code, and one decode function per
// record. Decoders take the record's bytes and pick each field out of little-endian 32-bit words
// by shift and mask; no structure is ever laid over raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Record sizes in bytes and the number of records the readers walk.
constexpr std::uint32_t kYoungHorseRecordSize = 24;
constexpr std::uint32_t kYoungHorseCapacity = 3160;
constexpr std::uint32_t kRacehorseRecordSize = 88;
constexpr std::uint32_t kRacehorseCapacity = 6080;
constexpr std::uint32_t kStallionRecordSize = 176;
constexpr std::uint32_t kStallionCapacity = 2000;
constexpr std::uint32_t kBroodmareRecordSize = 44;
constexpr std::uint32_t kBroodmareCapacity = 10000;
constexpr std::uint32_t kAbilityRecordSize = 24;
constexpr std::uint32_t kPedigreeRecordSize = 20;
constexpr std::uint32_t kPedigreeNamePiecesOffset = 16;  // namePiece1, namePiece2: 16-bit each
constexpr std::uint32_t kSireLineRecordSize = 44;
constexpr std::uint32_t kSireLineNameOffset = 28;
constexpr std::uint32_t kSireLineNameLength = 16;
constexpr std::uint32_t kNamePieceRecordSize = 68;
constexpr std::uint32_t kNamePieceKanaOffset = 0;
constexpr std::uint32_t kNamePieceAlphabetOffset = 31;
constexpr std::uint32_t kNamePieceFormLength = 31;
constexpr std::uint32_t kFreeNamePieceSize = 9;
constexpr std::uint32_t kFirstFreeNamePiece = 20000;
constexpr std::uint32_t kLastFreeNamePiece = 46000;
constexpr std::uint32_t kHistoricalEntrySize = 2;
constexpr std::uint32_t kHistoricalCapacity = 10000;
constexpr std::uint32_t kRacehorseGrowthRecordSize = 384;
constexpr std::uint32_t kRacehorseGrowthCapacity = 210;
constexpr std::uint32_t kRacehorseGrowthDataOffset = 188;
constexpr std::uint32_t kYoungHorseGrowthRecordSize = 128;
constexpr std::uint32_t kYoungHorseGrowthCapacity = 100;
constexpr std::uint32_t kYoungHorseGrowthDataOffset = 4;
constexpr std::uint32_t kGrowthDataSize = 8;
constexpr std::uint32_t kFemaleFamilyRecordSize = 72;
constexpr std::uint32_t kFemaleFamilyCapacity = 27140;
constexpr std::uint32_t kFemaleLineRecordSize = 948;
constexpr std::uint32_t kFemaleLineCapacity = 55;
constexpr std::uint32_t kFemaleLineNameOffset = 884;
constexpr std::uint32_t kFemaleLineNameLength = 52;

// Sentinels: an ability index of 27140 marks an empty slot, a female family index of 27140 or
// more the absence of a family, a historical index of 10000 or more a horse that is not historical.
constexpr std::uint32_t kEmptyAbilityIndex = 27140;
constexpr std::uint32_t kNoFemaleFamily = 27140;
constexpr std::uint32_t kNotHistorical = kHistoricalCapacity;

// Owner codes of young horses and racehorses.
constexpr std::uint32_t kPlayerOwner = 43;
constexpr std::uint32_t kSecondOwner = 44;
constexpr std::uint32_t kSelectedYoungOwner = 45;  // the "セ" box

// Farm codes that the owner filter of stallions and broodmares selects.
constexpr std::uint32_t kPlayerFarmJapan = 30;
constexpr std::uint32_t kSecondOwnerFarm = 31;
constexpr std::uint32_t kPlayerFarmAmerica = 32;
constexpr std::uint32_t kPlayerFarmEurope = 33;

// The game's one-byte name code: what composing names relies on.
namespace game_name_code {
constexpr std::uint8_t kEnd = 0x00;
constexpr std::uint8_t kFirstCapital = 0x6B;  // 'A'
constexpr std::uint8_t kLastCapital = 0x84;   // 'Z'
constexpr std::uint8_t kSpace = 0x9F;
constexpr std::uint8_t kFullStop = 0xA1;

// Whether `byte` stands for a character: every byte but the terminator does, except 0xAC to
// 0xB5, 0xC6 to 0xFC and 0xFF, which stand for none and are dropped when a name is shown.
constexpr bool IsCharacter(std::uint8_t byte) {
    return byte != kEnd && !(byte >= 0xAC && byte <= 0xB5) && !(byte >= 0xC6 && byte <= 0xFC) &&
           byte != 0xFF;
}
}  // namespace game_name_code

// Where a name piece number leads: below the dictionary's count (data09) a dictionary entry, from
// 20000 to 46000 a free piece, anywhere else no piece at all (an empty piece).
enum class NamePieceSource : std::uint8_t { Dictionary, Free, None };
constexpr NamePieceSource SourceOfNamePiece(std::uint32_t piece, std::uint32_t dictionaryCount) {
    if (piece < dictionaryCount) return NamePieceSource::Dictionary;
    if (piece >= kFirstFreeNamePiece && piece <= kLastFreeNamePiece) return NamePieceSource::Free;
    return NamePieceSource::None;
}

// A pedigree that is a horse's names a piece: either number lies in the dictionary's numbers or
// the free pieces. The check judges pedigrees by it, and an ancestor that names none is unknown.
constexpr bool NamesAPiece(std::uint32_t piece1, std::uint32_t piece2) {
    return piece1 <= kLastFreeNamePiece || piece2 <= kLastFreeNamePiece;
}

// Decoded records. Every field is unsigned and named as in the game's layout; the category and
// ability records also keep the game address they were read from (set by the record readers).
struct YoungHorseRecord {
    std::uint32_t damIndex, backTrouble, age, sex;
    std::uint32_t legTrouble, longevity, flagRight;
    std::uint32_t valuation, throatTrouble, sireIndex;
    std::uint32_t abilityIndex, ownerCode, growthLimit, flagLeft;
    std::uint32_t historicalIndex, amuletRank;
    std::uint32_t address;
};

struct RacehorseRecord {
    std::uint32_t damIndex, flagLeft, sex;
    std::uint32_t trendHidden, longevity, age;
    std::uint32_t growthDegree, raceSense, condition, conditionTrend;
    std::uint32_t fatigue, sireIndex;
    std::uint32_t stride, legTrouble, throatTrouble, backTrouble, growthLimit;
    std::uint32_t abilityIndex, ownerCode, flagRight, gelded;
    std::uint32_t namePiece1, namePiece2, historicalIndex;
    std::uint32_t address;
};

struct StallionRecord {
    std::uint32_t studFee, historicalIndex, abilityIndex, pedigreeIndex, inactive, age;
    std::uint32_t address;
};

struct BroodmareRecord {
    std::uint32_t valuation, matedStallionIndex, amuletRank;
    std::uint32_t conceptionState, inactive, age;
    std::uint32_t abilityIndex, pedigreeIndex;
    std::uint32_t historicalIndex, matingHistoricalIndex;
    std::uint32_t address;
};

struct AbilityRecord {
    std::uint32_t speed, stamina, health, produceRating, power, flexibility, burst, guts, wisdom;
    std::uint32_t trackAptitude, growthType, coatColor, mentality, growthPower, temperament;
    std::uint32_t runningStyle, flagSmall, farmCode;
    std::uint32_t address;
};

struct PedigreeRecord {
    std::uint32_t sirePedigreeIndex, damPedigreeIndex, alphabetName;
    std::uint32_t sireLineIndex, factors, femaleFamilyIndex;
    std::uint32_t namePiece1, namePiece2;
};

struct FemaleFamilyRecord {
    std::int32_t familyLineIndex, branchLineIndex;
};

// The female line of a family: its branch line when that is a line of the table, else its family
// line. A negative index is no line of the table (it would lie before the table's start); -1
// when neither index is a line.
constexpr std::int32_t kNoFemaleLine = -1;
constexpr std::int32_t FemaleLineOfFamily(const FemaleFamilyRecord& family) {
    const auto isLine = [](std::int32_t line) {
        return line >= 0 && line < static_cast<std::int32_t>(kFemaleLineCapacity);
    };
    if (isLine(family.branchLineIndex)) return family.branchLineIndex;
    return isLine(family.familyLineIndex) ? family.familyLineIndex : kNoFemaleLine;
}

// One growth record of the game: the table index of the horse and its pending growth.
struct GrowthEntry {
    std::uint16_t tableIndex;
    std::uint8_t speedGain;
    std::uint8_t gutsPoints, burstPoints, powerPoints, flexibilityPoints;
    std::uint8_t mentalityPoints, wisdomPoints, healthPoints;
};

YoungHorseRecord DecodeYoungHorseRecord(const std::uint8_t (&bytes)[kYoungHorseRecordSize]);
RacehorseRecord DecodeRacehorseRecord(const std::uint8_t (&bytes)[kRacehorseRecordSize]);
StallionRecord DecodeStallionRecord(const std::uint8_t (&bytes)[kStallionRecordSize]);
BroodmareRecord DecodeBroodmareRecord(const std::uint8_t (&bytes)[kBroodmareRecordSize]);
AbilityRecord DecodeAbilityRecord(const std::uint8_t (&bytes)[kAbilityRecordSize]);
PedigreeRecord DecodePedigreeRecord(const std::uint8_t (&bytes)[kPedigreeRecordSize]);
FemaleFamilyRecord DecodeFemaleFamilyRecord(const std::uint8_t (&bytes)[kFemaleFamilyRecordSize]);
GrowthEntry DecodeYoungHorseGrowthRecord(const std::uint8_t (&bytes)[kYoungHorseGrowthRecordSize]);
GrowthEntry DecodeRacehorseGrowthRecord(const std::uint8_t (&bytes)[kRacehorseGrowthRecordSize]);

// Copies a text field of the game: the bytes up to the first NUL, at most `length` of them (a
// field that is full has no terminator), and never more than `size` - 1 into `out`, which is
// zero-filled first. Nothing is written when `size` is 0.
void CopyGameText(const std::uint8_t* field, std::size_t length, char* out, std::size_t size);
