// The record decoders: each record's bit positions in one table beside the field names, and one
// function per record that picks its fields out of the bytes.
#include "horses/game_layout.h"

#include <cstring>
#include <span>

#include "base/byte_reader.h"

namespace {

// A field of a bit-packed record: bits first..last of 32-bit word `word`.
struct Bits {
    // Counts 32-bit words, not bytes, from the start of the bytes being read: word 2 starts at
    // byte 8.
    std::uint32_t word;
    std::uint32_t first;
    // Inclusive, so a one-bit field has first == last. A field lies within one word; one that
    // crossed a word boundary could not be described by a single Bits.
    std::uint32_t last;
};

// The field `f` of the record that `bytes` reads. Always inlined: with the field's bits known
// where it is called, the shift and mask fold into constants, and the search for Zelkor.dat
// decodes the same records thousands of times.
[[gnu::always_inline]] inline std::uint32_t Get(ByteReader& bytes, Bits f) {
    // For damIndex of a young horse, {0, 14, 27}, the width is 14 and the mask 0x3FFF, so the
    // result lies in 0..16383.
    const std::uint32_t width = f.last - f.first + 1;
    // Shifting a 32-bit value by 32 is undefined in C++, so a field that fills its word, such as
    // femaleFamilyIndex {2, 0, 31}, gets its mask as a constant.
    const std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << width) - 1;
    // The shift comes first because the mask is aligned to bit 0. The word is unsigned, so zeros
    // come in from the top.
    return (bytes.U32(std::size_t{4} * f.word) >> f.first) & mask;
}

// Makes the narrowing explicit. The widest growth field put through it has 7 bits, so no value is
// cut.
std::uint8_t Byte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value);
}

// Bit positions, one table per record, in the order of the game's layout.
namespace young_horse {
// Bits that no entry covers, such as 0 to 13 of this word, are simply not decoded.
constexpr Bits damIndex{0, 14, 27};
constexpr Bits backTrouble{0, 28, 29};
// One bit here, so 0 or 1, while the age of a racehorse has three bits and reaches 7.
constexpr Bits age{0, 30, 30};
constexpr Bits sex{0, 31, 31};
constexpr Bits legTrouble{1, 7, 8};
constexpr Bits longevity{1, 24, 30};
constexpr Bits flagRight{1, 31, 31};
constexpr Bits valuation{2, 0, 9};
constexpr Bits throatTrouble{2, 17, 18};
constexpr Bits sireIndex{2, 19, 29};
// 15 bits reach 32767, which leaves room for kEmptyAbilityIndex (27140). The decoder passes that
// marker through like any other value.
constexpr Bits abilityIndex{3, 0, 14};
constexpr Bits ownerCode{3, 15, 26};
constexpr Bits growthLimit{3, 27, 30};
constexpr Bits flagLeft{3, 31, 31};
// Wide enough for kNotHistorical (10000) and above, so callers compare with that limit before
// using it as an index.
constexpr Bits historicalIndex{4, 0, 14};
constexpr Bits amuletRank{4, 16, 18};
}  // namespace young_horse

