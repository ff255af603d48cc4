// Hand-shaped worlds: where the builder lays the tables and values, what an untouched slot
// holds, and the rules by which it works out the rows each reader must return.
#include "demo/world_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/expected_rows.h"

namespace {

// Build wants a base that lies on a page and leaves room for the whole world below 2 GiB.
// UnmappedAddress depends on the base too, so the tests pass this one to both.
constexpr std::uint32_t kBase = 0x20000000;

// ASSERT cannot be used in a function that returns a value, so a failed read is recorded with its
// address in hex and the caller still goes on to its comparison.
std::vector<std::uint8_t> ReadBytes(DemoWorld& world, std::uint32_t address, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(world.memory.Read(address, bytes.data(), size)) << std::hex << address;
    return bytes;
}

TEST(WorldBuilderTest, LaysTablesOnPagesWithValuesInTheGlobals) {
    demo::WorldBuilder b;
    b.AddNamePiece("\x01", "\x6B");
    b.AddNamePiece("\x02", "\x6C");
    DemoWorld world;
    ASSERT_TRUE(b.Build(kBase, world));
    ASSERT_EQ(OpenGameOn(world.memory, 7, world.addresses), ResultCode::Success);
    for (int n = 1; n <= kGameValueCount; ++n) {
        EXPECT_EQ(GameValue(gameLink, n), world.values[n - 1]) << n;
        // Value 9 is a count and not an address: two name pieces were added, so it is 2, and the
        // page rules do not apply to it.
        if (n == 9) continue;
        EXPECT_EQ(world.values[n - 1] % kDemoPage, 0u) << n;
        EXPECT_GT(world.values[n - 1], kBase) << n;
    }
    EXPECT_EQ(gameLink.data09, 2u);
    CloseGame();

    // Every region is whole pages, apart from its neighbours, and below 2 GiB.
    const auto& regions = world.memory.Regions();
    for (std::size_t k = 0; k < regions.size(); ++k) {
        EXPECT_EQ(regions[k].address % kDemoPage, 0u);
        EXPECT_EQ(regions[k].bytes.size() % kDemoPage, 0u);
        // Added in 64 bits so that the sum cannot wrap and make a region beyond the limit look
        // small.
        const std::uint64_t end = std::uint64_t{regions[k].address} + regions[k].bytes.size();
        EXPECT_LE(end, kBase + std::uint64_t{b.Span()});
        if (k + 1 < regions.size()) {
            // Strictly greater, because a read may span regions that touch: without a gap, a read
            // running off one table would succeed in the next.
            EXPECT_GT(regions[k + 1].address, end);
        }
    }
    std::uint8_t byte = 0;
    EXPECT_FALSE(world.memory.Read(demo::WorldBuilder::UnmappedAddress(kBase), &byte, 1));
    // A table's last record is readable; the byte after its region is not.
    EXPECT_TRUE(world.memory.Read(world.values[3] + (demo::kBroodmareSlots - 1) * 44, &byte, 1));
    // The size of the ability table, at 24 bytes a record, is rounded up to whole pages: one byte
    // over a page would take two. The result is the first address behind the table's region.
    const std::uint32_t afterAbility =
        world.values[4] + ((demo::kAbilityRecords * 24 + kDemoPage - 1) / kDemoPage) * kDemoPage;
    EXPECT_FALSE(world.memory.Read(afterAbility, &byte, 1));

    EXPECT_FALSE(b.Build(kBase + 0x10, world));  // not on a page
    // 0x7FF00000 is only 1 MiB below 2 GiB, less than the world needs.
    EXPECT_FALSE(b.Build(0x7FF00000, world));    // would cross 2 GiB
}

// Reads raw bytes at slot times record size. The sizes and offsets are written here as plain
// numbers instead of being taken from the builder, so a change of layout fails this test.
TEST(WorldBuilderTest, UntouchedSlotsAreEmptyAndPutRecordsLandInTheirSlots) {
    demo::WorldBuilder b;
    const std::uint16_t ability = b.AddAbility({.speed = 99, .farmCode = 30});
    const demo::YoungHorseFields foal{.abilityIndex = ability, .ownerCode = 43};
    b.PutYoungHorse(3159, foal);
    b.PutYoungHorseGrowth(99, 3159, {.speedGain = 5});
    // Free pieces are numbered from 20000 and take 9 bytes each, so 46000 is read back below from
    // record 26000.
    b.SetFreeNamePiece(46000, "\x0A\x0B");
    const std::uint16_t star = b.AddHistoricalHorse(4321);
    DemoWorld world;
    ASSERT_TRUE(b.Build(kBase, world));
    const std::uint32_t* v = world.values;

    // Ability index 27140 (04 6A) in each category table, and no slot in unused growth records.
    EXPECT_EQ(ReadBytes(world, v[0] + 5 * 24 + 12, 2), (std::vector<std::uint8_t>{0x04, 0x6A}));
    // In this table the ability index shares a 32-bit word and starts at bit 14: 27140 is 0x6A04,
    // and shifted left by 14 it is 0x1A810000, stored as 00 00 81 1A.
    EXPECT_EQ(ReadBytes(world, v[1] + 6079 * 88 + 20, 4),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x81, 0x1A}));
    EXPECT_EQ(ReadBytes(world, v[2] + 1999 * 176 + 8, 2), (std::vector<std::uint8_t>{0x04, 0x6A}));
    EXPECT_EQ(ReadBytes(world, v[3] + 0 * 44 + 8, 2), (std::vector<std::uint8_t>{0x04, 0x6A}));
    EXPECT_EQ(ReadBytes(world, v[12] + 0 * 128, 2), (std::vector<std::uint8_t>{0xFF, 0xFF}));
    // The mark for "no slot" is 0x3FFF here, not 0xFFFF as in the growth records of value 13.
    EXPECT_EQ(ReadBytes(world, v[11] + 209 * 384, 2), (std::vector<std::uint8_t>{0xFF, 0x3F}));

    // Encoding the same fields separately shows that the builder stores the record unchanged, and
    // at slot 3159.
    std::uint8_t record[24];
    demo::EncodeYoungHorse(foal, record);
    EXPECT_EQ(ReadBytes(world, v[0] + 3159 * 24, 24),
              std::vector<std::uint8_t>(record, record + 24));
    // Growth record 99 begins with the slot of its horse: 3159 is 0x0C57, stored as 57 0C.
    EXPECT_EQ(ReadBytes(world, v[12] + 99 * 128, 2), (std::vector<std::uint8_t>{0x57, 0x0C}));
    EXPECT_EQ(ReadBytes(world, v[9] + 26000 * 9, 3), (std::vector<std::uint8_t>{0x0A, 0x0B, 0x00}));
    // The historical table holds two bytes for each horse, here its pedigree index 4321, or
    // 0x10E1.
    EXPECT_EQ(ReadBytes(world, v[10] + star * 2, 2), (std::vector<std::uint8_t>{0xE1, 0x10}));
}

