// The read of the mapped part of a stretch of the game's memory, by halving at page boundaries.
#include "gamelink/game_memory.h"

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
        if (probes != nullptr) ++*probes;
        if (memory.Read(static_cast<std::uint32_t>(good), out + (good - lo),
                        static_cast<std::size_t>(middle - good))) {
            good = middle;
        } else {
            bad = middle;
        }
    }
    return static_cast<std::size_t>(good - lo);
}
