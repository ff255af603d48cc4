// The game reads against a game memory written byte by byte: name pieces and how two of them
// join, pedigrees, sire lines, female lines, historical names, and the age and region tests.
#include "horses/game_reads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "decoder_fixture.h"
#include "horses/horse_row.h"

namespace {

using raw_game::Put16;
using raw_game::Put32;
using raw_game::PutText;

// Texts in the game's name code.
const std::string kGolden = "\x71\x93\x90\x88\x89\x92";  // Golden
const std::string kArrow = "\x6B\x96\x96\x93\x9B";       // Arrow
const std::string kLowerArrow = "\x85\x96\x96\x93\x9B";  // arrow
const std::string kInitial = "\x74\xA1";                 // J.
const std::string kSmith = "\x7D\x91\x8D\x98\x8C";       // Smith
const std::string kKana1 = "\x14\x3C\x1B";
const std::string kKana2 = "\x02\x04";
const std::string kSpace = "\x9F";
// A dictionary form is 31 bytes wide, so thirty bytes leave one zero behind the text, while the
// thirty-one of the next constant fill the field and leave no terminator.
const std::string kThirty(30, '\x6C');
const std::string kThirtyOne(31, '\x6D');
const std::string kFreeFull = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";

// Pedigree record bytes from its fields.
void PutPedigree(std::uint8_t* at, std::uint32_t sire, std::uint32_t dam, std::uint32_t alphabet,
                 std::uint32_t sireLine, std::uint32_t factors, std::uint32_t family,
                 std::uint32_t piece1, std::uint32_t piece2) {
    // Sire in bits 0 to 14, dam from bit 15, the alphabet mark in bit 31. Nothing is masked, so an
    // index of 32768 or more would spill out of its field. Example: 11, 22 and 1 give 0x800B000B.
    Put32(at, sire | dam << 15 | alphabet << 31);
    Put32(at + 4, sireLine << 1 | factors << 24);
    Put32(at + 8, family);
    Put16(at + 16, piece1);
    Put16(at + 18, piece2);
}

// Each test gets a freshly written memory and an open link to it. The records refer to each other:
// a historical horse to a pedigree, a pedigree to name pieces, a family to its lines. Changing one
// table can therefore change the names expected in several tests.
class DecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dictionary: 7 pieces, kana form at byte 0, alphabet form at byte 31.
        std::uint8_t* dictionary = game.Table(8, 68, 7);
        const struct {
            std::string kana, alphabet;
        } pieces[] = {{kKana1, kGolden},     {kKana2, kArrow},  {"", kInitial},          {"", ""},
                      {kKana2, kLowerArrow}, {kKana1, kThirty}, {kThirtyOne, kThirtyOne}};
        // PutText writes no terminator; where a text is shorter than its field, the zeroed mapping
        // ends it. Piece 6 has both forms full, so its alphabet form follows the kana form without
        // a gap.
        for (std::uint32_t n = 0; n < 7; ++n) {
            PutText(dictionary + n * 68, pieces[n].kana);
            PutText(dictionary + n * 68 + 31, pieces[n].alphabet);
        }
        game.SetValue(9, 7);
        // Free pieces 20000 and 46000 (full, no terminator).
        std::uint8_t* free = game.Table(10, 9, 26001);
        PutText(free, kSmith);
        // Free piece numbers start at 20000, so 46000 is record 26000, the last one mapped. Its
        // nine bytes fill the record: reading on for a terminator would leave the table.
        PutText(free + 26000 * 9, kFreeFull);

        std::uint8_t* pedigrees = game.Table(6, 20, 4);
        PutPedigree(pedigrees, 11, 22, 1, 200, 0x5A, 12, 0, 1);   // alphabet name
        PutPedigree(pedigrees + 20, 0, 0, 0, 0, 0, 27140, 0, 1);  // kana name
        PutPedigree(pedigrees + 40, 0, 0, 0, 0, 0, 27140, 0, 1);
        PutPedigree(pedigrees + 60, 0, 0, 1, 0, 0, 27140, 5, 1);  // 36 bytes in alphabet form