// Opening succeeds although value 12 leads nowhere, so a bad table address comes to light only
// when something reads through it.
TEST(WorldBuilderTest, OverriddenValuePointsWhereAsked) {
    demo::WorldBuilder b;
    b.OverrideGameValue(12, demo::WorldBuilder::UnmappedAddress(kBase));
    DemoWorld world;
    ASSERT_TRUE(b.Build(kBase, world));
    ASSERT_EQ(demo::OpenWorld(world), ResultCode::Success);
    EXPECT_EQ(gameLink.data12, demo::WorldBuilder::UnmappedAddress(kBase));
    std::uint8_t byte = 0;
    EXPECT_FALSE(ReadGameMemory(gameLink.data12, &byte, 1));
    CloseGame();
}

// A small world for the row rules: one sire, one dam, pieces with kana and alphabet forms.
struct RuleWorld {
    demo::WorldBuilder b;
    DemoWorld world;
    std::uint16_t golden = 0, arrow = 0, mister = 0;
    std::uint32_t sirePedigree = 0, damPedigree = 0;

    // Pieces and lines are added before the pedigrees that refer to them, because each Add call
    // returns the index the later ones store. Horses that name no parents get the stallion and the
    // broodmare in slot 0, which is why the tests can expect this sire and dam without setting
    // them.
    RuleWorld() {
        golden = b.AddNamePiece(demo::GameName("ゴールデン"), demo::GameName("Golden"));
        arrow = b.AddNamePiece(demo::GameName("アロー"), demo::GameName("Arrow"));
        mister = b.AddNamePiece(demo::GameName("ミスター"), demo::GameName("Mr."));
        const std::int32_t line = b.AddFemaleLine("フロリースカップ");
        const std::uint32_t family = b.AddFemaleFamily(0, 70);  // branch past the table
        const std::uint8_t sireLine = b.AddSireLine(demo::GameName("ナスルーラ"));
        (void)line;
        // With `alphabetName` set this sire shows as "Golden Arrow" even for a foal on a Japanese
        // farm.
        sirePedigree = b.AddPedigree({.alphabetName = 1,
                                      .sireLineIndex = sireLine,
                                      .namePiece1 = golden,
                                      .namePiece2 = arrow});
        // Only the first piece is set, so the dam's name is the single word アロー.
        damPedigree = b.AddPedigree({.femaleFamilyIndex = family, .namePiece1 = arrow});
        b.PutStallion(
            0, {.abilityIndex = b.AddAbility({.farmCode = 220}), .pedigreeIndex = sirePedigree});
        b.PutBroodmare(
            0, {.abilityIndex = b.AddAbility({.farmCode = 5}), .pedigreeIndex = damPedigree});
    }
    // Builds the world again on each call, so horses have to be put before it, and one RuleWorld
    // can be asked several times with different filters. Afterwards `world.values` holds the table
    // addresses that the rows refer to.
    std::vector<HorseRow> Rows(HorseCategory category, HorseFilter filter) {
        EXPECT_TRUE(b.Build(kBase, world));
        return demo::ExpectedRows(b, world, category, filter);
    }
};

