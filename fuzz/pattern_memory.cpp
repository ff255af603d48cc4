// The pattern memory: regions filled from their repeating pattern as they are read, with patches
// over them, and the input encoding of regions both ways (read from an input, written for seeds).
#include "fuzz/pattern_memory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gamelink/image_memory.h"

namespace {

// Answers reads from a sorted list of disjoint regions without holding their full contents: a read
// first fills the output from the region's pattern and then lays the patches that fall inside it
// on top. Add is the gate that makes this work, since it refuses overlapping regions and leaves
// patches sorted, disjoint and non-empty, which the searches in Read depend on. ReadPatternRegions
// builds regions from input bytes and passes them to Add. PatternOf goes the other way and derives
// a region from real memory, which AppendPatternRegion writes in the same byte layout.
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Writes `count` bytes of the region's pattern starting at region offset `offset` into `out`:
// one period, then doubling copies of what is already written.
void FillPattern(const std::vector<std::uint8_t>& pattern, std::uint64_t offset, std::uint8_t* out,
                 std::size_t count) {
    // The pattern must not be empty, or the remainder below divides by zero; Add refuses such
    // regions. With a period of 4, offset 6 and count 20, the phase is 2: two bytes come from the
    // pattern's end and two from its start, then copies of 4, 8 and 4 bytes complete the 20.
    const std::size_t period = pattern.size();
    const std::size_t phase = static_cast<std::size_t>(offset % period);
    std::size_t done = std::min(count, period - phase);
    std::memcpy(out, pattern.data() + phase, done);
    if (done < count) {
        const std::size_t take = std::min(count - done, phase);
        std::memcpy(out + done, pattern.data(), take);
        done += take;
    }
    // out[n] == out[n - period] from here on.
    while (done < count) {
        // The amount copied is a whole number of periods and no more than is already written, so
        // source and target never overlap and the phase stays right.
        const std::size_t take = std::min(count - done, done - done % period);
        std::memcpy(out + done, out, take);
        done += take;
    }
}

// Least significant byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

bool PatternMemory::Add(Region region) {
    // Computed in 64 bits, so a region may end exactly at 2^32 (0xFFFFF000 plus 0x1000) while one
    // that runs further is seen and not wrapped to a small number.
    const std::uint64_t end = std::uint64_t{region.address} + region.length;
    if (region.length == 0 || region.pattern.empty() || end > kAddressSpace) return false;
    // Finds the first region that starts above the new one. As the list is sorted and disjoint,
    // only this region and the one before it can overlap the new one; a region with the same start
    // is the one before.
    auto next = std::upper_bound(regions_.begin(), regions_.end(), region.address,
                                 [](std::uint32_t a, const Region& r) { return a < r.address; });
    if (next != regions_.end() && end > next->address) return false;
    if (next != regions_.begin()) {
        const Region& before = *(next - 1);
        if (std::uint64_t{before.address} + before.length > region.address) return false;
    }
    // Patches are taken in order of offset, not in the order given. The sort is stable, so of two
    // with the same offset the first non-empty one given wins.
    std::stable_sort(region.patches.begin(), region.patches.end(),
                     [](const Patch& a, const Patch& b) { return a.offset < b.offset; });
    std::vector<Patch> kept;
    std::uint64_t coveredTo = 0;
    for (Patch& patch : region.patches) {
        // An overlapping patch is dropped whole, even if its tail reaches past the earlier one.
        // With 5 bytes at offset 10, coveredTo is 15: a patch at 12 goes, one at 15 stays.
        if (patch.offset >= region.length || patch.offset < coveredTo) continue;
        const std::uint64_t room = region.length - patch.offset;
        if (patch.bytes.size() > room) patch.bytes.resize(static_cast<std::size_t>(room));
        // An empty patch must not be kept, as it would cover nothing and only lengthen the search
        // in Read.
        if (patch.bytes.empty()) continue;
        coveredTo = std::uint64_t{patch.offset} + patch.bytes.size();
        kept.push_back(std::move(patch));
    }
    region.patches = std::move(kept);
    // `next` is still valid here because nothing has changed regions_ since the search, and
    // inserting before it keeps the ascending order.
    regions_.insert(next, std::move(region));
    return true;
}

bool PatternMemory::Read(std::uint32_t address, void* buffer, std::size_t size) {
    return ReadAcrossRegions(
        regions_, address, buffer, size, [](const Region& r) { return r.length; },
        [](const Region& r, std::uint64_t offset, std::uint8_t* out, std::size_t take) {
            // The pattern goes in first because the patches overwrite it.
            FillPattern(r.pattern, offset, out, take);
            // Patches are sorted and disjoint: start at the first that ends after `offset`.
            auto patch = std::upper_bound(r.patches.begin(), r.patches.end(), offset,
                                          [](std::uint64_t o, const Patch& p) {
                                              return o < std::uint64_t{p.offset} + p.bytes.size();
                                          });
            // Each patch is clipped to the bytes asked for. For offset 12, take 10 and a patch
            // covering 10 to 15, `from` is 12 and `to` is 15, so the patch's bytes 2 to 4 land at
            // the start of `out`.
            for (; patch != r.patches.end() && patch->offset < offset + take; ++patch) {
                const std::uint64_t from = std::max<std::uint64_t>(patch->offset, offset);
                const std::uint64_t to = std::min<std::uint64_t>(
                    std::uint64_t{patch->offset} + patch->bytes.size(), offset + take);
                std::memcpy(out + (from - offset), patch->bytes.data() + (from - patch->offset),
                            static_cast<std::size_t>(to - from));
            }
        });
}

void ReadPatternRegions(FuzzInput& input, const std::uint32_t (&anchors)[kGameValueCount],
                        std::uint32_t maxLength, std::uint32_t granule, PatternMemory& memory) {
    for (std::size_t n = 0; n < kMaxPatternRegions && !input.Empty(); ++n) {
        PatternMemory::Region region;
        const std::uint8_t anchor = input.Byte();
        const std::uint32_t offset = input.Word();
        region.address = offset;
        // The sum wraps at 2^32, so an offset can also reach below the anchor: 0xFFFFFFFF means
        // one byte before it.
        if (anchor >= 1 && anchor <= kGameValueCount) region.address += anchors[anchor - 1];
        region.length = std::min(input.Word(), maxLength);
        // A length of zero is left alone so that Add refuses the region; rounding would turn an
        // empty region at 0x1234 into a whole granule.
        if (granule > 1 && region.length > 0) {
            const std::uint32_t start = region.address - region.address % granule;
            std::uint64_t end = std::uint64_t{region.address} + region.length;
            // With a granule of 0x1000, address 0x1234 and length 0x10 become 0x1000 to 0x2000. A
            // region that runs past 2^32 is cut there, so that Add can still take it.
            end = std::min(kAddressSpace, (end + granule - 1) / granule * granule);
            region.address = start;
            region.length = static_cast<std::uint32_t>(end - start);
        }
        std::size_t patternSize = input.Half() % kMaxPatternSize;
        if (patternSize == 0) patternSize = 1;
        const std::span<const std::uint8_t> pattern = input.Bytes(patternSize);
        region.pattern.assign(pattern.begin(), pattern.end());
        // When the input ends inside the pattern, the rest is zeros, so the period stays the size
        // that was read.
        region.pattern.resize(patternSize, 0);
        const std::size_t patchCount = input.Byte() % (kMaxPatches + 1);
        for (std::size_t p = 0; p < patchCount && !input.Empty(); ++p) {
            PatternMemory::Patch patch;
            patch.offset = input.Word();
            const std::span<const std::uint8_t> bytes = input.Bytes(input.Byte());
            patch.bytes.assign(bytes.begin(), bytes.end());
            region.patches.push_back(std::move(patch));
        }
        // The result is ignored: a refused region has still used up its bytes, so the next one is
        // read from the right place.
        memory.Add(std::move(region));
    }
}

void AppendPatternRegion(std::vector<std::uint8_t>& out, std::uint8_t anchor, std::uint32_t offset,
                         const PatternMemory::Region& region) {
    // The region's own address is not written; the anchor and offset stand for it. A pattern of 1
    // to 1023 bytes comes back as it was, while patches after the 64th and the bytes of a patch
    // after the 255th are left out.
    out.push_back(anchor);
    PutWord(out, offset);
    PutWord(out, region.length);
    const std::size_t size = region.pattern.size() % kMaxPatternSize;
    out.push_back(static_cast<std::uint8_t>(size));
    out.push_back(static_cast<std::uint8_t>(size >> 8));
    out.insert(out.end(), region.pattern.begin(), region.pattern.begin() + size);
    const std::size_t patches = std::min(region.patches.size(), kMaxPatches);
    out.push_back(static_cast<std::uint8_t>(patches));
    for (std::size_t p = 0; p < patches; ++p) {
        const PatternMemory::Patch& patch = region.patches[p];
        PutWord(out, patch.offset);
        const std::size_t length = std::min<std::size_t>(patch.bytes.size(), 255);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), patch.bytes.begin(), patch.bytes.begin() + length);
    }
}