        std::uint8_t* historical = game.Table(11, 2, 2);
        // Each entry is a two-byte pedigree number: historical horse 0 leads to pedigree 2, which
        // has no alphabet mark, and 1 to pedigree 3 with the long name.
        Put16(historical, 2);
        Put16(historical + 2, 3);

        std::uint8_t* sireLines = game.Table(7, 44, 3);
        PutText(sireLines + 28, "\x01\x02");
        // The name sits in bytes 28 to 43, the end of the 44-byte record, so a full one runs
        // straight into the next record.
        PutText(sireLines + 44 + 28, std::string(16, '\x7A'));
        PutText(sireLines + 88, "\x70\x71");  // the record that follows the full name

        std::uint8_t* lines = game.Table(15, 948, 55);
        for (int n = 0; n < 55; ++n) PutText(lines + n * 948 + 884, "line" + std::to_string(n));
        PutText(lines + 3 * 948 + 884, std::string(52, 'F'));
        PutText(lines + 3 * 948 + 936, "ZZZZ");  // behind the name field
        std::uint8_t* families = game.Table(14, 72, 6);
        // Family line and branch line of each family. A branch from 0 to 54 wins; otherwise the
        // family line is taken if it is in that range, and {60, 55} leaves no line at all.
        const std::int32_t familyLines[][2] = {{7, 54},   {7, 55},  {7, -1},
                                               {3, 1000}, {60, 55}, {7, 0}};
        for (int n = 0; n < 6; ++n) {
            Put32(families + n * 72, static_cast<std::uint32_t>(familyLines[n][0]));
            Put32(families + n * 72 + 4, static_cast<std::uint32_t>(familyLines[n][1]));
        }
        // Comes last, after the tables and the count are written. A fatal failure in SetUp makes
        // gtest skip the test body, so no test runs on a link that did not open.
        ASSERT_EQ(game.Open(), ResultCode::Success);
    }

    raw_game::Game game;
};

TEST_F(DecoderTest, NamePiecesFromTheDictionaryAndTheFreePieces) {
    // A number outside both the dictionary and the free pieces is not an error: the call succeeds
    // with an empty text. The edges are tested from both sides: 6 and 7, 19999 and 20000, 46000
    // and 46001.
    const struct {
        std::uint32_t piece;
        bool alphabet;
        std::string text;
    } cases[] =
        {
            {0, false, kKana1},
            {0, true, kGolden},
            {6, true, kThirtyOne},  // a full form has no terminator
            {7, true, ""},          // from the dictionary's count up to 20000: empty
            {19999, true, ""},
            {20000, false, kSmith},  // free pieces have one form, whatever the flag
            {20000, true, kSmith},
            {46000, true, kFreeFull},
            {46001, true, ""},
            {65535, false, ""},
        };
    for (const auto& c : cases) {
        char text[kNamePieceSize];
        ASSERT_EQ(ReadNamePiece(c.piece, c.alphabet, text), ResultCode::Success) << c.piece;
        EXPECT_EQ(std::string(text), c.text) << c.piece << " alphabet " << c.alphabet;
    }
}

