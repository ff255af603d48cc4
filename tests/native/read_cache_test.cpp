// The read cache: it serves exactly the bytes the game memory holds, falls back to the exact read
// where a block or page cannot be read, and a record that cannot be read, or a game that ends
// between two fetches, still fails the refresh.
#include "gamelink/read_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "gamelink/image_memory.h"
#include "horses/horse_row.h"

namespace {

// A game memory that refuses every read touching [holeStart, holeEnd), as unmapped or protected
// memory in the middle of a table would.
class HoleMemory : public GameMemory {
public:
    HoleMemory(GameMemory& source, std::uint32_t start, std::uint32_t end)
        : source_(source), start_(start), end_(end) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        ++reads;
        const std::uint64_t readEnd = std::uint64_t{address} + size;
        if (address < end_ && readEnd > start_) return false;
        return source_.Read(address, buffer, size);
    }
    std::uint64_t reads = 0;

private:
    GameMemory& source_;
    std::uint32_t start_, end_;
};

std::vector<std::uint8_t> ReadThrough(GameMemory& memory, std::uint32_t address, std::size_t size,
                                      bool& ok) {
    std::vector<std::uint8_t> bytes(size, 0xEE);
    ok = memory.Read(address, bytes.data(), size);
    return bytes;
}

TEST(ReadCache, ServesTheSourcesBytesAndFailsWhereTheSourceFails) {
    // A table that starts in the middle of a block and whose end lies inside a page, with
    // unmapped memory behind it.
    ImageMemory image;
    constexpr std::uint32_t kStart = 0x20008000;
    constexpr std::uint32_t kLength = 0x30000 + 0x123;
    std::uint8_t* bytes = image.Map(kStart, kLength);
    for (std::uint32_t n = 0; n < kLength; ++n)
        bytes[n] = static_cast<std::uint8_t>(n * 7 + n / 251);
    const std::uint32_t end = kStart + kLength;

    const struct {
        std::uint32_t address;
        std::size_t size;
        bool ok;
    } cases[] = {
        {kStart, 24, true},        {0x20010000 - 10, 24, true},  // across a block boundary
        {0x20011000 - 3, 8, true},                               // across a page boundary
        {end - 24, 24, true},   // the last record before unmapped memory
        {end - 20, 24, false},  // running into it
        {end, 4, false},           {kStart - 4, 8, false},  // before the table
        {kStart, 0x10000, true},                            // a whole block's worth, unaligned
        {0x7FFFFFF0, 0x20, false},                          // nothing there at all
        {0xFFFFFFF0, 0x20, false},                          // past the end of the address space
    };
    ReadCache cache(image);
    for (int round = 0; round < 2; ++round) {  // first from the source, then from the blocks
        for (const auto& c : cases) {
            bool direct = false, cached = false;
            const auto expected = ReadThrough(image, c.address, c.size, direct);
            const auto got = ReadThrough(cache, c.address, c.size, cached);
            EXPECT_EQ(direct, c.ok) << std::hex << c.address;
            EXPECT_EQ(cached, c.ok) << std::hex << c.address << " round " << round;
            if (c.ok) {
                EXPECT_EQ(got, expected) << std::hex << c.address;
            }
        }
    }
    EXPECT_GT(cache.GetStats().probeReads, 0u) << "the blocks at both ends could not be read whole";
    EXPECT_GE(cache.GetStats().served, 8u) << "records on readable pages come from the blocks";
}

TEST(ReadCache, OneBlockReadServesAWholeTable) {
    ImageMemory image;
    image.Map(0x30000000, 0x10000);
    ReadCache cache(image);
    std::uint8_t record[44];
    for (std::uint32_t n = 0; n < 0x10000 / 44; ++n) {
        ASSERT_TRUE(cache.Read(0x30000000 + n * 44, record, sizeof record));
    }
    EXPECT_EQ(image.ReadCount(), 1u);
}