namespace racehorse {
// Fields that share a name with young_horse sit in other places here, and some differ in width, so
// the tables are not interchangeable.
constexpr Bits damIndex{0, 0, 13};
constexpr Bits flagLeft{0, 18, 18};
constexpr Bits sex{0, 31, 31};
constexpr Bits trendHidden{1, 0, 4};
constexpr Bits longevity{1, 21, 27};
constexpr Bits age{1, 28, 30};
constexpr Bits growthDegree{2, 0, 6};
constexpr Bits raceSense{2, 14, 20};
constexpr Bits condition{2, 21, 26};
constexpr Bits conditionTrend{2, 30, 31};
constexpr Bits fatigue{3, 0, 6};
constexpr Bits sireIndex{3, 13, 23};
constexpr Bits stride{4, 12, 13};
constexpr Bits legTrouble{4, 14, 15};
constexpr Bits throatTrouble{4, 16, 17};
constexpr Bits backTrouble{4, 18, 19};
constexpr Bits growthLimit{4, 28, 31};
constexpr Bits abilityIndex{5, 14, 28};
constexpr Bits ownerCode{6, 20, 31};
constexpr Bits flagRight{8, 30, 30};
constexpr Bits gelded{8, 31, 31};
// A byte offset, unlike the word numbers in Bits. The two pieces are the low and high halves of
// word 13, and 16 bits hold the highest free piece, 46000.
constexpr std::uint32_t namePiece1Offset = 52;  // 16-bit
constexpr std::uint32_t namePiece2Offset = 54;  // 16-bit
// Word 18 is bytes 72 to 75, well inside the 88-byte record.
constexpr Bits historicalIndex{18, 16, 30};
}  // namespace racehorse

namespace stallion {
constexpr Bits studFee{0, 20, 26};
// All stallion fields come from the first four words, 16 of the record's 176 bytes.
constexpr Bits historicalIndex{1, 0, 14};
constexpr Bits abilityIndex{2, 0, 14};
constexpr Bits pedigreeIndex{2, 15, 29};
constexpr Bits inactive{2, 30, 30};
constexpr Bits age{3, 20, 25};
}  // namespace stallion

namespace broodmare {
constexpr Bits valuation{0, 0, 9};
// 11 bits reach 2047, past kStallionCapacity (2000), and decoding checks no range.
constexpr Bits matedStallionIndex{0, 10, 20};
constexpr Bits amuletRank{0, 28, 30};
constexpr Bits conceptionState{1, 14, 15};
constexpr Bits inactive{1, 16, 16};
constexpr Bits age{1, 26, 30};
constexpr Bits abilityIndex{2, 0, 14};
constexpr Bits pedigreeIndex{2, 15, 29};
constexpr Bits historicalIndex{4, 0, 14};
// Shares word 4 with historicalIndex: 15 bits each, with the two top bits left out.
constexpr Bits matingHistoricalIndex{4, 15, 29};
}  // namespace broodmare

namespace ability {
constexpr Bits speed{0, 0, 6};
constexpr Bits stamina{0, 7, 13};
constexpr Bits health{0, 14, 15};
constexpr Bits produceRating{0, 16, 19};
constexpr Bits power{0, 22, 23};
constexpr Bits flexibility{0, 24, 25};
constexpr Bits burst{0, 26, 27};
constexpr Bits guts{0, 28, 29};
constexpr Bits wisdom{0, 30, 31};
constexpr Bits trackAptitude{1, 0, 1};
constexpr Bits growthType{1, 2, 4};
constexpr Bits coatColor{1, 12, 15};
constexpr Bits mentality{1, 21, 22};
constexpr Bits growthPower{1, 26, 27};
constexpr Bits temperament{1, 28, 30};
constexpr Bits runningStyle{2, 12, 14};
constexpr Bits flagSmall{2, 15, 15};
// 9 bits, 0 to 511, which covers the farm codes 30 to 33 used by the owner filter.
constexpr Bits farmCode{3, 20, 28};
}  // namespace ability

namespace pedigree {
// The two parents' indices are packed side by side in word 0. Bit 30 is skipped and bit 31 is the
// alphabetName flag.
constexpr Bits sirePedigreeIndex{0, 0, 14};
constexpr Bits damPedigreeIndex{0, 15, 29};
constexpr Bits alphabetName{0, 31, 31};
constexpr Bits sireLineIndex{1, 1, 8};
constexpr Bits factors{1, 24, 31};
// The whole word is the index, so values far above kNoFemaleFamily can come out; the test for no
// family has to be "27140 or more", not equality.
constexpr Bits femaleFamilyIndex{2, 0, 31};
// The two pieces fill bytes 16 to 19, the last four of the 20-byte record.
constexpr std::uint32_t namePiece1Offset = kPedigreeNamePiecesOffset;  // 16-bit
constexpr std::uint32_t namePiece2Offset = kPedigreeNamePiecesOffset + 2;
}  // namespace pedigree

