// The full-size demo world: where it lies, that it is the same for the same seed, and that it
// holds what the lists need to show every kind of horse and every word they can print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "tests/support/expected_rows.h"

namespace {

// A base that BuildDemoWorld accepts; the same address plus 0x800 is refused by the last checks of
// the first test.
constexpr std::uint32_t kBase = 0x10000000;
constexpr HorseFilter kEverything{0xFF, 0x08, 0x08, 0, 0};

// One demo world shared by the tests of this file: building it is the expensive part.
struct DemoFixture {
    // The model side of the demo world. ExpectedRows works its rows out from this and takes only
    // the addresses from `world`, so both must come from the same description.
    demo::WorldBuilder builder;
    DemoWorld world;
    // Build's result is kept here because a constructor cannot use ASSERT_TRUE; a test has to
    // check it through the fixture.
    bool built = false;
    DemoFixture() {
        // The description must come first: Build lays out what the builder already holds.
        DescribeDemoWorld(8, builder);
        built = builder.Build(kBase, world);
    }
};

// The fixture is built on the first call and handed out again on each later one. It is never
// deleted, so no destructor runs at exit. Since the tests share it, a test that changed it would
// change what the tests after it see.
DemoFixture& Demo() {
    static DemoFixture* fixture = new DemoFixture;
    return *fixture;
}

// Builds a world of its own instead of using Demo(), because it builds at several bases and the
// last builds reuse the same object.
TEST(WorldDemoTest, LiesBelowTwoGigabytesInPageRegionsWithGaps) {
    DemoWorld world;
    ASSERT_TRUE(BuildDemoWorld(8, kBase, world));
    ASSERT_FALSE(world.memory.Regions().empty());
    // Ends are held in 64 bits so that adding a size to a 32-bit address cannot wrap. Starting
    // from zero, the first region only has to lie above address 0.
    std::uint64_t previousEnd = 0;
    for (const ImageMemory::Region& region : world.memory.Regions()) {
        EXPECT_EQ(region.address % kDemoPage, 0u);
        EXPECT_EQ(region.bytes.size() % kDemoPage, 0u);
        EXPECT_GT(region.address, previousEnd);  // never touching: an unmapped gap between
        previousEnd = std::uint64_t{region.address} + region.bytes.size();
    }
    // DemoWorldSpan is an upper bound on how far the regions reach from the base, not necessarily
    // the exact end of the last one.
    EXPECT_LE(previousEnd, std::uint64_t{kBase} + DemoWorldSpan());
    // An end is exclusive, so a world may end exactly at 0x80000000, which is two gigabytes.
    EXPECT_LE(std::uint64_t{kBase} + DemoWorldSpan(), 0x80000000u);
    std::uint8_t byte = 0;
    // Reading a single byte in a gap must fail; a reader that is led there may not get made-up
    // contents.
    EXPECT_FALSE(world.memory.Read(DemoUnmappedAddress(kBase), &byte, 1));

    ASSERT_EQ(OpenGameOn(world.memory, 1, world.addresses), ResultCode::Success);
    // Game values are numbered from 1 but stored from 0, so GameValue(gameLink, 1) is compared
    // with values[0].
    for (int n = 1; n <= kGameValueCount; ++n) {
        EXPECT_EQ(GameValue(gameLink, n), world.values[n - 1]) << n;
    }
    // The link was opened on world.memory, and the builds below are handed the same world again,
    // so it is closed first.
    CloseGame();

    // The limits of the base. An offset of 0x800 is refused; a base one page above the highest
    // would end one page past two gigabytes and is refused too; the highest base ends exactly
    // there and is accepted.
    EXPECT_FALSE(BuildDemoWorld(8, kBase + 0x800, world));
    EXPECT_FALSE(BuildDemoWorld(8, 0x80000000u - DemoWorldSpan() + kDemoPage, world));
    EXPECT_TRUE(BuildDemoWorld(8, 0x80000000u - DemoWorldSpan(), world));
}

// Seeds 5 and 6 are used at one base, so a difference between the worlds can come only from the
// seed.
TEST(WorldDemoTest, SameSeedSameWorldOtherSeedOtherWorld) {
    DemoWorld first, again, other;
    ASSERT_TRUE(BuildDemoWorld(5, kBase, first));
    ASSERT_TRUE(BuildDemoWorld(5, kBase, again));
    ASSERT_TRUE(BuildDemoWorld(6, kBase, other));
    // The loop below indexes both lists with one counter, so unequal counts must stop the test
    // here.
    ASSERT_EQ(first.memory.Regions().size(), again.memory.Regions().size());
    for (std::size_t k = 0; k < first.memory.Regions().size(); ++k) {
        EXPECT_EQ(first.memory.Regions()[k].address, again.memory.Regions()[k].address);
        // Comparing inside EXPECT_TRUE keeps a failure to the region's number instead of printing
        // whole regions of bytes.
        EXPECT_TRUE(first.memory.Regions()[k].bytes == again.memory.Regions()[k].bytes) << k;
    }
    EXPECT_TRUE(std::equal(std::begin(first.addresses), std::end(first.addresses),
                           std::begin(again.addresses)));
    // Another seed moves the values within the globals and changes the horses.
    EXPECT_FALSE(std::equal(std::begin(first.addresses), std::end(first.addresses),
                            std::begin(other.addresses)));
    // Looks at the second region alone; one differing byte is enough.
    EXPECT_FALSE(first.memory.Regions()[1].bytes == other.memory.Regions()[1].bytes);
}

TEST(WorldDemoTest, HasRealisticNumbersOfHorsesWithEmptySlotsBetween) {
    DemoFixture& d = Demo();
    ASSERT_TRUE(d.built);
    // For each category the smallest and largest row count allowed, both inclusive, and the number
    // of slots in its table.
    const struct {
        HorseCategory category;
        std::size_t least, most, slots;
    } cases[] = {
        {YoungHorseCategory, 1200, 1800, demo::kYoungHorseSlots},
        {RacehorseCategory, 3500, 4500, demo::kRacehorseSlots},
        {StallionCategory, 500, 700, demo::kStallionSlots},
        {BroodmareCategory, 6500, 7500, demo::kBroodmareSlots},
    };
    for (const auto& c : cases) {
        // The rows leave out empty slots, so their count is the number of horses while tableIndex
        // still tells the slot.
        const std::vector<HorseRow> rows =
            demo::ExpectedRows(d.builder, d.world, c.category, kEverything);
        EXPECT_GE(rows.size(), c.least) << c.category;
        EXPECT_LE(rows.size(), c.most) << c.category;
        // Guards rows.back() below, which is undefined on an empty vector.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().tableIndex, c.slots - 1) << c.category;  // the last slot is used
    }
    // Retired stallions and mares stay in their tables but are skipped.
    EXPECT_TRUE(std::any_of(d.builder.Stallions().begin(), d.builder.Stallions().end(),
                            [](const demo::StallionFields& s) {
                                // Looked up in the builder's model, because the rows no longer
                                // hold these horses. A set `inactive` with a real ability index
                                // tells a retired horse from an empty slot, which carries
                                // kEmptyAbility.
                                return s.inactive == 1 && s.abilityIndex != demo::kEmptyAbility;
                            }));
    EXPECT_TRUE(std::any_of(d.builder.Broodmares().begin(), d.builder.Broodmares().end(),
                            [](const demo::BroodmareFields& m) {
                                return m.inactive == 1 && m.abilityIndex != demo::kEmptyAbility;
                            }));
}

// The values a field takes over the rows of a category.
template <typename Field>
std::set<unsigned> ValuesOf(const std::vector<HorseRow>& rows, Field field) {
    // A set drops repeats and keeps the values ascending, which both Includes and the lower_bound
    // search for farms depend on.
    std::set<unsigned> seen;
    for (const HorseRow& row : rows) seen.insert(field(row));
    return seen;
}

// The values from 0 up to but not including `count`: Range(4) is {0, 1, 2, 3}.
std::set<unsigned> Range(unsigned count) {
    std::set<unsigned> all;
    for (unsigned v = 0; v < count; ++v) all.insert(v);
    return all;
}

// True when each wanted value was seen; further seen values do no harm. Seen {0, 1, 2, 7} includes
// {0, 1, 2} but not {0, 1, 2, 3}. std::includes needs both sides sorted, as sets are.
bool Includes(const std::set<unsigned>& seen, const std::set<unsigned>& wanted) {
    return std::includes(seen.begin(), seen.end(), wanted.begin(), wanted.end());
}

// First checks the fields that all four categories must cover, then those that only some
// categories must. ExpectedRows leaves a field zero where a category does not define it, so
// demanding its full range there would fail.
TEST(WorldDemoTest, EveryWordOfEveryListAppears) {
    DemoFixture& d = Demo();
    const HorseCategory all[] = {YoungHorseCategory, RacehorseCategory, StallionCategory,
                                 BroodmareCategory};
    for (HorseCategory category : all) {
        const auto rows = demo::ExpectedRows(d.builder, d.world, category, kEverything);
        // Each entry asks for the values 0 to count - 1 within one category, so a value that only
        // another category shows does not help. The name is there for the failure message.
        const struct {
            const char* what;
            std::set<unsigned> seen;
            unsigned count;
        } words[] = {
            {"temperament", ValuesOf(rows, [](const HorseRow& r) { return r.temperament; }), 8},
            {"trackAptitude", ValuesOf(rows, [](const HorseRow& r) { return r.trackAptitude; }), 4},
            {"growthType", ValuesOf(rows, [](const HorseRow& r) { return r.growthType; }), 8},
            {"coatColor", ValuesOf(rows, [](const HorseRow& r) { return r.coatColor; }), 16},
            {"runningStyle", ValuesOf(rows, [](const HorseRow& r) { return r.runningStyle; }), 8},
            {"growthPower", ValuesOf(rows, [](const HorseRow& r) { return r.growthPower; }), 4},
            {"power", ValuesOf(rows, [](const HorseRow& r) { return r.power; }), 4},
            {"flexibility", ValuesOf(rows, [](const HorseRow& r) { return r.flexibility; }), 4},
            {"burst", ValuesOf(rows, [](const HorseRow& r) { return r.burst; }), 4},
            {"guts", ValuesOf(rows, [](const HorseRow& r) { return r.guts; }), 4},
            {"wisdom", ValuesOf(rows, [](const HorseRow& r) { return r.wisdom; }), 4},
            {"mentality", ValuesOf(rows, [](const HorseRow& r) { return r.mentality; }), 4},
            {"health", ValuesOf(rows, [](const HorseRow& r) { return r.health; }), 4},
            {"produceRating", ValuesOf(rows, [](const HorseRow& r) { return r.produceRating; }),
             16},
        };
        for (const auto& w : words)
            EXPECT_TRUE(Includes(w.seen, Range(w.count))) << w.what << " " << category;
    }
    const auto young = demo::ExpectedRows(d.builder, d.world, YoungHorseCategory, kEverything);
    const auto race = demo::ExpectedRows(d.builder, d.world, RacehorseCategory, kEverything);
    const auto studs = demo::ExpectedRows(d.builder, d.world, StallionCategory, kEverything);
    const auto mares = demo::ExpectedRows(d.builder, d.world, BroodmareCategory, kEverything);
    // Iterating over pointers avoids copying the row vectors into the list.
    for (const auto* rows : {&young, &race}) {
        EXPECT_TRUE(
            Includes(ValuesOf(*rows, [](const HorseRow& r) { return r.legTrouble; }), Range(4)));
        EXPECT_TRUE(
            Includes(ValuesOf(*rows, [](const HorseRow& r) { return r.throatTrouble; }), Range(4)));
        EXPECT_TRUE(
            Includes(ValuesOf(*rows, [](const HorseRow& r) { return r.backTrouble; }), Range(4)));
        EXPECT_TRUE(
            Includes(ValuesOf(*rows, [](const HorseRow& r) { return r.growthLimit; }), Range(16)));
    }
    for (const auto* rows : {&young, &mares}) {
        EXPECT_TRUE(
            Includes(ValuesOf(*rows, [](const HorseRow& r) { return r.amuletRank; }), Range(8)));
    }
    EXPECT_TRUE(Includes(ValuesOf(race, [](const HorseRow& r) { return r.stride; }), Range(4)));
    // The trend shows only where it is not hidden.
    std::set<unsigned> trends;
    // Hidden trends are left out, so a trend value that occurs only on rows hiding it does not
    // count as shown.
    for (const HorseRow& r : race) {
        if (r.trendHidden == 0) trends.insert(r.conditionTrend);
    }
    EXPECT_TRUE(Includes(trends, Range(4)));
    EXPECT_TRUE(Includes(ValuesOf(race, [](const HorseRow& r) { return r.sex; }), Range(3)));
    EXPECT_TRUE(
        Includes(ValuesOf(mares, [](const HorseRow& r) { return r.conceptionState; }), Range(4)));
    for (const auto* rows : {&studs, &mares}) {
        // `factors` packs two values: 0x3A holds 10 in the low four bits and 3 above them. Each
        // half must take all 16 values on its own; the 256 pairs are not asked for.
        EXPECT_TRUE(Includes(ValuesOf(*rows, [](const HorseRow& r) { return r.factors & 15u; }),
                             Range(16)));
        EXPECT_TRUE(
            Includes(ValuesOf(*rows, [](const HorseRow& r) { return r.factors >> 4; }), Range(16)));
    }
}

TEST(WorldDemoTest, HasEveryKindOfFarmOwnerNameAndMating) {
    DemoFixture& d = Demo();
    const auto young = demo::ExpectedRows(d.builder, d.world, YoungHorseCategory, kEverything);
    const auto race = demo::ExpectedRows(d.builder, d.world, RacehorseCategory, kEverything);
    const auto studs = demo::ExpectedRows(d.builder, d.world, StallionCategory, kEverything);
    const auto mares = demo::ExpectedRows(d.builder, d.world, BroodmareCategory, kEverything);

    // Farms: the player's four and every region (and none) for stallions and mares.
    for (const auto* rows : {&studs, &mares}) {
        const auto farms = ValuesOf(*rows, [](const HorseRow& r) { return r.farmCode; });
        for (unsigned farm : {30u, 31u, 32u, 33u}) EXPECT_TRUE(farms.count(farm)) << farm;
        // Whether some farm code lies in lo to hi, both inclusive. lower_bound finds the first
        // code not below lo, which then must not exceed hi: with {3, 30, 230}, has(220, 238) finds
        // 230 and holds, while has(239, 259) reaches the end and fails. The end test must come
        // first, as the end cannot be read.
        auto has = [&](unsigned lo, unsigned hi) {
            return farms.lower_bound(lo) != farms.end() && *farms.lower_bound(lo) <= hi;
        };
        // One code from each range is enough. The codes 30 to 33 fall between the ranges because
        // the loop above asks for each of them by itself.
        EXPECT_TRUE(has(0, 29) && has(220, 238) && has(239, 259) && has(260, 511));
    }
    const auto owners = ValuesOf(young, [](const HorseRow& r) { return r.ownerCode; });
    for (unsigned owner : {43u, 44u, 45u}) EXPECT_TRUE(owners.count(owner)) << owner;
    // Counts different owner codes, not horses, so at least 51 owners must occur.
    EXPECT_GT(owners.size(), 50u);
    // Historical horses in every category.
    for (const auto* rows : {&young, &race, &studs, &mares}) {
        EXPECT_TRUE(std::any_of(rows->begin(), rows->end(),
                                [](const HorseRow& r) { return r.isHistorical == 1; }));
    }
    // Alphabet names of two words, and of an initial with a full stop.
    const auto hasName = [&](char mark) {
        // strchr stops at the terminator, so only the name's text is searched, not what lies
        // behind it.
        return std::any_of(race.begin(), race.end(),
                           [&](const HorseRow& r) { return std::strchr(r.name, mark) != nullptr; });
    };
    EXPECT_TRUE(hasName(static_cast<char>(0x9F)));
    EXPECT_TRUE(hasName(static_cast<char>(0xA1)));
    // Matings: a stallion name cut to 16 bytes, a historical horse with the mating, none at all.
    EXPECT_TRUE(std::any_of(mares.begin(), mares.end(),
                            [](const HorseRow& r) { return r.matedStallionName[15] != 0; }));
    EXPECT_TRUE(std::any_of(mares.begin(), mares.end(), [](const HorseRow& r) {
        return r.matingHistoricalName[0] != 0 && r.matedStallionName[0] != 0;
    }));
    EXPECT_TRUE(std::any_of(mares.begin(), mares.end(), [](const HorseRow& r) {
        // The state alone is not enough: the row must also have an empty stallion name, so a view
        // has to cope with one without the other.
        return r.conceptionState == 2 && r.matedStallionName[0] == 0;
    }));
    // A female line of all 52 bytes and a sire line of all 16.
    EXPECT_TRUE(std::any_of(mares.begin(), mares.end(),
                            [](const HorseRow& r) { return r.femaleLineName[51] != 0; }));
    // Texts are zero-filled behind their terminator, so a nonzero byte at index 15 means that the
    // text uses all 16 bytes.
    EXPECT_TRUE(std::any_of(studs.begin(), studs.end(),
                            [](const HorseRow& r) { return r.sireLineName[15] != 0; }));
}

// Reads the same world twice, with and without growth, and looks only at the rows that differ.
TEST(WorldDemoTest, GrowthChangesThePlayersHorsesOnly) {
    DemoFixture& d = Demo();
    for (HorseCategory category : {YoungHorseCategory, RacehorseCategory}) {
        // The copy differs from kEverything in applyGrowth alone, so growth is the only cause of a
        // difference.
        HorseFilter grown = kEverything;
        grown.applyGrowth = 1;
        const auto before = demo::ExpectedRows(d.builder, d.world, category, kEverything);
        const auto after = demo::ExpectedRows(d.builder, d.world, category, grown);
        // Growth may not add or drop rows; only then is row k the same horse in both lists.
        ASSERT_EQ(before.size(), after.size());
        std::size_t changed = 0;
        for (std::size_t k = 0; k < before.size(); ++k) {
            // Compares whole rows as bytes, so a change in any field counts.
            if (std::memcmp(&before[k], &after[k], sizeof(HorseRow)) == 0) continue;
            ++changed;
            const unsigned owner = before[k].ownerCode;
            // Owner 43 may change in both categories, owner 44 only among the young horses. A
            // changed row of another owner fails here.
            EXPECT_TRUE(owner == 43 || (owner == 44 && category == YoungHorseCategory)) << owner;
            // Growth must stay within the four values 0 to 3 of this field.
            EXPECT_LE(after[k].guts, 3);
        }
        // Without this the test would pass when growth changes nothing, since the checks above run
        // only on changed rows.
        EXPECT_GT(changed, 40u) << category;
    }
}

}  // namespace

