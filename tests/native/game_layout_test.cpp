// The record decoders against raw bytes written from the game's layout tables. Every bit that no
// field uses is set, so a mask that is too wide or a field that is shifted shows at once.
#include "horses/game_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// A record of `Size` bytes, all 0xFF, with `bytes` written at `offset`.
template <std::size_t Size>
struct Raw {
    std::uint8_t bytes[Size];
    Raw() { std::memset(bytes, 0xFF, Size); }
    // offset is a copy that moves on with each value, and the returned reference lets calls be
    // chained for separate stretches of one record. A later call may rewrite bytes of an earlier
    // one. Nothing checks the range, so offset plus the number of values must stay within Size.
    Raw& At(std::size_t offset, std::initializer_list<std::uint8_t> values) {
        for (std::uint8_t v : values) bytes[offset++] = v;
        return *this;
    }
};

TEST(GameLayout, YoungHorseRecord) {
    Raw<24> raw;
    // The bytes form little-endian words with fields packed across byte borders. Bytes 12 to 15
    // make 0x4815EA03: the low fifteen bits are 0x6A03, ability index 27139; owner code 43 starts
    // at bit 15, growth limit 9 at bit 27, and the clear top bit is flagLeft. Byte 7, 0xE5, holds
    // longevity 101 in its low seven bits.
    raw.At(0, {0xFF, 0xFF, 0x8A, 0x66, 0xFF, 0xFF, 0xFF, 0xE5, 0x09, 0xFF,
               0x7B, 0xFE, 0x03, 0xEA, 0x15, 0x48, 0x0F, 0xA7, 0xFD, 0xFF});
    const YoungHorseRecord r = DecodeYoungHorseRecord(raw.bytes);
    EXPECT_EQ(r.damIndex, 6699u);
    EXPECT_EQ(r.backTrouble, 2u);
    EXPECT_EQ(r.age, 1u);
    EXPECT_EQ(r.sex, 0u);
    EXPECT_EQ(r.legTrouble, 3u);
    EXPECT_EQ(r.longevity, 101u);
    EXPECT_EQ(r.flagRight, 1u);
    EXPECT_EQ(r.valuation, 777u);
    EXPECT_EQ(r.throatTrouble, 1u);
    EXPECT_EQ(r.sireIndex, 1999u);
    EXPECT_EQ(r.abilityIndex, 27139u);
    EXPECT_EQ(r.ownerCode, 43u);
    EXPECT_EQ(r.growthLimit, 9u);
    EXPECT_EQ(r.flagLeft, 0u);
    EXPECT_EQ(r.historicalIndex, 9999u);
    EXPECT_EQ(r.amuletRank, 5u);
}

TEST(GameLayout, RacehorseRecord) {
    Raw<88> raw;
    // Bytes 12 to 15 make 0xFFBB9FC2: the low seven bits are fatigue 66, and the eleven bits from
    // bit 13 are sire index 1500, so that field starts inside byte 13 and ends with byte 14. Bytes
    // 36 to 51 and 56 to 71 stay at the fill.
    raw.At(0, {0x94, 0xE6, 0xFB, 0xFF, 0xF1, 0xFF, 0x7F, 0xDC, 0xD8, 0x7F, 0xB3, 0xBD,
               0xC2, 0x9F, 0xBB, 0xFF, 0xFF, 0x9F, 0xF7, 0xCF, 0xFF, 0x3F, 0x4C, 0xFD,
               0xFF, 0xFF, 0xCF, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBF});
    raw.At(52, {0x21, 0x4E, 0x34, 0x12});  // name pieces 20001 and 0x1234
    raw.At(72, {0xFF, 0xFF, 0xD2, 0x84});
    const RacehorseRecord r = DecodeRacehorseRecord(raw.bytes);
    EXPECT_EQ(r.damIndex, 9876u);
    EXPECT_EQ(r.flagLeft, 0u);
    EXPECT_EQ(r.sex, 1u);
    EXPECT_EQ(r.trendHidden, 17u);
    EXPECT_EQ(r.longevity, 99u);
    EXPECT_EQ(r.age, 5u);
    EXPECT_EQ(r.growthDegree, 88u);
    EXPECT_EQ(r.raceSense, 77u);
    EXPECT_EQ(r.condition, 45u);
    EXPECT_EQ(r.conditionTrend, 2u);
    EXPECT_EQ(r.fatigue, 66u);
    EXPECT_EQ(r.sireIndex, 1500u);
    EXPECT_EQ(r.stride, 1u);
    EXPECT_EQ(r.legTrouble, 2u);
    EXPECT_EQ(r.throatTrouble, 3u);
    EXPECT_EQ(r.backTrouble, 1u);
    EXPECT_EQ(r.growthLimit, 12u);
    EXPECT_EQ(r.abilityIndex, 30000u);
    EXPECT_EQ(r.ownerCode, 44u);
    EXPECT_EQ(r.flagRight, 0u);
    EXPECT_EQ(r.gelded, 1u);
    EXPECT_EQ(r.namePiece1, 20001u);
    EXPECT_EQ(r.namePiece2, 0x1234u);
    EXPECT_EQ(r.historicalIndex, 1234u);
}