// A cache that holds less than is read: one that refills lets go of what it holds and goes on
// fetching blocks (the search, which reads far more than it keeps: read one by one, a live game
// under Wine took minutes); one that does not reads each record beyond it from the source, and
// both serve the source's bytes.
TEST(ReadCache, ACacheThatRefillsGoesOnFetchingBlocksWhenFull) {
    ImageMemory image;
    constexpr std::uint32_t kStart = 0x30000000, kBlocks = 8;
    std::uint8_t* bytes = image.Map(kStart, kBlocks * ReadCache::kBlockSize);
    for (std::uint32_t n = 0; n < kBlocks * ReadCache::kBlockSize; ++n)
        bytes[n] = static_cast<std::uint8_t>(n * 13 + n / 509);
    for (bool refill : {false, true}) {
        SCOPED_TRACE(refill);
        ReadCache cache(image, 2 * ReadCache::kBlockSize, refill);
        for (int round = 0; round < 2; ++round) {
            for (std::uint32_t at = 0; at + 44 <= kBlocks * ReadCache::kBlockSize; at += 44) {
                std::uint8_t record[44];
                ASSERT_TRUE(cache.Read(kStart + at, record, sizeof record));
                ASSERT_EQ(std::memcmp(record, bytes + at, sizeof record), 0) << at;
            }
        }
        const ReadCache::Stats& stats = cache.GetStats();
        if (refill) {
            EXPECT_EQ(stats.exactReads, 0u);
            EXPECT_LE(stats.fetchReads, 2u * kBlocks + 4u);
        } else {
            EXPECT_GT(stats.exactReads, 10000u);
        }
    }
}

// Remembers the stretches asked of the source, to check that fetches stay inside the tables.
class RecordingMemory : public GameMemory {
public:
    explicit RecordingMemory(GameMemory& source) : source_(source) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        asked.push_back({address, static_cast<std::uint32_t>(size)});
        return source_.Read(address, buffer, size);
    }
    std::vector<CacheExtent> asked;

private:
    GameMemory& source_;
};

TEST(ReadCache, WithExtentsEachTableIsOneReadAndNothingBeyondItIsFetched) {
    // Two tables that neither start nor end on a page, a page of unmapped memory between them,
    // and memory behind the second that belongs to no table.
    ImageMemory image;
    const CacheExtent tables[] = {{0x20000100, 0x2345}, {0x20004000, 0x20000}};
    for (const CacheExtent& t : tables) {
        std::uint8_t* bytes = image.Map(t.address, t.length);
        for (std::uint32_t n = 0; n < t.length; ++n)
            bytes[n] = static_cast<std::uint8_t>(n * 13 + t.address);
    }
    image.Map(0x20024000, 0x1000);  // right behind the second table, in no extent
    RecordingMemory recorded(image);
    ReadCache cache(recorded);
    cache.SetExtents(tables, 2);

    for (const CacheExtent& t : tables) {
        for (std::uint32_t at = t.address; at + 20 <= t.address + t.length; at += 20) {
            bool direct = false, cached = false;
            const auto expected = ReadThrough(image, at, 20, direct);
            ASSERT_EQ(ReadThrough(cache, at, 20, cached), expected) << std::hex << at;
            ASSERT_TRUE(cached);
        }
    }
    EXPECT_EQ(recorded.asked.size(), 2u) << "one read per table";
    bool ok = false;
    ReadThrough(cache, 0x20024000 + 8, 16, ok);
    EXPECT_TRUE(ok) << "memory outside the tables is read as asked";
    ReadThrough(cache, tables[1].address + tables[1].length - 8, 16, ok);
    EXPECT_TRUE(ok) << "a read running out of a table into the memory behind it";
    for (std::size_t n = 2; n < recorded.asked.size(); ++n) {
        EXPECT_LE(recorded.asked[n].length, 16u) << "exact reads only, no block beyond the table";
    }
}