// Lets through all the horses these tests put. Tests that need growth or kana names copy it and
// switch on that one flag.
constexpr HorseFilter kEverything{0xFF, 0x08, 0x08, 0, 0};

TEST(WorldExpectedRowsTest, YoungHorsesShowTheirDamUnlessHistoricalAndGrowForTheirOwners) {
    RuleWorld w;
    // `alphabetName` stays unset here, so the alphabet form expected for this horse can only come
    // from its foreign farm.
    const std::uint32_t star = w.b.AddPedigree({.namePiece1 = w.mister, .namePiece2 = w.arrow});
    const std::uint16_t historical = w.b.AddHistoricalHorse(star);
    const std::uint16_t japan = w.b.AddAbility({.speed = 50, .guts = 2, .farmCode = 30});
    const std::uint16_t america = w.b.AddAbility({.speed = 50, .guts = 2, .farmCode = 32});
    w.b.PutYoungHorse(10, {.abilityIndex = japan, .age = 1, .ownerCode = 43});
    w.b.PutYoungHorse(11, {.abilityIndex = america, .ownerCode = 45});
    w.b.PutYoungHorse(12,
                      {.abilityIndex = america, .ownerCode = 44, .historicalIndex = historical});
    w.b.PutYoungHorseGrowth(0, 10, {.speedGain = 7, .gutsPoints = 15});
    // A second entry for the same foal: the gains add up, 50 + 7 + 1 = 58.
    w.b.PutYoungHorseGrowth(1, 10, {.speedGain = 1, .gutsPoints = 10});
    // A gain for the foal of owner 45, which must have no effect: its speed stays 50.
    w.b.PutYoungHorseGrowth(2, 11, {.speedGain = 9});

    HorseFilter grown = kEverything;
    grown.applyGrowth = 1;
    const std::vector<HorseRow> rows = w.Rows(YoungHorseCategory, grown);
    // Rows come in slot order, so rows 0, 1 and 2 are the foals in slots 10, 11 and 12.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0].name, demo::GameName("アロー").c_str());  // the dam's name
    // Compared without GameName because AddFemaleLine was given the plain text, unlike the pieces
    // and the sire line.
    EXPECT_STREQ(rows[0].femaleLineName, "フロリースカップ");      // branch 70 falls back
    EXPECT_STREQ(rows[0].sireLineName, demo::GameName("ナスルーラ").c_str());
    EXPECT_STREQ(rows[0].sireName, demo::GameName("Golden Arrow").c_str());
    EXPECT_EQ(rows[0].speed, 58);  // both entries, in order
    EXPECT_EQ(rows[0].guts, 3);    // 2 + 1 step, capped
    // The stored age of 1 is shown as code 2.
    EXPECT_EQ(rows[0].ageCode, 2);
    EXPECT_EQ(rows[1].speed, 50);  // the sale list is never grown
    // A historical name takes the alphabet form on a foreign farm; initials join without a space.
    EXPECT_STREQ(rows[2].name, demo::GameName("Mr.Arrow").c_str());
    EXPECT_EQ(rows[2].isHistorical, 1);
    EXPECT_EQ(rows[2].growthDegree, kNotApplicable);
    EXPECT_EQ(rows[2].horseAddress, w.world.values[0] + 12 * 24);

    // "セ" alone: owner 45 of any age and region, nobody else.
    const std::vector<HorseRow> sale = w.Rows(YoungHorseCategory, {0x01, 0x01, 0x04, 0, 0});
    ASSERT_EQ(sale.size(), 1u);
    EXPECT_EQ(sale[0].tableIndex, 11);
    // Kana names only: the historical name loses its alphabet form.
    HorseFilter kana = kEverything;
    kana.kanaForeignNames = 1;
    EXPECT_STREQ(w.Rows(YoungHorseCategory, kana)[2].name,
                 demo::GameName("ミスターアロー").c_str());
}

