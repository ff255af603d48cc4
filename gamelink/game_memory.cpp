// The read of the mapped part of a stretch of the game's memory: halving at page boundaries, then
// at bytes within the last page, so the part read ends exactly where the mapping does.
#include "gamelink/game_memory.h"

namespace {

// Reads [good, end) of the stretch that starts at `lo` into its place in `out`; on success `good`
// moves to `end`.
bool ReadOn(GameMemory& memory, std::uint64_t lo, std::uint64_t& good, std::uint64_t end,
            std::uint8_t* out, std::uint64_t* probes) {
    if (probes != nullptr) ++*probes;
    if (!memory.Read(static_cast<std::uint32_t>(good), out + (good - lo),
                     static_cast<std::size_t>(end - good))) {
        return false;
    }
    good = end;
    return true;
}

}  // namespace

std::size_t ReadMappedPrefix(GameMemory& memory, std::uint32_t address, void* buffer,
                             std::size_t size, std::uint64_t* probes) {
    if (memory.Read(address, buffer, size)) return size;
    auto* out = static_cast<std::uint8_t*>(buffer);
    constexpr std::uint64_t kPageMask = kGamePageSize - 1;
    // [lo, good) is known readable and [lo, bad) known not to be.
    const std::uint64_t lo = address;
    std::uint64_t good = lo, bad = lo + size;
    for (;;) {
        std::uint64_t middle = (good + (bad - good) / 2) & ~kPageMask;
        if (middle <= good) middle = (good & ~kPageMask) + kGamePageSize;
        if (middle >= bad) break;
        if (!ReadOn(memory, lo, good, middle, out, probes)) bad = middle;
    }
    // [good, bad) lies within one page. A live process maps whole pages, but a snapshot, or an
    // allocation that ends inside its last page, may end at any byte: halve down to it. Its first
    // byte goes first, since in a live process a page that fails fails from its first byte.
    if (bad - good > 1 && !ReadOn(memory, lo, good, good + 1, out, probes)) bad = good;
    while (bad - good > 1) {
        const std::uint64_t middle = good + (bad - good) / 2;
        if (!ReadOn(memory, lo, good, middle, out, probes)) bad = middle;
    }
    return static_cast<std::size_t>(good - lo);
}
