// The simulated game's static data: an initialised part (.data) and a zero-initialised part
// (.bss) that the game writes at run time, seen as one run of offsets, the .data part first.
// Places are reserved for the game's own globals; the rest is filled as a game's static data is
// filled: arrays of pointers into the heap, structs of counts and flags, zeros, texts, small
// number tables, pointers to other statics and into the code.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/demo_heap.h"
#include "demo/demo_heap_objects.h"
#include "demo/demo_random.h"

namespace demo {

class DemoStatics {
public:
    enum class Part { Data, Bss };

    DemoStatics(std::uint32_t dataAddress, std::uint32_t dataBytes, std::uint32_t bssAddress,
                std::uint32_t bssBytes);

    std::uint32_t Bytes() const { return static_cast<std::uint32_t>(data_.size() + bss_.size()); }
    std::uint32_t Address(std::uint32_t offset) const;
    // Reserves `bytes` (a multiple of 4) at a place of the part drawn at random, 16-aligned and
    // at least 32 bytes from every other reserved place; false when none is found.
    bool Reserve(DemoRandom& random, std::uint32_t bytes, Part part, std::uint32_t& offset);
    void Put(std::uint32_t offset, std::uint32_t value);
    std::uint8_t* At(std::uint32_t offset);

    // Fills every word not reserved. Returns how many of them point into the heap's blocks.
    std::uint32_t FillRest(DemoRandom& random, DemoHeap& heap, const HeapObjectTargets& targets);

    std::vector<std::uint8_t>& Data() { return data_; }
    std::vector<std::uint8_t>& Bss() { return bss_; }

private:
    struct Reserved {
        std::uint32_t start, end;
    };
    std::uint32_t dataAddress_, bssAddress_;
    std::vector<std::uint8_t> data_, bss_;
    std::vector<Reserved> reserved_;
};

}  // namespace demo
