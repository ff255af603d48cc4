// Capturing a snapshot: the chosen ranges of a game memory with its unmapped pages left out, and
// the ranges a refresh of any category reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gamelink/snapshot_capture.h"
#include "horses/game_tables.h"

namespace {

// A game memory of a few mapped pages, each byte holding the low byte of its address's page
// number plus its offset, so misplaced bytes show.
ImageMemory Game() {
    ImageMemory game;
    const std::uint32_t pages[][2] = {
        {0x10000, 3},     // three pages
        {0x14000, 1},     // one page after an unmapped one
        {0xFFFFF000, 1},  // the last page of the address space
        {0x0, 1},         // and the first
    };
    for (const auto& p : pages) {
        std::uint8_t* bytes = game.Map(p[0], p[1] * kCapturePage);
        for (std::uint32_t i = 0; i < p[1] * kCapturePage; ++i) {
            bytes[i] = static_cast<std::uint8_t>((p[0] + i) >> 12 ^ (p[0] + i));
        }
    }
    return game;
}

std::string Describe(const ImageMemory& image) {
    std::string text;
    char line[48];
    for (const ImageMemory::Region& r : image.Regions()) {
        std::snprintf(line, sizeof line, "%08X+%zX ", static_cast<unsigned>(r.address),
                      r.bytes.size());
        text += line;
    }
    return text;
}

TEST(SnapshotCapture, TakesTheMappedBytesOfTheRangesAndLeavesTheRestOut) {
    const struct {
        const char* what;
        std::vector<MemoryRange> ranges;
        std::string regions;
    } cases[] = {
        {"inside one page", {{0x10010, 0x20}}, "00010010+20 "},
        {"overlapping and touching ranges join",
         {{0x10100, 0x100}, {0x10180, 0x100}, {0x10280, 0x80}},
         "00010100+200 "},
        {"an unmapped page splits a range", {{0x10F00, 0x4200}}, "00010F00+2100 00014000+1000 "},
        {"nothing mapped", {{0x20000, 0x30000}}, ""},
        {"a range past 2^32 goes on at 0", {{0xFFFFFFF0, 0x20}}, "00000000+10 FFFFFFF0+10 "},
        {"the fifteen words and an empty range",
         {{0x10004, 4}, {0x10008, 4}, {0x12000, 0}},
         "00010004+8 "},
    };
    for (const auto& c : cases) {
        ImageMemory game = Game();
        ImageMemory image;
        ASSERT_EQ(CaptureRanges(game, c.ranges, image), SnapshotStatus::Ok) << c.what;
        EXPECT_EQ(Describe(image), c.regions) << c.what;
        for (const ImageMemory::Region& r : image.Regions()) {
            std::vector<std::uint8_t> original(r.bytes.size());
            ASSERT_TRUE(game.Read(r.address, original.data(), original.size()));
            EXPECT_TRUE(original == r.bytes) << c.what;
        }
    }
}

TEST(SnapshotCapture, RefusesMoreThanASnapshotMayHoldAndKeepsTheImage) {
    ImageMemory game = Game();
    ImageMemory image;
    ASSERT_NE(image.Map(0x5000, 16), nullptr);
    const std::vector<MemoryRange> huge = {{0x1000, 0x30000000}, {0x40000000, 0x30000000}};
    EXPECT_EQ(CaptureRanges(game, huge, image), SnapshotStatus::TooLarge);
    EXPECT_EQ(game.ReadCount(), 0u);
    EXPECT_EQ(Describe(image), "00005000+10 ");
}

TEST(SnapshotRanges, CoverTheWordsAndEveryTableAsFarAsARefreshReaches) {
    std::uint32_t addresses[kGameValueCount];
    for (int i = 0; i < kGameValueCount; ++i)
        addresses[i] = 0x1000 + 4 * static_cast<std::uint32_t>(i);
    GameLink link;
    for (int n = 1; n <= kGameValueCount; ++n) {
        GameValue(link, n) = 0x01000000u * static_cast<std::uint32_t>(n);
    }
    link.data09 = 500;  // the dictionary's count, not an address
    const std::vector<MemoryRange> ranges = GameSnapshotRanges(addresses, link);
    ASSERT_EQ(ranges.size(), 15u + 14u);
    for (int i = 0; i < kGameValueCount; ++i) {
        EXPECT_EQ(ranges[i].address, addresses[i]);
        EXPECT_EQ(ranges[i].length, 4u);
    }
    // Table by table: young horses, racehorses, stallions (sire indices reach 2048), broodmares
    // (dam indices reach 16384), abilities, pedigrees, sire lines, the dictionary, free pieces,
    // historical horses, both growth tables, female families and female lines.
    const std::uint32_t lengths[] = {3160 * 24,  6080 * 88, 2048 * 176, 16384 * 44, 32768 * 24,
                                     65536 * 20, 256 * 44,  500 * 68,   26001 * 9,  10000 * 2,
                                     210 * 384,  100 * 128, 27140 * 72, 55 * 948};
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    for (int t = 0; t < 14; ++t) {
        EXPECT_EQ(ranges[15 + t].address, GameValue(link, numbers[t])) << numbers[t];
        EXPECT_EQ(ranges[15 + t].length, lengths[t]) << numbers[t];
    }
    // A count beyond what a 16-bit piece number can name is cut there.
    link.data09 = 0xFFFFFFFF;
    EXPECT_EQ(GameSnapshotRanges(addresses, link)[15 + 7].length, 65536u * 68);
}

}  // namespace