// Worlds other than the default one keep their horses sparse as a game keeps them: blank
// stretches in every horse table, and on some seeds the first hundreds of slots blank.
TEST(WorldDemoTest, OtherSeedsKeepBlankStretchesAndSomeTheirFirstSlotsBlank) {
    // Set once a seed has a blank head and kept through the remaining seeds; a single such seed is
    // enough, unlike the blank stretch, which each seed must have.
    bool blankHead = false;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        demo::WorldBuilder builder;
        // The model is enough here, so the costly Build is left out. Seed 8, the one of the shared
        // world, is not among the seeds.
        DescribeDemoWorld(seed, builder);
        const auto& mares = builder.Broodmares();
        std::size_t longestBlank = 0, blank = 0;
        for (const demo::BroodmareFields& m : mares) {
            // The length of the blank run ending at this slot. Blank, blank, used, blank gives 1,
            // 2, 0, 1, so the longest is 2.
            blank = m.abilityIndex == demo::kEmptyAbility ? blank + 1 : 0;
            longestBlank = std::max(longestBlank, blank);
        }
        EXPECT_GE(longestBlank, 20u) << seed;
        const auto firstUsed = std::find_if(mares.begin(), mares.end(), [](const auto& m) {
            return m.abilityIndex != demo::kEmptyAbility;
        });
        // The distance from the start is the number of blank slots before the first mare.
        blankHead = blankHead || firstUsed - mares.begin() >= 100;
    }
    EXPECT_TRUE(blankHead);
}
