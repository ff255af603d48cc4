// Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) and the command-line
// target's dictionary: zelkor_fuzz_seeds FOLDER. The seeds come from the small world and a few
// hand-made broken files; rerun it when an input format changes, and commit what it writes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_placement.h"
#include "fuzz/pattern_memory.h"
#include "gamelink/game_link.h"
#include "gamelink/snapshot.h"
#include "gamelink/snapshot_capture.h"
#include "horses/game_layout.h"
#include "horses/horse_row.h"
#include "pages/page_kind.h"
#include "presentation/column_table.h"
#include "tests/support/small_world.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Set once by main before the first seed function runs. Write and the dictionary at the end of
// CliSeeds build their paths from it.
std::filesystem::path corpus;
// Raised by Write after a seed is complete, so the dictionary, which is written without Write, is
// not in the total that main prints.
int written = 0;

// Creates the target's folder when needed and replaces a seed of the same name, so two seeds of
// one target must not share a name. A failed open or a short write ends the whole run with status
// 1. Nothing is ever deleted: after a seed is renamed, its old file stays in the corpus until
// someone removes it.
void Write(const char* target, const char* name, const Bytes& bytes) {
    const std::filesystem::path folder = corpus / target;
    std::filesystem::create_directories(folder);
    std::FILE* file = std::fopen((folder / name).c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        std::exit(1);
    }
    std::fclose(file);
    ++written;
}

