// The check's rules on names, asked by the search: which dictionary count fits a dictionary whose
// end is followed by other memory, what a pedigree that an index leads to must name, and what a
// sire line's name is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gamelink/image_memory.h"
#include "horses/data_check/evidence.h"
#include "horses/data_check/relations.h"
#include "horses/game_tables.h"

namespace {

using namespace data_check;
using namespace game_value;

constexpr std::uint32_t kAt = 0x10000000;
constexpr std::uint32_t kEntries = 200;

// Sixty-eight bytes of other memory that pass for an entry in both forms, but are not zero-filled
// behind its texts: a block header and the small numbers of the object behind it.
const std::uint8_t kOtherMemory[kNamePieceRecordSize] = {
    0x02, 0x00, 0x01, 0x01, 0xE3, 0x04, 0x00, 0x00, 0x4D, 0x53, 0x20, 0x55, 0x49, 0x20,
    0x47, 0x00, 0x03, 0x00, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x28, 0x3E, 0x40, 0x00,
    0xD1, 0x51, 0x49, 0xA3, 0x06, 0x00, 0x00, 0x00, 0xB0, 0xAA, 0xF9, 0x10, 0x74, 0x01,
    0x00, 0x03, 0x03, 0x00, 0x00, 0x00, 0x18, 0x4F, 0x0A, 0x11, 0x10, 0x00, 0xC1, 0x10,
};

// A dictionary of `entries` entries in both forms, followed by the other memory above and then
// zeros; `leftovers`: each entry keeps bytes of an older text behind its own, as a game that
// does not clear an entry before writing it would.
TableImage Dictionary(ImageMemory& memory, std::uint32_t entries, bool leftovers) {
    std::uint8_t* at = memory.Map(kAt, kEntries * kNamePieceRecordSize);
    for (std::uint32_t i = 0; i < entries; ++i) {
        std::uint8_t* entry = at + i * kNamePieceRecordSize;
        entry[kNamePieceKanaOffset] = 0x0B;
        entry[kNamePieceKanaOffset + 1] = static_cast<std::uint8_t>(1 + i % 80);
        entry[kNamePieceAlphabetOffset] = 0x6B;
        if (leftovers) {
            entry[kNamePieceKanaOffset + 4] = 0x22;
            entry[kNamePieceAlphabetOffset + 5] = 0x70;
        }
    }
    std::memcpy(at + entries * kNamePieceRecordSize, kOtherMemory, sizeof kOtherMemory);
    return ReadTableImage(memory, *TableOfGameValue(kNamePieces), kAt, kEntries);
}

// The count at the dictionary's end fits it, and fits it better than one that takes in the
// memory behind it, although that memory passes for an entry in both forms: the dictionary's
// entries are zero-filled behind their texts, and it is not. Where no entry is, the memory
// behind the last one is like them and a count before it would cut it short, as before.
TEST(DictionaryCounts, FitTheDictionaryToItsEndWhereTheMemoryBehindIsUnlikeItsEntries) {
    {
        ImageMemory memory;
        const DictionaryCounts counts({}, Dictionary(memory, 147, false));
        const CountFit end = counts.Fit(147), past = counts.Fit(148), short_ = counts.Fit(146);
        EXPECT_TRUE(end.Sound());
        EXPECT_FALSE(end.cutsShort);
        EXPECT_TRUE(past.Sound());
        EXPECT_EQ(past.unlikeBelow, 1u);
        EXPECT_LT(past.Score(), end.Score());
        EXPECT_TRUE(short_.cutsShort);
        EXPECT_FALSE(short_.Sound());
    }
    {
        ImageMemory memory;
        const DictionaryCounts counts({}, Dictionary(memory, 147, true));
        EXPECT_TRUE(counts.Fit(147).cutsShort);
        EXPECT_EQ(counts.Fit(148).unlikeBelow, 0u);
        EXPECT_TRUE(counts.Fit(148).Sound());
    }
}

// A pedigree led to names a piece, and each piece that leads to a dictionary entry or a free
// piece finds a text there; a first piece in the dictionary's numbers lies below its count.
TEST(LedPedigreeHolds, AsksOfEachPieceATextWhereItLeads) {
    ImageMemory memory;
    GameImage names;
    names.valueRead[kNamePieceCount] = true;
    names.dictionaryCount = 10;
    names.countSensible = true;
    names.valueRead[kNamePieces] = true;
    names.tables[kNamePieces] = Dictionary(memory, 8, false);  // entries 8 and 9 have none
    names.tables[kNamePieces].records = 10;
    std::uint8_t* free = memory.Map(0x20000000, 4 * kFreeNamePieceSize);
    free[kFreeNamePieceSize] = 0x0C;  // free piece 20001 has a text, 20000 none
    names.valueRead[kFreeNamePieces] = true;
    names.tables[kFreeNamePieces] =
        ReadTableImage(memory, *TableOfGameValue(kFreeNamePieces), 0x20000000, 4);
    const struct {
        const char* name;
        std::uint32_t piece1, piece2;
        bool holds;
    } cases[] = {
        {"two dictionary pieces with texts", 3, 7, true},
        {"a dictionary piece and a free piece with texts", 3, 20001, true},
        {"a second piece that leads to no table", 3, 60000, true},
        {"a first piece past the count", 12, 3, false},
        {"a dictionary entry without a text", 9, 3, false},
        {"a free piece without a text", 3, 20000, false},
        {"neither piece in any numbers", 47000, 60000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t record[kPedigreeRecordSize] = {1};  // not blank
        record[16] = static_cast<std::uint8_t>(c.piece1);
        record[17] = static_cast<std::uint8_t>(c.piece1 >> 8);
        record[18] = static_cast<std::uint8_t>(c.piece2);
        record[19] = static_cast<std::uint8_t>(c.piece2 >> 8);
        EXPECT_EQ(LedPedigreeHolds(names, record), c.holds);
    }
    const std::uint8_t blank[kPedigreeRecordSize] = {};
    EXPECT_FALSE(LedPedigreeHolds(names, blank));
}

// A sire line's name is a horse's: two characters or more. An array of small 16-bit numbers of
// the line table's record size shows a one-byte "name" at the name's place in every record, which
// is no line table; the game's lines, and lines of two characters, are.
TEST(SireLineNames, HaveTwoCharactersOrMore) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> name;  // in the game's name code, at every line's name
        bool passes;
    } cases[] = {
        {"names of several characters", {0x0B, 0x21, 0x35, 0x0C}, true},
        {"names of two characters", {0x0B, 0x21}, true},
        {"names of one byte, as small numbers show", {0x17}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageMemory memory;
        constexpr std::uint32_t kLines = 40;
        std::uint8_t* at = memory.Map(kAt, kLines * kSireLineRecordSize);
        for (std::uint32_t i = 0; i < kLines; ++i) {
            std::memcpy(at + i * kSireLineRecordSize + kSireLineNameOffset, c.name.data(),
                        c.name.size());
        }
        GameImage game;
        game.valueRead[kSireLines] = true;
        game.values[kSireLines] = kAt;
        game.tables[kSireLines] =
            ReadTableImage(memory, *TableOfGameValue(kSireLines), kAt, kLines);
        Evidence evidence;
        CollectOwnEvidence(game, evidence);
        const Tally& names = evidence.Own(kSireLines);
        EXPECT_EQ(names.checked, kLines);
        EXPECT_EQ(names.failed == 0, c.passes);
    }
}

}  // namespace
