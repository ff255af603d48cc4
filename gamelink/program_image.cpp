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
// The optional header: its magic (32-bit or 64-bit image), and where the address of the import
// directory stands in each.
constexpr std::uint32_t kOptionalMagic32 = 0x10B;
constexpr std::uint32_t kOptionalMagic64 = 0x20B;
constexpr std::uint32_t kImportDirectory32 = 96 + 8;
constexpr std::uint32_t kImportDirectory64 = 112 + 8;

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
    // The import table, which the loader fills with the system's function addresses, is no
    // place for the program's variables, even where its section may be written.
    const std::uint32_t optional = fileHeader + kFileHeaderSize;
    const std::uint32_t magic = optionalSize >= 2 ? headers.U16(optional) : 0;
    const std::uint32_t importField = magic == kOptionalMagic64   ? kImportDirectory64
                                      : magic == kOptionalMagic32 ? kImportDirectory32
                                                                  : 0;
    const std::uint32_t imports = importField != 0 && importField + 4 <= optionalSize
                                      ? headers.U32(optional + importField)
                                      : 0;
    const std::uint64_t imageSize = image.end - image.start;
    for (std::uint32_t n = 0; n < sections; ++n) {
        const auto entry = static_cast<std::uint32_t>(table + n * kSectionEntrySize);
        const std::uint32_t flags = headers.U32(entry + kSectionCharacteristics);
        if ((flags & kSectionWritable) == 0) continue;
        const std::uint64_t start = headers.U32(entry + kSectionVirtualAddress);
        std::uint64_t length = headers.U32(entry + kSectionVirtualSize);
        length = (length + kPageSize - 1) / kPageSize * kPageSize;
        if (start >= imageSize || length == 0) continue;
        if (imports != 0 && imports >= start && imports < start + length) continue;
        const std::uint64_t end = std::min(imageSize, start + length);
        data.push_back({static_cast<std::uint32_t>(image.start + start),
                        static_cast<std::uint32_t>(image.start + end)});
    }
    std::sort(data.begin(), data.end(),
              [](const ImageRange& a, const ImageRange& b) { return a.start < b.start; });
    // Sections that overlap or touch are one stretch.
    std::vector<ImageRange> merged;
    for (const ImageRange& r : data) {
        if (!merged.empty() && r.start <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, r.end);
        } else {
            merged.push_back(r);
        }
    }
    data = std::move(merged);
    return true;
}