TEST_F(DecoderTest, JoiningTwoPieces) {
    // The cases pin when a space is added: in alphabet form, after a first piece that is not
    // empty, does not end in a full stop and has at most 30 bytes, and before a second piece that
    // starts with a capital. Size 33 holds 32 bytes of name: thirty plus the space leave one byte
    // for the second piece, and so do thirty-one without it.
    const struct {
        std::uint32_t first, second;
        bool alphabet;
        std::size_t size;
        std::string name;
    } cases[] = {
        {0, 1, true, 33, kGolden + kSpace + kArrow},      // two words: one space
        {0, 1, false, 33, kKana1 + kKana2},               // kana: no space
        {2, 1, true, 33, kInitial + kArrow},              // initial with a full stop
        {3, 1, true, 33, kArrow},                         // empty first piece: no leading space
        {0, 3, true, 33, kGolden},                        // empty second piece
        {0, 4, true, 33, kGolden + kLowerArrow},          // second word not capitalised
        {0, 20000, true, 33, kGolden + kSpace + kSmith},  // a free second piece
        {0, 7, true, 33, kGolden},                        // a number that names no piece
        {5, 1, true, 33, kThirty + kSpace + "\x6B"},      // 30 bytes get the space, cut at 32
        {6, 1, true, 33, kThirtyOne + "\x6B"},            // 31 bytes get none
        {0, 1, true, 8, kGolden + kSpace},                // cut at size - 1
        {0, 1, true, 1, ""},
    };
    for (const auto& c : cases) {
        char name[40];
        std::memset(name, 'X', sizeof name);
        ASSERT_EQ(ComposeName(c.first, c.second, c.alphabet, name, c.size), ResultCode::Success);
        EXPECT_EQ(std::string(name), c.name) << c.first << "+" << c.second << " size " << c.size;
        for (std::size_t k = c.name.size(); k < c.size; ++k) EXPECT_EQ(name[k], 0);
        EXPECT_EQ(name[c.size], 'X') << "wrote past the field";
    }
}

TEST_F(DecoderTest, NearTheFreePiecesADictionaryNumberStillReadsTheDictionary) {
    std::uint8_t* big = game.Memory().Map(0x60000000, 20000 * 68);
    PutText(big + 19999 * 68 + 31, kArrow);
    // Changes the open link itself, in place of the table of seven pieces from SetUp. With a count
    // of 7, piece 19999 was empty; with 20000 it is the last dictionary record, so the count
    // decides and not the distance to the free pieces.
    gameLink.data08 = 0x60000000;
    gameLink.data09 = 20000;
    char text[kNamePieceSize];
    ASSERT_EQ(ReadNamePiece(19999, true, text), ResultCode::Success);
    EXPECT_EQ(std::string(text), kArrow);
}

TEST_F(DecoderTest, PedigreeFieldsAndNameForm) {
    PedigreeRecord p{};
    char name[kHorseNameSize];
    ASSERT_EQ(ReadPedigree(0, &p, name), ResultCode::Success);
    EXPECT_EQ(std::string(name), kGolden + kSpace + kArrow);
    EXPECT_EQ(p.sirePedigreeIndex, 11u);
    EXPECT_EQ(p.damPedigreeIndex, 22u);
    EXPECT_EQ(p.sireLineIndex, 200u);
    EXPECT_EQ(p.factors, 0x5Au);
    EXPECT_EQ(p.femaleFamilyIndex, 12u);

    ASSERT_EQ(ReadPedigree(1, &p, name), ResultCode::Success);
    EXPECT_EQ(std::string(name), kKana1 + kKana2) << "no alphabet form: kana";

    // The setting takes effect at the next call, without reopening the game: the pedigree that
    // gave the alphabet form above now gives kana.
    gameLink.kanaNamesOnly = 1;
    ASSERT_EQ(ReadPedigree(0, &p, name), ResultCode::Success);
    EXPECT_EQ(std::string(name), kKana1 + kKana2) << "kana forced";

    EXPECT_EQ(ReadPedigree(4, &p, name), ResultCode::MemoryReadFailed);
}

TEST_F(DecoderTest, SireLineNames) {
    char name[33];
    ASSERT_EQ(ReadSireLineName(0, name, sizeof name), ResultCode::Success);
    EXPECT_EQ(std::string(name), "\x01\x02");
    ASSERT_EQ(ReadSireLineName(1, name, sizeof name), ResultCode::Success);
    EXPECT_EQ(std::string(name), std::string(16, '\x7A')) << "exactly 16 bytes when full";
    EXPECT_EQ(ReadSireLineName(3, name, sizeof name), ResultCode::MemoryReadFailed);
}

