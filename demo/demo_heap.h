// The simulated game's heap, handed out as a 32-bit process heap hands out memory: 8-aligned
// blocks behind 8-byte headers in one segment, and blocks above half a megabyte each in a
// virtual allocation of their own, 64 KiB aligned, behind a small header.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/demo_random.h"
#include "gamelink/image_memory.h"

namespace demo {

class DemoHeap {
public:
    struct Block {
        std::uint32_t address, length;
    };

    // Maps the segment of `segmentBytes` at `segment`; large blocks follow it from the next
    // 64 KiB on.
    DemoHeap(ImageMemory& memory, std::uint32_t segment, std::uint32_t segmentBytes,
             DemoRandom& random);
    bool Mapped() const { return segment_ != nullptr; }

    // A busy block of `length` bytes (`slack` more unused behind them); null when the segment is
    // full. The block's address is 8-aligned.
    std::uint8_t* Allocate(std::uint32_t length, std::uint32_t& address, std::uint32_t slack = 0);
    // A freed block: marked free in its header, its first words linking it to the last freed
    // one; its bytes are whatever the caller leaves there.
    std::uint8_t* AllocateFreed(std::uint32_t length, std::uint32_t& address);
    // A large block in its own allocation, `header` bytes in, mapped to the end of its last page.
    std::uint8_t* AllocateLarge(std::uint32_t length, std::uint32_t header, std::uint32_t& address);

    // Bytes of the segment used so far, and the segment's size.
    std::uint32_t Used() const { return cursor_; }
    std::uint32_t SegmentBytes() const { return segmentBytes_; }
    // The busy blocks handed out, in address order within the segment, then the large ones.
    const std::vector<Block>& Blocks() const { return blocks_; }
    // A busy block at random, for a pointer to it; {0, 0} before the first. Blocks that only
    // one object knows of are never picked.
    Block AnyBlock();
    // Keeps the block at `address` out of AnyBlock: memory the game still holds but reaches only
    // through one object of its own, such as last season's copy of a table.
    void Unlisted(std::uint32_t address);
    // Where the next large block would start: the end of what the heap spans.
    std::uint32_t End() const { return nextLarge_; }

private:
    void Header(std::uint32_t at, std::uint32_t units, bool busy, std::uint32_t unused);

    ImageMemory& memory_;
    DemoRandom& random_;
    std::uint32_t base_;
    std::uint32_t segmentBytes_;
    std::uint8_t* segment_;
    std::uint32_t cursor_ = 0;
    std::uint32_t previousUnits_ = 0;
    std::uint32_t lastFreed_ = 0;
    std::uint32_t nextLarge_;
    std::uint32_t lastLarge_ = 0;
    std::vector<Block> blocks_;
    std::vector<std::uint32_t> unlisted_;
};

}  // namespace demo
