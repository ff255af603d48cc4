// The four category readers against small hand-shaped worlds: which horses each filter lets
// through, where every field comes from, and the contract on failures (closed link, unreadable
// memory, exhausted heap).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "horses/data_check/data_check.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"
#include "tests/support/expected_rows.h"

namespace {

using demo::GameName;

// Open builds the world at this address, and UnmappedAddress gets the same base so that the
// address it gives fits that world.
constexpr std::uint32_t kBase = 0x10000000;
constexpr std::uint16_t kNoPiece = 19999;  // names no piece: an empty second word

using Reader = ResultCode (*)(std::int32_t*, HorseRow**, HorseFilter);

// Pairs a reader with its category, so one loop can run the four readers and still tell
// ExpectedRows and DescribeRowDifference which category's rows they are handling.
struct Category {
    HorseCategory category;
    Reader read;
    const char* name;
};
const Category kCategories[] = {
    {YoungHorseCategory, ReadYoungHorses, "young horses"},
    {RacehorseCategory, ReadRacehorses, "racehorses"},
    {StallionCategory, ReadStallions, "stallions"},
    {BroodmareCategory, ReadBroodmares, "broodmares"},
};

// Lets through every horse in use: no age, region or owner is tested. Growth and forced kana names
// are off, so rows show the stored abilities and the usual name forms.
constexpr HorseFilter kAll = {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff};

// Growth and kana default to off, so a case names them only when it is about them.
HorseFilter With(std::uint8_t age, std::uint8_t region, std::uint8_t owner,
                 std::uint8_t growth = kGrowthOff, std::uint8_t kana = kKanaOff) {
    return HorseFilter{age, region, owner, growth, kana};
}

// Short names for the filter bits in the tables below.
constexpr std::uint8_t kAges = kEveryAge, kAnyRegion = kNoRegionTest, kAnyOwner = kNoOwnerTest;
constexpr std::uint8_t kPlayer = kPlayerOwnerBit, kSecond = kSecondOwnerBit;
// The older box covers two age bits, four and five-and-over, so both must be set to stand for it.
constexpr std::uint8_t kSelected = kSelectedOwnerBit, kOlder = kAge4Bit | kAge5AndOverBit;

// The rows of one read; the block is freed at once.
struct Rows {
    // Starts as a failure, so a result that no reader has filled in cannot pass for a success.
    ResultCode code = ResultCode::UnexpectedError;
    std::vector<HorseRow> rows;
    bool nullWithZero = false;  // failure or no rows: null array and count 0
    // Uses at(), so a missing row throws and fails the test instead of reading past the vector.
    std::string Name(std::size_t n) const { return rows.at(n).name; }
    // Gives the table slots in row order. Slot and row number part ways after a skipped slot:
    // young horse slot 6 is row 5, because slot 5 is empty.
    std::vector<int> Slots() const {
        std::vector<int> slots;
        for (const HorseRow& r : rows) slots.push_back(r.tableIndex);
        return slots;
    }
};

// Calls a reader and copies its rows before freeing the block. Use it with an open link only: a
// closed link leaves the out parameters as they were, and the marker pointer 0x1 would then go to
// FreeHorseRows. That is why the closed link test calls the readers directly.
Rows Read(Reader read, HorseFilter filter) {
    Rows result;
    // The count of -7 and the pointer 0x1 are values no reader should return, so null with 0 in
    // the result proves that the reader wrote both.
    std::int32_t count = -7;
    HorseRow* rows = reinterpret_cast<HorseRow*>(0x1);
    result.code = read(&count, &rows, filter);
    result.nullWithZero = rows == nullptr && count == 0;
    if (rows != nullptr && count > 0) result.rows.assign(rows, rows + count);
    FreeHorseRows(rows);
    return result;
}

// A world with a horse or more of each kind the filters tell apart.
class ReaderWorld : public ::testing::Test {
protected:
    // Only fills the builder; the world is made in Open, so a test can still override game values
    // in between. The order follows the indices: name pieces and lines first, then the pedigrees
    // that use them, then abilities, then the horses.
    void SetUp() override {
        golden = b.AddNamePiece(GameName("ゴールデン"), GameName("Golden"));
        arrow = b.AddNamePiece(GameName("アロー"), GameName("Arrow"));
        star = b.AddNamePiece(GameName("スター"), GameName("Star"));
        // Used twice in one pedigree, this piece gives "Longwinded Longwinded", 10 + 1 + 10 = 21
        // bytes, which is longer than the mated stallion column holds.
        const std::uint16_t longPiece =
            b.AddNamePiece(GameName("ロングネーム"), GameName("Longwinded"));
        line = b.AddSireLine(GameName("ネイティヴダンサー"));
        const std::int32_t femaleLine = b.AddFemaleLine("ラトロワンヌ系");
        family = b.AddFemaleFamily(femaleLine);

        // With alphabetName set, this sire reads as "Golden Arrow" even when kana is not forced
        // off or on by the horse that links to it.
        sirePedigree = b.AddPedigree(
            {.alphabetName = 1, .sireLineIndex = line, .namePiece1 = golden, .namePiece2 = arrow});
        // The second piece is empty, so the dam's name is the single word "スター". Her family leads
        // to the female line that foals show.
        damPedigree = b.AddPedigree(
            {.femaleFamilyIndex = family, .namePiece1 = star, .namePiece2 = kNoPiece});
        const std::uint32_t longPedigree =
            b.AddPedigree({.alphabetName = 1, .namePiece1 = longPiece, .namePiece2 = longPiece});
        // The name "Arrow Star" belongs to the historical horse alone, so a test can tell from the
        // text whether a name came through the historical index.
        historicalPedigree = b.AddPedigree({.namePiece1 = arrow, .namePiece2 = star});
        historical = b.AddHistoricalHorse(historicalPedigree);

        // The farm code decides region and, for breeding horses, the owner. In these tests 100, 30
        // and 31 count as Japan, 32 as America, 250 as Europe and 300 as no region; 30 and 32 are
        // the player's farms and 31 the second owner's.
        farmJapan = b.AddAbility({.speed = 90, .power = 1, .burst = 1, .farmCode = 100});
        farmPlayer = b.AddAbility({.speed = 100, .power = 2, .farmCode = 30});
        farmSecond = b.AddAbility({.farmCode = 31});
        farmAmerica = b.AddAbility({.speed = 127, .farmCode = 32});
        farmEurope = b.AddAbility({.farmCode = 250});
        farmNowhere = b.AddAbility({.farmCode = 300});

        // The sire and dam every young horse and racehorse links to, and more stallions.
        b.PutStallion(0, {.abilityIndex = Copy(b, farmJapan),
                          .pedigreeIndex = sirePedigree,
                          .age = 8,
                          .studFee = 120});
        b.PutStallion(1, {.abilityIndex = Copy(b, farmSecond), .pedigreeIndex = sirePedigree});
        // Slot 2 stands on farm 32, which is both American and the player's, so region and owner
        // tests can be checked against each other. It is also the stallion the broodmares below
        // are mated to.
        b.PutStallion(2, {.abilityIndex = Copy(b, farmAmerica), .pedigreeIndex = longPedigree});
        // An inactive record with otherwise valid links: it must be left out for its mark, not for
        // a bad index.
        b.PutStallion(
            3, {.abilityIndex = Copy(b, farmPlayer), .pedigreeIndex = sirePedigree, .inactive = 1});
        b.PutStallion(4, {.abilityIndex = Copy(b, farmEurope),
                          .pedigreeIndex = sirePedigree,
                          .historicalIndex = historical});
        b.PutBroodmare(0, {.abilityIndex = Copy(b, farmJapan), .pedigreeIndex = damPedigree});

        // Young horses: owners 43, 44, 45 and another, both ages, Japan and America.
        b.PutYoungHorse(0, {.abilityIndex = farmJapan, .age = 0, .ownerCode = 43});
        b.PutYoungHorse(1, {.abilityIndex = Copy(b, farmJapan), .age = 1, .ownerCode = 44});
        b.PutYoungHorse(2, {.abilityIndex = Copy(b, farmAmerica), .age = 0, .ownerCode = 45});
        // Farm 300 has no region, so this horse appears when no region is tested and drops out
        // under a region box.
        b.PutYoungHorse(3, {.abilityIndex = Copy(b, farmNowhere), .age = 1, .ownerCode = 45});
        b.PutYoungHorse(4, {.abilityIndex = Copy(b, farmAmerica),
                            .age = 1,
                            .ownerCode = 10,
                            .historicalIndex = historical});
        // Slot 5 stays empty on purpose: the reader has to step over the gap and still report this
        // horse as slot 6.
        b.PutYoungHorse(6, {.abilityIndex = Copy(b, farmPlayer), .age = 1, .ownerCode = 45});

        // Racehorses: ages 2 to 6, gelding marks, owners, farms, their own names.
        b.PutRacehorse(0, {.abilityIndex = Copy(b, farmJapan),
                           .age = 0,
                           .sex = 0,
                           .gelded = 1,
                           .ownerCode = 43,
                           .namePiece1 = golden,
                           .namePiece2 = arrow});
        // Female and marked as gelded at once, to show that the mark changes the sex of males
        // only.
        b.PutRacehorse(1, {.abilityIndex = Copy(b, farmAmerica),
                           .age = 2,
                           .sex = 1,
                           .gelded = 1,
                           .ownerCode = 43,
                           .namePiece1 = golden,
                           .namePiece2 = arrow});
        b.PutRacehorse(2, {.abilityIndex = Copy(b, farmAmerica),
                           .age = 3,
                           .ownerCode = 44,
                           .namePiece1 = golden,
                           .namePiece2 = arrow});
        b.PutRacehorse(3, {.abilityIndex = Copy(b, farmEurope),
                           .age = 1,
                           .ownerCode = 7,
                           .namePiece1 = star,
                           .namePiece2 = kNoPiece,
                           .historicalIndex = historical});

        // Broodmares: every conception state on a farm of the player and elsewhere.
        for (std::uint16_t state = 0; state < 4; ++state) {
            // Slots 10 to 13 hold states 0 to 3 on the player's farm 30, and slots 20 to 23 the
            // same states on farm 100. The pairs differ in the farm alone, so a difference in the
            // mating columns comes from it.
            b.PutBroodmare(static_cast<std::uint16_t>(10 + state),
                           {.abilityIndex = Copy(b, farmPlayer),
                            .pedigreeIndex = damPedigree,
                            .conceptionState = state,
                            .matedStallionIndex = 2});
            b.PutBroodmare(static_cast<std::uint16_t>(20 + state),
                           {.abilityIndex = Copy(b, farmJapan),
                            .pedigreeIndex = damPedigree,
                            .conceptionState = state,
                            .matedStallionIndex = 2});
        }
        // The one broodmare with a historical mating. Farm 32 makes her the player's although she
        // is kept in America.
        b.PutBroodmare(30, {.abilityIndex = Copy(b, farmAmerica),
                            .pedigreeIndex = damPedigree,
                            .conceptionState = 1,
                            .matedStallionIndex = 2,
                            .matingHistoricalIndex = historical});
        b.PutBroodmare(
            31, {.abilityIndex = Copy(b, farmSecond), .pedigreeIndex = damPedigree, .inactive = 1});

        // Growth for young horses 0 (owner 43), 1 (44), 2 (45) and racehorses 0 (43), 2 (44).
        const demo::GrowthFields grow{.speedGain = 10, .powerPoints = 10};
        // The first number is the growth entry, the second the horse. Entries 0 to 4 stay
        // unfilled, so the growth is found only if the reader goes on past empty entries.
        b.PutYoungHorseGrowth(5, 0, grow);
        b.PutYoungHorseGrowth(6, 1, grow);
        // Horse 2 has owner 45, who gets no growth; without this entry, an unchanged speed would
        // prove nothing.
        b.PutYoungHorseGrowth(7, 2, grow);
        b.PutYoungHorseGrowth(8, 0, grow);  // a second entry for horse 0
        b.PutRacehorseGrowth(0, 0, grow);
        // Racehorse 2 has owner 44, whose young horses grow but whose racehorses do not.
        b.PutRacehorseGrowth(1, 2, grow);
    }

