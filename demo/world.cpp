#include "demo/world.h"

#include <cstring>

namespace {

// The tables the fifteen values locate, in the order they are laid out, with their record size
// and the number of records the game keeps (the pedigree and ability tables cover their whole
// index range; the dictionary's count is a value of its own).
struct TableShape {
    int value;  // which of data01 ... data15 locates it
    std::uint32_t recordSize;
    std::uint32_t capacity;
};

constexpr std::uint32_t kDictionaryEntries = 4000;

constexpr TableShape kTables[] = {
    {1, 24, 3160},     {2, 88, 6080},   {3, 176, 2000},  {4, 44, 10000},
    {5, 24, 32768},    {6, 20, 65536},  {7, 44, 256},    {8, 68, kDictionaryEntries},
    {10, 9, 26001},    {11, 2, 10000},  {12, 384, 210},  {13, 128, 100},
    {14, 72, 27140},   {15, 948, 55},
};

constexpr std::uint32_t RoundToPage(std::uint64_t n) {
    return static_cast<std::uint32_t>((n + kDemoPage - 1) / kDemoPage * kDemoPage);
}

// The globals page first, then each table behind a one-page gap.
constexpr std::uint32_t ComputeSpan() {
    std::uint64_t at = kDemoPage * 2;
    for (const TableShape& t : kTables) at += RoundToPage(std::uint64_t{t.recordSize} * t.capacity) + kDemoPage;
    return static_cast<std::uint32_t>(at);
}

void Store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace

std::uint32_t DemoWorldSpan() { return ComputeSpan(); }

std::uint32_t DemoUnmappedAddress(std::uint32_t base) { return base + kDemoPage + 0x10; }

bool BuildDemoWorld(std::uint32_t seed, std::uint32_t base, DemoWorld& world) {
    if (base % kDemoPage != 0 || std::uint64_t{base} + DemoWorldSpan() > 0x80000000u) return false;
    world = DemoWorld{};
    // The game keeps its fifteen values scattered over a page of globals; the seed moves them.
    std::uint8_t* globals = world.memory.Map(base, kDemoPage);
    for (int n = 0; n < kGameValueCount; ++n) {
        world.addresses[n] = base + 0x40 + static_cast<std::uint32_t>(n) * 0x44 + (seed % 16) * 4;
    }
    std::uint32_t at = base + kDemoPage * 2;
    for (const TableShape& t : kTables) {
        const std::uint32_t length = RoundToPage(std::uint64_t{t.recordSize} * t.capacity);
        if (world.memory.Map(at, length) == nullptr) return false;
        world.values[t.value - 1] = at;
        at += length + kDemoPage;
    }
    world.values[8] = kDictionaryEntries;  // data09 is a count, not an address
    for (int n = 0; n < kGameValueCount; ++n) {
        Store32(globals + (world.addresses[n] - base), world.values[n]);
    }
    return true;
}
