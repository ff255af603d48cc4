// The simulated game's heap: blocks in one segment, each behind the header a process heap keeps
// (its size and the previous block's in 8-byte units, busy or free, the unused bytes at its end),
// and large blocks in their own 64 KiB-aligned allocations.
#include "demo/demo_heap.h"

#include <algorithm>
#include <cstring>

namespace demo {

namespace {

// Segment blocks are handed out by advancing cursor_, so they lie in call order and none is moved
// or reused. Each segment allocation checks that it fits, writes its header through Header and
// then steps the cursor, while previousUnits_ carries the size from one header to the next. Large
// blocks advance nextLarge_ instead. Busy blocks of both kinds go into blocks_, from which
// AnyBlock draws pointer targets; freed ones stay out of it.
constexpr std::uint32_t kHeaderBytes = 8;
constexpr std::uint32_t kGranularity = 0x10000;
constexpr std::uint32_t kPage = 0x1000;
constexpr std::uint8_t kBusy = 0x01;

void Put32(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, 4);
}

std::uint32_t Round(std::uint64_t n, std::uint32_t to) {
    return static_cast<std::uint32_t>((n + to - 1) / to * to);
}

}  // namespace

DemoHeap::DemoHeap(ImageMemory& memory, std::uint32_t segment, std::uint32_t segmentBytes,
                   DemoRandom& random)
    : memory_(memory),
      random_(random),
      base_(segment),
      segmentBytes_(segmentBytes),
      segment_(memory.Map(segment, segmentBytes)),
      nextLarge_(Round(std::uint64_t{segment} + segmentBytes, kGranularity) + kGranularity) {}

// Has to run in address order, once per block, because previousUnits_ supplies the size of the
// block before; the first header gets 0. Sizes are stored low byte first in 16 bits, so callers
// reject anything above 0xFFFF units.
void DemoHeap::Header(std::uint32_t at, std::uint32_t units, bool busy, std::uint32_t unused) {
    std::uint8_t* h = segment_ + at;
    h[0] = static_cast<std::uint8_t>(units);
    h[1] = static_cast<std::uint8_t>(units >> 8);
    h[2] = busy ? kBusy : 0;
    h[3] = static_cast<std::uint8_t>(random_.Below(4));
    h[4] = static_cast<std::uint8_t>(previousUnits_);
    h[5] = static_cast<std::uint8_t>(previousUnits_ >> 8);
    h[6] = 0;
    h[7] = static_cast<std::uint8_t>(unused);
    previousUnits_ = units;
}

std::uint8_t* DemoHeap::Allocate(std::uint32_t length, std::uint32_t& address,
                                 std::uint32_t slack) {
    // For 13 bytes without slack the body is 16, the block is 3 units with its header, and 3
    // unused bytes are recorded.
    const std::uint32_t body = Round(std::uint64_t{length} + slack, 8);
    const std::uint32_t units = (kHeaderBytes + body) / 8;
    if (segment_ == nullptr || units > 0xFFFF ||
        std::uint64_t{cursor_} + kHeaderBytes + body > segmentBytes_)
        return nullptr;
    Header(cursor_, units, true, body - length);
    address = base_ + cursor_ + kHeaderBytes;
    std::uint8_t* bytes = segment_ + cursor_ + kHeaderBytes;
    cursor_ += kHeaderBytes + body;
    blocks_.push_back({address, length});
    return bytes;
}

std::uint8_t* DemoHeap::AllocateFreed(std::uint32_t length, std::uint32_t& address) {
    // The body holds at least 8 bytes, since the two list links are written even for a length of
    // 0.
    const std::uint32_t body = Round(std::max<std::uint32_t>(length, 8), 8);
    const std::uint32_t units = (kHeaderBytes + body) / 8;
    if (segment_ == nullptr || units > 0xFFFF ||
        std::uint64_t{cursor_} + kHeaderBytes + body > segmentBytes_)
        return nullptr;
    Header(cursor_, units, false, 0);
    address = base_ + cursor_ + kHeaderBytes;
    std::uint8_t* bytes = segment_ + cursor_ + kHeaderBytes;
    cursor_ += kHeaderBytes + body;
    // The free list: forward to the last freed block, back to the segment's list head.
    Put32(bytes, lastFreed_ != 0 ? lastFreed_ : base_ + 0x10);
    Put32(bytes + 4, base_ + 0x10);
    lastFreed_ = address;
    return bytes;
}

std::uint8_t* DemoHeap::AllocateLarge(std::uint32_t length, std::uint32_t header,
                                      std::uint32_t& address) {
    const std::uint32_t at = nextLarge_;
    const std::uint32_t mapped = Round(std::uint64_t{header} + length, kPage);
    if (std::uint64_t{at} + mapped >= 0x80000000u) return nullptr;
    std::uint8_t* bytes = memory_.Map(at, mapped);
    if (bytes == nullptr) return nullptr;
    // The allocation's own header: the list of large blocks, the sizes committed and reserved,
    // then the block's heap header.
    if (header >= 16) {
        Put32(bytes, lastLarge_ != 0 ? lastLarge_ : base_ + 0x20);
        Put32(bytes + 4, base_ + 0x20);
        Put32(bytes + 8, mapped);
        Put32(bytes + 12, Round(mapped, kGranularity));
    }
    lastLarge_ = at;
    // With at 0x360000, header 0x20 and length 0x90000, the mapping is 0x91000 bytes and ends at
    // 0x3F1000; the next block starts at 0x400000 plus zero to three steps of 64 KiB.
    nextLarge_ = Round(std::uint64_t{at} + mapped, kGranularity) + kGranularity * random_.Below(4);
    address = at + header;
    blocks_.push_back({address, length});
    return bytes + header;
}

DemoHeap::Block DemoHeap::AnyBlock() {
    if (blocks_.empty()) return {0, 0};
    for (;;) {
        const Block b = blocks_[random_.Below(static_cast<std::uint32_t>(blocks_.size()))];
        // Draws again while the pick is unlisted. With fewer unlisted entries than blocks some
        // block is still eligible; once the entries reach the block count, the pick is returned as
        // it is, so the loop cannot run forever.
        if (std::find(unlisted_.begin(), unlisted_.end(), b.address) == unlisted_.end() ||
            unlisted_.size() >= blocks_.size())
            return b;
    }
}

void DemoHeap::Unlisted(std::uint32_t address) {
    unlisted_.push_back(address);
}

}  // namespace demo
