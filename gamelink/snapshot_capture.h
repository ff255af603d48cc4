// Capturing a snapshot from a running game: the bytes of chosen address ranges, read through the
// memory seam, with the pages the game does not map left out.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/game_memory.h"
#include "gamelink/image_memory.h"
#include "gamelink/snapshot.h"

struct MemoryRange {
    std::uint32_t address;
    std::uint32_t length;  // a range that runs past 2^32 goes on at address 0, as reads wrap
};

// The granularity in which the game maps its memory: a page either reads whole or not at all.
constexpr std::uint32_t kCapturePage = 0x1000;

// Reads every byte of `ranges` that `memory` can read into fresh regions of `image` (ranges may
// overlap or touch; the regions are merged). A page that cannot be read is left out, so reading
// it from the snapshot fails as it did in the game. On Ok `image` is replaced; otherwise it is
// left as it was. TooLarge: the ranges hold more than `maxMemory` bytes, what a snapshot may
// hold (nothing is read then). OutOfMemory: the bytes cannot be held.
SnapshotStatus CaptureRanges(GameMemory& memory, const std::vector<MemoryRange>& ranges,
                             ImageMemory& image, std::uint64_t maxMemory = kSnapshotMaxMemory);