TEST(ReadCache, AnUnreadablePageInsideATableCostsAFewReadsAndFailsOnlyItsRecords) {
    ImageMemory image;
    constexpr std::uint32_t kTable = 0x30000000, kLength = 0x100000;  // 256 pages
    constexpr std::uint32_t kHole = kTable + 0x80000;
    std::uint8_t* bytes = image.Map(kTable, kLength);
    for (std::uint32_t n = 0; n < kLength; ++n) bytes[n] = static_cast<std::uint8_t>(n ^ (n >> 9));
    HoleMemory hole(image, kHole, kHole + ReadCache::kPageSize);
    ReadCache cache(hole);
    const CacheExtent table{kTable, kLength};
    cache.SetExtents(&table, 1);

    std::uint64_t failed = 0;
    for (std::uint32_t at = kTable; at + 44 <= kTable + kLength; at += 44) {
        bool direct = false, cached = false;
        const auto expected = ReadThrough(hole, at, 44, direct);
        const auto got = ReadThrough(cache, at, 44, cached);
        ASSERT_EQ(cached, direct) << std::hex << at;
        if (cached) {
            ASSERT_EQ(got, expected) << std::hex << at;
        } else {
            ++failed;
        }
    }
    EXPECT_EQ(failed, 94u) << "the records that touch the unreadable page";
    // One failed fetch, halving down to the page (8 reads for 128 pages) and one read of its first
    // byte, the rest of the table, and one exact read per record on the page: not one read per
    // page.
    const ReadCache::Stats& stats = cache.GetStats();
    const std::uint64_t sourceReads = stats.fetchReads + stats.probeReads + stats.exactReads;
    EXPECT_LE(sourceReads, 2 + 11 + failed) << sourceReads;
    EXPECT_LE(stats.probeReads, 11u);
}

TEST(ReadCache, TheScopeStandsInFrontOfTheLinkAndStepsAsideOnItsEnd) {
    demo::WorldBuilder b;
    DemoWorld world;
    ASSERT_TRUE(b.Build(0x10000000, world));
    ASSERT_EQ(demo::OpenWorld(world), ResultCode::Success);
    GameMemory* const source = gameLink.gameProcess;
    {
        ReadCacheScope scope;
        EXPECT_NE(gameLink.gameProcess, source);
    }
    EXPECT_EQ(gameLink.gameProcess, source);

    readCacheEnabled = false;
    {
        ReadCacheScope scope;
        EXPECT_EQ(gameLink.gameProcess, source) << "turned off";
    }
    readCacheEnabled = true;

    {
        ReadCacheScope scope;
        CloseGame();
    }
    EXPECT_EQ(gameLink.gameProcess, nullptr) << "a link closed inside the scope stays closed";
}

class CachedRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        const auto piece = b.AddNamePiece(demo::GameName("スター"), demo::GameName("Star"));
        const auto pedigree = b.AddPedigree({.namePiece1 = piece, .namePiece2 = 19999});
        const auto ability = b.AddAbility({.speed = 50, .farmCode = 30});
        // Mares across the whole table, the last ones at the table's end, which the world
        // follows with an unmapped page.
        for (std::uint16_t slot = 0; slot < 10000; slot += 7) {
            b.PutBroodmare(slot, {.abilityIndex = ability, .pedigreeIndex = pedigree});
        }
        b.PutBroodmare(9999, {.abilityIndex = ability, .pedigreeIndex = pedigree});
        ASSERT_TRUE(b.Build(0x10000000, world));
    }
    void TearDown() override {
        CloseGame();
        readCacheEnabled = true;
        SetReadCacheFetchObserver(nullptr, nullptr);
    }

    ResultCode Refresh(GameMemory& memory, std::vector<HorseRow>& rows) {
        EXPECT_EQ(OpenGameOn(memory, 1, world.addresses), ResultCode::Success);
        std::int32_t count = -1;
        HorseRow* block = nullptr;
        const ResultCode code = ReadBroodmares(
            &count, &block,
            HorseFilter{kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff});
        rows.assign(block, block + (block != nullptr ? count : 0));
        if (block == nullptr) {
            EXPECT_EQ(count, 0);
        }
        FreeHorseRows(block);
        CloseGame();
        return code;
    }

    demo::WorldBuilder b;
    DemoWorld world;
};

