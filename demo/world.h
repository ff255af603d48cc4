// The simulated game's world: the game's tables laid out in an in-memory image exactly as the
// game keeps them, at addresses below 2 GiB, deterministic in its seed and base address.
#pragma once

#include <cstdint>

#include "gamelink/game_link.h"
#include "gamelink/image_memory.h"

namespace demo {
class WorldBuilder;
}

// Every region of the world starts on a page and is a whole number of pages long, with an
// unmapped page between regions.
constexpr std::uint32_t kDemoPage = 0x1000;

struct DemoWorld {
    ImageMemory memory;
    std::uint32_t addresses[kGameValueCount] = {};  // where the game keeps value n + 1
    std::uint32_t values[kGameValueCount] = {};     // the value kept there (data01 ... data15)
};

// The world the simulated game lays out when not told otherwise: its seed, and the first base
// address it tries. `zelkor demo-snapshot` and the tests' small world use the same.
constexpr std::uint32_t kDemoSeed = 8;
constexpr std::uint32_t kDemoBase = 0x10000000;

// How many bytes from the base the world may use; the base plus this stays below 2 GiB.
std::uint32_t DemoWorldSpan();

// Lays the world out from `base` (page-aligned). False when it would not fit below 2 GiB.
bool BuildDemoWorld(std::uint32_t seed, std::uint32_t base, DemoWorld& world);

// Describes the full-size world of `seed` into an empty builder: what BuildDemoWorld lays out,
// for working out what each reader must return (demo::ExpectedRows).
void DescribeDemoWorld(std::uint32_t seed, demo::WorldBuilder& builder);

// An address inside the world's span that no region maps: a read there fails in the image and
// on Windows (Wine lets reads of reserved but uncommitted memory succeed).
std::uint32_t DemoUnmappedAddress(std::uint32_t base);
