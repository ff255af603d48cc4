// The world's encoders against bytes written out by hand from the memory layout: every field
// lands in its bits, nothing spills into a neighbour, and unused bytes stay zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demo/world_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pairs an encoder's output with a sparse description of it, so a case lists only the bytes that
// are not left at zero.
struct RecordCase {
    const char* what;
    Bytes record;                                 // as encoded
    std::vector<std::pair<int, Bytes>> expected;  // offset and bytes; every other byte is zero
};

// The encoder receives a bare pointer and no length, so size must cover everything it writes or it
// would run past the vector.
template <typename Encode>
Bytes Encoded(std::size_t size, Encode encode) {
    Bytes record(size, 0xCC);  // garbage, so bytes the encoder forgets to clear show
    encode(record.data());
    return record;
}

// Starts from zeros and copies each part to its offset. Offsets are not checked against size, so a
// part must fit inside the record.
Bytes Expected(std::size_t size, const std::vector<std::pair<int, Bytes>>& parts) {
    Bytes record(size, 0);
    for (const auto& [offset, bytes] : parts) {
        for (std::size_t k = 0; k < bytes.size(); ++k) record[offset + k] = bytes[k];
    }
    return record;
}

std::vector<RecordCase> RecordCases() {
    using namespace demo;
    std::vector<RecordCase> cases;

    // Words are little-endian, so the first four bytes read 0xE48D0000: damIndex 0x1234 shifted
    // left by 14 gives 0x048D0000, backTrouble 2 from bit 28 adds 0x20000000, age is bit 30 and
    // sex bit 31. A field moved by one bit changes these bytes.
    YoungHorseFields young;
    young.damIndex = 0x1234;
    young.backTrouble = 2;
    young.age = 1;
    young.sex = 1;
    young.legTrouble = 3;
    young.longevity = 0x55;
    young.flagRight = 1;
    young.valuation = 0x3FF;
    young.throatTrouble = 1;
    young.sireIndex = 0x5A5;
    young.abilityIndex = 0x1357;
    young.ownerCode = 43;
    young.growthLimit = 12;
    young.flagLeft = 1;
    young.historicalIndex = 9999;
    young.amuletRank = 5;
    cases.push_back({"young horse",
                     Encoded(24, [&](std::uint8_t* r) { EncodeYoungHorse(young, r); }),
                     {{0, {0x00, 0x00, 0x8D, 0xE4}},
                      {4, {0x80, 0x01, 0x00, 0xD5}},
                      {8, {0xFF, 0x03, 0x2A, 0x2D}},
                      {12, {0x57, 0x93, 0x15, 0xE0}},
                      {16, {0x0F, 0x27, 0x05, 0x00}}}});

    // An age too wide for its one bit keeps to that bit and leaves the sex alone.
    YoungHorseFields wide;
    // Set to zero, like historicalIndex, so that the age bit is the only one expected in the
    // record.
    wide.abilityIndex = 0;
    wide.historicalIndex = 0;
    wide.age = 0xFF;
    cases.push_back({"young horse, oversized age",
                     Encoded(24, [&](std::uint8_t* r) { EncodeYoungHorse(wide, r); }),
                     {{0, {0x00, 0x00, 0x00, 0x40}}}});

    // At offset 4, 0x5FE00011 is trendHidden 0x11 at the bottom, longevity 0x7F shifted by 21
    // (0x0FE00000) and age 5 shifted by 28 (0x50000000). Filling longevity completely would show a
    // spill into age.
    RacehorseFields race;
    race.damIndex = 0x2ABC;
    race.flagLeft = 1;
    race.sex = 1;
    race.trendHidden = 0x11;
    race.longevity = 0x7F;
    race.age = 5;
    race.growthDegree = 0x41;
    race.raceSense = 0x22;
    race.condition = 0x3F;
    race.conditionTrend = 2;
    race.fatigue = 0x33;
    race.sireIndex = 1999;
    race.stride = 1;
    race.legTrouble = 2;
    race.throatTrouble = 3;
    race.backTrouble = 1;
    race.growthLimit = 15;
    race.abilityIndex = 0x7FFE;
    race.ownerCode = 0xABC;
    race.flagRight = 1;
    race.gelded = 1;
    // Each name piece takes 16 bits: 20000 is 0x4E20 and 46000 is 0xB3B0, stored low byte first at
    // offsets 52 and 54. The second is above 32767, so it needs all 16 bits unsigned.
    race.namePiece1 = 20000;
    race.namePiece2 = 46000;
    race.historicalIndex = 0x1234;
    cases.push_back({"racehorse",
                     Encoded(88, [&](std::uint8_t* r) { EncodeRacehorse(race, r); }),
                     {{0, {0xBC, 0x2A, 0x04, 0x80}},
                      {4, {0x11, 0x00, 0xE0, 0x5F}},
                      {8, {0x41, 0x80, 0xE8, 0x87}},
                      {12, {0x33, 0xE0, 0xF9, 0x00}},
                      {16, {0x00, 0x90, 0x07, 0xF0}},
                      {20, {0x00, 0x80, 0xFF, 0x1F}},
                      {24, {0x00, 0x00, 0xC0, 0xAB}},
                      {32, {0x00, 0x00, 0x00, 0xC0}},
                      {52, {0x20, 0x4E, 0xB0, 0xB3}},
                      {72, {0x00, 0x00, 0x34, 0x12}}}});

    // At offset 8, 0x7B2A0123 joins abilityIndex 0x123 in the low bits, pedigreeIndex 0x7654
    // shifted by 15 (0x3B2A0000) and inactive as bit 30.
    StallionFields stallion;
    stallion.studFee = 0x7F;
    stallion.historicalIndex = 10000;
    stallion.abilityIndex = 0x123;
    stallion.pedigreeIndex = 0x7654;
    stallion.inactive = 1;
    stallion.age = 0x2A;
    cases.push_back({"stallion",
                     Encoded(176, [&](std::uint8_t* r) { EncodeStallion(stallion, r); }),
                     {{0, {0x00, 0x00, 0xF0, 0x07}},
                      {4, {0x10, 0x27, 0x00, 0x00}},
                      {8, {0x23, 0x01, 0x2A, 0x7B}},
                      {12, {0x00, 0x00, 0xA0, 0x02}}}});

    // Two indexes share the word at offset 8: abilityIndex 27140 is 0x6A04 and fills bits 0 to 14,
    // and pedigreeIndex 1 starts at bit 15 and adds 0x8000. The sum 0xEA04 is stored as 04 EA.
    BroodmareFields mare;
    mare.valuation = 0x155;
    mare.matedStallionIndex = 0x4D2;
    mare.amuletRank = 7;
    mare.conceptionState = 3;
    mare.inactive = 1;
    mare.age = 0x1F;
    mare.abilityIndex = 27140;
    mare.pedigreeIndex = 1;
    mare.historicalIndex = 3;
    mare.matingHistoricalIndex = 9999;
    cases.push_back({"broodmare",
                     Encoded(44, [&](std::uint8_t* r) { EncodeBroodmare(mare, r); }),
                     {{0, {0x55, 0x49, 0x13, 0x70}},
                      {4, {0x00, 0xC0, 0x01, 0x7C}},
                      {8, {0x04, 0xEA, 0x00, 0x00}},
                      {16, {0x03, 0x80, 0x87, 0x13}}}});

    // Byte 3 holds four two-bit fields. 0xCE is 11 00 11 10 in binary, from the top wisdom 3, guts
    // 0, burst 3 and flexibility 2; the zero between two threes would show a neighbour spilling
    // over.
    AbilityFields ability;
    ability.speed = 0x7F;
    ability.stamina = 1;
    ability.health = 2;
    ability.produceRating = 10;
    ability.power = 1;
    ability.flexibility = 2;
    ability.burst = 3;
    ability.guts = 0;
    ability.wisdom = 3;
    ability.trackAptitude = 3;
    ability.growthType = 5;
    ability.coatColor = 10;
    ability.mentality = 1;
    ability.growthPower = 2;
    ability.temperament = 6;
    ability.runningStyle = 7;
    ability.flagSmall = 1;
    // 259 is 0x103 and does not fit in one byte. Shifted by 20 it becomes 0x10300000, the last
    // word of the expected bytes.
    ability.farmCode = 259;
    cases.push_back({"ability",
                     Encoded(24, [&](std::uint8_t* r) { EncodeAbility(ability, r); }),
                     {{0, {0xFF, 0x80, 0x4A, 0xCE}},
                      {4, {0x17, 0xA0, 0x20, 0x68}},
                      {8, {0x00, 0xF0, 0x00, 0x00}},
                      {12, {0x00, 0x00, 0x30, 0x10}}}});

    // The first word is 0x91111111: sirePedigreeIndex 0x1111, damPedigreeIndex 0x2222 shifted by
    // 15 (0x11110000) and alphabetName as bit 31. sireLineIndex starts at bit 1 of the next word,
    // so 0xAB appears as 0x156.
    PedigreeFields pedigree;
    pedigree.sirePedigreeIndex = 0x1111;
    pedigree.damPedigreeIndex = 0x2222;
    pedigree.alphabetName = 1;
    pedigree.sireLineIndex = 0xAB;
    pedigree.factors = 0x21;
    pedigree.femaleFamilyIndex = 27140;
    pedigree.namePiece1 = 0x0102;
    pedigree.namePiece2 = 20001;
    cases.push_back({"pedigree",
                     Encoded(20, [&](std::uint8_t* r) { EncodePedigree(pedigree, r); }),
                     {{0, {0x11, 0x11, 0x11, 0x91}},
                      {4, {0x56, 0x01, 0x00, 0x21}},
                      {8, {0x04, 0x6A, 0x00, 0x00}},
                      {16, {0x02, 0x01, 0x21, 0x4E}}}});

    // The points are five bits wide. In the second word, power 1, flexibility 2, mentality 3,
    // wisdom 4 and health 5 start at bits 0, 5, 10, 15 and 20 and add up to 0x00520C41. gutsPoints
    // 31 is the largest value that fits.
    GrowthFields growth;
    growth.speedGain = 0x7F;
    growth.gutsPoints = 31;
    growth.burstPoints = 10;
    growth.powerPoints = 1;
    growth.flexibilityPoints = 2;
    growth.mentalityPoints = 3;
    growth.wisdomPoints = 4;
    growth.healthPoints = 5;
    cases.push_back(
        {"young horse growth",
         Encoded(128, [&](std::uint8_t* r) { EncodeYoungHorseGrowth(3141, growth, r); }),
         {{0, {0x45, 0x0C}}, {4, {0x00, 0xC0, 0xFF, 0x2B, 0x41, 0x0C, 0x52, 0x00}}}});
    // The same growth gives the same eight bytes as for a young horse, but at offset 188 instead
    // of 4. Only the offset and the leading index, 6079 or 0x17BF, differ.
    cases.push_back({"racehorse growth",
                     Encoded(384, [&](std::uint8_t* r) { EncodeRacehorseGrowth(6079, growth, r); }),
                     {{0, {0xBF, 0x17}}, {188, {0x00, 0xC0, 0xFF, 0x2B, 0x41, 0x0C, 0x52, 0x00}}}});

    const std::string full(16, '\x0B');  // a line name that uses all 16 bytes: no terminator
    // The name occupies bytes 28 to 43, the end of the 44-byte record, so a terminator written
    // after it would land outside.
    cases.push_back({"sire line, full name",
                     Encoded(44, [&](std::uint8_t* r) { EncodeSireLine(full, r); }),
                     {{28, Bytes(16, 0x0B)}}});
    cases.push_back(
        {"name piece",
         Encoded(68, [&](std::uint8_t* r) { EncodeNamePiece("\x01\x02", "\x6B\x85", r); }),
         {{0, {0x01, 0x02}}, {31, {0x6B, 0x85}}}});
    // Three of nine bytes are used; the remaining six must have been cleared.
    cases.push_back({"free name piece",
                     Encoded(9, [&](std::uint8_t* r) { EncodeFreePiece("\x10\x11\x12", r); }),
                     {{0, {0x10, 0x11, 0x12}}}});
    // The second number is signed: -1 has to come out as four bytes of 0xFF.
    cases.push_back({"female family",
                     Encoded(72, [&](std::uint8_t* r) { EncodeFemaleFamily(54, -1, r); }),
                     {{0, {0x36, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}}});
    cases.push_back({"female line",
                     Encoded(948, [&](std::uint8_t* r) { EncodeFemaleLine("\x83\x41", r); }),
                     {{884, {0x83, 0x41}}}});
    return cases;
}

TEST(WorldEncoderTest, RecordsPutEveryFieldWhereTheLayoutSays) {
    for (const RecordCase& c : RecordCases()) {
        // Compares whole records, so a stray bit outside the listed parts fails just as a wrong
        // field does.
        EXPECT_EQ(c.record, Expected(c.record.size(), c.expected)) << c.what;
    }
}

TEST(WorldEncoderTest, GameNameCodeFromCodePage932) {
    // Most entries take both ends of a run of codes. Digits 0 to 9 are 0x61 to 0x6A, A to Z follow
    // at 0x6B to 0x84 and a to z at 0x85 to 0x9E. The long vowel mark lies apart at 0xFE.
    const struct {
        const char* text;
        Bytes game;
    } cases[] = {
        {"ァミムヶ", {0x01, 0x3F, 0x40, 0x56}},
        {"０９", {0x57, 0x60}},
        {"09AZaz", {0x61, 0x6A, 0x6B, 0x84, 0x85, 0x9E}},
        {" '.-", {0x9F, 0xA0, 0xA1, 0xFD}},
        {"ⅠⅩ", {0xA2, 0xAB}},
        {"第一十拾", {0xB6, 0xB7, 0xC0, 0xC4}},
        {"☆ー", {0xC5, 0xFE}},
        {"ゴールデン", {0x14, 0xFE, 0x4B, 0x27, 0x53}},
    };
    for (const auto& c : cases) {
        const std::string game = demo::GameName(c.text);
        // Each character becomes one byte. Converting to Bytes makes the values unsigned, so 0xFE
        // compares equal even where char is signed.
        EXPECT_EQ(Bytes(game.begin(), game.end()), c.game) << c.text;
    }
    // Hiragana and punctuation the game has no byte for are refused, not guessed.
    std::string partial;
    // Encoding stops at the first character it cannot map, and what came before stays in the
    // output: one byte, 0x02. A caller must therefore go by the return value, not by whether the
    // string is empty.
    EXPECT_FALSE(demo::EncodeGameName("アあ", partial));
    EXPECT_EQ(partial, "\x02");
    // GameName reports the same failure as an empty string and drops the 0x6B that A alone would
    // give.
    EXPECT_EQ(demo::GameName("A!"), "");
}

}  // namespace
