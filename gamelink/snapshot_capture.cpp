// Capturing ranges of a game memory: joined into intervals, read in large blocks, page by page
// where a block fails, each run of readable bytes kept as one region.
#include "gamelink/snapshot_capture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
// Large reads first: one read of a whole block is far cheaper than one per page.
constexpr std::uint64_t kCaptureBlock = 0x10000;

struct Interval {
    std::uint64_t begin, end;
};

// The ranges as sorted intervals inside the 32-bit space, with overlapping or touching ones joined.
std::vector<Interval> Normalise(const std::vector<MemoryRange>& ranges) {
    std::vector<Interval> pieces;
    for (const MemoryRange& range : ranges) {
        if (range.length == 0) continue;
        const std::uint64_t end = std::uint64_t{range.address} + range.length;
        pieces.push_back({range.address, std::min(end, kAddressSpace)});
        if (end > kAddressSpace) pieces.push_back({0, end - kAddressSpace});
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Interval& a, const Interval& b) { return a.begin < b.begin; });
    std::vector<Interval> joined;
    for (const Interval& piece : pieces) {
        if (!joined.empty() && piece.begin <= joined.back().end) {
            joined.back().end = std::max(joined.back().end, piece.end);
        } else {
            joined.push_back(piece);
        }
    }
    return joined;
}

// Collects consecutive readable bytes and hands each run over as one region.
class RunBuilder {
public:
    explicit RunBuilder(ImageMemory& image) : image_(image) {}

    void Append(std::uint64_t address, const std::uint8_t* bytes, std::size_t size) {
        if (!bytes_.empty() && address != start_ + bytes_.size()) Close();
        if (bytes_.empty()) start_ = address;
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    }

    void Close() {
        if (bytes_.empty()) return;
        std::uint8_t* region = image_.Map(static_cast<std::uint32_t>(start_),
                                          static_cast<std::uint32_t>(bytes_.size()));
        // The intervals are disjoint and ascending, so a region never meets another.
        if (region != nullptr) std::memcpy(region, bytes_.data(), bytes_.size());
        bytes_.clear();
    }

private:
    ImageMemory& image_;
    std::uint64_t start_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// The end of the piece that starts at `at`: the next multiple of `step`, at most `end`.
std::uint64_t PieceEnd(std::uint64_t at, std::uint64_t step, std::uint64_t end) {
    return std::min(end, (at / step + 1) * step);
}

void CaptureInterval(GameMemory& memory, const Interval& interval, RunBuilder& runs,
                     std::vector<std::uint8_t>& buffer) {
    for (std::uint64_t block = interval.begin; block < interval.end;) {
        const std::uint64_t blockEnd = PieceEnd(block, kCaptureBlock, interval.end);
        const auto blockSize = static_cast<std::size_t>(blockEnd - block);
        if (memory.Read(static_cast<std::uint32_t>(block), buffer.data(), blockSize)) {
            runs.Append(block, buffer.data(), blockSize);
        } else {
            // Some page of the block is not mapped: take the block page by page.
            for (std::uint64_t page = block; page < blockEnd;) {
                const std::uint64_t pageEnd = PieceEnd(page, kCapturePage, blockEnd);
                const auto pageSize = static_cast<std::size_t>(pageEnd - page);
                if (memory.Read(static_cast<std::uint32_t>(page), buffer.data(), pageSize)) {
                    runs.Append(page, buffer.data(), pageSize);
                } else {
                    runs.Close();
                }
                page = pageEnd;
            }
        }
        block = blockEnd;
    }
    runs.Close();
}

}  // namespace

SnapshotStatus CaptureRanges(GameMemory& memory, const std::vector<MemoryRange>& ranges,
                             ImageMemory& image, std::uint64_t maxMemory) {
    try {
        const std::vector<Interval> intervals = Normalise(ranges);
        std::uint64_t total = 0;
        for (const Interval& interval : intervals) total += interval.end - interval.begin;
        if (total > maxMemory) return SnapshotStatus::TooLarge;

        ImageMemory captured;
        RunBuilder runs(captured);
        std::vector<std::uint8_t> buffer(kCaptureBlock);
        for (const Interval& interval : intervals) CaptureInterval(memory, interval, runs, buffer);
        image = std::move(captured);
        return SnapshotStatus::Ok;
    } catch (const std::bad_alloc&) {
        return SnapshotStatus::OutOfMemory;
    }
}
