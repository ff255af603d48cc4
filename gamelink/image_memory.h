// A game memory made of byte regions at fixed 32-bit addresses. A read succeeds when every byte
// it asks for lies inside the regions (it may span regions that touch) and fails otherwise, as a
// read of unmapped memory in the game does.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/game_memory.h"

class ImageMemory : public GameMemory {
public:
    struct Region {
        std::uint32_t address = 0;
        std::vector<std::uint8_t> bytes;
    };

    // Adds a zero-filled region and returns its bytes for filling, or null when it would overlap
    // another region or run past the 32-bit address space.
    std::uint8_t* Map(std::uint32_t address, std::uint32_t length);

    bool Read(std::uint32_t address, void* buffer, std::size_t size) override;

    // Regions in ascending address order.
    const std::vector<Region>& Regions() const { return regions_; }

    // Counts the reads made so far, for benchmarks and tests of the read cache.
    std::uint64_t ReadCount() const { return readCount_; }

private:
    std::vector<Region> regions_;
    std::uint64_t readCount_ = 0;
};
