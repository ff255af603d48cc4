// A symbolic link's reparse data: tag, sizes, then the substitute and print names as byte
// offsets and lengths into the path buffer that follows the flags.
#include "base/link_record.h"

#include <cstdint>
#include <span>

#include "base/byte_reader.h"

namespace {

constexpr std::uint32_t kSymbolicLinkTag = 0xA000000C;
constexpr std::size_t kTagAt = 0;
constexpr std::size_t kSubstituteOffsetAt = 8;
constexpr std::size_t kSubstituteLengthAt = 10;
constexpr std::size_t kFlagsAt = 16;
constexpr std::size_t kPathBufferAt = 20;
constexpr std::uint32_t kRelativeFlag = 1;

}  // namespace

bool DecodeSymbolicLink(const unsigned char* data, std::size_t size, SymbolicLinkRecord& link) {
    if (data == nullptr) return false;
    ByteReader record(std::span<const std::uint8_t>(data, size));
    const std::uint32_t tag = record.U32(kTagAt);
    const std::size_t offset = kPathBufferAt + record.U16(kSubstituteOffsetAt);
    const std::size_t length = record.U16(kSubstituteLengthAt);
    const std::uint32_t flags = record.U32(kFlagsAt);
    if (record.Failed() || size < kPathBufferAt || tag != kSymbolicLinkTag || length == 0 ||
        length % 2 != 0) {
        return false;
    }
    link.target.resize(length / 2);
    for (std::size_t i = 0; i < link.target.size(); ++i) {
        link.target[i] = static_cast<char16_t>(record.U16(offset + 2 * i));
    }
    link.relative = (flags & kRelativeFlag) != 0;
    return !record.Failed();
}
