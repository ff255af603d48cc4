// The symbolic-link record of a Windows reparse point, decoded from byte fixtures laid out as
// the system documents them: an absolute link, a relative one, and records that must be refused.
#include "base/link_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A reparse record: tag, data length, reserved, substitute offset and length, print offset and
// length, flags, then the path buffer with the substitute name and the print name.
std::vector<unsigned char> Record(std::uint32_t tag, const std::u16string& substitute,
                                  std::uint32_t flags) {
    std::vector<unsigned char> bytes;
    const auto put16 = [&bytes](std::uint32_t value) {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        bytes.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
    };
    const auto put32 = [&put16](std::uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    const auto length = static_cast<std::uint32_t>(substitute.size() * 2);
    put32(tag);
    put16(12 + 2 * length);
    put16(0);
    put16(0);  // substitute name at the start of the buffer
    put16(length);
    put16(length);  // the print name after it, the same text
    put16(length);
    put32(flags);
    for (int copy = 0; copy < 2; ++copy) {
        for (const char16_t c : substitute) put16(c);
    }
    return bytes;
}

TEST(SymbolicLinkRecord, NamesAndTheRelativeFlagAreDecodedAndOtherRecordsRefused) {
    SymbolicLinkRecord link;
    const std::vector<unsigned char> absolute = Record(0xA000000C, u"\\??\\C:\\data\\made.csv", 0);
    ASSERT_TRUE(DecodeSymbolicLink(absolute.data(), absolute.size(), link));
    EXPECT_TRUE(link.target == u"\\??\\C:\\data\\made.csv");
    EXPECT_FALSE(link.relative);

    const std::vector<unsigned char> relative = Record(0xA000000C, u"made.csv", 1);
    ASSERT_TRUE(DecodeSymbolicLink(relative.data(), relative.size(), link));
    EXPECT_TRUE(link.target == u"made.csv");
    EXPECT_TRUE(link.relative);

    const std::vector<unsigned char> junction = Record(0xA0000003, u"\\??\\C:\\data", 0);
    EXPECT_FALSE(DecodeSymbolicLink(junction.data(), junction.size(), link)) << "a junction";
    EXPECT_FALSE(DecodeSymbolicLink(relative.data(), 30, link)) << "a name past the end";
    EXPECT_FALSE(DecodeSymbolicLink(relative.data(), 12, link)) << "shorter than the header";
    const std::vector<unsigned char> empty = Record(0xA000000C, u"", 0);
    EXPECT_FALSE(DecodeSymbolicLink(empty.data(), empty.size(), link)) << "an empty name";
}

}  // namespace
