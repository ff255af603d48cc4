// The simulated game's whole process: static data of a game's size, mostly pointers into a heap
// of many objects, with the fifteen words inside it leading to tables that read as the model
// says; tables placed as a game allocates them; PE headers that describe the static data; and a
// layout that moves with the seed.
#include "demo/demo_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "gamelink/program_image.h"
#include "horses/data_check/data_check.h"
#include "horses/game_tables.h"
#include "horses/horse_row.h"
#include "tests/support/expected_rows.h"
#include "tests/support/hostile_games.h"

namespace {

using namespace game_value;

// Returns a value, so it checks with EXPECT: ASSERT's bare return compiles only in a void
// function. A failed read therefore marks the test as failed, prints the address in hex, and lets
// the caller go on with a word that started as zero.
std::uint32_t WordAt(GameMemory& memory, std::uint32_t address) {
    std::uint32_t word = 0;
    EXPECT_TRUE(memory.Read(address, &word, 4)) << std::hex << address;
    return word;
}

// Whether `value` lies in memory the game allocated (the heap and its large blocks).
bool InAllocatedMemory(const DemoProcess& p, std::uint32_t value) {
    // The search needs the regions sorted by address and not overlapping. upper_bound finds the
    // first region that starts above the value, so the one before it is the only region that can
    // hold the value.
    const auto& regions = p.world.memory.Regions();
    auto it = std::upper_bound(
        regions.begin(), regions.end(), value,
        [](std::uint32_t v, const ImageMemory::Region& r) { return v < r.address; });
    // A value below the first region, or an empty list, has no region before it, and stepping back
    // from begin() would be undefined.
    if (it == regions.begin()) return false;
    --it;
    // The region starts at or below the value here, so the unsigned subtraction cannot wrap. The
    // end is exclusive: in a region of 0x20 bytes at 0x1000, 0x101F gives 0x1F and is inside,
    // 0x1020 gives 0x20 and is not.
    return value - it->address < it->bytes.size();
}

TEST(DemoProcess, KeepsMegabytesOfStaticDataWhoseWordsPointIntoTheHeapByTheTenThousand) {
    for (std::uint32_t seed : {1u, 8u, 21u}) {
        DemoProcessOptions options;
        options.seed = seed;
        DemoProcess p;
        ASSERT_TRUE(BuildDemoProcess(options, p)) << seed;
        EXPECT_GE(p.statics.size() + p.bss.size(), 0x100000u) << seed;
        EXPECT_FALSE(p.statics.empty());
        EXPECT_FALSE(p.bss.empty());
        std::uint32_t pointers = 0, zeros = 0, words = 0;
        for (const auto* part : {&p.statics, &p.bss}) {
            // The bound stops before a tail shorter than four bytes, and `words` counts over both
            // parts, so the shares below are of all the static data together.
            for (std::size_t at = 0; at + 4 <= part->size(); at += 4, ++words) {
                std::uint32_t word = 0;
                std::memcpy(&word, part->data() + at, 4);
                // A word counts as a pointer by its value alone: any number that falls inside an
                // allocated region is counted, whatever it was written as.
                pointers += InAllocatedMemory(p, word) ? 1 : 0;
                zeros += word == 0 ? 1 : 0;
            }
        }
        EXPECT_GE(pointers, 20000u) << seed;
        // The upper bounds scale with the size. For exactly 1 MiB, or 262144 words, pointers must
        // number from 20000 to 131071 and zeros at least 26215.
        EXPECT_LT(pointers, words / 2) << seed;
        EXPECT_GT(zeros, words / 10) << seed;
        EXPECT_GE(p.facts.heapBytes, 16u << 20) << seed;
        EXPECT_GE(p.facts.heapBlocks, 2000u) << seed;
    }
}

// The fifteen words hold the values, the tables they lead to pass the check, and the readers
// return the model's rows from the whole snapshot, over seeds of every variant.
TEST(DemoProcess, TheFifteenWordsLeadToTablesThatReadAsTheModelSays) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        DemoProcessOptions options;
        options.seed = seed;
        const auto game = BuildWholeGame(options);
        ASSERT_NE(game, nullptr) << seed;
        const DemoWorld& world = game->process.world;
        // Keys run from 1 while the arrays start at 0, hence key - 1 in both. The word is read
        // through the whole game's memory, so this also shows that the address is mapped there.
        for (int key = 1; key <= kGameValueCount; ++key) {
            EXPECT_EQ(WordAt(game->memory, world.addresses[key - 1]), world.values[key - 1])
                << "seed " << seed << " DATA" << key;
        }
        const DataCheckReport report = CheckGameData(game->memory, world.addresses);
        EXPECT_TRUE(report.AllFine()) << "seed " << seed << ": " << report.FineCount();
        // Every seed gets the checks above; the row by row comparison runs for seeds 1 to 3 only.
        if (seed > 3) continue;
        demo::WorldBuilder builder;
        // The same seed fills the builder, so the expected rows come from the model, while the
        // rows compared with them are read out of the game's memory.
        DescribeDemoWorld(seed, builder);
        ASSERT_EQ(OpenGameOn(game->memory, 1, world.addresses), ResultCode::Success);
        std::int32_t count = 0;
        HorseRow* rows = nullptr;
        const HorseFilter all{kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff};
        ASSERT_EQ(ReadBroodmares(&count, &rows, all), ResultCode::Success);
        // The rows are copied so that they can be freed and the game closed before the
        // comparisons: a failing ASSERT leaves the test at once and would skip any cleanup placed
        // after it.
        const std::vector<HorseRow> got(rows, rows + count);
        FreeHorseRows(rows);
        CloseGame();
        const auto expected = demo::ExpectedRows(builder, world, BroodmareCategory, all);
        // Must stop the test on a mismatch, since the loop indexes both vectors with the same n.
        ASSERT_EQ(got.size(), expected.size()) << seed;
        for (std::size_t n = 0; n < got.size(); ++n) {
            ASSERT_EQ(demo::DescribeRowDifference(expected[n], got[n], BroodmareCategory), "")
                << "seed " << seed << " row " << n;
        }
    }
}

