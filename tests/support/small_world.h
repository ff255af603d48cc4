// A small, hand-shaped game world with a few horses of every kind: names in both forms, long
// names, free pieces, sire and female lines, historical horses, pending growth, every owner and
// region the filters tell apart. The seed maker turns it into seeds, and the command-line target
// exports from its snapshot.
#pragma once

#include <cstdint>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "gamelink/image_memory.h"
#include "gamelink/snapshot.h"
#include "horses/game_tables.h"

// Where the small world is laid out: where the simulated game lays its world first.
constexpr std::uint32_t kSmallWorldBase = kDemoBase;

void DescribeSmallWorld(demo::WorldBuilder& b);

// The small world built at kSmallWorldBase. False when it does not fit (it always does).
bool BuildSmallWorld(DemoWorld& world);

// The table that game value `number` (1 to 15) locates: its record size and the records a
// refresh walks or can reach. Both 0 for DATA09, which is a count.
struct TableShape {
    std::uint32_t recordSize;
    std::uint32_t records;
};
TableShape TableOfValue(int number, std::uint32_t dictionaryCount);

// What of the world a small snapshot keeps: the page of the fifteen values, the tables in
// `wholeTables` (bit n - 1 for game value n) in full, and of every other table its first page,
// which holds every record the small world uses. A snapshot of the whole world would be several
// megabytes, nearly all of it empty records.
SnapshotStatus CaptureSmallWorld(const DemoWorld& world, std::uint32_t wholeTables,
                                 ImageMemory& image);

// Bits of `wholeTables`.
constexpr std::uint32_t TableBit(int number) {
    return std::uint32_t{1} << (number - 1);
}
constexpr std::uint32_t kCategoryTables =
    TableBit(game_value::kYoungHorses) | TableBit(game_value::kRacehorses) |
    TableBit(game_value::kStallions) | TableBit(game_value::kBroodmares);
constexpr std::uint32_t kGrowthTables =
    TableBit(game_value::kRacehorseGrowth) | TableBit(game_value::kYoungHorseGrowth);
