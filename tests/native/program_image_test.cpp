// Tests of reading a program image's headers for its static data: the writable sections of a
// well-formed image, and headers that are cut short, point outside themselves or are not a PE
// image's.
#include "gamelink/program_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "gamelink/image_memory.h"

namespace {

// Stores the value low byte first, as PE headers hold their numbers, whatever the host's byte
// order. It checks no bounds, so the caller must leave four bytes at `at`.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offset and size are the section's place and length in memory, the offset counted from the image
// base. The table itself stores the size before the offset, which the writes in Headers take care
// of.
struct SectionEntry {
    std::uint32_t offset, size, flags;
};

// The optional header's fields the search reads: the image's size and two data directories.
struct Optional {
    // Decides the optional header's length, its magic and where its directories begin.
    bool pe32 = true;  // else a 64-bit image's
    std::uint32_t sizeOfImage = 0;
    std::uint32_t imports = 0, importsSize = 0;
    std::uint32_t iat = 0, iatSize = 0;
};

// Headers at the start of an image page: "MZ", the PE header at 0x40 and the section table,
// with an optional header when given.
std::vector<std::uint8_t> Headers(const std::vector<SectionEntry>& sections,
                                  std::uint32_t peOffset = 0x40, int sectionCount = -1,
                                  const Optional* optional = nullptr) {
    std::vector<std::uint8_t> bytes(0x400, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put(bytes, 0x3C, peOffset);
    // A PE offset too near the end or past it leaves only "MZ" and the pointer. With 0x3FE, 0x3FE
    // + 24 = 0x416 exceeds 0x400, so the bytes pointed at stay zero and hold no signature.
    if (peOffset + 24 > bytes.size()) return bytes;
    Put(bytes, peOffset, 0x00004550);
    // Only the low byte of the count is written. A sectionCount of 0 or more overrides the real
    // number, so a header can claim 90 sections while holding one.
    bytes[peOffset + 4 + 2] =
        static_cast<std::uint8_t>(sectionCount >= 0 ? sectionCount : sections.size());
    // Both sizes leave room for 16 directories of 8 bytes: 96 + 128 = 224 and 112 + 128 = 240.
    // Each still fits the single byte written below.
    const std::uint32_t optionalSize = optional == nullptr ? 0 : optional->pe32 ? 224 : 240;
    bytes[peOffset + 4 + 16] = static_cast<std::uint8_t>(optionalSize);
    if (optional != nullptr) {
        const std::size_t at = peOffset + 24;
        bytes[at] = 0x0B;  // magic 0x10B or 0x20B
        bytes[at + 1] = optional->pe32 ? 0x01 : 0x02;
        Put(bytes, at + 56, optional->sizeOfImage);
        // Directory 1 is the import table, at 1 * 8, and directory 12 the import address table, at
        // 12 * 8 = 96. Each holds an offset and then a size.
        const std::size_t directories = at + (optional->pe32 ? 96 : 112);
        Put(bytes, directories + 8, optional->imports);
        Put(bytes, directories + 12, optional->importsSize);
        Put(bytes, directories + 96, optional->iat);
        Put(bytes, directories + 100, optional->iatSize);
    }
    for (std::size_t n = 0; n < sections.size(); ++n) {
        // The section table starts right behind the optional header, so its size must match the
        // one stored in the header above.
        const std::size_t entry = peOffset + 24 + optionalSize + 40 * n;
        if (entry + 40 > bytes.size()) break;
        Put(bytes, entry + 8, sections[n].size);
        Put(bytes, entry + 12, sections[n].offset);
        Put(bytes, entry + 36, sections[n].flags);
    }
    return bytes;
}

constexpr std::uint32_t kBase = 0x00400000;
// The end is exclusive.
constexpr ImageRange kImage = {kBase, kBase + 0x8000};
// Only kData has the top bit, 0x80000000, which marks a section writable.
constexpr std::uint32_t kData = 0xC0000040, kCode = 0x60000020, kReadOnly = 0x40000040;
// The imports cover 0x5010 up to 0x5040, and there is no address table to cut out.
constexpr Optional kImports64 = {false, 0x8000, 0x5010, 0x30, 0, 0};
// The import descriptors end mid-word (0x2126): the word they end in goes with them.
constexpr Optional kMergedImports = {true, 0x8000, 0x2100, 0x26, 0x2400, 0x80};
// Smaller than kImage, so the header's own size is the limit that cuts the section.
constexpr Optional kSmallImage = {true, 0x7000, 0, 0, 0, 0};

TEST(ProgramImage, FindsTheWritableSectionsAndRefusesHeadersThatAreNotAnImages) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> headers;
        bool read;
        // Expected ranges end on whole pages: 0x3000 + 0x1800 = 0x4800 becomes 0x5000. Writable
        // sections that touch come back as one range.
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
        {"a 64-bit image's import table in a data section: only its bytes are left out",
         Headers({{0x3000, 0x1000, kData}, {0x5000, 0x1000, kData}}, 0x40, -1, &kImports64),
         true,
         {{kBase + 0x3000, kBase + 0x4000},
          {kBase + 0x5000, kBase + 0x5010},
          {kBase + 0x5040, kBase + 0x6000}}},
        {"a 32-bit linker's merged imports: directory and address table cut out of .data",
         Headers({{0x1000, 0x1000, kCode}, {0x2000, 0x3000, kData}}, 0x40, -1, &kMergedImports),
         true,
         {{kBase + 0x2000, kBase + 0x2100},
          {kBase + 0x2128, kBase + 0x2400},
          {kBase + 0x2480, kBase + 0x5000}}},
        {"a .bss whose virtual size passes its raw size is searched to its virtual end, "
         "as far as the image's size",
         Headers({{0x2000, 0x1000, kData}, {0x3000, 0x9000, kData}}, 0x40, -1, &kSmallImage),
         true,
         {{kBase + 0x2000, kBase + 0x7000}}},
        {"more sections than the loader takes",
         Headers({{0x1000, 0x1000, kData}}, 0x40, 97),
         false,
         {}},
        {"not MZ", std::vector<std::uint8_t>(0x200, 0), false, {}},
        {"PE header pointed past the headers", Headers({}, 0x7FFFFFF0), false, {}},
        {"no PE signature where the DOS header points", Headers({}, 0x3FE), false, {}},
        {"section table longer than the headers read",
         Headers({{0x1000, 0x1000, kData}}, 0x300, 90),
         false,
         {}},
    };
    for (const auto& c : cases) {
        ImageMemory memory;
        // One page is mapped, which separates two refusals. 90 sections from 0x300 need 768 + 24 +
        // 3600 = 4392 bytes, more than 4096; 97 sections from 0x40 end at 3984 and would fit, so
        // their count alone must refuse them.
        std::copy(c.headers.begin(), c.headers.end(), memory.Map(kBase, 0x1000));
        // A leftover entry shows that the list is replaced, and left empty when the headers are
        // refused or no section is writable.
        std::vector<ImageRange> sections = {{1, 2}};
        EXPECT_EQ(WritableSections(memory, kImage, sections), c.read) << c.what;
        // Must stop the test on a mismatch, as the loop indexes both lists by the same n.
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
