// Fuzz target "image": a game memory described by the input (the fifteen game values and regions
// of repeated patterns with patches) read by the page refreshes the input picks, with its filter,
// growth and kana boxes, its header clicks and an allocation that fails, with the read cache, one
// read per record, or both. Both must give the same result, the same rows byte for byte and the
// same CSV; the CSV holds one row of each kind (CsvRows::OnePerKind). The pedigree views of the
// first rows walk whatever pedigree table the memory holds (fuzz_support's BreedingViews).
//
// Input: u8 pages (bit n: tab n; none set means all four), u8 cache (0 cached, 1 per record,
// 2 both), the five bytes of the HorseFilter, u8 failing allocation (0 none, n the n-th), u8
// clicks (low nibble before the refresh, high nibble after, each up to 4), one byte per click
// (the list column), the fifteen values (u32 each), then the regions of PatternMemory.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/pattern_memory.h"
#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/game_layout.h"
#include "horses/reader_support.h"
#include "pages/page_kind.h"

namespace {

constexpr int kMaxClicks = 4;
// A region may hold the largest table whole: the female families.
constexpr std::uint32_t kMaxRegionLength = kFemaleFamilyCapacity * kFemaleFamilyRecordSize;

enum CacheMode { CachedOnly = 0, PerRecordOnly = 1, Both = 2 };

struct ImageCase {
    std::uint8_t pages = 0;
    CacheMode cache = CachedOnly;
    HorseFilter filter{};
    std::uint8_t failingAllocation = 0;
    std::vector<std::int32_t> clicksBefore, clicksAfter;
    std::uint32_t values[kGameValueCount] = {};
    PatternMemory memory;
};

void ReadCase(FuzzInput& input, ImageCase& c) {
    c.pages = input.Byte() & 0x0F;
    if (c.pages == 0) c.pages = 0x0F;
    c.cache = static_cast<CacheMode>(input.Byte() % 3);
    c.filter.ageMask = input.Byte();
    c.filter.regionMask = input.Byte();
    c.filter.ownerMask = input.Byte();
    c.filter.applyGrowth = input.Byte();
    c.filter.kanaForeignNames = input.Byte();
    c.failingAllocation = input.Byte();
    const std::uint8_t clicks = input.Byte();
    for (int n = 0; n < (clicks & 0x0F) % (kMaxClicks + 1); ++n) {
        c.clicksBefore.push_back(input.Byte());
    }
    for (int n = 0; n < (clicks >> 4) % (kMaxClicks + 1); ++n) {
        c.clicksAfter.push_back(input.Byte());
    }
    for (std::uint32_t& value : c.values) value = input.Word();
    ReadPatternRegions(input, c.values, kMaxRegionLength, 1, c.memory);
}

PageResult Refresh(ImageCase& c, int tab, bool cached, const PageResult* earlier = nullptr) {
    readCacheEnabled = cached;
    horseAllocationsBeforeFailure = c.failingAllocation - 1;
    // What OpenGame leaves after reading the fifteen values out of the game.
    const std::function<ResultCode()> open = [&c] {
        gameLink = GameLink{};
        for (int n = 1; n <= kGameValueCount; ++n) GameValue(gameLink, n) = c.values[n - 1];
        gameLink.gameProcess = &c.memory;
        return ResultCode::Success;
    };
    PageResult result = RunPage(tab, c.filter, open, c.clicksBefore, c.clicksAfter, nullptr,
                                earlier, CsvRows::OnePerKind);
    horseAllocationsBeforeFailure = -1;
    readCacheEnabled = true;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    ImageCase c;
    ReadCase(input, c);
    for (int tab = 0; tab < kPageKindCount; ++tab) {
        if ((c.pages >> tab & 1) == 0) continue;
        if (c.cache != Both) {
            Refresh(c, tab, c.cache == CachedOnly);
            continue;
        }
        const PageResult cached = Refresh(c, tab, true);
        const PageResult perRecord = Refresh(c, tab, false, &cached);
        FuzzCheck(cached.code == perRecord.code, "the read cache changed the result");
        FuzzCheck(cached.rowCount == perRecord.rowCount, "the read cache changed the row count");
        // Byte for byte: the CSV holds one row of each kind only (see CsvRows).
        FuzzCheck(
            cached.rows.size() == perRecord.rows.size() &&
                (cached.rows.empty() || std::memcmp(cached.rows.data(), perRecord.rows.data(),
                                                    cached.rows.size() * sizeof(HorseRow)) == 0),
            "the read cache changed the rows");
        FuzzCheck(cached.csv == perRecord.csv, "the read cache changed the CSV");
        FuzzCheck(cached.breeding == perRecord.breeding, "the read cache changed the pedigrees");
    }
    return 0;
}