// The first two horses stand on the same farm abroad and have the same pieces, yet only the one of
// owner 7 takes the alphabet form; owner 43 keeps the kana. `gelded` turns sex 0 into 2 but leaves
// sex 1 alone. The piece 0xFFFF means none, so the third name is one word.
TEST(WorldExpectedRowsTest, RacehorseNamesSexAndFilters) {
    RuleWorld w;
    const std::uint16_t abroad = w.b.AddAbility({.farmCode = 239});
    const std::uint16_t home = w.b.AddAbility({.farmCode = 100});
    // clang-format off
    const struct {
        std::uint16_t slot;
        demo::RacehorseFields horse;
        const char* name;
        std::uint8_t sex;
    } cases[] = {
        {0, {.abilityIndex = abroad, .sex = 0, .gelded = 1, .ownerCode = 7, .namePiece1 = w.golden,
             .namePiece2 = w.arrow}, "Golden Arrow", 2},
        {1, {.abilityIndex = abroad, .sex = 1, .gelded = 1, .ownerCode = 43, .namePiece1 = w.golden,
             .namePiece2 = w.arrow}, "ゴールデンアロー", 1},
        {2, {.abilityIndex = home, .age = 2, .ownerCode = 7, .namePiece1 = w.golden,
             .namePiece2 = 0xFFFF}, "ゴールデン", 0},
    };
    // clang-format on
    for (const auto& c : cases) w.b.PutRacehorse(c.slot, c.horse);
    const std::vector<HorseRow> rows = w.Rows(RacehorseCategory, kEverything);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_STREQ(rows[k].name, demo::GameName(cases[k].name).c_str()) << k;
        EXPECT_EQ(rows[k].sex, cases[k].sex) << k;
        EXPECT_STREQ(rows[k].damName, demo::GameName("アロー").c_str()) << k;
        EXPECT_EQ(rows[k].amuletRank, kNotApplicable);
    }
    // "古" alone: age 4 and over only (the third horse is 4).
    const std::vector<HorseRow> old = w.Rows(RacehorseCategory, {0x30, 0x08, 0x08, 0, 0});
    ASSERT_EQ(old.size(), 1u);
    // A racehorse's stored age of 2 becomes code 5, which stands for age 4.
    EXPECT_EQ(old[0].ageCode, 5);
}

