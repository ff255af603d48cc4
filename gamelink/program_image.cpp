// Reading the PE headers at the start of a program image: the DOS header's pointer to the PE
// header, the section count and the section table, each field checked against the headers read.
#include "gamelink/program_image.h"

#include <algorithm>
#include <utility>

#include "base/byte_reader.h"

namespace {

// The headers are read as one block of this size; a PE image keeps them in its first page.
constexpr std::uint32_t kHeaderBytes = 0x1000;
constexpr std::uint32_t kPeOffsetField = 0x3C;
constexpr std::uint32_t kFileHeaderSize = 20;
constexpr std::uint32_t kSectionCountField = 2;
constexpr std::uint32_t kOptionalHeaderSizeField = 16;
constexpr std::uint32_t kSectionEntrySize = 40;
constexpr std::uint32_t kSectionVirtualSize = 8;
constexpr std::uint32_t kSectionVirtualAddress = 12;
constexpr std::uint32_t kSectionCharacteristics = 36;
constexpr std::uint32_t kPageSize = 0x1000;
// The optional header: its magic (32-bit or 64-bit image), the image's size, and where the data
// directories start in each; the import directory and the import address table are two of them.
constexpr std::uint32_t kOptionalMagic32 = 0x10B;
constexpr std::uint32_t kOptionalMagic64 = 0x20B;
constexpr std::uint32_t kSizeOfImageField = 56;
constexpr std::uint32_t kDirectories32 = 96;
constexpr std::uint32_t kDirectories64 = 112;
constexpr std::uint32_t kDirectoryEntrySize = 8;
constexpr std::uint32_t kImportDirectory = 1;
constexpr std::uint32_t kImportAddressTable = 12;
// The loader refuses an image with more sections than this.
constexpr std::uint32_t kMaxSections = 96;

// A stretch of the image by offsets from its start.
struct Stretch {
    std::uint64_t start, end;
};

// `ranges` (ascending, apart) without `cut`, which is widened to whole words.
void CutOut(std::vector<Stretch>& ranges, Stretch cut) {
    cut.start &= ~std::uint64_t{3};
    cut.end = (cut.end + 3) & ~std::uint64_t{3};
    std::vector<Stretch> kept;
    for (const Stretch& r : ranges) {
        if (cut.end <= r.start || cut.start >= r.end) {
            kept.push_back(r);
            continue;
        }
        if (r.start < cut.start) kept.push_back({r.start, cut.start});
        if (cut.end < r.end) kept.push_back({cut.end, r.end});
    }
    ranges = std::move(kept);
}

}  // namespace

bool WritableSections(GameMemory& memory, const ImageRange& image, std::vector<ImageRange>& data) {
    data.clear();
    if (image.end <= image.start) return false;
    std::vector<std::uint8_t> bytes(std::min(kHeaderBytes, image.end - image.start));
    // As much of the headers as is mapped; the fields are checked against what was read.
    const auto size = static_cast<std::uint32_t>(
        ReadMappedPrefix(memory, image.start, bytes.data(), bytes.size()));
    if (size == 0) return false;
    bytes.resize(size);
    ByteReader headers(bytes);
    if (headers.U16(0) != 0x5A4D) return false;  // "MZ"
    const std::uint32_t pe = headers.U32(kPeOffsetField);
    if (headers.Failed() || headers.U32(pe) != 0x00004550) return false;  // "PE\0\0"
    const std::uint32_t fileHeader = pe + 4;
    const std::uint32_t sections = headers.U16(fileHeader + kSectionCountField);
    const std::uint32_t optionalSize = headers.U16(fileHeader + kOptionalHeaderSizeField);
    const std::uint64_t table = std::uint64_t{fileHeader} + kFileHeaderSize + optionalSize;
    if (headers.Failed() || table + std::uint64_t{sections} * kSectionEntrySize > size)
        return false;
    if (sections > kMaxSections) return false;
    const std::uint32_t optional = fileHeader + kFileHeaderSize;
    const std::uint32_t magic = optionalSize >= 2 ? headers.U16(optional) : 0;
    const std::uint32_t directories = magic == kOptionalMagic64   ? kDirectories64
                                      : magic == kOptionalMagic32 ? kDirectories32
                                                                  : 0;
    // The image is no larger than its headers say, nor than the pages it occupies.
    std::uint64_t imageSize = image.end - image.start;
    if (directories != 0 && kSizeOfImageField + 4 <= optionalSize) {
        const std::uint32_t declared = headers.U32(optional + kSizeOfImageField);
        if (declared != 0) imageSize = std::min<std::uint64_t>(imageSize, declared);
    }
    std::vector<Stretch> stretches;
    for (std::uint32_t n = 0; n < sections; ++n) {
        const auto entry = static_cast<std::uint32_t>(table + n * kSectionEntrySize);
        const std::uint32_t flags = headers.U32(entry + kSectionCharacteristics);
        if ((flags & kSectionWritable) == 0) continue;
        const std::uint64_t start = headers.U32(entry + kSectionVirtualAddress);
        std::uint64_t length = headers.U32(entry + kSectionVirtualSize);
        length = (length + kPageSize - 1) / kPageSize * kPageSize;
        if (start >= imageSize || length == 0) continue;
        stretches.push_back({start, std::min(imageSize, start + length)});
    }
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    // Sections that overlap or touch are one stretch.
    std::vector<Stretch> merged;
    for (const Stretch& r : stretches) {
        if (!merged.empty() && r.start <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, r.end);
        } else {
            merged.push_back(r);
        }
    }
    // The import directory and the import address table, which the loader fills with the
    // system's functions, hold no variables, even where a linker merged them into a data
    // section: only their own bytes are left out, not the section's variables around them.
    for (std::uint32_t directory : {kImportDirectory, kImportAddressTable}) {
        const std::uint32_t field = directories + directory * kDirectoryEntrySize;
        if (directories == 0 || field + kDirectoryEntrySize > optionalSize) continue;
        const std::uint64_t at = headers.U32(optional + field);
        const std::uint64_t length = headers.U32(optional + field + 4);
        if (at != 0 && length != 0) CutOut(merged, {at, at + length});
    }
    for (const Stretch& r : merged) {
        data.push_back({static_cast<std::uint32_t>(image.start + r.start),
                        static_cast<std::uint32_t>(image.start + r.end)});
    }
    return true;
}
