// The simulated game as a whole process, built as a game of its era is built: a program image at
// a fixed address with no relocation, whose static data keeps the fifteen words among many other
// words; the world's tables in memory allocated at run time, at addresses that move with the seed;
// and the traps that a scan for the fifteen words can fall into:
// - a stale copy of the broodmare table, referenced only from allocated memory;
// - a static word that points into the middle of the broodmare table;
// - a static word that points to a block of stallion records whose indices lead nowhere;
// - static words equal to the dictionary's count, away from the dictionary's word;
// - the racehorse table's address kept in a second static word, behind the first.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/world.h"
#include "gamelink/snapshot.h"
#include "gamelink/snapshot_capture.h"

// Where the simulated game's program image is loaded.
constexpr std::uint32_t kDemoImageBase = 0x00400000;
// The image built here: headers, code, the static words, read-only data, one page each or more.
constexpr std::uint32_t kDemoCodeOffset = 0x1000;
constexpr std::uint32_t kDemoCodeSize = 0x2000;
constexpr std::uint32_t kDemoStaticOffset = kDemoCodeOffset + kDemoCodeSize;
// The bytes of static words the game keeps (WP8.EXE keeps them in its own static data).
constexpr std::uint32_t kDemoStaticSize = 0x2000;
constexpr std::uint32_t kDemoReadOnlyOffset = kDemoStaticOffset + kDemoStaticSize;
constexpr std::uint32_t kDemoImageSize = kDemoReadOnlyOffset + 0x1000;

// Where filler memory starts: committed pages of noise and zeros that nothing points at.
constexpr std::uint32_t kDemoFillerBase = 0x40000000;
constexpr std::uint32_t kDemoMaxFillerMegabytes = 1024;

struct DemoProcessOptions {
    std::uint32_t seed = kDemoSeed;
    // Where the static words lie: in the image built here, or in WP8.EXE's own static data.
    std::uint32_t staticAddress = kDemoImageBase + kDemoStaticOffset;
    std::uint32_t tableBase = 0;  // where the tables are allocated; 0: DemoTableBase(seed)
    std::uint32_t fillerMegabytes = 0;
    // For tests: a key (1 to 15) whose table is also kept as an exact copy that a second static
    // word points to, so that nothing tells the two apart.
    int ambiguousKey = 0;
    // For tests: a key whose static word holds 0, so that no word leads to its table.
    int missingKey = 0;
};

struct DemoProcess {
    // The memory the game allocates at run time; `addresses` are the fifteen static words (what
    // WP8.EXE writes into Zelkor.dat) and `values` what they hold.
    DemoWorld world;
    std::uint32_t staticAddress = 0;
    std::vector<std::uint8_t> statics;  // kDemoStaticSize bytes, kept at staticAddress
    MemoryRange filler{0, 0};           // committed, filled by FillDemoFiller
    std::uint32_t seed = 0;
};

// Where the tables of the world of `seed` are allocated.
std::uint32_t DemoTableBase(std::uint32_t seed);

// Lays the process out. False when the options do not fit (a base not on a page, memory past
// 2 GiB, too much filler).
bool BuildDemoProcess(const DemoProcessOptions& options, DemoProcess& process);

// Fills `length` bytes of filler that start at `address`: pages of noise and pages of zeros.
void FillDemoFiller(std::uint32_t seed, std::uint32_t address, std::uint8_t* bytes,
                    std::uint32_t length);

// The whole memory of the process as a whole snapshot holds it: the allocated memory, the filler,
// and the program image built here (headers, code, static words, read-only data) with its range.
// Needs the static words in the image (the default staticAddress).
bool WholeDemoMemory(const DemoProcess& process, ImageMemory& memory, SnapshotImage& image);
