// A game memory that a fuzz input describes in a few bytes: regions whose bytes repeat a short
// pattern (an empty record, say), with patches laid over it (the few records that matter). A
// table of ten thousand records costs one record of input and no memory of its own, so a whole
// refresh runs in a fraction of a millisecond. Reads outside every region fail, as reads of
// memory the game does not map do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "gamelink/game_link.h"
#include "gamelink/game_memory.h"

class PatternMemory : public GameMemory {
public:
    struct Patch {
        std::uint32_t offset = 0;  // from the region's start
        std::vector<std::uint8_t> bytes;
    };
    struct Region {
        std::uint32_t address = 0;
        std::uint32_t length = 0;
        std::vector<std::uint8_t> pattern;  // byte n of the region is pattern[n % size]
        std::vector<Patch> patches;
    };

    // Adds `region`. False when it is empty, has no pattern, runs past 2^32 or overlaps a region
    // added before. Patches are cut to the region, and one that overlaps an earlier patch is
    // dropped, so that every byte has one source.
    bool Add(Region region);

    bool Read(std::uint32_t address, void* buffer, std::size_t size) override;

    // Regions in ascending address order.
    const std::vector<Region>& Regions() const { return regions_; }

private:
    std::vector<Region> regions_;
};

// Limits of the input format, so that no input costs more than a few milliseconds.
constexpr std::size_t kMaxPatternRegions = 32;
constexpr std::size_t kMaxPatternSize = 1024;
constexpr std::size_t kMaxPatches = 64;

// Reads regions from `input` until it ends or kMaxPatternRegions were read, and adds those that
// PatternMemory takes. Each region is, in input order:
//   u8 anchor      n = 1..15: the address is game value n plus the offset; otherwise the offset
//   u32 offset
//   u32 length     cut to `maxLength`
//   u16 size       of the pattern, taken modulo kMaxPatternSize, 0 read as 1; then its bytes
//   u8 patches     taken modulo kMaxPatches + 1; each: u32 offset, u8 length, then its bytes
// Anchoring regions to the game values keeps a table where its value points when the value
// changes, so that mutations of either stay meaningful. With a `granule` above 1 every region
// is widened to whole granules (as the game maps whole pages).
void ReadPatternRegions(FuzzInput& input, const std::uint32_t (&anchors)[kGameValueCount],
                        std::uint32_t maxLength, std::uint32_t granule, PatternMemory& memory);

// The same encoding written out, for making seeds.
void AppendPatternRegion(std::vector<std::uint8_t>& out, std::uint8_t anchor, std::uint32_t offset,
                         const PatternMemory::Region& region);

// The stretch of `length` bytes from `address` of `source` as a region: the pattern is the
// record of `recordSize` bytes at `patternAddress` (an unused record of the table, say; zeros
// when it cannot be read), and patches of at most 255 bytes hold what differs from it. False
// when the stretch cannot be read.
bool PatternOf(GameMemory& source, std::uint32_t address, std::uint32_t length,
               std::uint32_t recordSize, std::uint32_t patternAddress,
               PatternMemory::Region& region);