TEST(DemoProcess, PlacesTablesAsAGameAllocatesThem) {
    bool sawNewArray = false, sawStatic = false, sawLarge = false;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        DemoProcessOptions options;
        options.seed = seed;
        const auto game = BuildWholeGame(options);
        ASSERT_NE(game, nullptr);
        const DemoProcess& p = game->process;
        for (int key = 1; key <= kGameValueCount; ++key) {
            const GameTable* table = TableOfGameValue(key);
            if (table == nullptr) continue;
            const std::uint32_t value = p.world.values[key - 1];
            // The name piece count is itself one of the game's values, used here as a number and
            // not as an address.
            const std::uint32_t records = TableRecords(*table, p.world.values[kNamePieceCount - 1]);
            // Bit `key` of the mask stands for table `key`, with no shift by one: key 3 is tested
            // with mask 8.
            const bool newArray = (p.facts.newArrayKeys >> key & 1) != 0;
            // The value leads to the first record. With new[] the allocation starts four bytes
            // earlier, and it is that start, not the value, which the alignment checks below need.
            const std::uint32_t block = value - (newArray ? 4 : 0);
            if (newArray) {
                // An array from new[]: its element count in the 4 bytes before it.
                EXPECT_EQ(WordAt(game->memory, block), records) << "seed " << seed << " " << key;
                sawNewArray = true;
            }
            if (key == p.facts.staticTableKey) {
                // The small table kept as a static array lies in the image's static data.
                EXPECT_GE(value, kDemoImageBase);
                EXPECT_LT(value, kDemoImageBase + p.image.imageBytes);
                sawStatic = true;
            } else if (std::uint64_t{records} * table->recordSize >= 0x80000) {
                // A large block starts 0x20 bytes past a 64 KiB boundary. A new[] table at
                // 0x02340024 has its block at 0x02340020, which leaves 0x20. The size compared is
                // widened to 64 bits so that the product cannot wrap.
                EXPECT_EQ(block % 0x10000, 0x20u) << "seed " << seed << " DATA" << key;
                sawLarge = true;
            } else {
                // Smaller blocks are aligned to 8 bytes; the value of a new[] table is then 4 past
                // such a boundary.
                EXPECT_EQ(block % 8, 0u) << "seed " << seed << " DATA" << key;
            }
        }
    }
    // Without this the test could pass with a branch that no seed ever reached.
    EXPECT_TRUE(sawNewArray && sawStatic && sawLarge);
}