TEST_F(DecoderTest, FemaleLineNames) {
    const struct {
        std::uint32_t family;
        std::string name;
    } cases[] = {
        {0, "line54"},              // a branch of 54 is used
        {1, "line7"},               // 55 falls back to the family line
        {2, "line7"},               // a negative branch is no line: the family line
        {3, std::string(52, 'F')},  // a full name: its 52 bytes, nothing behind them
        {4, ""},                    // neither index is a line of the table
        {5, "line0"},
    };
    for (const auto& c : cases) {
        char name[kFemaleLineNameSize];
        std::memset(name, 'X', sizeof name);
        ASSERT_EQ(ReadFemaleLineName(c.family, name), ResultCode::Success) << c.family;
        // The search for the end is bounded by the buffer, so the string stays inside it even if
        // no zero is found.
        EXPECT_EQ(std::string(name, std::find(name, name + sizeof name, 0)), c.name) << c.family;
        for (std::size_t k = c.name.size(); k < sizeof name; ++k) EXPECT_EQ(name[k], 0);
    }
    char name[kFemaleLineNameSize];
    EXPECT_EQ(ReadFemaleLineName(6, name), ResultCode::MemoryReadFailed);
}

TEST_F(DecoderTest, HistoricalNamesFollowTheFarmsRegion) {
    // The name is reached by way of the pedigree, but the farm code picks the form. Historical
    // horse 1 leads to pieces 5 and 1: 30 + 1 + 5 = 36 bytes, cut to 32 for size 33 and to 16,
    // before the space, for size 17.
    const struct {
        std::uint32_t historical, farm;
        std::int32_t kanaOnly;
        std::size_t size;
        std::string name;
    } cases[] = {
        {0, 31, 0, 33, kKana1 + kKana2},             // kept in Japan: kana
        {0, 32, 0, 33, kGolden + kSpace + kArrow},   // America: alphabet, whatever the
        {0, 259, 0, 33, kGolden + kSpace + kArrow},  // pedigree's own mark says
        {0, 260, 0, 33, kGolden + kSpace + kArrow},  // no region is not Japan
        {0, 32, 1, 33, kKana1 + kKana2},             // kana forced
        {1, 33, 0, 33, (kThirty + kSpace + kArrow).substr(0, 32)},
        {1, 33, 0, 17, kThirty.substr(0, 16)},
    };
    for (const auto& c : cases) {
        gameLink.kanaNamesOnly = c.kanaOnly;
        char name[40];
        std::memset(name, 'X', sizeof name);
        ASSERT_EQ(ReadHistoricalName(c.historical, c.farm, name, c.size), ResultCode::Success);
        EXPECT_EQ(std::string(name), c.name) << c.historical << " farm " << c.farm;
        EXPECT_EQ(name[c.size], 'X') << "wrote past the field";
    }
    char name[17];
    EXPECT_EQ(ReadHistoricalName(2, 31, name, sizeof name), ResultCode::MemoryReadFailed);
}

TEST_F(DecoderTest, RecordReadersCheckTheLinkAndKeepTheAddress) {
    // Mapped only now, with the link already open; the readers fetch a record when asked, through
    // the table address in the link, so they still find it.
    std::uint8_t* young = game.Memory().Map(raw_game::TableBase(1), 24 * 3);
    Put32(young + 48 + 12, 27140);  // slot 2: ability index 27140
    std::uint8_t* abilities = game.Memory().Map(raw_game::TableBase(5), 24 * 2);
    Put32(abilities + 24 + 12, 219u << 20);  // ability 1: farm 219

    YoungHorseRecord y{};
    ASSERT_EQ(ReadYoungHorseRecord(2, &y), ResultCode::Success);
    EXPECT_EQ(y.abilityIndex, 27140u);
    EXPECT_EQ(y.address, raw_game::TableBase(1) + 48);
    EXPECT_EQ(ReadYoungHorseRecord(3, &y), ResultCode::MemoryReadFailed);
    AbilityRecord a{};
    ASSERT_EQ(ReadAbilityRecord(1, &a), ResultCode::Success);
    EXPECT_EQ(a.farmCode, 219u);
    EXPECT_EQ(a.address, raw_game::TableBase(5) + 24);

    // Closed by hand to see the readers without a link; ~Game calls CloseGame once more when the
    // test ends. The codes tell two failures apart: these readers give UnexpectedError without a
    // link, but MemoryReadFailed for a record that cannot be read through an open one.
    CloseGame();
    RacehorseRecord r{};
    StallionRecord s{};
    BroodmareRecord b{};
    char piece[kNamePieceSize];
    EXPECT_EQ(ReadYoungHorseRecord(0, &y), ResultCode::UnexpectedError);
    EXPECT_EQ(ReadRacehorseRecord(0, &r), ResultCode::UnexpectedError);
    EXPECT_EQ(ReadStallionRecord(0, &s), ResultCode::UnexpectedError);
    EXPECT_EQ(ReadBroodmareRecord(0, &b), ResultCode::UnexpectedError);
    EXPECT_EQ(ReadNamePiece(0, false, piece), ResultCode::UnexpectedError);
    // The ability reader does not check the link: its read fails instead.
    EXPECT_EQ(ReadAbilityRecord(0, &a), ResultCode::MemoryReadFailed);
}