    // Runs after a failed assertion too, so neither an open link nor a pending allocation failure
    // reaches the next test. The link is closed while the world it was opened on still exists.
    void TearDown() override {
        CloseGame();
        horseAllocationsBeforeFailure = -1;
    }

    // Builds the world from what the builder holds now and opens the link on it. Overrides and
    // further horses must be put in before this call.
    void Open() {
        ASSERT_TRUE(b.Build(kBase, world));
        ASSERT_EQ(demo::OpenWorld(world), ResultCode::Success);
    }

    // Reads and checks every row against the rows the world's model gives.
    Rows ReadAndCompare(const Category& c, HorseFilter filter) {
        // A wrong row count is reported but does not stop the comparison, so the loop below is
        // bounded by both sizes and still shows the first rows that differ.
        Rows got = Read(c.read, filter);
        EXPECT_EQ(got.code, ResultCode::Success) << c.name;
        // The expected rows come from the builder's fields and the same filter, not from the
        // reader, so this compares two separate ways of getting a row.
        const std::vector<HorseRow> expected = demo::ExpectedRows(b, world, c.category, filter);
        EXPECT_EQ(got.rows.size(), expected.size()) << c.name;
        for (std::size_t n = 0; n < expected.size() && n < got.rows.size(); ++n) {
            EXPECT_EQ(demo::DescribeRowDifference(expected[n], got.rows[n], c.category), "")
                << c.name << " row " << n;
        }
        return got;
    }

