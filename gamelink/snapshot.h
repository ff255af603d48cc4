// The game snapshot file (.zsnap): the part of the game's memory that a refresh reads, with the
// fifteen address-file values, so a refresh can be replayed without the game; or, as a whole
// snapshot, all of the game's readable memory with the ranges of its program image, so that the
// fifteen addresses can be looked for without the game.
//
// All integers are unsigned 32-bit little-endian:
//   0   8   magic "ZLKSNAP1"
//   8   4   version: 1, or 2 for a whole snapshot
//   12  60  the fifteen addresses DATA01 ... DATA15
//   (version 2 only)
//   72  4   imageCount
//   76  ... imageCount image ranges: start (4), end (4, exclusive)
//   (both versions)
//   ..  4   regionCount
//   ..  ... regionCount regions: address (4), length (4), then length bytes of memory
// Regions are in ascending address order, do not overlap, are not empty and end at or below
// 2^32; image ranges are ascending, do not overlap and end after they start. Nothing may follow
// the last region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/output_file.h"
#include "gamelink/game_link.h"
#include "gamelink/image_memory.h"

enum class SnapshotStatus {
    Ok,
    OpenFailed,         // the file cannot be opened or read
    WriteFailed,        // the file cannot be created or fully written
    Truncated,          // shorter than its header and regions say
    BadMagic,           // not a snapshot file
    BadVersion,         // a version this program does not know
    EmptyRegion,        // a region of length 0
    RegionPastEnd,      // a region runs past the 32-bit address space
    RegionsOutOfOrder,  // a region starts before the end of the one before it
    TrailingBytes,      // bytes after the last region
    TooLarge,           // more memory than any snapshot of the game can hold
    OutOfMemory,        // the memory for the regions cannot be allocated
    BadImageRanges,     // image ranges unordered, overlapping or ending before they start
};

constexpr char kSnapshotMagic[8] = {'Z', 'L', 'K', 'S', 'N', 'A', 'P', '1'};
constexpr std::uint32_t kSnapshotVersion = 1;
constexpr std::uint32_t kWholeSnapshotVersion = 2;
constexpr std::size_t kSnapshotHeaderSize = 76;

// More memory than this is taken for a damaged file: the game's tables are far smaller, and the
// limit keeps a hostile file from asking for gigabytes. A whole snapshot holds what the game has
// mapped, at most its 32-bit address space; its regions are checked against the file's length
// before any memory is taken, so it can ask for no more than the file holds.
constexpr std::uint64_t kSnapshotMaxMemory = std::uint64_t{1} << 30;
constexpr std::uint64_t kWholeSnapshotMaxMemory = std::uint64_t{1} << 32;

// Pages of the game program's own image (its headers and sections), `end` exclusive.
struct ImageRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

// What a whole snapshot adds: whether the file is one, and its image ranges.
struct SnapshotImage {
    bool whole = false;
    std::vector<ImageRange> ranges;
};

// A line of plain text that says what is wrong, for the command line and the test logs.
const char* SnapshotStatusText(SnapshotStatus status);

// Reads a snapshot file of either version from `data`. Only on Ok are `memory`, `addresses` and
// `image` (when given) replaced; on any fault all are left exactly as they were. A version-1 file
// has no image ranges (`image->whole` false).
SnapshotStatus ParseSnapshot(const std::uint8_t* data, std::size_t size, ImageMemory& memory,
                             std::uint32_t (&addresses)[kGameValueCount],
                             SnapshotImage* image = nullptr);

// The same from the file `path`.
SnapshotStatus LoadSnapshot(const std::filesystem::path& path, ImageMemory& memory,
                            std::uint32_t (&addresses)[kGameValueCount],
                            SnapshotImage* image = nullptr);

// The file bytes of `memory` and `addresses`: version 1, or a whole snapshot (version 2) with
// the image ranges of `image` when it is one.
std::vector<std::uint8_t> SnapshotBytes(const ImageMemory& memory,
                                        const std::uint32_t (&addresses)[kGameValueCount],
                                        const SnapshotImage* image = nullptr);

// Writes the snapshot to `path` through the output writer (WriteOutputFile): a file of that
// name (or the file a link there names) is replaced only once the whole snapshot was written; a
// device or a pipe is written directly. WriteFailed when the target cannot be written or a write
// fails; an existing file then stays as it was and no partial file is left.
// A whole snapshot when `image` says so.
SnapshotStatus SaveSnapshot(const std::filesystem::path& path, const ImageMemory& memory,
                            const std::uint32_t (&addresses)[kGameValueCount],
                            OutputFileSystem& files = SystemFileSystem(),
                            const SnapshotImage* image = nullptr);