bool PatternOf(GameMemory& source, std::uint32_t address, std::uint32_t length,
               std::uint32_t recordSize, std::uint32_t patternAddress,
               PatternMemory::Region& region) {
    // `address` should be the start of a record, since byte n is compared with pattern[n %
    // recordSize], and recordSize must not be zero.
    region = PatternMemory::Region{};
    region.address = address;
    region.length = length;
    region.pattern.resize(recordSize);
    if (!source.Read(patternAddress, region.pattern.data(), recordSize)) {
        // Clears whatever a failed read may have left, so the pattern is all zeros and the
        // differing bytes become patches.
        std::fill(region.pattern.begin(), region.pattern.end(), 0);
    }
    std::vector<std::uint8_t> bytes(length);
    if (!source.Read(address, bytes.data(), length)) return false;
    // Runs of differing bytes, joined across short gaps, at most 255 bytes a patch.
    constexpr std::uint32_t kLongestPatch = 255;
    constexpr std::uint32_t kJoinedGap = 8;
    for (std::uint32_t at = 0; at < length;) {
        if (bytes[at] == region.pattern[at % recordSize]) {
            ++at;
            continue;
        }
        std::uint32_t end = at + 1;
        // The run ends after 8 equal bytes in a row, and these stay in the patch: a single
        // differing byte at 100 gives a patch from 100 to 108. That changes nothing in the result,
        // as they equal the pattern. Joining pays because each patch costs 5 bytes of offset and
        // length, and only kMaxPatches of them are written.
        for (std::uint32_t same = 0; end < length && end - at < kLongestPatch && same < kJoinedGap;
             ++end) {
            same = bytes[end] == region.pattern[end % recordSize] ? same + 1 : 0;
        }
        PatternMemory::Patch patch;
        patch.offset = at;
        patch.bytes.assign(bytes.begin() + at, bytes.begin() + end);
        region.patches.push_back(std::move(patch));
        // A run cut at 255 bytes goes on in a new patch from here, so the patches come out
        // ascending and disjoint.
        at = end;
    }
    return true;
}