namespace female_family {
// Plain byte offsets rather than Bits, because Get returns unsigned values and these need their
// sign.
constexpr std::uint32_t familyLineIndexOffset = 0;  // signed 32-bit
constexpr std::uint32_t branchLineIndexOffset = 4;  // signed 32-bit
}  // namespace female_family

// Growth data: two words g0, g1 at the growth data offset of the record.
namespace growth {
// Words here count from the growth data offset, not from the start of the record. This gain has 7
// bits; the point fields after it have 5 each, so 0 to 31.
constexpr Bits speedGain{0, 14, 20};
constexpr Bits gutsPoints{0, 21, 25};
constexpr Bits burstPoints{0, 26, 30};
constexpr Bits powerPoints{1, 0, 4};
constexpr Bits flexibilityPoints{1, 5, 9};
constexpr Bits mentalityPoints{1, 10, 14};
constexpr Bits wisdomPoints{1, 15, 19};
constexpr Bits healthPoints{1, 20, 24};
// The exception in this table: it counts from the start of the record, so it must be read from the
// full record and not from the span given to DecodeGrowthData.
constexpr Bits racehorseTableIndex{0, 0, 13};  // word 0 of the racehorse growth record
}  // namespace growth

// Shared by both growth records, whose eight data bytes have the same layout. The table index is
// passed in because each record keeps it in a different form; `bytes` must start at the growth
// data and hold at least kGrowthDataSize bytes.
GrowthEntry DecodeGrowthData(std::span<const std::uint8_t> bytes, std::uint32_t tableIndex) {
    ByteReader data(bytes);
    GrowthEntry e{};
    // Nothing is lost: one caller passes a 16-bit value, the other a 14-bit one.
    e.tableIndex = static_cast<std::uint16_t>(tableIndex);
    e.speedGain = Byte(Get(data, growth::speedGain));
    e.gutsPoints = Byte(Get(data, growth::gutsPoints));
    e.burstPoints = Byte(Get(data, growth::burstPoints));
    e.powerPoints = Byte(Get(data, growth::powerPoints));
    e.flexibilityPoints = Byte(Get(data, growth::flexibilityPoints));
    e.mentalityPoints = Byte(Get(data, growth::mentalityPoints));
    e.wisdomPoints = Byte(Get(data, growth::wisdomPoints));
    e.healthPoints = Byte(Get(data, growth::healthPoints));
    return e;
}

}  // namespace

// The array reference fixes the length at compile time, so a buffer of another record's size does
// not compile.
YoungHorseRecord DecodeYoungHorseRecord(const std::uint8_t (&record)[kYoungHorseRecordSize]) {
    ByteReader bytes(record);
    namespace f = young_horse;
    // Zeroes the fields not decoded here, so `address` stays 0 until the record reader sets it.
    YoungHorseRecord r{};
    r.damIndex = Get(bytes, f::damIndex);
    r.backTrouble = Get(bytes, f::backTrouble);
    r.age = Get(bytes, f::age);
    r.sex = Get(bytes, f::sex);
    r.legTrouble = Get(bytes, f::legTrouble);
    r.longevity = Get(bytes, f::longevity);
    r.flagRight = Get(bytes, f::flagRight);
    r.valuation = Get(bytes, f::valuation);
    r.throatTrouble = Get(bytes, f::throatTrouble);
    r.sireIndex = Get(bytes, f::sireIndex);
    r.abilityIndex = Get(bytes, f::abilityIndex);
    r.ownerCode = Get(bytes, f::ownerCode);
    r.growthLimit = Get(bytes, f::growthLimit);
    r.flagLeft = Get(bytes, f::flagLeft);
    r.historicalIndex = Get(bytes, f::historicalIndex);
    r.amuletRank = Get(bytes, f::amuletRank);
    return r;
}

