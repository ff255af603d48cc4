// Tests of reading a program image's headers for its static data: the writable sections of a
// well-formed image, and headers that are cut short, point outside themselves or are not a PE
// image's.
#include "gamelink/program_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "gamelink/image_memory.h"

namespace {

// Writes the value with its lowest byte first, as PE headers store it: 0x00004550 becomes "PE" and
// two zero bytes. The caller must leave room for four bytes at the offset.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets count from the image base. The section table stores the size before the offset, so
// Headers writes these fields in another order.
struct SectionEntry {
    std::uint32_t offset, size, flags;
};

// Headers at the start of an image page: "MZ", the PE header at 0x40 and the section table.
// With `imports`, a 64-bit optional header whose import directory lies at that offset.
std::vector<std::uint8_t> Headers(const std::vector<SectionEntry>& sections,
                                  std::uint32_t peOffset = 0x40, int sectionCount = -1,
                                  std::uint32_t imports = 0) {
    std::vector<std::uint8_t> bytes(0x200, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put(bytes, 0x3C, peOffset);
    // With no room for a signature and file header, only "MZ" and the pointer are written. Both
    // 0x7FFFFFF0 and 0x1FE end here, the latter because 0x1FE + 24 = 0x216 is past 0x200.
    if (peOffset + 24 > bytes.size()) return bytes;
    Put(bytes, peOffset, 0x00004550);
    // A given sectionCount overrides the real number, so the headers can claim more sections than
    // they hold. Only the low byte is written, which limits it to 255.
    bytes[peOffset + 4 + 2] =
        static_cast<std::uint8_t>(sectionCount >= 0 ? sectionCount : sections.size());
    // The section table starts right after the optional header, so this size moves every entry:
    // from 0x58 without imports to 0x148 with them, for a PE header at 0x40.
    const std::uint32_t optionalSize = imports != 0 ? 240 : 0;
    bytes[peOffset + 4 + 16] = static_cast<std::uint8_t>(optionalSize);
    if (imports != 0) {
        bytes[peOffset + 24] = 0x0B;  // magic 0x20B
        bytes[peOffset + 25] = 0x02;
        // In a 64-bit optional header the directories start at 112 and take 8 bytes each; the
        // import directory is the second, hence 120.
        Put(bytes, peOffset + 24 + 120, imports);
    }
    for (std::size_t n = 0; n < sections.size(); ++n) {
        const std::size_t entry = peOffset + 24 + optionalSize + 40 * n;
        // Entries that do not fit are dropped. With the PE header at 0x1D0 the first would run
        // from 0x1E8 to 0x210, so none is written.
        if (entry + 40 > bytes.size()) break;
        Put(bytes, entry + 8, sections[n].size);
        Put(bytes, entry + 12, sections[n].offset);
        Put(bytes, entry + 36, sections[n].flags);
    }
    return bytes;
}

constexpr std::uint32_t kBase = 0x00400000;
constexpr ImageRange kImage = {kBase, kBase + 0x8000};
// Only kData has the write flag 0x80000000, which is what makes a section count.
constexpr std::uint32_t kData = 0xC0000040, kCode = 0x60000020, kReadOnly = 0x40000040;

TEST(ProgramImage, FindsTheWritableSectionsAndRefusesHeadersThatAreNotAnImages) {
    // Section ends are rounded up to whole pages: 0x3000 + 0x1800 = 0x4800 becomes 0x5000. A
    // section reaching 0xB000 is cut at the image's end, 0x8000. In the last case 200 entries of
    // 40 bytes need 8000 bytes, more than the mapped page of 0x1000.
    const struct {
        const char* what;
        std::vector<std::uint8_t> headers;
        bool read;
        std::vector<ImageRange> sections;
    } cases[] = {
        {"code, data, read-only data and a second data section",
         Headers({{0x1000, 0x2000, kCode},
                  {0x3000, 0x1800, kData},
                  {0x5000, 0x1000, kReadOnly},
                  {0x6000, 0x100, kData}}),
         true,
         {{kBase + 0x3000, kBase + 0x5000}, {kBase + 0x6000, kBase + 0x7000}}},
        {"a section past the image is left out, one running past it is cut",
         Headers({{0x9000, 0x1000, kData}, {0x7000, 0x4000, kData}}),
         true,
         {{kBase + 0x7000, kBase + 0x8000}}},
        {"no writable section", Headers({{0x1000, 0x1000, kCode}}), true, {}},
        {"the writable section of the import table is left out",
         Headers({{0x3000, 0x1000, kData}, {0x4000, 0x1000, kData}}, 0x40, -1, 0x4010),
         true,
         {{kBase + 0x3000, kBase + 0x4000}}},
        {"not MZ", std::vector<std::uint8_t>(0x200, 0), false, {}},
        {"PE header pointed past the headers", Headers({}, 0x7FFFFFF0), false, {}},
        {"no PE signature where the DOS header points", Headers({}, 0x1FE), false, {}},
        {"section table longer than the headers read",
         Headers({{0x1000, 0x1000, kData}}, 0x1D0, 200),
         false,
         {}},
    };
    for (const auto& c : cases) {
        ImageMemory memory;
        std::copy(c.headers.begin(), c.headers.end(), memory.Map(kBase, 0x1000));
        // The list starts with a leftover entry, so the size check below fails unless the call
        // clears it, on refusal as well as on success.
        std::vector<ImageRange> sections = {{1, 2}};
        EXPECT_EQ(WritableSections(memory, kImage, sections), c.read) << c.what;
        // Stops before the loop could index past the expected sections.
        ASSERT_EQ(sections.size(), c.sections.size()) << c.what;
        for (std::size_t n = 0; n < sections.size(); ++n) {
            EXPECT_EQ(sections[n].start, c.sections[n].start) << c.what;
            EXPECT_EQ(sections[n].end, c.sections[n].end) << c.what;
        }
    }
    // Headers that cannot be read at all.
    ImageMemory empty;
    std::vector<ImageRange> sections;
    EXPECT_FALSE(WritableSections(empty, kImage, sections));
}

}  // namespace
