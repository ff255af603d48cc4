// Which of the game's memory can be read, and which belongs to its program image: what a search
// through the whole game walks. Built from a whole snapshot, or on Windows from the live process.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/image_memory.h"
#include "gamelink/snapshot.h"
#include "gamelink/snapshot_capture.h"

struct GameMemoryMap {
    std::vector<MemoryRange> readable;  // ascending, not overlapping; touching ranges are merged
    std::vector<ImageRange> image;      // the program image's pages, ascending

    // Whether all `length` bytes at `address` can be read.
    bool Readable(std::uint32_t address, std::uint64_t length) const;
    bool InImage(std::uint32_t address) const;
    std::uint64_t ReadableBytes() const;
};

// The map of a snapshot's memory: its regions, and a whole snapshot's image ranges.
GameMemoryMap MemoryMapOf(const ImageMemory& memory, const SnapshotImage& image);

// Adds the readable stretch at `address` to `ranges`, which it follows in ascending order,
// merging it with the last one where they touch.
void AppendReadable(std::vector<MemoryRange>& ranges, std::uint32_t address, std::uint32_t length);
