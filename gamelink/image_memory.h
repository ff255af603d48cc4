// A game memory made of byte regions at fixed 32-bit addresses. A read succeeds when every byte
// it asks for lies inside the regions (it may span regions that touch) and fails otherwise, as a
// read of unmapped memory in the game does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamelink/game_memory.h"

// Reads `size` bytes at `address` out of `regions`, which lie in ascending address order without
// overlapping; a read may run on from one region into the next when they touch. `lengthOf(region)`
// gives a region's length and `copy(region, offset, out, count)` its bytes. False, with `buffer`
// partly written, when any byte asked for lies outside every region.
template <class Regions, class LengthOf, class Copy>
bool ReadAcrossRegions(const Regions& regions, std::uint32_t address, void* buffer,
                       std::size_t size, LengthOf lengthOf, Copy copy) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint64_t at = address;
    std::size_t left = size;
    // Find the region holding `at`, then walk on through regions that touch.
    auto it = std::upper_bound(regions.begin(), regions.end(), address,
                               [](std::uint32_t a, const auto& r) { return a < r.address; });
    if (it == regions.begin()) return size == 0;
    --it;
    while (left > 0) {
        if (it == regions.end() || at < it->address) return false;
        const std::uint64_t offset = at - it->address;
        const std::uint64_t length = lengthOf(*it);
        if (offset >= length) return false;
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left, length - offset));
        copy(*it, offset, out, take);
        out += take;
        at += take;
        left -= take;
        ++it;
    }
    return true;
}

class ImageMemory : public GameMemory {
public:
    struct Region {
        std::uint32_t address = 0;
        std::vector<std::uint8_t> bytes;
    };

    // Adds a zero-filled region and returns its bytes for filling, or null when it would overlap
    // another region or run past the 32-bit address space.
    std::uint8_t* Map(std::uint32_t address, std::uint32_t length);
    // Removes the regions that lie wholly within `length` bytes from `address` (a program image
    // replaced by another, in tests).
    void Unmap(std::uint32_t address, std::uint32_t length);
    // The bytes of `length` from `address` for changing them in place, or null unless one region
    // holds them all (tests that change a built world).
    std::uint8_t* Bytes(std::uint32_t address, std::uint32_t length);

    bool Read(std::uint32_t address, void* buffer, std::size_t size) override;

    // Regions in ascending address order.
    const std::vector<Region>& Regions() const { return regions_; }

    // Counts the reads made so far, for benchmarks and tests of the read cache.
    std::uint64_t ReadCount() const { return readCount_; }

private:
    std::vector<Region> regions_;
    std::uint64_t readCount_ = 0;
};