// Low byte first, whatever the host's byte order: 0x0A1B2C30 becomes 30 2C 1B 0A.
void PutWord(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Appends the bytes with neither a length nor a terminator. Where a format has a length, the
// caller writes it first.
void PutText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// ---- Game memory as pattern regions --------------------------------------------------------

// A stretch of the world's memory as a pattern region (see PatternOf).
PatternMemory::Region Pattern(const DemoWorld& world, std::uint32_t address, std::uint32_t length,
                              std::uint32_t recordSize, std::uint32_t patternAddress) {
    PatternMemory::Region region;
    // The cast is needed because GameMemory's Read is not a const method, while the seed functions
    // hold the world as const.
    if (!PatternOf(const_cast<ImageMemory&>(world.memory), address, length, recordSize,
                   patternAddress, region)) {
        std::fprintf(stderr, "the world cannot be read at 0x%X\n", static_cast<unsigned>(address));
        std::exit(1);
    }
    return region;
}

// The small world's tables as regions anchored to their game values: the tables in
// `wholeTables` whole, the others cut to the page that holds every record the world uses.
// With `absolute`, the regions are given by address instead, with the page of the values.
Bytes WorldRegions(const DemoWorld& world, std::uint32_t wholeTables, bool absolute) {
    // The regions come out in the order of the game values, after the page of the values if
    // `absolute` asks for it. Callers put the result at the end of a seed, because
    // ReadPatternRegions goes on until the input ends.
    Bytes out;
    if (absolute) {
        // The pattern is the page's last word, and whatever differs from it in the rest of the
        // page is stored as patches. Anchor 0 makes the offset a plain address.
        const PatternMemory::Region globals =
            Pattern(world, kSmallWorldBase, kDemoPage, 4, kSmallWorldBase + kDemoPage - 4);
        AppendPatternRegion(out, 0, globals.address, globals);
    }
    // Game values are numbered from 1, but the array starts at 0, hence the `number - 1` below.
    // The number itself serves as the region's anchor.
    for (int number = 1; number <= kGameValueCount; ++number) {
        const TableShape table =
            TableOfValue(number, world.values[game_value::kNamePieceCount - 1]);
        // A value without table records gives no region. Its word still reaches the seed through
        // the values the caller writes.
        if (table.records == 0) continue;
        const std::uint32_t base = world.values[number - 1];
        const std::uint32_t whole = table.recordSize * table.records;
        std::uint32_t length = whole;
        if ((wholeTables & TableBit(number)) == 0) {
            // One page rounded up to whole records, so the cut never splits a record. With a page
            // of 4096 bytes and records of 100, that is 4195 / 100 * 100 = 4100 bytes, or 41
            // records. A table smaller than that keeps its own length.
            length = std::min(
                whole, (kDemoPage + table.recordSize - 1) / table.recordSize * table.recordSize);
        }
        // The pattern is the last record of the full table, even when the region is cut shorter.
        // While that slot is unused, the empty records cost nothing in the seed and the used ones
        // become patches. If it were in use, the region would still be exact, but nearly every
        // record would need patches.
        const PatternMemory::Region region =
            Pattern(world, base, length, table.recordSize, base + whole - table.recordSize);
        // Anchored, the offset is 0 and the address comes from the game value when the seed is
        // read. With `absolute`, the anchor is 0 and the offset carries the address.
        AppendPatternRegion(out, absolute ? 0 : static_cast<std::uint8_t>(number),
                            absolute ? base : 0, region);
    }
    return out;
}

// ---- image ----------------------------------------------------------------------------------

struct ImageSeed {
    // The fields stand in the order of the image target's input. Both click lists may hold at most
    // 4 entries, because the target takes each count modulo 5: a fifth click would be read as
    // none, and the click bytes would shift into the game values.
    const char* name;
    std::uint8_t pages, cache;
    HorseFilter filter;
    std::uint8_t failingAllocation;
    std::vector<std::uint8_t> clicksBefore, clicksAfter;
};

// Writes one seed per row of the table below, then one more by hand whose broodmare table has a
// hole in it.
void ImageSeeds(const DemoWorld& world) {
    // In field order: age mask, region mask, owner mask, growth off, kana off.
    const HorseFilter all = {0xFF, 0x08, 0x08, 0, 0};
    const ImageSeed seeds[] = {
        {"every-page-both-ways", 0x0F, 2, all, 0, {}, {}},
        {"young-grown-kana-sorted", 0x01, 0, {0xFF, 0x08, 0x08, 1, 1}, 0, {1}, {3, 3}},
        {"young-selected-owner", 0x01, 2, {0x01, 0x01, 0x04, 1, 0}, 0, {}, {0}},
        {"racehorses-own-grown", 0x02, 2, {0xFF, 0x03, 0x01, 1, 0}, 0, {42, 43}, {0}},
        {"stallions-per-record", 0x04, 1, {0, 0x07, 0x08, 0, 1}, 0, {}, {33, 34}},
        {"broodmares-matings", 0x08, 2, {0, 0x08, 0x01, 0, 0}, 0, {39}, {38, 39, 44}},
        {"first-allocation-fails", 0x0F, 2, all, 1, {}, {}},
        {"second-allocation-fails", 0x03, 2, {0xFF, 0x08, 0x08, 1, 0}, 2, {}, {}},
        {"third-allocation-fails", 0x03, 2, {0xFF, 0x08, 0x08, 1, 0}, 3, {}, {}},
    };
    for (const ImageSeed& s : seeds) {
        Bytes out = {s.pages,
                     s.cache,
                     s.filter.ageMask,
                     s.filter.regionMask,
                     s.filter.ownerMask,
                     s.filter.applyGrowth,
                     s.filter.kanaForeignNames,
                     s.failingAllocation};
        // Clicks before the refresh go in the low nibble, those after it in the high one. Two
        // before and one after, as in racehorses-own-grown, give 2 | 1 << 4 = 0x12. The columns
        // follow in the same order.
        out.push_back(static_cast<std::uint8_t>(s.clicksBefore.size() | s.clicksAfter.size() << 4));
        out.insert(out.end(), s.clicksBefore.begin(), s.clicksBefore.end());
        out.insert(out.end(), s.clicksAfter.begin(), s.clicksAfter.end());
        for (std::uint32_t value : world.values) PutWord(out, value);
        // Only the tables the pages walk are whole; the rest is the page the horses use.
        std::uint32_t whole = kGrowthTables;
        for (int tab = 0; tab < 4; ++tab) {
            // Pages 0x03 adds the tables of tabs 0 and 1. The target reads a pages byte of 0 as
            // all four tabs, but this loop would then add no table, so a seed that wants every
            // page has to say 0x0F.
            if ((s.pages >> tab & 1) != 0) whole |= TableBit(PageKindOfTab(tab)->tableValue);
        }
        const Bytes regions = WorldRegions(world, whole, false);
        out.insert(out.end(), regions.begin(), regions.end());
        Write("image", s.name, out);
    }
    // The broodmare table with an unmapped page after its first page, read both ways: the
    // cache finds the readable part, and both reads fail at the same record.
    Bytes out = {0x08, 2, 0, 0x08, 0x08, 0, 0, 0, 0};
    // The nine bytes above are tab 3 alone, cache mode 2 (both ways), the five filter bytes, no
    // failing allocation and no clicks, so the values follow at once.
    for (std::uint32_t value : world.values) PutWord(out, value);
    // With the broodmares taken out of the mask, WorldRegions cuts their table after its first
    // page. The rest of it is added below as a region of its own.
    const Bytes cut =
        WorldRegions(world, kCategoryTables & ~TableBit(game_value::kBroodmares), false);
    out.insert(out.end(), cut.begin(), cut.end());
    // The fourth game value, hence anchor 4 in the call below.
    const std::uint32_t mares = world.values[3];
    const std::uint32_t whole = kBroodmareCapacity * kBroodmareRecordSize;
    // Has to be the same rounding as in WorldRegions, since this is where the region written there
    // ends.
    const std::uint32_t firstPage =
        (kDemoPage + kBroodmareRecordSize - 1) / kBroodmareRecordSize * kBroodmareRecordSize;
    // At least one page after the end of the first part, again on a record boundary so that the
    // pattern lines up with the records. With a page of 4096 and records of 100, the first part
    // ends at 4100 and the second starts at 8295 / 100 * 100 = 8200, which leaves records 41 to 81
    // unreadable.
    const std::uint32_t behind = (firstPage + kDemoPage + kBroodmareRecordSize - 1) /
                                 kBroodmareRecordSize * kBroodmareRecordSize;
    const PatternMemory::Region rest =
        Pattern(world, mares + behind, whole - behind, kBroodmareRecordSize,
                mares + whole - kBroodmareRecordSize);
    // The offset counts from the start of the table, so both parts move together when a mutation
    // changes the fourth value.
    AppendPatternRegion(out, 4, behind, rest);
    Write("image", "broodmares-behind-a-gap", out);
}

// The small world with a family behind a stallion and a broodmare: an ancestor on both sides
// (crosses for the horses and their foal), founders whose parents are zeros, a loop.
bool BuildFamilyWorld(DemoWorld& world) {
    demo::WorldBuilder b;
    // Comes first, so that the pedigree records added below get indices after those of the small
    // world.
    DescribeSmallWorld(b);
    const std::uint32_t blank = 150;  // behind every record added, inside the page the seed keeps
    // Adds a pedigree record and returns its index. The records differ in their parents alone;
    // factors and name pieces are the same for all of them.
    const auto horse = [&](std::uint32_t sire, std::uint32_t dam) {
        return b.AddPedigree({.sirePedigreeIndex = sire,
                              .damPedigreeIndex = dam,
                              .factors = 0x0F,
                              .namePiece1 = 0,
                              .namePiece2 = 1});
    };
    // The common ancestor: sire of `a` and dam of `c`, and so on both sides of the stallion built
    // from those two.
    const std::uint32_t x = horse(blank, blank);
    const std::uint32_t a = horse(x, blank);
    const std::uint32_t c = horse(blank, x);
    // The index the next record will get, taken before it exists so that the record can name its
    // successor as sire. With 20 records so far, record 20 has sire 21 and record 21 has sire 20,
    // which closes the loop. No record may be added between this line and `back`.
    const auto loop = static_cast<std::uint32_t>(b.Pedigrees().size());
    horse(loop + 1, c);
    const std::uint32_t back = horse(loop, a);
    const std::uint32_t sire = horse(a, c);
    // Shares its dam `c` with the stallion, so their foal has `c` on both sides. Its sire line
    // runs into the loop.
    const std::uint32_t dam = horse(back, c);
    // Slot 9 is used in both tables. The small world must leave it free, or its horse is replaced
    // here.
    b.PutStallion(9, {.abilityIndex = b.AddAbility({.farmCode = 30}), .pedigreeIndex = sire});
    b.PutBroodmare(9, {.abilityIndex = b.AddAbility({.farmCode = 30}), .pedigreeIndex = dam});
    return b.Build(kSmallWorldBase, world);
}

void FamilySeed() {
    DemoWorld world;
    if (!BuildFamilyWorld(world)) std::exit(1);
    // Pages 0x0C are tabs 2 and 3, stallions and broodmares, read both ways, with no failing
    // allocation and no clicks.
    Bytes out = {0x0C, 2, 0, 0x08, 0x08, 0, 0, 0, 0};
    for (std::uint32_t value : world.values) PutWord(out, value);
    const Bytes regions = WorldRegions(
        world, kGrowthTables | TableBit(game_value::kStallions) | TableBit(game_value::kBroodmares),
        false);
    out.insert(out.end(), regions.begin(), regions.end());
    Write("image", "breeding-family", out);
}

// ---- snapshot -------------------------------------------------------------------------------

Bytes Header(std::uint32_t version, const std::uint32_t (&addresses)[kGameValueCount],
             std::uint32_t regionCount) {
    // Magic, version, the fifteen addresses and the region count. These are the addresses where
    // the game values lie, not the values that the image seeds hold. The count is written as
    // given, so the caller must append that many regions, each an address, a length and its bytes.
    Bytes out(kSnapshotMagic, kSnapshotMagic + sizeof kSnapshotMagic);
    PutWord(out, version);
    for (std::uint32_t address : addresses) PutWord(out, address);
    PutWord(out, regionCount);
    return out;
}

// The first two seeds come from SnapshotBytes. The others are put together by hand, most of them
// with a single defect, so that each reaches one check of the reader.
void SnapshotSeeds(const DemoWorld& world) {
    ImageMemory values;
    std::vector<MemoryRange> words;
    // One range of four bytes for each game value, and no table at all.
    for (std::uint32_t address : world.addresses) words.push_back({address, 4});
    CaptureRanges(const_cast<ImageMemory&>(world.memory), words, values);
    Write("snapshot", "values-only", SnapshotBytes(values, world.addresses));

    ImageMemory young;
    CaptureSmallWorld(
        world, TableBit(game_value::kYoungHorses) | TableBit(game_value::kYoungHorseGrowth), young);
    Write("snapshot", "young-horses", SnapshotBytes(young, world.addresses));

    const std::uint32_t(&a)[kGameValueCount] = world.addresses;
    Bytes region = Header(1, a, 2);
    // The first region covers 0x1000 to 0x1003, so the second, at 0x1004, starts right behind it
    // without sharing a byte.
    for (std::uint32_t head : {0x1000u, 4u}) PutWord(region, head);
    PutText(region, "abcd");
    for (std::uint32_t head : {0x1004u, 2u}) PutWord(region, head);  // touches the first
    PutText(region, "ef");
    Write("snapshot", "touching-regions", region);
    Bytes broken = region;
    // The last region still announces two bytes, but only the "e" of "ef" is left.
    broken.resize(broken.size() - 1);
    Write("snapshot", "truncated", broken);
    broken = region;
    broken.push_back(0);
    Write("snapshot", "trailing-byte", broken);
    broken = region;
    broken[0] = 'X';
    Write("snapshot", "bad-magic", broken);
    // No regions follow, so the version is the one thing wrong with it.
    Write("snapshot", "bad-version", Header(2, a, 0));
    broken = Header(1, a, 2);
    // These two bytes end at 0x2001, which is where the next region starts: one byte belongs to
    // both.
    for (std::uint32_t head : {0x2000u, 2u}) PutWord(broken, head);
    PutText(broken, "gh");
    for (std::uint32_t head : {0x2001u, 1u}) PutWord(broken, head);
    PutText(broken, "i");
    Write("snapshot", "overlapping-regions", broken);
    broken = Header(1, a, 1);
    // 0xFFFFFFFE + 4 is 0x100000002. A sum kept in 32 bits would wrap to 2 and look harmless.
    for (std::uint32_t head : {0xFFFFFFFEu, 4u}) PutWord(broken, head);
    PutText(broken, "jklm");
    Write("snapshot", "past-the-end", broken);
    broken = Header(1, a, 1);
    for (std::uint32_t head : {0x3000u, 0u}) PutWord(broken, head);
    Write("snapshot", "empty-region", broken);
    broken = Header(1, a, 1);
    // Announces one byte more than 1 GiB and supplies none, so the length has to be judged before
    // any data is read.
    for (std::uint32_t head : {0x0u, 0x40000001u}) PutWord(broken, head);
    Write("snapshot", "too-large", broken);
}

// ---- capture --------------------------------------------------------------------------------

void CaptureSeeds(const DemoWorld& world) {
    // Given by address and with the page of the values, because these seeds carry the addresses of
    // the game values and not the values themselves. All the capture seeds share these regions.
    const Bytes regions =
        WorldRegions(world, TableBit(game_value::kYoungHorses) | kGrowthTables, true);
    struct Seed {
        const char* name;
        std::uint8_t flags, tab;
        HorseFilter filter;
        std::vector<MemoryRange> ranges;
    };
    const std::uint32_t young = world.values[0];
    // In overlapping-ranges the first range ends at young + 4900, the second runs from young + 64
    // to young + 9064, and the third is one byte inside the first. In range-past-the-end,
    // 0xFFFFF000 + 0x2000 passes 2^32. The two lengths of too-large add up to 0xFFFFFFFF, which
    // still fits in 32 bits.
    const Seed seeds[] = {
        {"game-ranges-young", 0x01, 0, {0xFF, 0x08, 0x08, 1, 0}, {}},
        {"game-ranges-young-kana", 0x01, 0, {0x02, 0x01, 0x08, 0, 1}, {}},
        {"game-ranges-stallions", 0x01, 2, {0, 0x08, 0x08, 0, 0}, {}},
        {"overlapping-ranges", 0x00, 0, {}, {{young - 100, 5000}, {young + 64, 9000}, {young, 1}}},
        {"range-past-the-end", 0x02, 0, {}, {{0xFFFFF000u, 0x2000}, {kSmallWorldBase, 0x1000}}},
        {"too-large", 0x02, 0, {}, {{0, 0x80000000u}, {0x80000000u, 0x7FFFFFFFu}}},
        {"save-into-missing-folder", 0x05, 0, {0xFF, 0x08, 0x08, 0, 0}, {}},
    };
    for (const Seed& s : seeds) {
        Bytes out = {s.flags,
                     s.tab,
                     s.filter.ageMask,
                     s.filter.regionMask,
                     s.filter.ownerMask,
                     s.filter.applyGrowth,
                     s.filter.kanaForeignNames};
        for (std::uint32_t address : world.addresses) PutWord(out, address);
        // The count takes one byte and each range eight, so three ranges make 25 bytes. The
        // regions come after them and fill the rest of the input.
        out.push_back(static_cast<std::uint8_t>(s.ranges.size()));
        for (const MemoryRange& range : s.ranges) {
            PutWord(out, range.address);
            PutWord(out, range.length);
        }
        out.insert(out.end(), regions.begin(), regions.end());
        Write("capture", s.name, out);
    }
}

// ---- cli ------------------------------------------------------------------------------------

// Command-line arguments are UTF-8, so the seeds' texts are u8 literals.
Bytes Arguments(std::initializer_list<const char8_t*> args) {
    // Joins the arguments with a zero byte between them and none at the end. An empty `out` is
    // taken to mean the first argument, so a list must not begin with an empty string: its
    // separator would be missing.
    Bytes out;
    for (const char8_t* arg : args) {
        if (!out.empty()) out.push_back(0);
        PutText(out, reinterpret_cast<const char*>(arg));
    }
    return out;
}

// Covers the forms an option can take (value as the next argument or after "=") and the ways a
// command line can be wrong, then writes the dictionary.
void CliSeeds() {
    const char8_t* s = u8"--snapshot";
    Write("cli", "young", Arguments({u8"export", u8"young", s, u8"@young"}));
    Write("cli", "racehorses-sorted-utf8",
          Arguments({u8"export", u8"racehorses", u8"--snapshot=@snapshot", u8"--jp", u8"--older",
                     u8"--growth", u8"--sort", u8"SP,齢,SP", u8"--encoding", u8"utf-8"}));
    Write("cli", "broodmares-to-file",
          Arguments({u8"export", u8"broodmares", s, u8"@snapshot", u8"--own", u8"--kana",
                     u8"--sort", u8"種付け種牡馬,0,牝系", u8"-o", u8"@out"}));
    Write("cli", "stallions-utf8-file",
          Arguments({u8"export", u8"stallions", s, u8"@snapshot", u8"--sort=種付け料,4",
                     u8"--encoding=utf-8", u8"--output=@out"}));
    Write("cli", "young-selected",
          Arguments({u8"export", u8"young", u8"--se", u8"--age0", s, u8"@young", u8"--encoding",
                     u8"cp932"}));
    Write("cli", "output-in-missing-folder",
          Arguments({u8"export", u8"young", s, u8"@young", u8"-o", u8"@nowhere"}));
    // The number is larger than 2^32, so it does not fit in a 32-bit column index.
    Write("cli", "sort-column-out-of-range",
          Arguments({u8"export", u8"stallions", s, u8"@snapshot", u8"--sort", u8"99999999999"}));
    Write("cli", "sort-empty-key", Arguments({u8"export", u8"young", u8"--sort", u8"SP,,齢"}));
    Write("cli", "box-of-another-page", Arguments({u8"export", u8"racehorses", u8"--age0"}));
    Write("cli", "missing-snapshot", Arguments({u8"export", u8"young", s, u8"@young.none"}));
    Write("cli", "help", Arguments({u8"--help"}));
    Write("cli", "status", Arguments({u8"status"}));
    Write("cli", "snapshot", Arguments({u8"snapshot", u8"@out"}));
    Write("cli", "given-twice",
          Arguments({u8"export", u8"young", u8"-o", u8"a", u8"--output", u8"b"}));

    // The dictionary: every word the command line knows.
    std::string dictionary;
    int n = 0;
    // Appends one dictionary line, such as w0="export". The counter keeps the entry names
    // distinct.
    const auto add = [&](std::string_view word) {
        dictionary += "w" + std::to_string(n++) + "=\"";
        // Has to be unsigned: as a signed char, a UTF-8 byte would be negative, pass the test for
        // control characters and be printed as eight hex digits, which does not fit the buffer.
        // The header 齢 comes out as \xE9\xBD\xA2.
        for (unsigned char c : word) {
            char escaped[8];
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                dictionary += escaped;
            } else {
                dictionary += static_cast<char>(c);
            }
        }
        dictionary += "\"\n";
    };
    for (const char* word :
         {"export",     "young",         "racehorses", "stallions", "broodmares", "status",
          "snapshot",   "demo-snapshot", "--help",     "-h",        "--jp",       "--us",
          "--eu",       "--own",         "--age0",     "--age1",    "--age2",     "--age3",
          "--older",    "--se",          "--growth",   "--kana",    "--sort",     "--sort=",
          "--encoding", "--encoding=",   "utf-8",      "cp932",     "--snapshot", "--snapshot=",
          "-o",         "-o=",           "--output",   "--output=", "--seed",     "@snapshot",
          "@out",       "@nowhere"}) {
        add(word);
    }
    for (const char8_t* header :
         {u8"馬名",   u8"齢",         u8"性",           u8"SP",        u8"ST",       u8"パ",
          u8"瞬",     u8"根",         u8"柔",           u8"精",        u8"賢",       u8"健",
          u8"サ",     u8"気",         u8"場",           u8"成型",      u8"成力",     u8"成度",
          u8"寿",     u8"調",         u8"向",           u8"疲",        u8"勘",       u8"小",
          u8"右",     u8"左",         u8"脚不",         u8"喉",        u8"腰",       u8"走",
          u8"仔",     u8"成限",       u8"距離適正",     u8"因子",      u8"毛色",     u8"脚質",
          u8"守",     u8"受胎",       u8"種付け種牡馬", u8"父馬",      u8"母馬",     u8"系統",
          u8"牝系",   u8"評価額",     u8"種付け料",     u8"馬主",      u8"繁養牧場", u8"史",
          u8"馬番号", u8"馬アドレス", u8"能番号",       u8"能アドレス"}) {
        add(reinterpret_cast<const char*>(header));
    }
    // The separator that Arguments uses, which lets the engine split a command line in two. The
    // length is given because a view made from the pointer alone would stop at the zero and be
    // empty.
    add(std::string_view("\0", 1));
    // Beside the corpus folder, not in it, so that it is not taken for an input. The path goes
    // through the corpus folder, which exists by now because the seeds above were written first.
    const std::filesystem::path file = corpus / ".." / "cli.dict";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) std::exit(1);
    std::fwrite(dictionary.data(), 1, dictionary.size(), out);
    std::fclose(out);
}

