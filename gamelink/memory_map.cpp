// The memory map's lookups, and the map of a snapshot.
#include "gamelink/memory_map.h"

#include <algorithm>

// Address questions are answered from two lists. Touching stretches are joined when added, which
// lets Readable test a single range instead of walking several; its search needs the list in
// ascending order. Sums are made in 64 bits so that a range ending at 4 GiB does not wrap to 0.
bool GameMemoryMap::Readable(std::uint32_t address, std::uint64_t length) const {
    auto it = std::upper_bound(readable.begin(), readable.end(), address,
                               [](std::uint32_t a, const MemoryRange& r) { return a < r.address; });
    if (it == readable.begin()) return false;
    --it;
    // With one range of 0x2000 bytes at 0x1000, 0x800 bytes at 0x2800 pass and 0x801 do not.
    return std::uint64_t{address} + length <= std::uint64_t{it->address} + it->length;
}

bool GameMemoryMap::InImage(std::uint32_t address) const {
    for (const ImageRange& r : image) {
        if (address >= r.start && address < r.end) return true;
    }
    return false;
}

std::uint64_t GameMemoryMap::ReadableBytes() const {
    std::uint64_t total = 0;
    for (const MemoryRange& r : readable) total += r.length;
    return total;
}

void AppendReadable(std::vector<MemoryRange>& ranges, std::uint32_t address, std::uint32_t length) {
    if (length == 0) return;
    if (!ranges.empty()) {
        MemoryRange& last = ranges.back();
        const std::uint64_t end = std::uint64_t{last.address} + last.length;
        // A merged length must still fit 32 bits: two touching halves of 2 GiB would make
        // 0x100000000, so they stay separate entries.
        if (end == address && end + length <= (std::uint64_t{1} << 32) &&
            std::uint64_t{last.length} + length <= 0xFFFFFFFFu) {
            last.length += length;
            return;
        }
    }
    ranges.push_back({address, length});
}

GameMemoryMap MemoryMapOf(const ImageMemory& memory, const SnapshotImage& image) {
    GameMemoryMap map;
    for (const ImageMemory::Region& region : memory.Regions()) {
        AppendReadable(map.readable, region.address,
                       static_cast<std::uint32_t>(region.bytes.size()));
    }
    if (image.whole) map.image = image.ranges;
    return map;
}
