// The fuzz targets' own machinery, whose faults would not crash anything but quietly fuzz
// something else: the pattern memory reads exactly the bytes its regions describe, a world
// written in the image target's format reads back byte for byte as the world, and a page refresh
// takes an earlier refresh's CSV only for the very same rows, and its CSV of one row of each kind
// leaves out only rows that differ from one before them in their numbers and addresses.
#include "fuzz/fuzz_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/pattern_memory.h"
#include "gamelink/game_link.h"
#include "tests/support/small_world.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The length comes from strlen, so the terminating null never becomes part of a pattern or patch.
Bytes Of(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

TEST(PatternMemory, ReadsThePatternUnderItsPatchesAcrossTouchingRegionsAndNothingOutside) {
    PatternMemory memory;
    // "ab" repeated; "XYZ" at 3; a patch overlapping it is dropped, one past the end is cut.
    ASSERT_TRUE(memory.Add({0x1000, 10, Of("ab"), {{3, Of("XYZ")}, {4, Of("Q")}, {9, Of("EF")}}}));
    // The first region covers 0x1000 to 0x1009, so this one starts on the very next byte: touching
    // is accepted, while sharing a byte is not.
    ASSERT_TRUE(memory.Add({0x100A, 4, Of("z"), {}}));
    // The second region ends at 0x100D, so a single shared byte is enough for Add to refuse.
    EXPECT_FALSE(memory.Add({0x100D, 2, Of("o"), {}})) << "overlaps the second region";
    EXPECT_FALSE(memory.Add({0xFFFFFFFF, 2, Of("o"), {}})) << "runs past 2^32";
    EXPECT_FALSE(memory.Add({0x2000, 0, Of("o"), {}})) << "is empty";

    struct Case {
        const char* what;
        std::uint32_t address;
        std::size_t size;
        const char* expected;  // null: the read fails
    };
    // Offsets count from the region's start, not the read's: 0x1001 is offset 1, hence "ba".
    // Patches cover the pattern without shifting it, so offset 6 is again "a" after "XYZ", and of
    // "EF" at offset 9 only "E" fits in 10 bytes. The six bytes from 0x1008 take two from the
    // first region and four from the second. One byte outside fails the whole read: 0x100C with
    // size 3 needs 0x100E.
    const Case cases[] = {
        {"the first region", 0x1000, 10, "abaXYZabaE"},
        {"a read starting mid-pattern", 0x1001, 2, "ba"},
        {"into the touching region", 0x1008, 6, "aEzzzz"},
        {"a byte before the regions", 0x0FFF, 2, nullptr},
        {"a byte past the last region", 0x100C, 3, nullptr},
    };
    for (const Case& c : cases) {
        std::string read(c.size, '\0');
        const bool ok = memory.Read(c.address, read.data(), c.size);
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok) << c.what;
        } else {
            EXPECT_TRUE(ok) << c.what;
            EXPECT_EQ(read, c.expected) << c.what;
        }
    }
}

// A round trip: each table of the world becomes a region, the regions become input bytes, and a
// second memory built from those bytes must return what the world returns.
TEST(PatternMemory, TheSmallWorldInTheImageFormatReadsAsTheWorld) {
    DemoWorld world;
    ASSERT_TRUE(BuildSmallWorld(world));
    Bytes input;
    // Game values are numbered from 1 but stored from 0, hence the `number - 1` at each lookup.
    for (int number = 1; number <= kGameValueCount; ++number) {
        const TableShape table =
            TableOfValue(number, world.values[game_value::kNamePieceCount - 1]);
        if (table.records == 0) continue;
        const std::uint32_t base = world.values[number - 1];
        const std::uint32_t length = table.records * table.recordSize;
        PatternMemory::Region region;
        // The last address is that of the table's final record: three records of 8 bytes put it at
        // base + 16. Skipping tables without records keeps this subtraction from falling below
        // base.
        ASSERT_TRUE(PatternOf(world.memory, base, length, table.recordSize,
                              base + length - table.recordSize, region));
        ASSERT_LE(region.patches.size(), kMaxPatches) << "table " << number;
        AppendPatternRegion(input, static_cast<std::uint8_t>(number), 0, region);
    }
    // The reader keeps only a pointer into `input`, so the vector must not grow or go away while
    // it is read. It holds the regions alone, without the pages, filter and values that come
    // before them in the image target's input.
    FuzzInput reader(input.data(), input.size());
    PatternMemory memory;
    ReadPatternRegions(reader, world.values, 0xFFFFFFFF, 1, memory);

    for (int number = 1; number <= kGameValueCount; ++number) {
        const TableShape table =
            TableOfValue(number, world.values[game_value::kNamePieceCount - 1]);
        if (table.records == 0) continue;
        const std::uint32_t length = table.records * table.recordSize;
        // Both buffers start as zeros, so two failed reads would compare equal; the asserts on the
        // reads rule that out.
        Bytes expected(length), actual(length);
        ASSERT_TRUE(world.memory.Read(world.values[number - 1], expected.data(), length));
        ASSERT_TRUE(memory.Read(world.values[number - 1], actual.data(), length)) << number;
        EXPECT_EQ(actual, expected) << "table " << number;
    }
}