// The headers' writable sections hold the static data and leave out the import address table,
// merged into .data or not; its entries lead into a system DLL that is mapped.
TEST(DemoProcess, DescribesItsStaticDataInItsProgramHeaders) {
    bool sawMerged = false, sawOwnBss = false;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        DemoProcessOptions options;
        options.seed = seed;
        const auto game = BuildWholeGame(options);
        ASSERT_NE(game, nullptr);
        const DemoProcess& p = game->process;
        std::vector<ImageRange> data;
        // The sections are read from the headers in the game's memory, for the first range of the
        // image, and not taken from the builder's own facts.
        ASSERT_TRUE(WritableSections(game->memory, game->image.ranges[0], data));
        const auto inData = [&data](std::uint32_t address) {
            return std::any_of(data.begin(), data.end(), [address](const ImageRange& r) {
                return address >= r.start && address < r.end;
            });
        };
        EXPECT_TRUE(inData(p.staticAddress)) << seed;
        // The address of the last word, since one past the end may already lie outside the
        // section.
        EXPECT_TRUE(inData(p.staticAddress + static_cast<std::uint32_t>(p.statics.size()) - 4));
        EXPECT_TRUE(inData(p.bssAddress + static_cast<std::uint32_t>(p.bss.size()) - 4)) << seed;
        for (std::uint32_t address : p.world.addresses) EXPECT_TRUE(inData(address)) << seed;
        const std::uint32_t iat = kDemoImageBase + p.image.importTable;
        EXPECT_FALSE(inData(iat)) << seed;
        // Two reads in a row: the table's first entry, then the word it leads to. An entry leading
        // to unmapped memory fails inside WordAt.
        EXPECT_GT(WordAt(game->memory, WordAt(game->memory, iat)), 0u) << seed;
        EXPECT_GE(WordAt(game->memory, iat), 0x70000000u);
        sawMerged = sawMerged || p.image.importBytes != 0;
        sawOwnBss = sawOwnBss || p.image.bss != 0;
    }
    EXPECT_TRUE(sawMerged && sawOwnBss);
}

TEST(DemoProcess, TheSeedMovesTheWordsTheTablesAndWhereTheCountStands) {
    bool beside = false, apart = false;
    std::vector<std::uint32_t> dictionaryWords;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        DemoProcessOptions options;
        options.seed = seed;
        // Two builds from equal options must agree, which shows that the layout depends on the
        // seed and on nothing left over from an earlier build.
        DemoProcess p, again;
        ASSERT_TRUE(BuildDemoProcess(options, p));
        ASSERT_TRUE(BuildDemoProcess(options, again));
        EXPECT_TRUE(std::equal(std::begin(p.world.addresses), std::end(p.world.addresses),
                               std::begin(again.world.addresses)));
        EXPECT_TRUE(p.bss == again.bss);
        const std::uint32_t dictionary = p.world.addresses[kNamePieces - 1];
        const std::uint32_t count = p.world.addresses[kNamePieceCount - 1];
        if (p.facts.countBesideDictionary) {
            EXPECT_EQ(count, dictionary + 4);
            beside = true;
        } else {
            // The smaller address is taken from the larger because an unsigned difference would
            // wrap. A distance of 16 bytes still fails; 20 passes.
            EXPECT_GT(count > dictionary ? count - dictionary : dictionary - count, 16u);
            apart = true;
        }
        dictionaryWords.push_back(dictionary);
    }
    EXPECT_TRUE(beside && apart);
    // unique only finds equal neighbours, so the addresses are sorted first. It returns the end
    // only when nothing was dropped, that is when all eight seeds put the dictionary's word at
    // different addresses.
    std::sort(dictionaryWords.begin(), dictionaryWords.end());
    EXPECT_EQ(std::unique(dictionaryWords.begin(), dictionaryWords.end()), dictionaryWords.end());
}

}  // namespace