TEST(FilterTests, AgeSelection) {
    // The code is the age plus one: kAge0Bit takes code 1, kAge4Bit code 5. Codes from 6 up fall
    // under kAge5AndOverBit, and so does 0, which the five single-age bits together do not select.
    const struct {
        std::uint8_t mask;
        std::uint32_t ageCode;
        bool selected;
    } cases[] = {
        {kAge0Bit, 1, true},
        {kAge0Bit, 2, false},
        {kAge1Bit, 2, true},
        {kAge4Bit, 5, true},
        {kAge4Bit | kAge5AndOverBit, 5, true},
        {kAge4Bit | kAge5AndOverBit, 9, true},
        {kAge4Bit | kAge5AndOverBit, 4, false},
        {kAge5AndOverBit, 6, true},
        {kAge5AndOverBit, 0, true},
        {kAge0Bit | kAge1Bit | kAge2Bit | kAge3Bit | kAge4Bit, 0, false},
        {kAge0Bit | kAge1Bit | kAge2Bit | kAge3Bit | kAge4Bit, 6, false},
        {kEveryAge, 3, true},
        {kNoAgeBoxes, 1, false},
        {kAge2Bit | kAge3Bit, 3, true},
        {kAge2Bit | kAge3Bit, 4, true},
        {kAge2Bit | kAge3Bit, 5, false},
    };
    for (const auto& c : cases) {
        // The mask is widened to int because a stream would print a std::uint8_t as a character.
        EXPECT_EQ(IsAgeSelected(c.mask, c.ageCode), c.selected)
            << "mask " << int{c.mask} << " age code " << c.ageCode;
    }
}

TEST(FilterTests, RegionSelection) {
    // The cases sit on the edges of the ranges: Japan has 0 to 31 and 34 to 219, America 32 and
    // 220 to 238, Europe 33 and 239 to 259. From 260 on a farm is in no region, so even a mask
    // with all three bits rejects it.
    const struct {
        std::uint8_t mask;
        std::uint32_t farm;
        bool selected;
    } cases[] = {
        {kJapanBit, 0, true},
        {kJapanBit, 30, true},
        {kJapanBit, 31, true},
        {kJapanBit, 32, false},
        {kAmericaBit, 32, true},
        {kEuropeBit, 33, true},
        {kJapanBit, 33, false},
        {kJapanBit, 34, true},
        {kJapanBit, 219, true},
        {kAmericaBit, 220, true},
        {kJapanBit, 220, false},
        {kAmericaBit, 238, true},
        {kEuropeBit, 239, true},
        {kAmericaBit, 239, false},
        {kEuropeBit, 259, true},
        {kJapanBit | kAmericaBit | kEuropeBit, 260, false},
        {kJapanBit | kAmericaBit | kEuropeBit, 300, false},
        {kJapanBit | kAmericaBit | kEuropeBit, 511, false},
        {kAmericaBit | kEuropeBit, 100, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRegionSelected(c.mask, c.farm), c.selected)
            << "mask " << int{c.mask} << " farm " << c.farm;
    }
}

}  // namespace
