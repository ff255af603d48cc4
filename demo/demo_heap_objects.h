// The objects a running game keeps in its heap besides its tables: structs of small numbers,
// flags and pointers to one another, texts in the game's name code, code page 932 and UTF-16,
// arrays of records of other kinds (some of a table's record size), zero-filled buffers, vectors
// with unused capacity, and freed blocks that keep their old contents.
#pragma once

#include <cstdint>

#include "demo/demo_heap.h"
#include "demo/demo_random.h"

namespace demo {

// Addresses that the objects may point at besides one another.
struct HeapObjectTargets {
    std::uint32_t code = 0, codeBytes = 0;       // functions and read-only data of the image
    std::uint32_t statics = 0, staticBytes = 0;  // the image's static data
};

// Allocates objects until the segment holds `untilUsed` bytes (or is full).
void FillHeapObjects(DemoHeap& heap, DemoRandom& random, std::uint32_t untilUsed,
                     const HeapObjectTargets& targets);

// Allocates a large object or two of the kinds a game keeps (a zero-filled work buffer, an
// array of records), each in its own allocation.
void AddLargeObjects(DemoHeap& heap, DemoRandom& random, std::uint32_t count);

}  // namespace demo