TEST(GameLayout, StallionAndBroodmareRecords) {
    Raw<176> stallion;
    // In the word at byte 8, 0xADD03039, ability index 12345 takes bits 0 to 14, pedigree index
    // 23456 bits 15 to 29, and bit 30 is the inactive mark, here clear between set neighbours.
    stallion.At(0, {0xFF, 0xFF, 0x4F, 0xFE, 0x10, 0xA7, 0xFF, 0xFF, 0x39, 0x30, 0xD0, 0xAD, 0xFF,
                    0xFF, 0x5F, 0xFD});
    const StallionRecord s = DecodeStallionRecord(stallion.bytes);
    EXPECT_EQ(s.studFee, 100u);
    EXPECT_EQ(s.historicalIndex, 10000u);
    EXPECT_EQ(s.abilityIndex, 12345u);
    EXPECT_EQ(s.pedigreeIndex, 23456u);
    EXPECT_EQ(s.inactive, 0u);
    EXPECT_EQ(s.age, 21u);

    Raw<44> mare;
    // The mare has her inactive mark elsewhere: bit 16 of the word at byte 4, 0xCFFEFFFF. Her two
    // historical indices share the word at byte 16, 0xD387002A, with 42 at the bottom and 9998
    // from bit 15.
    mare.At(0, {0xE8, 0x3F, 0xFF, 0xCF, 0xFF, 0xFF, 0xFE, 0xCF, 0x41, 0x01,
                0xB2, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x2A, 0x00, 0x87, 0xD3});
    const BroodmareRecord b = DecodeBroodmareRecord(mare.bytes);
    EXPECT_EQ(b.valuation, 1000u);
    EXPECT_EQ(b.matedStallionIndex, 1999u);
    EXPECT_EQ(b.amuletRank, 4u);
    EXPECT_EQ(b.conceptionState, 3u);
    EXPECT_EQ(b.inactive, 0u);
    EXPECT_EQ(b.age, 19u);
    EXPECT_EQ(b.abilityIndex, 321u);
    EXPECT_EQ(b.pedigreeIndex, 32100u);
    EXPECT_EQ(b.historicalIndex, 42u);
    EXPECT_EQ(b.matingHistoricalIndex, 9998u);

    // The skip marks on their own.
    Raw<176> inactiveStallion;
    // Now the word is 0x40000000, the mark set and everything around it clear. Together with the 0
    // expected above, this catches a decoder that tests a neighbouring bit.
    inactiveStallion.At(8, {0x00, 0x00, 0x00, 0x40});
    EXPECT_EQ(DecodeStallionRecord(inactiveStallion.bytes).inactive, 1u);
    Raw<44> inactiveMare;
    inactiveMare.At(4, {0x00, 0x00, 0x01, 0x00});
    EXPECT_EQ(DecodeBroodmareRecord(inactiveMare.bytes).inactive, 1u);
}

TEST(GameLayout, AbilityAndPedigreeRecords) {
    Raw<24> ability;
    // Farm code 259 needs nine bits: the word at byte 12 is 0xF03FFFFF, and its bits 20 to 28 hold
    // 0x103. An eight-bit mask would give 3.
    ability.At(0, {0xF8, 0x82, 0x7B, 0x4E, 0xFA, 0xAF, 0xFF, 0xF7, 0xFF, 0x5F, 0xFF, 0xFF, 0xFF,
                   0xFF, 0x3F, 0xF0});
    const AbilityRecord a = DecodeAbilityRecord(ability.bytes);
    EXPECT_EQ(a.speed, 120u);
    EXPECT_EQ(a.stamina, 5u);
    EXPECT_EQ(a.health, 2u);
    EXPECT_EQ(a.produceRating, 11u);
    EXPECT_EQ(a.power, 1u);
    EXPECT_EQ(a.flexibility, 2u);
    EXPECT_EQ(a.burst, 3u);
    EXPECT_EQ(a.guts, 0u);
    EXPECT_EQ(a.wisdom, 1u);
    EXPECT_EQ(a.trackAptitude, 2u);
    EXPECT_EQ(a.growthType, 6u);
    EXPECT_EQ(a.coatColor, 10u);
    EXPECT_EQ(a.mentality, 3u);
    EXPECT_EQ(a.growthPower, 1u);
    EXPECT_EQ(a.temperament, 7u);
    EXPECT_EQ(a.runningStyle, 5u);
    EXPECT_EQ(a.flagSmall, 0u);
    EXPECT_EQ(a.farmCode, 259u);

    Raw<20> pedigree;
    // The word at byte 0, 0xEB672B67, holds 11111 in bits 0 to 14, 22222 in bits 15 to 29 and the
    // alphabet mark in bit 31; bit 30 is unused and set. In the next word the sire line index
    // starts at bit 1, not bit 0.
    pedigree.At(0, {0x67, 0x2B, 0x67, 0xEB, 0x91, 0xFF, 0xFF, 0x5A, 0x04, 0x6A,
                    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xB3, 0x03, 0x00});
    const PedigreeRecord p = DecodePedigreeRecord(pedigree.bytes);
    EXPECT_EQ(p.sirePedigreeIndex, 11111u);
    EXPECT_EQ(p.damPedigreeIndex, 22222u);
    EXPECT_EQ(p.alphabetName, 1u);
    EXPECT_EQ(p.sireLineIndex, 200u);
    EXPECT_EQ(p.factors, 0x5Au);
    EXPECT_EQ(p.femaleFamilyIndex, 27140u);
    EXPECT_EQ(p.namePiece1, 46000u);
    EXPECT_EQ(p.namePiece2, 3u);

    // The family index is a whole word: a value past 16 bits is kept, not cut.
    pedigree.At(8, {0x01, 0x00, 0x01, 0x00});
    EXPECT_EQ(DecodePedigreeRecord(pedigree.bytes).femaleFamilyIndex, 0x10001u);
}