TEST_F(CachedRefresh, GivesTheSameRowsAsOneReadPerRecordWithFarFewerReads) {
    std::vector<HorseRow> cached, exact;
    const std::uint64_t before = world.memory.ReadCount();
    ASSERT_EQ(Refresh(world.memory, cached), ResultCode::Success);
    const std::uint64_t cachedReads = world.memory.ReadCount() - before;
    readCacheEnabled = false;
    ASSERT_EQ(Refresh(world.memory, exact), ResultCode::Success);
    const std::uint64_t exactReads = world.memory.ReadCount() - before - cachedReads;

    ASSERT_EQ(cached.size(), 1430u);
    ASSERT_EQ(cached.size(), exact.size());
    EXPECT_EQ(std::memcmp(cached.data(), exact.data(), cached.size() * sizeof(HorseRow)), 0);
    EXPECT_EQ(cached.back().tableIndex, 9999) << "the table's tail reads completely";
    EXPECT_LT(cachedReads * 50, exactReads) << cachedReads << " against " << exactReads;
}

TEST_F(CachedRefresh, AnUnreadableRecordFailsTheRefreshWithoutRows) {
    // One unused broodmare record and one used one, each in the middle of the table.
    const std::uint32_t table = world.values[3];
    const struct {
        std::uint32_t slot;
        const char* what;
    } cases[] = {{5001, "an empty slot"}, {5005, "a mare's slot"}, {9999, "the last slot"}};
    for (bool cache : {true, false}) {
        readCacheEnabled = cache;
        for (const auto& c : cases) {
            HoleMemory hole(world.memory, table + c.slot * 44 + 10, table + c.slot * 44 + 11);
            std::vector<HorseRow> rows;
            EXPECT_EQ(Refresh(hole, rows), ResultCode::MemoryReadFailed)
                << c.what << (cache ? " with" : " without") << " the cache";
            EXPECT_TRUE(rows.empty());
        }
    }
}

// A game memory that answers as its source until the game ends, and refuses every read after,
// as the memory of a process that has exited does.
class EndingMemory : public GameMemory {
public:
    explicit EndingMemory(GameMemory& source) : source_(source) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        return !ended && source_.Read(address, buffer, size);
    }
    bool ended = false;

private:
    GameMemory& source_;
};

// Watches the cache's fetches of one refresh and ends the game just before fetch `endBefore`
// (counting from 1; 0 never).
struct FetchWatch {
    EndingMemory* memory = nullptr;
    int endBefore = 0;
    std::vector<std::uint32_t> addresses;
    static void BeforeFetch(std::uint32_t address, void* context) {
        auto* self = static_cast<FetchWatch*>(context);
        self->addresses.push_back(address);
        if (static_cast<int>(self->addresses.size()) == self->endBefore) self->memory->ended = true;
    }
};

TEST_F(CachedRefresh, AGameThatEndsBetweenTableFetchesFailsTheRefreshWithoutRows) {
    EndingMemory memory(world.memory);
    FetchWatch whole{&memory, 0, {}};
    SetReadCacheFetchObserver(&FetchWatch::BeforeFetch, &whole);
    std::vector<HorseRow> rows;
    ASSERT_EQ(Refresh(memory, rows), ResultCode::Success);
    ASSERT_EQ(rows.size(), 1430u);
    ASSERT_GE(whole.addresses.size(), 3u) << "the mares, their abilities, their pedigrees";
    EXPECT_EQ(whole.addresses.front(), world.values[3]) << "the broodmare table comes first";

    // Ending before any one fetch, the first or the last included, fails the whole refresh.
    for (std::size_t endBefore = 1; endBefore <= whole.addresses.size(); ++endBefore) {
        memory.ended = false;
        FetchWatch watch{&memory, static_cast<int>(endBefore), {}};
        SetReadCacheFetchObserver(&FetchWatch::BeforeFetch, &watch);
        EXPECT_EQ(Refresh(memory, rows), ResultCode::MemoryReadFailed)
            << "ended before " << endBefore;
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(memory.ended);
    }

    // Without an observer the cache fetches as before.
    SetReadCacheFetchObserver(nullptr, nullptr);
    memory.ended = false;
    EXPECT_EQ(Refresh(memory, rows), ResultCode::Success);
    EXPECT_EQ(rows.size(), 1430u);
}

}  // namespace
