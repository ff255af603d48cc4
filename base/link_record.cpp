// A symbolic link's reparse data: tag, sizes, then the substitute and print names as byte
// offsets and lengths into the path buffer that follows the flags.
#include "base/link_record.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kSymbolicLinkTag = 0xA000000C;
constexpr std::size_t kTagAt = 0;
constexpr std::size_t kSubstituteOffsetAt = 8;
constexpr std::size_t kSubstituteLengthAt = 10;
constexpr std::size_t kFlagsAt = 16;
constexpr std::size_t kPathBufferAt = 20;
constexpr std::uint32_t kRelativeFlag = 1;

std::uint16_t Word16(const unsigned char* data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

std::uint32_t Word32(const unsigned char* data, std::size_t at) {
    return static_cast<std::uint32_t>(Word16(data, at)) |
           static_cast<std::uint32_t>(Word16(data, at + 2)) << 16;
}

}  // namespace

bool DecodeSymbolicLink(const unsigned char* data, std::size_t size, SymbolicLinkRecord& link) {
    if (data == nullptr || size < kPathBufferAt || Word32(data, kTagAt) != kSymbolicLinkTag) {
        return false;
    }
    const std::size_t offset = kPathBufferAt + Word16(data, kSubstituteOffsetAt);
    const std::size_t length = Word16(data, kSubstituteLengthAt);
    if (length == 0 || length % 2 != 0 || offset + length > size) return false;
    link.target.resize(length / 2);
    for (std::size_t i = 0; i < link.target.size(); ++i) {
        link.target[i] = static_cast<char16_t>(Word16(data, offset + 2 * i));
    }
    link.relative = (Word32(data, kFlagsAt) & kRelativeFlag) != 0;
    return true;
}