    demo::WorldBuilder b;
    // A member rather than a local of Open, because the link goes on reading from this world until
    // TearDown closes it.
    DemoWorld world;
    std::uint16_t golden = 0, arrow = 0, star = 0;
    std::uint8_t line = 0;
    std::uint32_t family = 0, sirePedigree = 0, damPedigree = 0, historicalPedigree = 0;
    std::uint16_t historical = 0;
    // Every horse has an ability record of its own: a new record with the fields of `of`.
    static std::uint16_t Copy(demo::WorldBuilder& b, std::uint16_t of) {
        // The fields are copied to a local first, so that AddAbility is not given a reference into
        // the list it is adding to.
        const demo::AbilityFields fields = b.Abilities()[of];
        return b.AddAbility(fields);
    }

    std::uint16_t farmJapan = 0, farmPlayer = 0, farmSecond = 0, farmAmerica = 0, farmEurope = 0,
                  farmNowhere = 0;
};

// Runs 13 filters over four categories, 52 reads in all. It checks agreement with the model; the
// tests after it pin single rules to written-out values, which would also catch a mistake shared
// by reader and model.
TEST_F(ReaderWorld, EveryCategoryAgreesWithTheWorldUnderManyFilters) {
    Open();
    const HorseFilter filters[] = {
        kAll,
        With(kAges, kAnyRegion, kPlayer),
        With(kAges, kAnyRegion, kSecond),
        With(kAges, kAnyRegion, kPlayer | kSecond),
        With(kAges, kJapanBit, kAnyOwner),
        With(kAges, kAmericaBit | kEuropeBit, kAnyOwner),
        With(kAge0Bit, kAnyRegion, kAnyOwner),
        With(kAge1Bit, kAnyRegion, kAnyOwner),
        With(kOlder, kAnyRegion, kAnyOwner),
        With(kAges, kJapanBit | kAmericaBit, kSelected),
        With(kAges, kAnyRegion, kAnyOwner, kGrowthOn),
        With(kAges, kAnyRegion, kPlayer | kSecond, kGrowthOn),
        With(kAges, kAnyRegion, kAnyOwner, kGrowthOff, kKanaOn),
    };
    for (const Category& c : kCategories) {
        for (const HorseFilter& f : filters) {
            // The masks are bytes, which a stream would print as characters; int{} makes them
            // print as numbers.
            SCOPED_TRACE(testing::Message()
                         << "age " << int{f.ageMask} << " region " << int{f.regionMask} << " owner "
                         << int{f.ownerMask} << " growth " << int{f.applyGrowth} << " kana "
                         << int{f.kanaForeignNames});
            ReadAndCompare(c, f);
            gameLink.kanaNamesOnly = 0;  // a kana read leaves the switch on for the refresh
        }
    }
}

TEST_F(ReaderWorld, OwnerTestOfEveryCategory) {
    Open();
    // Young horses and racehorses by owner code (43 the player, 44 the second owner, 45 "セ"),
    // stallions and broodmares by their farm (30, 32, 33 the player's, 31 the second owner's).
    const struct {
        Reader read;
        // For young horses the selected bit replaces the other tests: age 0 with Europe still
        // gives slots 2, 3 and 6, though two of them are age 1 and none is in Europe. It wins over
        // the player's bit, but the any-owner bit lets every owner through again.
        HorseFilter filter;
        // The expected slots in table order. For example, the player's broodmares are 10 to 13 on
        // farm 30 and 30 on farm 32.
        std::vector<int> slots;
    } cases[] = {
        {ReadYoungHorses, With(kAges, kAnyRegion, kPlayer), {0}},  // "自" drops owner 44
        {ReadYoungHorses, With(kAges, kAnyRegion, kSecond), {1}},
        {ReadYoungHorses, With(kAge0Bit, kEuropeBit, kSelected), {2, 3, 6}},  // "セ": every age
        {ReadYoungHorses, With(kAges, kAnyRegion, kSelected | kPlayer), {2, 3, 6}},  // wins
        {ReadYoungHorses, With(kAges, kAnyRegion, kSelected | kAnyOwner), {0, 1, 2, 3, 4, 6}},
        {ReadRacehorses, With(kAges, kAnyRegion, kPlayer), {0, 1}},
        {ReadRacehorses, With(kAges, kAnyRegion, kSecond), {2}},
        // Racehorses and the breeding pages have no "セ": its bit plays no part there.
        {ReadRacehorses, With(kAges, kAnyRegion, kSelected | kPlayer), {0, 1}},
        {ReadRacehorses, With(kAges, kAnyRegion, kSelected), {}},
        {ReadStallions, With(kNoAgeBoxes, kAnyRegion, kPlayer), {2}},  // farm 32
        {ReadStallions, With(kNoAgeBoxes, kJapanBit, kPlayer), {}},    // farm 32 is American
        {ReadStallions, With(kNoAgeBoxes, kAmericaBit, kPlayer), {2}},
        {ReadStallions, With(kNoAgeBoxes, kAnyRegion, kSecond), {1}},  // farm 31, its own bit
        {ReadStallions, With(kNoAgeBoxes, kAnyRegion, kSelected | kSecond), {1}},
        {ReadBroodmares, With(kNoAgeBoxes, kAnyRegion, kPlayer), {10, 11, 12, 13, 30}},
        {ReadBroodmares, With(kNoAgeBoxes, kAnyRegion, kSelected), {}},
    };
    for (const auto& c : cases) {
        const Rows got = Read(c.read, c.filter);
        ASSERT_EQ(got.code, ResultCode::Success);
        EXPECT_EQ(got.Slots(), c.slots)
            << "owner " << int{c.filter.ownerMask} << " age " << int{c.filter.ageMask} << " region "
            << int{c.filter.regionMask};
        // Finding no horse is a success, but the reader must still hand back a null array and
        // count 0.
        if (c.slots.empty()) {
            EXPECT_TRUE(got.nullWithZero);
        }
    }
}

TEST_F(ReaderWorld, YoungHorseAgesAndRegions) {
    Open();
    const struct {
        HorseFilter filter;
        std::vector<int> slots;
    } cases[] = {
        {kAll, {0, 1, 2, 3, 4, 6}},
        {With(kAges, kJapanBit, kAnyOwner), {0, 1, 6}},  // Japan; 300 has no region
        {With(kAge0Bit, kAnyRegion, kAnyOwner), {0, 2}},
        {With(kAge1Bit, kAmericaBit, kAnyOwner), {4}},
    };
    // Age and region must both fit. Age 1 with America leaves slot 4 alone: slot 2 is American but
    // age 0, and slot 3 is age 1 but has no region.
    for (const auto& c : cases) {
        const Rows got = Read(ReadYoungHorses, c.filter);
        ASSERT_EQ(got.code, ResultCode::Success);
        EXPECT_EQ(got.Slots(), c.slots)
            << "age " << int{c.filter.ageMask} << " region " << int{c.filter.regionMask};
    }
}

TEST_F(ReaderWorld, YoungHorseNamesAndFields) {
    Open();
    const Rows got = Read(ReadYoungHorses, kAll);
    ASSERT_EQ(got.code, ResultCode::Success);
    ASSERT_EQ(got.rows.size(), 6u);
    const HorseRow& foal = got.rows[0];
    EXPECT_EQ(std::string(foal.name), GameName("スター")) << "listed under its dam's name";
    EXPECT_EQ(std::string(foal.damName), GameName("スター"));
    EXPECT_EQ(std::string(foal.sireName), GameName("Golden Arrow"));
    EXPECT_EQ(std::string(foal.sireLineName), GameName("ネイティヴダンサー"));
    EXPECT_EQ(std::string(foal.femaleLineName), "ラトロワンヌ系") << "the dam's female line";
    EXPECT_EQ(foal.isHistorical, 0);
    // The code is one above the stored age here, 0 giving 1; racehorses and stallions add 3
    // instead.
    EXPECT_EQ(foal.ageCode, 1);
    // Columns that a young horse does not have carry this mark, so they cannot be mistaken for a
    // real value of 0.
    EXPECT_EQ(foal.growthDegree, kNotApplicable);
    EXPECT_EQ(foal.fatigue, kNotApplicable);
    // The values count from 0, so values[0] is DATA01, the young horse table. The horse in slot 0
    // sits right at its start.
    EXPECT_EQ(foal.horseAddress, world.values[0]);
    // DATA05 holds the abilities in records of 24 bytes. Slot 0 uses the farmJapan record itself
    // rather than a copy, which is why its index is known here.
    EXPECT_EQ(foal.abilityAddress, world.values[4] + farmJapan * 24u);

    // A historical foal takes its own name from the historical pedigree instead of its dam's,
    // while the dam column still names the dam.
    const HorseRow& historicalFoal = got.rows[4];  // slot 4, kept in America
    EXPECT_EQ(historicalFoal.isHistorical, 1);
    EXPECT_EQ(std::string(historicalFoal.name), GameName("Arrow Star"));
    EXPECT_EQ(std::string(historicalFoal.damName), GameName("スター"));
}

TEST_F(ReaderWorld, GrowthReachesOnlyTheOwnersItIsFor) {
    Open();
    // Young horses: 43 and 44 grow, 45 does not; horse 0 has two entries.
    const Rows young = Read(ReadYoungHorses, With(kAges, kAnyRegion, kAnyOwner, kGrowthOn));
    ASSERT_EQ(young.code, ResultCode::Success);
    // Both entries for horse 0 count: 90 + 10 + 10 = 110 for speed. Their 10 power points each
    // raise power by one step, from 1 to 3.
    EXPECT_EQ(young.rows[0].speed, 90 + 20);
    EXPECT_EQ(young.rows[0].power, 3);
    EXPECT_EQ(young.rows[1].speed, 90 + 10);
    // With one entry, power goes from 1 to 2.
    EXPECT_EQ(young.rows[1].power, 2);
    EXPECT_EQ(young.rows[2].speed, 127) << "owner 45 is not grown";
    // Racehorses: only 43.
    const Rows race = Read(ReadRacehorses, With(kAges, kAnyRegion, kAnyOwner, kGrowthOn));
    ASSERT_EQ(race.code, ResultCode::Success);
    // The stored speed is 90 and the single entry adds 10.
    EXPECT_EQ(race.rows[0].speed, 100);
    EXPECT_EQ(race.rows[2].speed, 127) << "owner 44 is not grown";
    // Without the box nothing grows.
    EXPECT_EQ(Read(ReadYoungHorses, kAll).rows[0].speed, 90);
}

TEST_F(ReaderWorld, WithoutGrowthAnUnreadableGrowthTableDoesNotMatter) {
    // Values 12 and 13 are the two growth tables. The override has to come before Open, which
    // builds the world with it.
    b.OverrideGameValue(12, demo::WorldBuilder::UnmappedAddress(kBase));
    b.OverrideGameValue(13, demo::WorldBuilder::UnmappedAddress(kBase));
    Open();
    for (Reader read : {ReadYoungHorses, ReadRacehorses}) {
        EXPECT_EQ(Read(read, kAll).code, ResultCode::Success);
        const Rows grown = Read(read, With(kAges, kAnyRegion, kAnyOwner, kGrowthOn));
        // With growth on, the horses themselves can still be read, yet the reader must fail as a
        // whole rather than return rows without their growth.
        EXPECT_EQ(grown.code, ResultCode::MemoryReadFailed);
        EXPECT_TRUE(grown.nullWithZero);
    }
}

TEST_F(ReaderWorld, RacehorseSexAgesAndNameForms) {
    Open();
    Rows got = Read(ReadRacehorses, kAll);
    ASSERT_EQ(got.code, ResultCode::Success);
    ASSERT_EQ(got.Slots(), (std::vector<int>{0, 1, 2, 3}));
    // The stored sex is 0 and the gelding mark turns it into 2; the next row starts from 1 and
    // keeps it.
    EXPECT_EQ(got.rows[0].sex, 2) << "a gelded male";
    EXPECT_EQ(got.rows[1].sex, 1) << "a female stays female";
    EXPECT_EQ(got.rows[0].ageCode, 3);
    EXPECT_EQ(got.rows[0].priceUnits, 0);
    EXPECT_EQ(got.rows[0].amuletRank, kNotApplicable);
    EXPECT_EQ(std::string(got.Name(0)), GameName("ゴールデンアロー")) << "kept in Japan";
    EXPECT_EQ(std::string(got.Name(1)), GameName("ゴールデンアロー")) << "the player's, in America";
    EXPECT_EQ(std::string(got.Name(2)), GameName("Golden Arrow")) << "another owner's, in America";
    // The same two pieces as in rows 0 and 1: kana words are joined without a space, alphabet
    // words with one. Being abroad under another owner switches to the alphabet.
    EXPECT_EQ(std::string(got.Name(3)), GameName("Star")) << "historical keeps its own name";
    // Unlike a historical young horse, this one is not renamed to "Arrow Star"; its single piece
    // gives "Star".
    EXPECT_EQ(got.rows[3].isHistorical, 1);
    EXPECT_EQ(std::string(got.rows[0].damName), GameName("スター"));

    // Stored ages 2 and 3 pass as four and five years old; slots 0 and 3, with stored ages 0 and
    // 1, are dropped.
    EXPECT_EQ(Read(ReadRacehorses, With(kOlder, kAnyRegion, kAnyOwner)).Slots(),
              (std::vector<int>{1, 2}))
        << "\"古\" alone: four and older";

    // This read leaves the kana switch of the link on, so it comes last in the test; closing the
    // link resets it.
    got = Read(ReadRacehorses, With(kAges, kAnyRegion, kAnyOwner, kGrowthOff, kKanaOn));
    EXPECT_EQ(std::string(got.Name(2)), GameName("ゴールデンアロー")) << "kana forced";
    EXPECT_EQ(std::string(got.rows[2].sireName), GameName("ゴールデンアロー"));
}

TEST_F(ReaderWorld, StallionsAndTheirRegions) {
    Open();
    const struct {
        HorseFilter filter;
        std::vector<int> slots;
    } cases[] = {
        {kAll, {0, 1, 2, 4}},  // inactive slot 3 skipped
        {With(kNoAgeBoxes, kJapanBit, kAnyOwner), {0, 1}},
        {With(kNoAgeBoxes, kEuropeBit, kAnyOwner), {4}},
    };
    for (const auto& c : cases) {
        const Rows got = Read(ReadStallions, c.filter);
        ASSERT_EQ(got.code, ResultCode::Success);
        EXPECT_EQ(got.Slots(), c.slots) << "region " << int{c.filter.regionMask};
    }
    const Rows all = Read(ReadStallions, kAll);
    // Stallion records are sorted by farm and not by owner code, so the column holds this filler;
    // broodmares show 65535 instead.
    EXPECT_EQ(all.rows[0].ownerCode, 255);
    EXPECT_EQ(all.rows[0].priceUnits, 120);
    // The stored age is 8, and 8 + 3 = 11.
    EXPECT_EQ(all.rows[0].ageCode, 11);
    EXPECT_EQ(all.rows[0].sex, 0);
    EXPECT_EQ(all.rows[0].longevity, kNotApplicable);
    // Row 3 is slot 4, since the inactive slot 3 gives no row.
    EXPECT_EQ(all.rows[3].isHistorical, 1);
    EXPECT_EQ(std::string(all.rows[0].name), GameName("Golden Arrow"));
    EXPECT_EQ(std::string(all.rows[0].sireLineName), GameName("ネイティヴダンサー"));
}

TEST_F(ReaderWorld, BroodmareMatings) {
    Open();
    const Rows got = Read(ReadBroodmares, kAll);
    ASSERT_EQ(got.code, ResultCode::Success);
    ASSERT_EQ(got.Slots(), (std::vector<int>{0, 10, 11, 12, 13, 20, 21, 22, 23, 30}));
    // The mated stallion's alphabet name is 21 bytes: cut to 16.
    const std::string mated = GameName("Longwinded Longwinded").substr(0, 16);
    // In slot order: state 0 shows no stallion, states 1 and 3 show him on both farms, and state 2
    // shows him on the player's farm (slot 12) but not elsewhere (slot 22). Slot 30, the last, is
    // in state 1.
    const std::string expected[] = {"", "", mated, mated, mated, "", mated, "", mated, mated};
    for (std::size_t n = 0; n < got.rows.size(); ++n) {
        EXPECT_EQ(std::string(got.rows[n].matedStallionName), expected[n])
            << "slot " << got.rows[n].tableIndex << " state " << int{got.rows[n].conceptionState};
        EXPECT_EQ(got.rows[n].ownerCode, 65535);
        EXPECT_EQ(got.rows[n].sex, 1);
    }
    EXPECT_EQ(std::string(got.rows[9].matingHistoricalName), GameName("Arrow Star"))
        << "the cut stallion name leaves the historical name intact";
    // Slot 23 shows a mated stallion but has no historical mating, so this column stays empty.
    EXPECT_EQ(std::string(got.rows[8].matingHistoricalName), "");
}

// Shows that the fixture's tables pass the data check, so the other tests do not rest on a
// malformed world. No link is opened: the check gets the memory and the addresses of the values
// directly.
TEST_F(ReaderWorld, TheDataCheckFindsTheWorldSound) {
    ASSERT_TRUE(b.Build(kBase, world));
    const DataCheckReport report = CheckGameData(world.memory, world.addresses);
    for (int key = 1; key <= kGameValueCount; ++key) {
        EXPECT_EQ(report.Key(key).verdict, DataVerdict::Fine)
            << "DATA" << key << " problem " << static_cast<int>(report.Key(key).problem);
    }
}

// A closed link is refused before anything is written, unlike later failures, which set null and
// 0. The markers must therefore come back unchanged.
TEST_F(ReaderWorld, AClosedLinkLeavesTheOutParametersUntouched) {
    Open();
    CloseGame();
    for (const Category& c : kCategories) {
        std::int32_t count = -7;
        HorseRow* rows = reinterpret_cast<HorseRow*>(0x1);
        EXPECT_EQ(c.read(&count, &rows, kAll), ResultCode::UnexpectedError) << c.name;
        EXPECT_EQ(count, -7);
        EXPECT_EQ(rows, reinterpret_cast<HorseRow*>(0x1));
    }
}

TEST_F(ReaderWorld, AnUnreadableLinkedTableFailsEveryReaderWithoutRows) {
    // No horse is read from this table; it is reached through the pedigrees. One unreadable linked
    // table must still fail the whole read.
    b.OverrideGameValue(7, demo::WorldBuilder::UnmappedAddress(kBase));  // the sire lines
    Open();
    for (const Category& c : kCategories) {
        const Rows got = Read(c.read, kAll);
        EXPECT_EQ(got.code, ResultCode::MemoryReadFailed) << c.name;
        EXPECT_TRUE(got.nullWithZero) << c.name;
    }
}

TEST_F(ReaderWorld, AnExhaustedHeapFailsWithoutRowsAndWithoutLeaks) {
    Open();
    // The young horse reader with growth allocates scratch rows, the growth list and the result.
    for (std::int32_t allowed : {0, 1, 2}) {
        // Set anew before each read: 0, 1 and 2 let that many allocations succeed, so the failure
        // falls on the first, second and third in turn.
        horseAllocationsBeforeFailure = allowed;
        const Rows got = Read(ReadYoungHorses, With(kAges, kAnyRegion, kAnyOwner, kGrowthOn));
        EXPECT_EQ(got.code, ResultCode::OutOfMemory) << allowed;
        EXPECT_TRUE(got.nullWithZero);
    }
    horseAllocationsBeforeFailure = -1;
    // With the limit lifted, the same read on the same link works, so the failures before it left
    // nothing behind that blocks a later read.
    EXPECT_EQ(Read(ReadYoungHorses, With(kAges, kAnyRegion, kAnyOwner, kGrowthOn)).code,
              ResultCode::Success);
}

// Stands outside the fixture because SetUp would add horses. The tables are readable but hold no
// horse, which must not be reported as a failure.
TEST(EmptyWorld, NoHorseGivesSuccessWithNullAndZero) {
    demo::WorldBuilder b;
    DemoWorld world;
    ASSERT_TRUE(b.Build(kBase, world));
    ASSERT_EQ(demo::OpenWorld(world), ResultCode::Success);
    for (const Category& c : kCategories) {
        const Rows got = Read(c.read, kAll);
        EXPECT_EQ(got.code, ResultCode::Success) << c.name;
        EXPECT_TRUE(got.nullWithZero) << c.name;
    }
    // There is no TearDown here, so the test closes the link itself before its world goes out of
    // scope.
    CloseGame();
}

}  // namespace
