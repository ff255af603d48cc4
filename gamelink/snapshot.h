// The game snapshot file (.zsnap): the part of the game's memory that a refresh reads, with the
// fifteen address-file values, so a refresh can be replayed without the game.
//
// All integers are unsigned 32-bit little-endian:
//   0   8   magic "ZLKSNAP1"
//   8   4   version, 1
//   12  60  the fifteen addresses DATA01 ... DATA15
//   72  4   regionCount
//   76  ... regionCount regions: address (4), length (4), then length bytes of memory
// Regions are in ascending address order, do not overlap, are not empty and end at or below
// 2^32. Nothing may follow the last region.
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
};

constexpr char kSnapshotMagic[8] = {'Z', 'L', 'K', 'S', 'N', 'A', 'P', '1'};
constexpr std::uint32_t kSnapshotVersion = 1;
constexpr std::size_t kSnapshotHeaderSize = 76;

// More memory than this is taken for a damaged file: the game's tables are far smaller, and the
// limit keeps a hostile file from asking for gigabytes.
constexpr std::uint64_t kSnapshotMaxMemory = std::uint64_t{1} << 30;

// A line of plain text that says what is wrong, for the command line and the test logs.
const char* SnapshotStatusText(SnapshotStatus status);

// Reads a whole snapshot from `data`. Only on Ok are `memory` and `addresses` replaced; on any
// fault both are left exactly as they were.
SnapshotStatus ParseSnapshot(const std::uint8_t* data, std::size_t size, ImageMemory& memory,
                             std::uint32_t (&addresses)[kGameValueCount]);

// The same from the file `path`.
SnapshotStatus LoadSnapshot(const std::filesystem::path& path, ImageMemory& memory,
                            std::uint32_t (&addresses)[kGameValueCount]);

// The file bytes of `memory` and `addresses`.
std::vector<std::uint8_t> SnapshotBytes(const ImageMemory& memory,
                                        const std::uint32_t (&addresses)[kGameValueCount]);

// Writes the snapshot to `path` through the output writer (WriteOutputFile): a file of that
// name (or the file a link there names) is replaced only once the whole snapshot was written; a
// device or a pipe is written directly. WriteFailed when the target cannot be written or a write
// fails; an existing file then stays as it was and no partial file is left.
SnapshotStatus SaveSnapshot(const std::filesystem::path& path, const ImageMemory& memory,
                            const std::uint32_t (&addresses)[kGameValueCount],
                            OutputFileSystem& files = SystemFileSystem());
