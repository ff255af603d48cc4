// Tests of the snapshot file: its exact byte layout, a saved world that reads back like the game,
// and damaged, missing or unwritable files that fail cleanly and take nothing.
#include "gamelink/snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "demo/world.h"
#include "gamelink/game_link.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/whole_file.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the word low byte first on any host, since the shifts pick the bytes: 0x00401000 becomes
// 00 10 40 00.
void Append(Bytes& bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

// A hand-made file: header with `count` regions, then each region given as address, length and
// how many bytes of memory really follow.
struct RegionSpec {
    std::uint32_t address;
    std::uint32_t length;
    // Kept apart from `length` so that a file can misstate its own size: length 16 with 15 bytes
    // is cut short, length 4 with 5 bytes leaves one over.
    std::uint32_t bytesPresent;
};

// `count` is written as given and not checked against `regions`, so a header can promise more than
// follows. With no regions the result is 8 + 4 + 15 * 4 + 4 = 76 bytes, exactly a header. `magic`
// must have at least eight characters, because eight are copied whatever its length.
Bytes HandMade(std::uint32_t count, std::vector<RegionSpec> regions, const char* magic = "ZLKSNAP1",
               std::uint32_t version = 1) {
    Bytes bytes(magic, magic + 8);
    Append(bytes, version);
    // Fifteen different values, from 0x00400004 to 0x0040003C, so that a test can tell the first
    // address from the last after loading.
    for (std::uint32_t i = 1; i <= 15; ++i) Append(bytes, 0x00400000 + 4 * i);
    Append(bytes, count);
    for (const RegionSpec& r : regions) {
        Append(bytes, r.address);
        Append(bytes, r.length);
        bytes.insert(bytes.end(), r.bytesPresent, 0xAB);
    }
    return bytes;
}

// A hand-made whole snapshot: `imageCount` and the image ranges as pairs of start and end, then
// one region of four bytes.
Bytes HandMadeWhole(std::uint32_t imageCount, std::vector<std::uint32_t> image) {
    Bytes bytes(kSnapshotMagic, kSnapshotMagic + 8);
    // Version 2 is the layout with image ranges, which stand between the fifteen addresses and the
    // region count.
    Append(bytes, 2);
    for (std::uint32_t i = 1; i <= 15; ++i) Append(bytes, 0);
    // The count is not checked against the pairs given: 9 with a single pair promises 72 bytes of
    // ranges where only 24 bytes of file are left.
    Append(bytes, imageCount);
    for (std::uint32_t word : image) Append(bytes, word);
    Append(bytes, 1);
    Append(bytes, 0x1000);
    Append(bytes, 4);
    bytes.insert(bytes.end(), 4, 0xAB);
    return bytes;
}

// Gives each test a folder of its own. GoogleTest makes a new fixture object for every test, so
// `dir_` is never carried over from one to the next.
class SnapshotFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random number makes it unlikely that test processes running at the same time share a
        // folder.
        dir_ = fs::temp_directory_path() / ("zelkor-snap-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code `remove_all` reports a failed removal instead of throwing, so a
        // folder that is still in use does not fail a test whose checks passed.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // A file already under that name is emptied first, which lets the damaged cases reuse one
    // name.
    fs::path Write(const char* name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the caller opens the path. Binary mode keeps Windows from writing each 0A
        // byte as 0D 0A.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path dir_;
};

TEST(SnapshotFormat, BytesFollowTheLayout) {
    ImageMemory memory;
    std::uint8_t* bytes = memory.Map(0x00401000, 3);
    bytes[0] = 1, bytes[1] = 2, bytes[2] = 3;
    std::uint32_t addresses[kGameValueCount];
    // All addresses differ, so two of them written in the wrong order would show.
    for (int i = 0; i < kGameValueCount; ++i) addresses[i] = 0x10 * (i + 1);

    Bytes expected(kSnapshotMagic, kSnapshotMagic + 8);
    Append(expected, 1);
    for (std::uint32_t a : addresses) Append(expected, a);
    Append(expected, 1);
    // Spelled out byte by byte rather than through Append: address 0x00401000, length 3, then the
    // memory itself.
    const std::uint8_t region[] = {0x00, 0x10, 0x40, 0x00, 3, 0, 0, 0, 1, 2, 3};
    expected.insert(expected.end(), region, region + sizeof region);
    EXPECT_EQ(SnapshotBytes(memory, addresses), expected);
    // Holds the expectation itself against literal bytes, because a wrong kSnapshotMagic would
    // otherwise be wrong on both sides and pass. The 16 bytes are the magic, version 1 and the
    // first address, 0x10.
    EXPECT_EQ(std::memcmp(expected.data(), "ZLKSNAP1\x01\0\0\0\x10\0\0\0", 16), 0);
}

TEST(SnapshotFormat, WholeSnapshotBytesAddTheImageRangesBeforeTheRegions) {
    ImageMemory memory;
    memory.Map(0x00401000, 1)[0] = 9;
    const std::uint32_t addresses[kGameValueCount] = {};
    // Passing an image with `whole` set gives version 2; leaving the argument out, as `old` does
    // further down, gives version 1.
    SnapshotImage image;
    image.whole = true;
    image.ranges = {{0x00400000, 0x00402000}, {0x00403000, 0x00404000}};

    Bytes expected(kSnapshotMagic, kSnapshotMagic + 8);
    Append(expected, 2);
    for (std::uint32_t a : addresses) Append(expected, a);
    for (std::uint32_t word :
         {2u, 0x00400000u, 0x00402000u, 0x00403000u, 0x00404000u, 1u, 0x00401000u, 1u}) {
        Append(expected, word);
    }
    expected.push_back(9);
    const Bytes bytes = SnapshotBytes(memory, addresses, &image);
    EXPECT_EQ(bytes, expected);

    // It loads back with its ranges, and a version-1 file says it has none.
    ImageMemory loaded;
    std::uint32_t loadedAddresses[kGameValueCount];
    SnapshotImage loadedImage;
    ASSERT_EQ(ParseSnapshot(bytes.data(), bytes.size(), loaded, loadedAddresses, &loadedImage),
              SnapshotStatus::Ok);
    EXPECT_TRUE(loadedImage.whole);
    ASSERT_EQ(loadedImage.ranges.size(), 2u);
    EXPECT_EQ(loadedImage.ranges[1].start, 0x00403000u);
    EXPECT_EQ(loadedImage.ranges[1].end, 0x00404000u);
    std::uint8_t byte = 0;
    EXPECT_TRUE(loaded.Read(0x00401000, &byte, 1));
    EXPECT_EQ(byte, 9);

    // `loadedImage` still holds the two ranges of the version-2 file, so the checks after this
    // parse also prove that loading resets it.
    const Bytes old = SnapshotBytes(memory, addresses);
    ASSERT_EQ(ParseSnapshot(old.data(), old.size(), loaded, loadedAddresses, &loadedImage),
              SnapshotStatus::Ok);
    EXPECT_FALSE(loadedImage.whole);
    EXPECT_TRUE(loadedImage.ranges.empty());
}

TEST_F(SnapshotFileTest, SavedWorldLoadsBackAndReadsLikeTheGame) {
    DemoWorld world;
    ASSERT_TRUE(BuildDemoWorld(7, 0x00400000, world));
    const fs::path path = dir_ / "world.zsnap";
    ASSERT_EQ(SaveSnapshot(path, world.memory, world.addresses), SnapshotStatus::Ok);

    ImageMemory loaded;
    std::uint32_t addresses[kGameValueCount] = {};
    ASSERT_EQ(LoadSnapshot(path, loaded, addresses), SnapshotStatus::Ok);
    // Has to stop the test on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(loaded.Regions().size(), world.memory.Regions().size());
    for (std::size_t i = 0; i < loaded.Regions().size(); ++i) {
        EXPECT_EQ(loaded.Regions()[i].address, world.memory.Regions()[i].address);
        EXPECT_TRUE(loaded.Regions()[i].bytes == world.memory.Regions()[i].bytes) << i;
    }
    EXPECT_EQ(std::memcmp(addresses, world.addresses, sizeof addresses), 0);

    // The game link opens over the snapshot as over the running game.
    ASSERT_EQ(OpenGameOn(loaded, 1234, addresses), ResultCode::Success);
    for (int n = 1; n <= kGameValueCount; ++n) {
        EXPECT_EQ(GameValue(gameLink, n), world.values[n - 1]) << "data" << n;
    }
    // Loading must not fill the holes between regions: an address the world leaves unmapped stays
    // unreadable.
    std::uint8_t byte;
    EXPECT_FALSE(ReadGameMemory(DemoUnmappedAddress(0x00400000), &byte, 1));
    // `gameLink` is global, so it is closed while `loaded` still exists and before another test
    // opens it.
    CloseGame();
}

// The regions cover 0x1000 to 0x1003 and 0x1004 to 0x1007. Six bytes from 0x1001 end at 0x1006 and
// cross the border; six from 0x1004 would end at 0x1009, two bytes beyond the data.
TEST(SnapshotFormat, TouchingRegionsLoadAndAReadMaySpanThem) {
    const Bytes bytes = HandMade(2, {{0x1000, 4, 4}, {0x1004, 4, 4}});
    ImageMemory memory;
    std::uint32_t addresses[kGameValueCount] = {};
    ASSERT_EQ(ParseSnapshot(bytes.data(), bytes.size(), memory, addresses), SnapshotStatus::Ok);
    std::uint8_t out[6];
    EXPECT_TRUE(memory.Read(0x1001, out, sizeof out));
    EXPECT_FALSE(memory.Read(0x1004, out, sizeof out)) << "read past the last region";
    EXPECT_EQ(addresses[0], 0x00400004u);
    EXPECT_EQ(addresses[14], 0x0040003Cu);
}

TEST_F(SnapshotFileTest, DamagedFilesAreRejectedAndNothingIsTaken) {
    // The second case takes the first 75 of these 76 bytes, one short of a whole header.
    Bytes header = HandMade(0, {});
    // Several cases sit right at a limit. The overlap is a single byte, 0x100F, and 0xFFFFFFF0 +
    // 0x11 is one more than 2^32. The 3 GiB length must give TooLarge although its bytes are
    // missing as well, so the size limit comes before the check of what the file still holds;
    // 0x100000 is under that limit and gives Truncated.
    const struct {
        const char* what;
        Bytes bytes;
        SnapshotStatus status;
    } cases[] = {
        {"empty file", {}, SnapshotStatus::Truncated},
        {"header cut short", Bytes(header.begin(), header.begin() + 75), SnapshotStatus::Truncated},
        {"other magic", HandMade(0, {}, "ZLKSNAP2"), SnapshotStatus::BadMagic},
        {"text file", Bytes(100, 'a'), SnapshotStatus::BadMagic},
        {"version 3", HandMade(0, {}, "ZLKSNAP1", 3), SnapshotStatus::BadVersion},
        {"version 0", HandMade(0, {}, "ZLKSNAP1", 0), SnapshotStatus::BadVersion},
        {"region missing", HandMade(1, {}), SnapshotStatus::Truncated},
        {"region bytes cut", HandMade(1, {{0x1000, 16, 15}}), SnapshotStatus::Truncated},
        {"second region missing", HandMade(2, {{0x1000, 16, 16}}), SnapshotStatus::Truncated},
        {"count of four billion", HandMade(0xFFFFFFFF, {{0x1000, 1, 1}}),
         SnapshotStatus::Truncated},
        {"length of 3 GiB in a small file", HandMade(1, {{0x1000, 0xC0000000, 8}}),
         SnapshotStatus::TooLarge},
        {"length past the file", HandMade(1, {{0x1000, 0x100000, 8}}), SnapshotStatus::Truncated},
        {"overlapping", HandMade(2, {{0x1000, 16, 16}, {0x100F, 4, 4}}),
         SnapshotStatus::RegionsOutOfOrder},
        {"descending", HandMade(2, {{0x2000, 4, 4}, {0x1000, 4, 4}}),
         SnapshotStatus::RegionsOutOfOrder},
        {"same address twice", HandMade(2, {{0x1000, 4, 4}, {0x1000, 4, 4}}),
         SnapshotStatus::RegionsOutOfOrder},
        {"past 2^32", HandMade(1, {{0xFFFFFFF0, 0x11, 0x11}}), SnapshotStatus::RegionPastEnd},
        {"empty region", HandMade(2, {{0x1000, 0, 0}, {0x2000, 2, 2}}),
         SnapshotStatus::EmptyRegion},
        {"byte after the last region", HandMade(1, {{0x1000, 4, 5}}),
         SnapshotStatus::TrailingBytes},
        {"whole: image ranges missing", HandMadeWhole(9, {0x400000, 0x401000}),
         SnapshotStatus::Truncated},
        {"whole: image count of four billion", HandMadeWhole(0xFFFFFFFF, {}),
         SnapshotStatus::Truncated},
        {"whole: image range ends where it starts", HandMadeWhole(1, {0x400000, 0x400000}),
         SnapshotStatus::BadImageRanges},
        {"whole: image range ends before it starts", HandMadeWhole(1, {0x401000, 0x400000}),
         SnapshotStatus::BadImageRanges},
        {"whole: image ranges overlap", HandMadeWhole(2, {0x400000, 0x402000, 0x401000, 0x403000}),
         SnapshotStatus::BadImageRanges},
        {"whole: image ranges descend", HandMadeWhole(2, {0x500000, 0x501000, 0x400000, 0x401000}),
         SnapshotStatus::BadImageRanges},
    };
    for (const auto& c : cases) {
        // A memory and addresses that must come out untouched.
        ImageMemory memory;
        // No case has a region at 0x5000 or a byte 0x77 in its memory, so finding them afterwards
        // means the old contents survived.
        memory.Map(0x5000, 2)[1] = 0x77;
        std::uint32_t addresses[kGameValueCount];
        std::fill(std::begin(addresses), std::end(addresses), 0xDEADBEEF);

        // Both calls get the same memory and addresses, so the checks below cover them together.
        // For the empty case `data()` may be null, with size 0.
        EXPECT_EQ(ParseSnapshot(c.bytes.data(), c.bytes.size(), memory, addresses), c.status)
            << c.what;
        EXPECT_EQ(LoadSnapshot(Write("damaged.zsnap", c.bytes), memory, addresses), c.status)
            << c.what << " (from the file)";

        ASSERT_EQ(memory.Regions().size(), 1u) << c.what;
        EXPECT_EQ(memory.Regions()[0].address, 0x5000u) << c.what;
        EXPECT_EQ(memory.Regions()[0].bytes[1], 0x77) << c.what;
        EXPECT_EQ(addresses[0], 0xDEADBEEF) << c.what;
        EXPECT_EQ(addresses[14], 0xDEADBEEF) << c.what;
    }
    // The region ending exactly at 2^32 is the last one that fits.
    const Bytes last = HandMade(1, {{0xFFFFFFF0, 0x10, 0x10}});
    ImageMemory memory;
    std::uint32_t addresses[kGameValueCount];
    // 0xFFFFFFF0 + 0x10 is 0x100000000, which would wrap to 0 in 32 bits and look like an end
    // before the start.
    EXPECT_EQ(ParseSnapshot(last.data(), last.size(), memory, addresses), SnapshotStatus::Ok);
}

TEST_F(SnapshotFileTest, MissingAndUnwritableFilesFailCleanly) {
    ImageMemory memory;
    memory.Map(0x1000, 4);
    std::uint32_t addresses[kGameValueCount] = {};
    EXPECT_EQ(LoadSnapshot(dir_ / "absent.zsnap", memory, addresses), SnapshotStatus::OpenFailed);
    EXPECT_EQ(LoadSnapshot(dir_, memory, addresses), SnapshotStatus::OpenFailed) << "a folder";
    EXPECT_EQ(memory.Regions().size(), 1u);

    const fs::path inMissingFolder = dir_ / "none" / "x.zsnap";
    EXPECT_EQ(SaveSnapshot(inMissingFolder, memory, addresses), SnapshotStatus::WriteFailed);
    // Saving does not create the missing folder either.
    EXPECT_FALSE(fs::exists(inMissingFolder));

    // A save that fails part-way keeps the snapshot that was there and leaves nothing beside it;
    // files that happen to have a temporary file's name are never touched.
    const fs::path kept = dir_ / "kept.zsnap";
    ASSERT_EQ(SaveSnapshot(kept, memory, addresses), SnapshotStatus::Ok);
    const Bytes before = ReadWholeFileBytes(kept);
    // Names that a temporary file for kept.zsnap could well take. Both saves below have to get by
    // without overwriting them.
    const fs::path squatters[] = {Write("kept.zsnap.tmp", {1, 2, 3}),
                                  Write("kept.zsnap.~0.tmp", {4, 5, 6})};
    ImageMemory other;
    other.Map(0x2000, 64);
    // Saving `other` takes 76 + 8 + 64 = 148 bytes, so a limit of 100 falls inside the region's
    // data. `memory`, at 88 bytes, would be too small to reach it.
    FailingFileSystem full(FailingFileSystem::WriteAfterBytes, 100);
    EXPECT_EQ(SaveSnapshot(kept, other, addresses, full), SnapshotStatus::WriteFailed);
    EXPECT_EQ(ReadWholeFileBytes(kept), before);
    // The three entries are kept.zsnap and the two files placed beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3)
        << "a partial file stayed";

    // The same save without the limit replaces the old contents completely, even with both
    // temporary names taken.
    ASSERT_EQ(SaveSnapshot(kept, other, addresses), SnapshotStatus::Ok);
    EXPECT_EQ(ReadWholeFileBytes(kept), SnapshotBytes(other, addresses));
    EXPECT_EQ(ReadWholeFileBytes(squatters[0]), Bytes({1, 2, 3}));
    EXPECT_EQ(ReadWholeFileBytes(squatters[1]), Bytes({4, 5, 6}));
    EXPECT_STRNE(SnapshotStatusText(SnapshotStatus::RegionsOutOfOrder),
                 SnapshotStatusText(SnapshotStatus::Truncated));
}

}  // namespace
