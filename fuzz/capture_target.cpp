// Fuzz target "capture": a snapshot captured from a game memory (PatternMemory) over ranges the
// input gives, or over the ranges `zelkor snapshot` takes from the game's values, saved through
// the real save path and loaded back. The capture holds exactly the readable bytes, the file
// holds exactly the capture, and with the game's ranges a refresh of the snapshot gives the
// same rows as a refresh of the game it was taken from.
//
// Input: u8 flags (bit 0 the game's ranges, bit 1 range lengths whole rather than cut to
// 4 MiB, bit 2 save into a folder that does not exist), u8 tab and the five filter bytes of the
// refresh to compare, the fifteen addresses (u32 each), u8 range count (up to 16) and the ranges
// (u32 address, u32 length), then the regions of PatternMemory, anchored to the addresses.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/pattern_memory.h"
#include "gamelink/game_link.h"
#include "gamelink/snapshot.h"
#include "gamelink/snapshot_capture.h"
#include "horses/game_tables.h"
#include "pages/page_kind.h"
#include "tests/support/whole_file.h"

namespace {

constexpr std::uint8_t kGameRanges = 0x01;
constexpr std::uint8_t kWholeLengths = 0x02;
constexpr std::uint8_t kMissingFolder = 0x04;
constexpr std::size_t kMaxRanges = 16;
constexpr std::uint32_t kCutRangeLength = 0x400000;
// Readable memory stays small, so that a capture costs little whatever the ranges.
constexpr std::uint32_t kMaxRegionLength = 0x20000;
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

bool InsideSomeRange(const std::vector<MemoryRange>& ranges, std::uint32_t address) {
    for (const MemoryRange& range : ranges) {
        // Ranges that run past 2^32 go on at 0, as the capture takes them.
        if (static_cast<std::uint32_t>(address - range.address) < range.length) return true;
    }
    return false;
}

// Every piece of the ranges that lies on a page the game maps is in the snapshot. The game maps
// whole pages (its regions are widened to them), so the readable pieces are where the ranges meet
// its regions: only those are compared, not every page of ranges that may span a gigabyte.
void CheckEveryReadablePieceCaptured(PatternMemory& game, ImageMemory& image,
                                     const std::vector<MemoryRange>& ranges) {
    std::vector<std::uint8_t> fromGame, fromImage;
    const auto compare = [&](std::uint64_t begin, std::uint64_t end) {
        for (const PatternMemory::Region& region : game.Regions()) {
            const std::uint64_t from = std::max<std::uint64_t>(begin, region.address);
            const std::uint64_t to =
                std::min<std::uint64_t>(end, std::uint64_t{region.address} + region.length);
            if (from >= to) continue;
            const auto address = static_cast<std::uint32_t>(from);
            const auto size = static_cast<std::size_t>(to - from);
            fromGame.resize(size);
            fromImage.resize(size);
            FuzzCheck(game.Read(address, fromGame.data(), size),
                      "a region of the game is unreadable");
            FuzzCheck(image.Read(address, fromImage.data(), size),
                      "a readable page of the ranges is missing from the capture");
            FuzzCheck(fromGame == fromImage, "the capture holds other bytes than the game");
        }
    };
    for (const MemoryRange& range : ranges) {
        // Ranges that run past 2^32 go on at 0, as the capture takes them.
        const std::uint64_t end = std::uint64_t{range.address} + range.length;
        compare(range.address, std::min(end, kAddressSpace));
        if (end > kAddressSpace) compare(0, end - kAddressSpace);
    }
}

bool SameRegions(const ImageMemory& a, const ImageMemory& b) {
    if (a.Regions().size() != b.Regions().size()) return false;
    for (std::size_t n = 0; n < a.Regions().size(); ++n) {
        if (a.Regions()[n].address != b.Regions()[n].address ||
            a.Regions()[n].bytes != b.Regions()[n].bytes) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t flags = input.Byte();
    const int tab = input.Byte() % kPageKindCount;
    HorseFilter filter;
    filter.ageMask = input.Byte();
    filter.regionMask = input.Byte();
    filter.ownerMask = input.Byte();
    filter.applyGrowth = input.Byte();
    filter.kanaForeignNames = input.Byte();
    std::uint32_t addresses[kGameValueCount];
    for (std::uint32_t& address : addresses) address = input.Word();
    std::vector<MemoryRange> ranges;
    const std::size_t rangeCount = input.Byte() % (kMaxRanges + 1);
    for (std::size_t n = 0; n < rangeCount; ++n) {
        MemoryRange range;
        range.address = input.Word();
        range.length = input.Word();
        if ((flags & kWholeLengths) == 0) range.length %= kCutRangeLength;
        ranges.push_back(range);
    }
    PatternMemory game;
    // The game maps whole pages, and the capture relies on it.
    ReadPatternRegions(input, addresses, kMaxRegionLength, kCapturePage, game);

    // The game's own ranges, as the command line captures them once the game is open.
    const bool gameRanges =
        (flags & kGameRanges) != 0 && OpenGameOn(game, 0, addresses) == ResultCode::Success;
    if (gameRanges) ranges = GameSnapshotRanges(addresses, gameLink);
    CloseGame();

    ImageMemory image;
    image.Map(0x1000, 1);
    const SnapshotStatus captured = CaptureRanges(game, ranges, image);
    if (captured != SnapshotStatus::Ok) {
        std::uint64_t total = 0;
        for (const MemoryRange& range : ranges) total += range.length;
        FuzzCheck(captured == SnapshotStatus::TooLarge && total > kSnapshotMaxMemory,
                  "a capture of a small range failed");
        FuzzCheck(image.Regions().size() == 1 && image.Regions()[0].address == 0x1000,
                  "a failed capture changed the image");
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    for (const ImageMemory::Region& region : image.Regions()) {
        bytes.resize(region.bytes.size());
        FuzzCheck(game.Read(region.address, bytes.data(), bytes.size()) && bytes == region.bytes,
                  "the capture holds bytes the game does not");
        FuzzCheck(InsideSomeRange(ranges, region.address) &&
                      InsideSomeRange(ranges, static_cast<std::uint32_t>(region.address +
                                                                         region.bytes.size() - 1)),
                  "the capture holds bytes outside the ranges");
    }
    CheckEveryReadablePieceCaptured(game, image, ranges);

    const std::filesystem::path folder =
        (flags & kMissingFolder) != 0 ? FuzzScratchFolder() / "missing" : FuzzScratchFolder();
    const std::filesystem::path file = folder / "capture.zsnap";
    const SnapshotStatus saved = SaveSnapshot(file, image, addresses);
    std::error_code error;
    if ((flags & kMissingFolder) != 0) {
        FuzzCheck(saved == SnapshotStatus::WriteFailed && !std::filesystem::exists(file, error),
                  "a save into a missing folder did not fail cleanly");
        return 0;
    }
    FuzzCheck(saved == SnapshotStatus::Ok, "a captured snapshot could not be saved");
    const std::vector<std::uint8_t> written = ReadWholeFileBytes(file);
    FuzzCheck(written == SnapshotBytes(image, addresses),
              "the saved file differs from the snapshot's bytes");

    ImageMemory loaded;
    std::uint32_t loadedAddresses[kGameValueCount];
    FuzzCheck(LoadSnapshot(file, loaded, loadedAddresses) == SnapshotStatus::Ok,
              "a saved snapshot does not load");
    FuzzCheck(SameRegions(image, loaded) &&
                  std::memcmp(addresses, loadedAddresses, sizeof addresses) == 0,
              "the loaded snapshot differs from the one saved");

    if (gameRanges) {
        // Everything a refresh reads lies in the game's ranges: the snapshot refreshes as the
        // game does.
        const PageResult fromGame =
            RunPage(tab, filter, [&] { return OpenGameOn(game, 0, addresses); });
        const PageResult fromSnapshot = RunPage(
            tab, filter, [&] { return OpenGameOn(loaded, 0, loadedAddresses); }, {}, {}, nullptr,
            &fromGame);
        FuzzCheck(fromGame.code == fromSnapshot.code && fromGame.csv == fromSnapshot.csv,
                  "a refresh of the snapshot differs from a refresh of the game");
    }
    return 0;
}