RacehorseRecord DecodeRacehorseRecord(const std::uint8_t (&record)[kRacehorseRecordSize]) {
    ByteReader bytes(record);
    namespace f = racehorse;
    RacehorseRecord r{};
    r.damIndex = Get(bytes, f::damIndex);
    r.flagLeft = Get(bytes, f::flagLeft);
    r.sex = Get(bytes, f::sex);
    r.trendHidden = Get(bytes, f::trendHidden);
    r.longevity = Get(bytes, f::longevity);
    r.age = Get(bytes, f::age);
    r.growthDegree = Get(bytes, f::growthDegree);
    r.raceSense = Get(bytes, f::raceSense);
    r.condition = Get(bytes, f::condition);
    r.conditionTrend = Get(bytes, f::conditionTrend);
    r.fatigue = Get(bytes, f::fatigue);
    r.sireIndex = Get(bytes, f::sireIndex);
    r.stride = Get(bytes, f::stride);
    r.legTrouble = Get(bytes, f::legTrouble);
    r.throatTrouble = Get(bytes, f::throatTrouble);
    r.backTrouble = Get(bytes, f::backTrouble);
    r.growthLimit = Get(bytes, f::growthLimit);
    r.abilityIndex = Get(bytes, f::abilityIndex);
    r.ownerCode = Get(bytes, f::ownerCode);
    r.flagRight = Get(bytes, f::flagRight);
    r.gelded = Get(bytes, f::gelded);
    // U16 takes the byte offset as it is; Get would multiply a word number by four.
    r.namePiece1 = bytes.U16(f::namePiece1Offset);
    r.namePiece2 = bytes.U16(f::namePiece2Offset);
    r.historicalIndex = Get(bytes, f::historicalIndex);
    return r;
}

StallionRecord DecodeStallionRecord(const std::uint8_t (&record)[kStallionRecordSize]) {
    ByteReader bytes(record);
    namespace f = stallion;
    StallionRecord r{};
    r.studFee = Get(bytes, f::studFee);
    r.historicalIndex = Get(bytes, f::historicalIndex);
    r.abilityIndex = Get(bytes, f::abilityIndex);
    r.pedigreeIndex = Get(bytes, f::pedigreeIndex);
    r.inactive = Get(bytes, f::inactive);
    r.age = Get(bytes, f::age);
    return r;
}

BroodmareRecord DecodeBroodmareRecord(const std::uint8_t (&record)[kBroodmareRecordSize]) {
    ByteReader bytes(record);
    namespace f = broodmare;
    BroodmareRecord r{};
    r.valuation = Get(bytes, f::valuation);
    r.matedStallionIndex = Get(bytes, f::matedStallionIndex);
    r.amuletRank = Get(bytes, f::amuletRank);
    r.conceptionState = Get(bytes, f::conceptionState);
    r.inactive = Get(bytes, f::inactive);
    r.age = Get(bytes, f::age);
    r.abilityIndex = Get(bytes, f::abilityIndex);
    r.pedigreeIndex = Get(bytes, f::pedigreeIndex);
    r.historicalIndex = Get(bytes, f::historicalIndex);
    r.matingHistoricalIndex = Get(bytes, f::matingHistoricalIndex);
    return r;
}

AbilityRecord DecodeAbilityRecord(const std::uint8_t (&record)[kAbilityRecordSize]) {
    ByteReader bytes(record);
    namespace f = ability;
    AbilityRecord r{};
    r.speed = Get(bytes, f::speed);
    r.stamina = Get(bytes, f::stamina);
    r.health = Get(bytes, f::health);
    r.produceRating = Get(bytes, f::produceRating);
    r.power = Get(bytes, f::power);
    r.flexibility = Get(bytes, f::flexibility);
    r.burst = Get(bytes, f::burst);
    r.guts = Get(bytes, f::guts);
    r.wisdom = Get(bytes, f::wisdom);
    r.trackAptitude = Get(bytes, f::trackAptitude);
    r.growthType = Get(bytes, f::growthType);
    r.coatColor = Get(bytes, f::coatColor);
    r.mentality = Get(bytes, f::mentality);
    r.growthPower = Get(bytes, f::growthPower);
    r.temperament = Get(bytes, f::temperament);
    r.runningStyle = Get(bytes, f::runningStyle);
    r.flagSmall = Get(bytes, f::flagSmall);
    r.farmCode = Get(bytes, f::farmCode);
    return r;
}

