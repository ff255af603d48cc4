// Filling the simulated game's static data around its globals. The .data part holds more texts,
// tables of small numbers and pointers to other statics and into the code, as initialised data
// does; the .bss part more zeros and pointers into the heap, written at run time.
#include "demo/demo_statics.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace demo {

namespace {

// clang-format off
const char* const kStaticTexts[] = {
    "WinningPost8", "data\\", "save\\", "%04d年%d月第%d週", "種牡馬", "繁殖牝馬", "競走馬",
    "幼駒", "牧場", "生産", "所有馬", "Direct3D", "DirectSound", "SaveData", "Config",
    "メモリが足りません。", "ファイルが開けません。", "%s\\%s", "%d", "%08X",
};
// clang-format on

}  // namespace

DemoStatics::DemoStatics(std::uint32_t dataAddress, std::uint32_t dataBytes,
                         std::uint32_t bssAddress, std::uint32_t bssBytes)
    : dataAddress_(dataAddress), bssAddress_(bssAddress), data_(dataBytes), bss_(bssBytes) {}

std::uint32_t DemoStatics::Address(std::uint32_t offset) const {
    const auto dataBytes = static_cast<std::uint32_t>(data_.size());
    return offset < dataBytes ? dataAddress_ + offset : bssAddress_ + (offset - dataBytes);
}

std::uint8_t* DemoStatics::At(std::uint32_t offset) {
    const auto dataBytes = static_cast<std::uint32_t>(data_.size());
    return offset < dataBytes ? data_.data() + offset : bss_.data() + (offset - dataBytes);
}

void DemoStatics::Put(std::uint32_t offset, std::uint32_t value) {
    std::memcpy(At(offset), &value, 4);
}

bool DemoStatics::Reserve(DemoRandom& random, std::uint32_t bytes, Part part,
                          std::uint32_t& offset) {
    const auto dataBytes = static_cast<std::uint32_t>(data_.size());
    const std::uint32_t from = part == Part::Data ? 0 : dataBytes;
    const std::uint32_t to = part == Part::Data ? dataBytes : Bytes();
    if (to - from < bytes + 64) return false;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::uint32_t at = from + 32 + random.Below((to - from - bytes - 64) / 16) * 16;
        const bool apart = std::none_of(reserved_.begin(), reserved_.end(), [&](const Reserved& r) {
            return at < r.end + 32 && r.start < at + bytes + 32;
        });
        if (!apart) continue;
        reserved_.push_back({at, at + bytes});
        offset = at;
        return true;
    }
    return false;
}

std::uint32_t DemoStatics::FillRest(DemoRandom& r, DemoHeap& heap, const HeapObjectTargets& t) {
    std::sort(reserved_.begin(), reserved_.end(),
              [](const Reserved& a, const Reserved& b) { return a.start < b.start; });
    const auto dataBytes = static_cast<std::uint32_t>(data_.size());
    std::uint32_t heapPointers = 0;
    std::size_t next = 0;
    std::uint32_t at = 0;
    while (at < Bytes()) {
        if (next < reserved_.size() && at >= reserved_[next].start) {
            at = std::max(at, reserved_[next].end);
            ++next;
            continue;
        }
        // One object of static data, cut short at the next reserved place or the part's end.
        std::uint32_t limit = at < dataBytes ? dataBytes : Bytes();
        if (next < reserved_.size()) limit = std::min(limit, reserved_[next].start);
        const bool bss = at >= dataBytes;
        const std::uint32_t p = r.Below(100);
        std::uint32_t words = 0;
        if (p < (bss ? 30 : 22)) {
            // An array of pointers to the heap's objects, a few null.
            words = r.Between(4, 256);
            for (std::uint32_t w = 0; w < words && at + 4 * w + 4 <= limit; ++w) {
                if (r.Percent(8)) continue;
                const DemoHeap::Block b = heap.AnyBlock();
                const bool inside = b.length >= 8 && r.Percent(12);
                Put(at + 4 * w, b.address + (inside ? 4 * r.Below(b.length / 4) : 0));
                ++heapPointers;
            }
        } else if (p < 55) {
            // A struct: pointers to objects with their counts, capacities and flags around them.
            words = r.Between(4, 48);
            for (std::uint32_t w = 0; w < words && at + 4 * w + 4 <= limit; ++w) {
                const std::uint32_t q = r.Below(100);
                std::uint32_t v = 0;
                if (q < 30) {
                    v = heap.AnyBlock().address;
                    ++heapPointers;
                } else if (q < 60) {
                    v = r.Below(q < 50 ? 32 : 5000);
                } else if (q < 68) {
                    v = r.Next() & 0xFF0F;
                } else if (q < 74 && t.codeBytes > 0) {
                    v = t.code + 4 * r.Below(t.codeBytes / 4);
                } else if (q < 78) {
                    v = Address(4 * r.Below(Bytes() / 4));
                }
                Put(at + 4 * w, v);
            }
        } else if (p < (bss ? 85 : 70)) {
            words = r.Between(4, bss ? 1024 : 256);  // zeros
        } else if (p < (bss ? 88 : 82)) {
            const char* text = kStaticTexts[r.Below(std::size(kStaticTexts))];
            const auto length = static_cast<std::uint32_t>(std::strlen(text));
            words = length / 4 + 1;
            if (at + 4 * words <= limit) std::memcpy(At(at), text, length);
        } else if (p < 96) {
            // A table of small numbers, bytes or words.
            words = r.Between(16, 512);
            const std::uint32_t range = r.Percent(50) ? 10 : 300;
            for (std::uint32_t w = 0; w < words && at + 4 * w + 4 <= limit; ++w) {
                Put(at + 4 * w, r.Percent(50) ? r.Below(range) : r.Next() & 0x0F0F0F0F);
            }
        } else {
            // Pointers to other statics: a table of texts or of objects of the program's own.
            words = r.Between(4, 64);
            for (std::uint32_t w = 0; w < words && at + 4 * w + 4 <= limit; ++w) {
                Put(at + 4 * w, Address(4 * r.Below(Bytes() / 4)));
            }
        }
        at = std::min(limit, at + 4 * words);
    }
    return heapPointers;
}

}  // namespace demo
