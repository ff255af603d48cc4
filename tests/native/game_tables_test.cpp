// The one list of the game's tables: the read cache's extents it gives, and a refresh that follows
// an index past the end of a table, which reads the same with the cache as without it.
#include "horses/game_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "demo/world_builder.h"
#include "gamelink/read_cache.h"
#include "horses/horse_row.h"
#include "tests/support/expected_rows.h"

namespace {

std::vector<CacheExtent> Extents(const GameLink& link) {
    CacheExtent extents[kGameCacheExtentCount];
    const std::size_t count = GameCacheExtents(link, extents);
    return std::vector<CacheExtent>(extents, extents + count);
}

TEST(GameTables, CacheExtentsAreEveryTableThenTheStretchesItsIndicesReachBehindIt) {
    GameLink link;
    for (int n = 1; n <= kGameValueCount; ++n) {
        GameValue(link, n) = 0x01000000u * static_cast<std::uint32_t>(n);
    }
    link.data09 = 500;  // the dictionary's count, not an address
    const std::vector<CacheExtent> extents = Extents(link);
    ASSERT_EQ(extents.size(), 14u + 2u);
    // Young horses, racehorses, stallions, broodmares, abilities, pedigrees, sire lines, the
    // dictionary, free pieces, historical horses, both growth tables, female families and lines.
    const std::uint32_t lengths[] = {3160 * 24,  6080 * 88, 2000 * 176, 10000 * 44, 32768 * 24,
                                     65536 * 20, 256 * 44,  500 * 68,   26001 * 9,  10000 * 2,
                                     210 * 384,  100 * 128, 27140 * 72, 55 * 948};
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    for (int t = 0; t < 14; ++t) {
        EXPECT_EQ(extents[t].address, GameValue(link, numbers[t])) << numbers[t];
        EXPECT_EQ(extents[t].length, lengths[t]) << numbers[t];
    }
    // Sire indices reach 2048 stallions, dam indices 16384 broodmares.
    EXPECT_EQ(extents[14].address, link.data03 + 2000 * 176);
    EXPECT_EQ(extents[14].length, 48u * 176);
    EXPECT_EQ(extents[15].address, link.data04 + 10000 * 44);
    EXPECT_EQ(extents[15].length, 6384u * 44);

    // A dictionary count beyond what a 16-bit piece number names is cut there; behind a table
    // that ends at the top of the address space there is no stretch.
    link.data09 = 0xFFFFFFFF;
    link.data03 = 0xFFFF0000;
    const std::vector<CacheExtent> cut = Extents(link);
    ASSERT_EQ(cut.size(), 14u + 1u);
    EXPECT_EQ(cut[7].length, 65536u * 68);
    EXPECT_EQ(cut[14].address, link.data04 + 10000 * 44);
}

// A young horse whose sire index points behind the stallion table, read with or without the
// cache. The world follows that table with an unmapped page and then the broodmare table.
struct Refresh {
    ResultCode code = ResultCode::UnexpectedError;
    std::vector<HorseRow> rows;
};

Refresh ReadWithSireIndex(std::uint32_t sireIndex, bool cache) {
    demo::WorldBuilder b;
    const auto piece = b.AddNamePiece(demo::GameName("スター"), demo::GameName("Star"));
    const auto pedigree = b.AddPedigree({.namePiece1 = piece, .namePiece2 = 19999});
    const auto ability = b.AddAbility({.speed = 50, .farmCode = 30});
    b.PutStallion(0, {.abilityIndex = ability, .pedigreeIndex = pedigree});
    b.PutBroodmare(0, {.abilityIndex = ability, .pedigreeIndex = pedigree});
    b.PutYoungHorse(0, {.abilityIndex = ability, .sireIndex = sireIndex, .ownerCode = 43});
    DemoWorld world;
    Refresh result;
    if (!b.Build(0x10000000, world) || demo::OpenWorld(world) != ResultCode::Success) {
        return result;
    }
    readCacheEnabled = cache;
    std::int32_t count = 0;
    HorseRow* rows = nullptr;
    result.code = ReadYoungHorses(&count, &rows,
                                  {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff});
    if (rows != nullptr) result.rows.assign(rows, rows + count);
    FreeHorseRows(rows);
    CloseGame();
    readCacheEnabled = true;
    return result;
}

TEST(GameTablesRefresh, AnIndexBehindATableReadsTheSameWithTheCacheAsWithout) {
    // 2001 and 2024 touch the unmapped page, 2040 lies in the broodmare table's memory, 2047 is
    // the last an 11-bit index names.
    const struct {
        std::uint32_t sireIndex;
        ResultCode code;
    } cases[] = {{1999, ResultCode::Success},
                 {2001, ResultCode::MemoryReadFailed},
                 {2024, ResultCode::MemoryReadFailed},
                 {2040, ResultCode::Success},
                 {2047, ResultCode::Success}};
    for (const auto& c : cases) {
        const Refresh cached = ReadWithSireIndex(c.sireIndex, true);
        const Refresh direct = ReadWithSireIndex(c.sireIndex, false);
        EXPECT_EQ(cached.code, c.code) << c.sireIndex;
        EXPECT_EQ(direct.code, c.code) << c.sireIndex;
        ASSERT_EQ(cached.rows.size(), direct.rows.size()) << c.sireIndex;
        for (std::size_t n = 0; n < cached.rows.size(); ++n) {
            EXPECT_EQ(
                demo::DescribeRowDifference(direct.rows[n], cached.rows[n], YoungHorseCategory), "")
                << c.sireIndex;
        }
    }
}

}  // namespace