TEST(RunPage, TakesAnEarlierCsvOnlyForTheSameRowsOfTheSameTab) {
    DemoWorld world;
    ASSERT_TRUE(BuildSmallWorld(world));
    const HorseFilter everyHorse = {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, 0};
    const auto open = [&world] { return OpenGameOn(world.memory, 0, world.addresses); };
    const int racehorses = 1;
    const PageResult first = RunPage(racehorses, everyHorse, open);
    ASSERT_EQ(first.code, ResultCode::Success);
    // The cases below call back() and pop_back(), which need a row; with two or more, the
    // shortened list is still not empty.
    ASSERT_GT(first.rowCount, 1);

    // A CSV no writer would give, so that whether it was taken or written shows.
    const auto earlierWith = [&first](int tab, void (*change)(std::vector<HorseRow>&)) {
        PageResult earlier = first;
        earlier.tabIndex = tab;
        change(earlier.rows);
        earlier.csv = "taken";
        return earlier;
    };
    struct Case {
        const char* what;
        PageResult earlier;
        bool taken;
    };
    // Each refusal rests on one difference. The shortened list keeps its old rowCount, because
    // RunPage compares the size of `rows`; the last case has identical rows, so only tabIndex can
    // refuse it.
    const Case cases[] = {
        {"the same rows", earlierWith(racehorses, [](std::vector<HorseRow>&) {}), true},
        {"a byte of a row differs",
         earlierWith(racehorses, [](std::vector<HorseRow>& rows) { rows.back().speed ^= 1; }),
         false},
        {"a row fewer",
         earlierWith(racehorses, [](std::vector<HorseRow>& rows) { rows.pop_back(); }), false},
        {"the same rows on another tab", earlierWith(0, [](std::vector<HorseRow>&) {}), false},
    };
    for (const Case& c : cases) {
        const PageResult again = RunPage(racehorses, everyHorse, open, {}, {}, nullptr, &c.earlier);
        EXPECT_EQ(again.csv, c.taken ? std::string("taken") : first.csv) << c.what;
    }
}

TEST(RowKind, SetsAsideOnlyTheNumbersAddressesAndListPlace) {
    DemoWorld world;
    ASSERT_TRUE(BuildSmallWorld(world));
    const HorseFilter everyHorse = {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, 0};
    const PageResult page =
        RunPage(1, everyHorse, [&world] { return OpenGameOn(world.memory, 0, world.addresses); });
    ASSERT_FALSE(page.rows.empty());
    const HorseRow row = page.rows.front();
    struct Case {
        const char* what;
        void (*change)(HorseRow&);
        bool sameKind;
    };
    // Flipping a bit changes the field whatever value the world gave it, where assigning a
    // constant might change nothing.
    const Case cases[] = {
        {"the horse number", [](HorseRow& r) { r.tableIndex ^= 1; }, true},
        {"the horse address", [](HorseRow& r) { r.horseAddress ^= 0x100; }, true},
        {"the ability number", [](HorseRow& r) { r.abilityIndex ^= 1; }, true},
        {"the ability address", [](HorseRow& r) { r.abilityAddress ^= 0x100; }, true},
        {"the list place", [](HorseRow& r) { r.listIndex ^= 1; }, true},
        {"a byte of the name", [](HorseRow& r) { r.name[0] ^= 1; }, false},
        {"the speed", [](HorseRow& r) { r.speed ^= 1; }, false},
        {"the owner", [](HorseRow& r) { r.ownerCode ^= 1; }, false},
        {"the price", [](HorseRow& r) { r.priceUnits ^= 1; }, false},
        {"the farm", [](HorseRow& r) { r.farmCode ^= 1; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one change does not carry over into the next.
        HorseRow changed = row;
        c.change(changed);
        EXPECT_EQ(RowKind(changed) == RowKind(row), c.sameKind) << c.what;
    }
}

TEST(RunPage, WritesOneRowOfEachKindWhenAsked) {
    DemoWorld world;
    ASSERT_TRUE(BuildSmallWorld(world));
    const HorseFilter everyHorse = {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, 0};
    const auto open = [&world] { return OpenGameOn(world.memory, 0, world.addresses); };
    for (int tab = 0; tab < 4; ++tab) {
        const PageResult every = RunPage(tab, everyHorse, open);
        // No earlier result is passed, so this CSV is really written and not taken from `every`.
        const PageResult kinds =
            RunPage(tab, everyHorse, open, {}, {}, nullptr, nullptr, CsvRows::OnePerKind);
        // The small world's horses are all of their own kind: nothing is left out.
        EXPECT_EQ(kinds.csv, every.csv) << "tab " << tab;
        // rowCount is that of the page, set before rows are picked for the CSV, so it would match
        // even if kinds repeated.
        EXPECT_EQ(kinds.rowCount, every.rowCount) << "tab " << tab;
    }
}

}  // namespace
