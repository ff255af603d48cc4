#include "gamelink/image_memory.h"

#include <algorithm>
#include <cstring>

std::uint8_t* ImageMemory::Map(std::uint32_t address, std::uint32_t length) {
    const std::uint64_t end = std::uint64_t{address} + length;
    if (length == 0 || end > (std::uint64_t{1} << 32)) return nullptr;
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
    return regions_.insert(next, std::move(region))->bytes.data();
}

bool ImageMemory::Read(std::uint32_t address, void* buffer, std::size_t size) {
    ++readCount_;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint64_t at = address;
    std::size_t left = size;
    // Find the region holding `at`, then walk on through regions that touch.
    auto it = std::upper_bound(regions_.begin(), regions_.end(), address,
                               [](std::uint32_t a, const Region& r) { return a < r.address; });
    if (it == regions_.begin()) return size == 0;
    --it;
    while (left > 0) {
        if (it == regions_.end() || at < it->address) return false;
        const std::uint64_t offset = at - it->address;
        if (offset >= it->bytes.size()) return false;
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, it->bytes.size() - offset));
        std::memcpy(out, it->bytes.data() + offset, take);
        out += take;
        at += take;
        left -= take;
        ++it;
    }
    return true;
}