TEST(GameLayout, FemaleFamilyIndicesAreSigned) {
    Raw<72> family;
    family.At(0, {0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
    FemaleFamilyRecord f = DecodeFemaleFamilyRecord(family.bytes);
    EXPECT_EQ(f.familyLineIndex, 7);
    EXPECT_EQ(f.branchLineIndex, -1);
    family.At(0, {0x00, 0x00, 0x00, 0x80, 0x37, 0x00, 0x00, 0x00});
    f = DecodeFemaleFamilyRecord(family.bytes);
    // The literal 2147483648 does not fit an int, so the smallest int is written as a subtraction.
    // The bytes 00 00 00 80 are that value; an unsigned decoder would give a large positive
    // number.
    EXPECT_EQ(f.familyLineIndex, -2147483647 - 1);
    EXPECT_EQ(f.branchLineIndex, 55);
}

TEST(GameLayout, GrowthRecordsOfBothTables) {
    // The same growth data (g0, g1) at byte 4 of a young horse record and at byte 188 of a
    // racehorse record.
    const std::initializer_list<std::uint8_t> data = {0xFF, 0xFF, 0x3F, 0xA9,
                                                      0x9F, 0x06, 0xFF, 0xFE};
    Raw<128> young;
    young.At(0, {0x57, 0x0C}).At(4, data);
    Raw<384> race;
    race.At(0, {0xBF, 0xD7, 0xFF, 0xFF}).At(188, data);  // bits 0-13: 6079, the rest set

    const GrowthEntry y = DecodeYoungHorseGrowthRecord(young.bytes);
    const GrowthEntry r = DecodeRacehorseGrowthRecord(race.bytes);
    EXPECT_EQ(y.tableIndex, 3159u);
    EXPECT_EQ(r.tableIndex, 6079u);
    for (const GrowthEntry& e : {y, r}) {
        EXPECT_EQ(e.speedGain, 127u);
        EXPECT_EQ(e.gutsPoints, 9u);
        EXPECT_EQ(e.burstPoints, 10u);
        EXPECT_EQ(e.powerPoints, 31u);
        EXPECT_EQ(e.flexibilityPoints, 20u);
        EXPECT_EQ(e.mentalityPoints, 1u);
        EXPECT_EQ(e.wisdomPoints, 30u);
        EXPECT_EQ(e.healthPoints, 15u);
    }
}

TEST(GameLayout, GameTextsAreBoundedByFieldAndResult) {
    const std::uint8_t full[16] = {0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72,
                                   0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A};
    const std::uint8_t shortText[16] = {0x01, 0x02, 0x00, 0x03};
    const struct {
        const std::uint8_t* field;
        std::size_t size;
        std::size_t length;
    } cases[] = {
        {full, 33, 16},      // a full field has no terminator: exactly its 16 bytes
        {full, 10, 9},       // a small result takes size - 1 bytes
        {shortText, 33, 2},  // up to the terminator; what follows it is not taken
    };
    for (const auto& c : cases) {
        // 40 bytes leave room behind the largest size, 33, so that out[c.size] is a guard byte
        // still inside the array.
        char out[40];
        std::memset(out, 'X', sizeof out);
        CopyGameText(c.field, 16, out, c.size);
        EXPECT_EQ(std::strlen(out), c.length);
        EXPECT_EQ(std::memcmp(out, c.field, c.length), 0);
        // The whole rest of the result must be zeroed, not just one terminator: for length 2 and
        // size 33 that is bytes 2 to 32.
        for (std::size_t k = c.length; k < c.size; ++k) EXPECT_EQ(out[k], 0) << k;
        EXPECT_EQ(out[c.size], 'X') << "wrote past the result field";
    }
}

}  // namespace
