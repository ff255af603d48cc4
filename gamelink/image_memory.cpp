// The in-memory image: mapping a region that overlaps no other, and reads served across regions
// that touch.
#include "gamelink/image_memory.h"

#include <algorithm>
#include <cstring>

std::uint8_t* ImageMemory::Map(std::uint32_t address, std::uint32_t length) {
    const std::uint64_t end = std::uint64_t{address} + length;
    // The end is computed in 64 bits so it can't wrap: 0x1000 bytes at 0xFFFFF000 end at exactly
    // 2^32 and are accepted, one byte more is not.
    if (length == 0 || end > (std::uint64_t{1} << 32)) return nullptr;
    // The first region starting above `address`; with the regions sorted and apart, only it and
    // the one before it can overlap the new one. Touching either is allowed.
    auto next = std::upper_bound(regions_.begin(), regions_.end(), address,
                                 [](std::uint32_t a, const Region& r) { return a < r.address; });
    if (next != regions_.end() && end > next->address) return nullptr;
    if (next != regions_.begin()) {
        const Region& before = *(next - 1);
        if (std::uint64_t{before.address} + before.bytes.size() > address) return nullptr;
    }
    Region region;
    region.address = address;
    region.bytes.assign(length, 0);
    // Inserting at `next` keeps the ascending order that the binary searches need. Region objects
    // may move, but their byte buffers don't, so pointers returned earlier stay valid.
    return regions_.insert(next, std::move(region))->bytes.data();
}

void ImageMemory::Unmap(std::uint32_t address, std::uint32_t length) {
    const std::uint64_t end = std::uint64_t{address} + length;
    // A region only partly inside the stretch stays whole.
    std::erase_if(regions_, [&](const Region& r) {
        return r.address >= address && r.address + std::uint64_t{r.bytes.size()} <= end;
    });
}

std::uint8_t* ImageMemory::Bytes(std::uint32_t address, std::uint32_t length) {
    auto next = std::upper_bound(regions_.begin(), regions_.end(), address,
                                 [](std::uint32_t a, const Region& r) { return a < r.address; });
    if (next == regions_.begin()) return nullptr;
    Region& region = *(next - 1);
    const std::uint64_t offset = address - region.address;
    // A stretch running into a touching region gives null, as each region has its own buffer.
    if (offset + length > region.bytes.size()) return nullptr;
    return region.bytes.data() + offset;
}

bool ImageMemory::Read(std::uint32_t address, void* buffer, std::size_t size) {
    // Failed reads count too.
    ++readCount_;
    return ReadAcrossRegions(
        regions_, address, buffer, size, [](const Region& r) { return r.bytes.size(); },
        [](const Region& r, std::uint64_t offset, std::uint8_t* out, std::size_t count) {
            std::memcpy(out, r.bytes.data() + offset, count);
        });
}