PedigreeRecord DecodePedigreeRecord(const std::uint8_t (&record)[kPedigreeRecordSize]) {
    ByteReader bytes(record);
    namespace f = pedigree;
    PedigreeRecord r{};
    r.sirePedigreeIndex = Get(bytes, f::sirePedigreeIndex);
    r.damPedigreeIndex = Get(bytes, f::damPedigreeIndex);
    r.alphabetName = Get(bytes, f::alphabetName);
    r.sireLineIndex = Get(bytes, f::sireLineIndex);
    r.factors = Get(bytes, f::factors);
    r.femaleFamilyIndex = Get(bytes, f::femaleFamilyIndex);
    r.namePiece1 = bytes.U16(f::namePiece1Offset);
    r.namePiece2 = bytes.U16(f::namePiece2Offset);
    return r;
}

FemaleFamilyRecord DecodeFemaleFamilyRecord(const std::uint8_t (&record)[kFemaleFamilyRecordSize]) {
    ByteReader bytes(record);
    namespace f = female_family;
    // Two's complement: the words are signed indices.
    FemaleFamilyRecord r{};
    // 0xFFFFFFFF becomes -1, which FemaleLineOfFamily rejects as a line. Left unsigned, it would
    // be a huge index.
    r.familyLineIndex = static_cast<std::int32_t>(bytes.U32(f::familyLineIndexOffset));
    r.branchLineIndex = static_cast<std::int32_t>(bytes.U32(f::branchLineIndexOffset));
    return r;
}

GrowthEntry DecodeYoungHorseGrowthRecord(
    const std::uint8_t (&record)[kYoungHorseGrowthRecordSize]) {
    ByteReader bytes(record);
    // The table index is the first two bytes of the record and the growth data starts at byte 4.
    // The fixed-extent subspan lets the compiler check that the offset lies inside the record.
    return DecodeGrowthData(std::span(record).subspan<kYoungHorseGrowthDataOffset>(), bytes.U16(0));
}

GrowthEntry DecodeRacehorseGrowthRecord(const std::uint8_t (&record)[kRacehorseGrowthRecordSize]) {
    ByteReader bytes(record);
    // Only the low 14 bits of word 0 are the index. The data is taken from byte 188, so its second
    // word ends at byte 195 of 384.
    return DecodeGrowthData(std::span(record).subspan<kRacehorseGrowthDataOffset>(),
                            Get(bytes, growth::racehorseTableIndex));
}

void CopyGameText(const std::uint8_t* field, std::size_t length, char* out, std::size_t size) {
    // Must come before `size - 1` is computed: with a size of 0 that would wrap to the largest
    // size_t and remove the limit on the copy.
    if (out == nullptr || size == 0) return;
    // Also supplies the terminator, since the copy below writes none, and clears what an earlier,
    // longer text left behind.
    std::memset(out, 0, size);
    // A missing field thus yields an empty string, not an untouched buffer.
    if (field == nullptr) return;
    // Counts the bytes to copy. The bounds are tested before field[n] is read, so a full field is
    // not read past its end. With a length of 16 and a size of 8, n stops at 7 and out[7] stays
    // zero.
    std::size_t n = 0;
    while (n < length && n < size - 1 && field[n] != game_name_code::kEnd) ++n;
    // Copies the game's own codes unconverted. The two buffers must not overlap.
    std::memcpy(out, field, n);
}