// The mated stallion is shown in states 1 and 3, never in state 0, and in state 2 only for the
// mare on farm 31; the one on farm 34 gets an empty name. All five records hold the same stallion
// index, so the difference comes from state and farm alone. His name is cut to 16 bytes: "Golden",
// a space and "Silenceee".
TEST(WorldExpectedRowsTest, BroodmareMatingFollowsStateAndFarm) {
    RuleWorld w;
    // A stallion whose alphabet name is longer than 16 bytes.
    const std::uint16_t silence =
        w.b.AddNamePiece(demo::GameName("サイレンス"), demo::GameName("Silenceeeeeee"));
    const std::uint32_t longName =
        w.b.AddPedigree({.alphabetName = 1, .namePiece1 = w.golden, .namePiece2 = silence});
    w.b.PutStallion(1,
                    {.abilityIndex = w.b.AddAbility({.farmCode = 40}), .pedigreeIndex = longName});
    const std::uint16_t star = w.b.AddHistoricalHorse(w.sirePedigree);
    const std::uint16_t player = w.b.AddAbility({.farmCode = 31});
    const std::uint16_t other = w.b.AddAbility({.farmCode = 34});
    // clang-format off
    const struct {
        std::uint32_t state;
        std::uint16_t ability;
        const char* mated;
    } cases[] = {
        {0, player, ""}, {1, other, "Golden Silenceee"}, {2, player, "Golden Silenceee"},
        {2, other, ""},  {3, other, "Golden Silenceee"},
    };
    // clang-format on
    for (std::uint16_t k = 0; k < std::size(cases); ++k) {
        w.b.PutBroodmare(static_cast<std::uint16_t>(10 + k), {.abilityIndex = cases[k].ability,
                                                              .pedigreeIndex = w.damPedigree,
                                                              .conceptionState = cases[k].state,
                                                              .matedStallionIndex = 1,
                                                              .matingHistoricalIndex = star});
    }
    const std::vector<HorseRow> rows = w.Rows(BroodmareCategory, kEverything);
    ASSERT_EQ(rows.size(), std::size(cases) + 1);  // and the dam in slot 0
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Row 0 is the dam from slot 0, so the mares of the cases start at row 1.
        const HorseRow& row = rows[k + 1];
        EXPECT_STREQ(row.matedStallionName, demo::GameName(cases[k].mated).c_str()) << k;
        // The historical horse of the mating stays, in kana on the Japanese farms.
        EXPECT_STREQ(row.matingHistoricalName, demo::GameName("ゴールデンアロー").c_str()) << k;
        EXPECT_EQ(row.ownerCode, 65535);
        EXPECT_EQ(row.conceptionState, cases[k].state);
    }
}

TEST(WorldExpectedRowsTest, DescribesOnlyTheDefinedFieldsThatDiffer) {
    RuleWorld w;
    const std::vector<HorseRow> rows = w.Rows(StallionCategory, kEverything);
    ASSERT_EQ(rows.size(), 1u);
    // A copy, so that each change below is the only difference from the expected row.
    HorseRow actual = rows[0];
    EXPECT_EQ(demo::DescribeRowDifference(rows[0], actual, StallionCategory), "");
    actual.conceptionState = 3;                       // not a stallion's field
    actual.name[std::strlen(actual.name) + 1] = 'x';  // behind the terminator
    EXPECT_EQ(demo::DescribeRowDifference(rows[0], actual, StallionCategory), "");
    actual.speed = 9;
    // The name still reads as empty, since byte 0 is zero, but the stray byte is reported in hex
    // as 00 00 01. The text lists it before `speed`, which was changed first, so the order is that
    // of the fields and not of the changes.
    actual.femaleLineName[2] = 1;  // a zero-filled field compares every byte
    EXPECT_EQ(demo::DescribeRowDifference(rows[0], actual, StallionCategory),
              "femaleLineName: expected \"\", actual \"00 00 01\"\n"
              "speed: expected 0, actual 9\n");
}

}  // namespace
