// The simulated game as a whole process, built as a game of its era is built: a program image at
// a fixed address with no relocation, whose static data (megabytes of .data and .bss) keeps the
// fifteen words inside the game's manager structs among tens of thousands of pointers into the
// heap; a heap of many objects of many sizes with the smaller tables among them and the larger
// ones in virtual allocations of their own, all at addresses that move with the seed; the command
// line and environment as the system and a C runtime keep them; and the traps that a scan for the
// fifteen words can fall into:
// - a stale copy of the broodmare table, referenced only from the heap;
// - a static word that points into the middle of the broodmare table;
// - a static word that points to a block of stallion records whose indices lead nowhere;
// - static words equal to the dictionary's count, away from the dictionary's word;
// - the racehorse table's address kept in a second static word, behind the first.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/demo_image.h"
#include "demo/world.h"
#include "gamelink/snapshot.h"
#include "gamelink/snapshot_capture.h"

// Where the simulated game's program image is loaded.
constexpr std::uint32_t kDemoImageBase = 0x00400000;
// The most static data the game keeps, initialised and zero-initialised (WP8.EXE holds arrays
// of these sizes in its .data and .bss).
constexpr std::uint32_t kDemoMaxDataBytes = 0x140000;
constexpr std::uint32_t kDemoMaxBssBytes = 0x140000;

// Where filler memory starts: committed pages of noise and zeros that nothing points at.
constexpr std::uint32_t kDemoFillerBase = 0x40000000;
constexpr std::uint32_t kDemoMaxFillerMegabytes = 1024;

struct DemoProcessOptions {
    std::uint32_t seed = kDemoSeed;
    // Where the static data lies: 0, in the image built here, where the seed puts it; otherwise
    // WP8.EXE's own initialised array (staticAddress) and zero-initialised one (bssAddress, 0:
    // right behind the initialised part).
    std::uint32_t staticAddress = 0;
    std::uint32_t bssAddress = 0;
    std::uint32_t tableBase = 0;  // where the heap is allocated; 0: DemoTableBase(seed)
    std::uint32_t fillerMegabytes = 0;
    // For tests: a key (1 to 15) whose table is also kept as an exact copy that a second static
    // word points to, so that nothing tells the two apart.
    int ambiguousKey = 0;
    // For tests: a key whose static word holds 0, so that no word leads to its table.
    int missingKey = 0;
};

// What the seed chose, for tests and for telling what a world is like.
struct DemoProcessFacts {
    std::uint32_t staticHeapPointers = 0;  // static words that point into the heap's blocks
    std::uint32_t heapBlocks = 0;          // blocks handed out, the tables' among them
    std::uint32_t heapBytes = 0;           // the heap's segment and its large blocks
    bool countBesideDictionary = false;    // the count is the word after the dictionary's
    int staticTableKey = 0;                // the table kept as an array in the static data
    std::uint32_t newArrayKeys = 0;        // bit n: table n starts 4 bytes into its block
};

struct DemoProcess {
    // The memory the game allocates at run time; `addresses` are the fifteen static words (what
    // WP8.EXE writes into Zelkor.dat) and `values` what they hold.
    DemoWorld world;
    std::uint32_t staticAddress = 0;
    std::vector<std::uint8_t> statics;  // the initialised static data, kept at staticAddress
    std::uint32_t bssAddress = 0;
    std::vector<std::uint8_t> bss;  // the zero-initialised part as the game has written it
    MemoryRange filler{0, 0};       // committed, filled by FillDemoFiller
    std::uint32_t seed = 0;
    bool ownImage = false;        // the static data lies in the image built here
    demo::DemoImageLayout image;  // that image's layout
    DemoProcessFacts facts;
};

// Where the heap of the world of `seed` is allocated.
std::uint32_t DemoTableBase(std::uint32_t seed);

// Lays the process out. False when the options do not fit (a base not on a page, memory past
// 2 GiB, too much filler).
bool BuildDemoProcess(const DemoProcessOptions& options, DemoProcess& process);

// Fills `length` bytes of filler that start at `address`: pages of noise and pages of zeros.
void FillDemoFiller(std::uint32_t seed, std::uint32_t address, std::uint8_t* bytes,
                    std::uint32_t length);

// The whole memory of the process as a whole snapshot holds it: the allocated memory, the filler,
// the program image built here (headers, code, static data, read-only data, imports) with its
// range, and a system DLL. Needs the static data in the image (staticAddress 0).
bool WholeDemoMemory(const DemoProcess& process, ImageMemory& memory, SnapshotImage& image);
