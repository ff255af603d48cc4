// The byte reader on small byte fixtures: numbers are little-endian, the last ones that fit are
// read, and every read past the end gives 0 or an empty run and leaves the reader failed.
#include "base/byte_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// Six different bytes, so a wrong offset or byte order changes the result; 0xFE also has its top
// bit set.
constexpr std::uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0xFE};

TEST(ByteReader, ReadsLittleEndianNumbersAtTheirOffsets) {
    ByteReader r(kBytes);
    EXPECT_EQ(r.U8(0), 0x01u);
    EXPECT_EQ(r.U16(0), 0x0201u);
    EXPECT_EQ(r.U32(0), 0x04030201u);
    // An odd offset: words need no alignment.
    EXPECT_EQ(r.U32(1), 0x05040302u);
    EXPECT_FALSE(r.Failed());
}

TEST(ByteReader, ReadsTheLastNumbersThatEndAtTheEnd) {
    ByteReader r(kBytes);
    EXPECT_EQ(r.U8(5), 0xFEu);
    EXPECT_EQ(r.U16(4), 0xFE05u);
    EXPECT_EQ(r.U32(2), 0xFE050403u);
    // An empty run may start at the very end, offset 6, without failing the reader.
    EXPECT_EQ(r.Bytes(6, 0).size(), 0u);
    EXPECT_FALSE(r.Failed());
}

struct PastTheEnd {
    const char* name;
    std::uint32_t (*read)(ByteReader&);
};

// clang-format off
const PastTheEnd kPastTheEnd[] = {
    {"a byte at the end",           [](ByteReader& r) -> std::uint32_t { return r.U8(6); }},
    {"a half over the end",         [](ByteReader& r) -> std::uint32_t { return r.U16(5); }},
    {"a word over the end",         [](ByteReader& r) -> std::uint32_t { return r.U32(3); }},
    {"a word far past the end",     [](ByteReader& r) -> std::uint32_t { return r.U32(1000); }},
    {"an offset that wraps around", [](ByteReader& r) -> std::uint32_t {
         // Adding the word's 4 bytes to this offset wraps around to 2, so a check of offset + 4
         // against the size would let it through.
         return r.U32(std::numeric_limits<std::size_t>::max() - 1); }},
    {"a run over the end",          [](ByteReader& r) -> std::uint32_t {
         // Bytes 4 to 6 are asked for and only 4 and 5 exist; the run comes back empty, not
         // shortened to two.
         return static_cast<std::uint32_t>(r.Bytes(4, 3).size()); }},
};
// clang-format on

TEST(ByteReader, AReadPastTheEndGivesZeroAndFailsTheReader) {
    for (const PastTheEnd& c : kPastTheEnd) {
        // A fresh reader for each case, because an earlier failure would stay and hide a read that
        // does not report its own.
        ByteReader r(kBytes);
        EXPECT_EQ(c.read(r), 0u) << c.name;
        EXPECT_TRUE(r.Failed()) << c.name;
    }
}

TEST(ByteReader, TheFailureStaysAfterLaterReadsThatFit) {
    ByteReader r(kBytes);
    EXPECT_EQ(r.U16(0), 0x0201u);
    EXPECT_EQ(r.U32(4), 0u);
    // A failed reader still returns real data for a read that fits, so only Failed() tells that
    // something went wrong before.
    EXPECT_EQ(r.U8(1), 0x02u);
    EXPECT_TRUE(r.Failed());
}

TEST(ByteReader, AnEmptyRunFailsEveryRead) {
    ByteReader r;
    EXPECT_EQ(r.Size(), 0u);
    EXPECT_EQ(r.U8(0), 0u);
    EXPECT_TRUE(r.Failed());
}

TEST(ByteReader, ARunIsTheBytesAtItsOffset) {
    ByteReader r(kBytes);
    const auto run = r.Bytes(3, 2);
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0], 0x04u);
    EXPECT_EQ(run[1], 0x05u);
    EXPECT_FALSE(r.Failed());
}

}  // namespace