// ---- settings ------------------------------------------------------------------------------

void SettingsSeeds() {
    // Key numbers as the target lists them: System's 7 keys, then per page 9 boxes, widths, order.
    const auto pageKey = [](int page, int index) {
        // Pages count from 1. Key 9 of page 2, its widths, is 7 + 11 + 9 = 27, and the last key,
        // the order of page 4, is 7 + 33 + 10 = 50.
        return static_cast<std::uint8_t>(7 + (page - 1) * 11 + index);
    };
    struct Entry {
        std::uint8_t key;
        std::string value;
    };
    struct Seed {
        const char* name;
        std::string address, exe;
        std::uint16_t capacity;
        std::vector<Entry> entries;
        std::vector<ScreenRect> monitors;
        std::uint16_t listSize;
    };
    std::string widths, order, reversed;
    for (int i = 0; i < kCatalogueColumnCount; ++i) {
        widths += (i ? "," : "") + std::to_string(30 + i);
        order += (i ? "," : "") + std::to_string(i);
        // The 45 has to be the index of the last column. With another column count the list would
        // no longer be a reversed order of all columns.
        reversed += (i ? "," : "") + std::to_string(45 - i);
    }
    // The address texts try a leading space, a sign and a capital X, then 17 hex digits, one more
    // than 64 bits hold. The last widths list has empty fields, a negative number, one beyond 32
    // bits and one with a plus sign.
    const Seed seeds[] = {
        {"defaults", "0x0A1B2C30", "C:\\Games\\Zelkor.exe", 260, {}, {}, 512},
        {"a-stored-layout",
         " -0X7fffffff",
         "C:/Zelkor/Zelkor.exe",
         40,
         {{0, "2"},
          {1, "-100"},
          {2, "700"},
          {3, "50"},
          {4, "600"},
          {5, "1"},
          {6, "120"},
          {pageKey(1, 0), "1"},
          {pageKey(1, 6), "1"},
          {pageKey(2, 9), widths},
          {pageKey(2, 10), reversed},
          {pageKey(4, 10), order}},
         {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
         120},
        {"values-out-of-range",
         "123456789ABCDEF01",
         "Zelkor.exe",
         12,
         {{0, "7"},
          {1, "2147483647"},
          {2, "-2147483648"},
          {pageKey(3, 6), "5"},
          {pageKey(1, 10), "ERROR"},
          {pageKey(3, 9), ",,,,-1,99999999999,+7"}},
         {{-100, -100, 0, 0}},
         5},
    };
    for (const Seed& s : seeds) {
        Bytes out;
        out.push_back(static_cast<std::uint8_t>(s.address.size()));
        PutText(out, s.address);
        out.push_back(static_cast<std::uint8_t>(s.exe.size()));
        PutText(out, s.exe);
        // Two bytes, low one first: 260 is written as 04 01. The text lengths above take one byte
        // and so end at 255.
        out.push_back(static_cast<std::uint8_t>(s.capacity));
        out.push_back(static_cast<std::uint8_t>(s.capacity >> 8));
        out.push_back(static_cast<std::uint8_t>(s.entries.size()));
        for (const Entry& e : s.entries) {
            out.push_back(e.key);
            // Two bytes here, since a value can be a list with an entry for every column.
            out.push_back(static_cast<std::uint8_t>(e.value.size()));
            out.push_back(static_cast<std::uint8_t>(e.value.size() >> 8));
            PutText(out, e.value);
        }
        out.push_back(static_cast<std::uint8_t>(s.monitors.size()));
        for (const ScreenRect& m : s.monitors) {
            for (std::int32_t v : {m.left, m.top, m.right, m.bottom}) {
                // Negative corners go out in two's complement: -100 becomes 0xFFFFFF9C.
                PutWord(out, static_cast<std::uint32_t>(v));
            }
        }
        out.push_back(static_cast<std::uint8_t>(s.listSize));
        out.push_back(static_cast<std::uint8_t>(s.listSize >> 8));
        Write("settings", s.name, out);
    }
}

// ---- cells ----------------------------------------------------------------------------------

void CellsSeeds(DemoWorld& world) {
    using Reader = ResultCode (*)(std::int32_t*, HorseRow**, HorseFilter);
    struct Seed {
        const char* name;
        HorseCategory category;
        Reader read;
        std::uint8_t capacity;
        std::uint8_t keys[4], directions[4];
        std::vector<std::uint8_t> clicks;
    };
    // 9999 % 256 is 15, because a key has only one byte in the input. The last seed pairs the
    // broodmare reader with a category number that is cast and not named.
    const Seed seeds[] = {
        {"young-horses",
         YoungHorseCategory,
         ReadYoungHorses,
         255,
         {0, 1, 9999 % 256, 0},
         {0, 1, 0, 0},
         {0, 0, 45}},
        {"racehorses-short-cells",
         RacehorseCategory,
         ReadRacehorses,
         8 + 12,
         {20, 33, 3, 1},
         {1, 0, 0, 1},
         {20, 33}},
        {"stallions-tiny-cells",
         StallionCategory,
         ReadStallions,
         8 + 3,
         {34, 44, 0, 0},
         {0, 0, 1, 0},
         {34}},
        {"broodmares-no-buffer",
         BroodmareCategory,
         ReadBroodmares,
         6,
         {39, 43, 38, 0},
         {0, 1, 0, 0},
         {39, 39, 43}},
        {"no-category",
         static_cast<HorseCategory>(0x30),
         ReadBroodmares,
         8 + 99,
         {0, 1, 2, 3},
         {0, 0, 0, 0},
         {0}},
    };
    for (const Seed& s : seeds) {
        // The reader needs an open game, so the order is open, read, close. The rows are copied
        // after the game is closed and then freed.
        OpenGameOn(world.memory, 0, world.addresses);
        std::int32_t count = 0;
        HorseRow* rows = nullptr;
        s.read(&count, &rows, {0xFF, 0x08, 0x08, 1, 0});
        CloseGame();
        Bytes out = {static_cast<std::uint8_t>(s.category), 0, s.capacity};
        out.insert(out.end(), s.keys, s.keys + 4);
        out.insert(out.end(), s.directions, s.directions + 4);
        out.push_back(static_cast<std::uint8_t>(s.clicks.size()));
        out.insert(out.end(), s.clicks.begin(), s.clicks.end());
        // At most eight rows, which keeps the seed small and the count within its one byte.
        const std::int32_t taken = std::min(count, 8);
        out.push_back(static_cast<std::uint8_t>(taken));
        // The rows are copied as they lie in memory, so a change to HorseRow's layout makes these
        // seeds stale and they have to be written again.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(rows);
        out.insert(out.end(), bytes, bytes + taken * sizeof(HorseRow));
        FreeHorseRows(rows);
        // A name of the game's code: katakana, digits, letters, a byte without a character.
        out.insert(out.end(), {0x10, 0x20, 0x57, 0x61, 0x6B, 0x85, 0x9F, 0xAC, 0xB6, 0xFE});
        Write("cells", s.name, out);
    }
}

// ---- diff ----------------------------------------------------------------------------------

// The small world a season on, laid out elsewhere: every horse a year older, the yearlings gone
// to the racehorse table and a new foal born, one racehorse grown and the player's first one sold.
bool BuildSeasonOn(DemoWorld& world) {
    // Starts from the same description as the small world and edits it slot by slot. Each record
    // is copied out, changed and put back under its own slot, so a horse keeps its place in the
    // table.
    demo::WorldBuilder b;
    DescribeSmallWorld(b);
    // Empty slots are marked by their ability index. They are skipped, or they would be aged like
    // horses.
    const auto used = [](const auto& f) { return f.abilityIndex != demo::kEmptyAbility; };
    for (std::size_t slot = 0; slot < b.YoungHorses().size(); ++slot) {
        demo::YoungHorseFields f = b.YoungHorses()[slot];
        if (!used(f)) continue;
        // Tested before the year is added: a foal of age 0 becomes 1 and stays, while one already
        // at 1 leaves the table. The other way round, the foals would be cleared too.
        if (f.age >= 1) {
            f = {};  // a yearling is a racehorse now
        } else {
            ++f.age;
        }
        b.PutYoungHorse(static_cast<std::uint16_t>(slot), f);
    }
    // Put in after the loop, so the new foal is not aged with the others.
    b.PutYoungHorse(7,
                    {.abilityIndex = b.AddAbility({.speed = 80, .farmCode = 30}), .ownerCode = 43});
    for (std::size_t slot = 0; slot < b.Racehorses().size(); ++slot) {
        demo::RacehorseFields f = b.Racehorses()[slot];
        if (!used(f)) continue;
        ++f.age;
        if (slot == 0) f.ownerCode = 7;
        // The horse gets a new ability record, so its ability index changes along with its
        // figures.
        if (slot == 1)
            f.abilityIndex = b.AddAbility({.speed = 127, .stamina = 40, .farmCode = 220});
        b.PutRacehorse(static_cast<std::uint16_t>(slot), f);
    }
    for (std::size_t slot = 0; slot < b.Stallions().size(); ++slot) {
        demo::StallionFields f = b.Stallions()[slot];
        if (!used(f)) continue;
        ++f.age;
        b.PutStallion(static_cast<std::uint16_t>(slot), f);
    }
    for (std::size_t slot = 0; slot < b.Broodmares().size(); ++slot) {
        demo::BroodmareFields f = b.Broodmares()[slot];
        if (!used(f)) continue;
        ++f.age;
        b.PutBroodmare(static_cast<std::uint16_t>(slot), f);
    }
    // The base is 16 MiB higher, so no table is found at its earlier address and the two states
    // can be matched only by what they hold.
    return b.Build(kSmallWorldBase + 0x01000000, world);
}

// A state as the target reads it: the fifteen values, then the regions, the page's table whole.
Bytes DiffStateBytes(const DemoWorld& world, int tab) {
    Bytes out;
    for (std::uint32_t value : world.values) PutWord(out, value);
    const Bytes regions =
        WorldRegions(world, TableBit(PageKindOfTab(tab)->tableValue) | kGrowthTables, false);
    out.insert(out.end(), regions.begin(), regions.end());
    return out;
}

void DiffSeeds(const DemoWorld& world) {
    DemoWorld later;
    if (!BuildSeasonOn(later)) {
        std::fprintf(stderr, "the world a season on cannot be built\n");
        std::exit(1);
    }
    // Box n of the input's bits is IDC_CHK1 + n: 0 日, 1 米, 2 欧, 3 自, 4 and 5 the ages,
    // 6 セ or 古, 7 成長反映, 8 海外馬カナ.
    struct Seed {
        const char* name;
        std::uint8_t tab;
        // Sixteen bits, because box 8 does not fit in a byte: boxes 0 and 8 together are 0x0101.
        std::uint16_t boxes;
        std::vector<std::uint8_t> clicks;
        bool sameState;
    };
    const Seed seeds[] = {
        {"racehorses-a-season-on", 1, 0, {}, false},
        {"racehorses-own-by-speed", 1, 1u << 3, {3}, false},
        {"racehorses-age2-grown", 1, 1u << 4 | 1u << 7, {}, false},
        {"young-age0-growth", 0, 1u << 4 | 1u << 7, {1}, false},
        {"broodmares-japan-kana", 3, 1u << 0 | 1u << 8, {}, false},
        {"stallions-same-state", 2, 1u << 3, {}, true},
    };
    for (const Seed& s : seeds) {
        Bytes out = {s.tab, static_cast<std::uint8_t>(s.boxes),
                     static_cast<std::uint8_t>(s.boxes >> 8),
                     static_cast<std::uint8_t>(s.clicks.size())};
        out.insert(out.end(), s.clicks.begin(), s.clicks.end());
        const Bytes before = DiffStateBytes(world, s.tab);
        // With `sameState` the world is compared with itself, a diff that has no change to find.
        const Bytes after = DiffStateBytes(s.sameState ? world : later, s.tab);
        // The length of the first state, low byte first, tells where the second one begins; the
        // second runs to the end of the input. The first state must therefore stay below 65536
        // bytes.
        out.push_back(static_cast<std::uint8_t>(before.size()));
        out.push_back(static_cast<std::uint8_t>(before.size() >> 8));
        out.insert(out.end(), before.begin(), before.end());
        out.insert(out.end(), after.begin(), after.end());
        Write("diff", s.name, out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER (fuzz/corpus)\n", argv[0]);
        return 2;
    }
    // Has to come before the seed functions, which all write below this folder.
    corpus = argv[1];
    DemoWorld world;
    // The seed functions share this world. FamilySeed and DiffSeeds build changed ones of their
    // own and leave it as it is.
    if (!BuildSmallWorld(world)) return 1;
    ImageSeeds(world);
    FamilySeed();
    SnapshotSeeds(world);
    CaptureSeeds(world);
    CliSeeds();
    SettingsSeeds();
    CellsSeeds(world);
    DiffSeeds(world);
    std::printf("%d seeds written to %s\n", written, argv[1]);
    return 0;
}
