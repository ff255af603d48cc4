// The simulated game's whole process: the world's tables at an address of the seed, the static
// words that lead to them, the traps around them, and filler memory.
#include "demo/demo_process.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "demo/demo_random.h"
#include "demo/world_builder.h"
#include "horses/game_tables.h"

namespace {

using namespace game_value;

constexpr std::uint32_t kTwoGiB = 0x80000000u;
constexpr std::uint32_t kMegabyte = 0x100000u;

// The tables move in steps of this many bytes from one seed to the next.
constexpr std::uint32_t kTableBaseStep = 0x00400000;
constexpr std::uint32_t kTableBaseSteps = 16;

// Where the game's own globals start among the static words: the fifteen words, one every
// kGlobalStride bytes, the dictionary's count right behind the dictionary's address; then the
// traps. The seed moves them, as another build of the game keeps them elsewhere.
constexpr std::uint32_t kGlobalsOffset = 0x400;
constexpr std::uint32_t kGlobalsShiftStep = 0x20;
constexpr std::uint32_t kGlobalStride = 0x10;
constexpr std::uint32_t kGlobalsSize = 0x200;
constexpr std::uint32_t kSecondRacehorseWord = 0x180;
constexpr std::uint32_t kMidTableWord = 0x190;
constexpr std::uint32_t kBrokenStallionsWord = 0x1A0;
constexpr std::uint32_t kCountDecoyWord = 0x1B0;
constexpr std::uint32_t kAmbiguousWord = 0x1C0;
constexpr std::uint32_t kCommandLineWord = 0x1D0;
// Further copies of the count, far from the globals.
constexpr std::uint32_t kFarCountDecoys[] = {0x40, 0x1F00};
// The broodmare record the word into the middle of the table points at.
constexpr std::uint32_t kMidTableRecord = 137;
// Where the stale broodmare copy's address is kept in the page the game allocates for it.
constexpr std::uint32_t kStaleCopyWord = 0x20;

constexpr std::uint32_t RoundToPage(std::uint64_t n) {
    return static_cast<std::uint32_t>((n + kDemoPage - 1) / kDemoPage * kDemoPage);
}

void PutWord(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Hands out allocated memory behind the world, each block on its own pages behind a gap page.
class Allocator {
public:
    Allocator(ImageMemory& memory, std::uint32_t at) : memory_(memory), next_(at) {}
    // Null when the block would pass 2 GiB.
    std::uint8_t* Allocate(std::uint32_t length, std::uint32_t& address) {
        const std::uint64_t end = std::uint64_t{next_} + RoundToPage(length);
        if (end + kDemoPage > kTwoGiB) return nullptr;
        address = next_;
        next_ = static_cast<std::uint32_t>(end + kDemoPage);
        return memory_.Map(address, RoundToPage(length));
    }

private:
    ImageMemory& memory_;
    std::uint32_t next_;
};

// A copy of the `records` records of `table` at `from`, allocated anew; its address, or 0.
std::uint32_t CopyTable(ImageMemory& memory, Allocator& allocator, std::uint32_t from,
                        std::uint32_t length) {
    std::vector<std::uint8_t> bytes(length);
    if (!memory.Read(from, bytes.data(), length)) return 0;
    std::uint32_t address = 0;
    std::uint8_t* copy = allocator.Allocate(length, address);
    if (copy == nullptr) return 0;
    std::copy(bytes.begin(), bytes.end(), copy);
    return address;
}

// The stallion table with every horse's ability and pedigree indices drawn at random: records of
// the right size whose indices lead to nothing the game keeps.
std::uint32_t BrokenStallions(const demo::WorldBuilder& builder, Allocator& allocator,
                              DemoRandom& random) {
    std::uint32_t address = 0;
    std::uint8_t* block = allocator.Allocate(kStallionRecordSize * kStallionCapacity, address);
    if (block == nullptr) return 0;
    const auto& stallions = builder.Stallions();
    for (std::uint32_t i = 0; i < stallions.size() && i < kStallionCapacity; ++i) {
        demo::StallionFields f = stallions[i];
        if (f.abilityIndex != demo::kEmptyAbility) {
            f.abilityIndex = random.Below(kEmptyAbilityIndex);
            f.pedigreeIndex = random.Below(0x10000);
        }
        demo::EncodeStallion(f, block + i * kStallionRecordSize);
    }
    return address;
}

// The runtime's copy of the command line, as a C runtime keeps it: an array of pointers to
// UTF-16 texts, first in the heap the game allocated, whose other blocks hold what the program
// put there. One static word leads to it and no table's rules hold on it: memory that only a
// table known by what leads to it could be taken for, while nothing leads into any candidate.
std::uint32_t CommandLine(Allocator& allocator, std::uint32_t seed) {
    static const char* const kArguments[] = {"Z:\\games\\WinningPost8\\WP8.EXE", "--seed", "8"};
    constexpr std::uint32_t kCount = std::size(kArguments);
    constexpr std::uint32_t kHeapBytes = 0x30000;
    std::uint32_t address = 0;
    std::uint8_t* block = allocator.Allocate(kHeapBytes, address);
    if (block == nullptr) return 0;
    FillDemoFiller(seed, address, block, kHeapBytes);
    std::memset(block, 0, kDemoPage);
    std::uint32_t text = 4 * (kCount + 1);
    for (std::uint32_t n = 0; n < kCount; ++n) {
        PutWord(block + 4 * n, address + text);
        for (const char* c = kArguments[n]; *c != 0; ++c, text += 2) block[text] = *c;
        text += 2;
    }
    return address;
}

// The static words around the game's globals: zeros, small numbers, and pointers into the image
// and into memory the game allocated, as any program's static data holds them.
void FillStaticNoise(DemoProcess& p, std::uint32_t globals, std::uint32_t heapObject,
                     DemoRandom& random) {
    for (std::uint32_t at = 0; at < kDemoStaticSize; at += 4) {
        if (at >= globals && at < globals + kGlobalsSize) continue;
        std::uint32_t value = 0;
        const std::uint32_t kind = random.Below(10);
        if (kind >= 4 && kind < 6) value = random.Between(1, 1000);
        if (kind == 6) value = p.staticAddress + 4 * random.Below(kDemoStaticSize / 4);
        if (kind == 7) value = kDemoImageBase + kDemoCodeOffset + random.Below(kDemoCodeSize);
        if (kind == 8) value = heapObject + 4 * random.Below(kDemoPage / 4);
        if (kind == 9) value = random.Next();
        PutWord(p.statics.data() + at, value);
    }
}

// The PE headers of the image built here: code, static data and read-only data as sections.
void WriteProgramHeaders(std::uint8_t* program) {
    constexpr std::uint32_t kPeHeader = 0x40;
    constexpr std::uint32_t kSectionTable = kPeHeader + 4 + 20;
    struct Section {
        std::uint32_t offset, size, flags;
    };
    constexpr Section kSections[] = {
        {kDemoCodeOffset, kDemoCodeSize, 0x60000020u},      // code: execute, read
        {kDemoStaticOffset, kDemoStaticSize, 0xC0000040u},  // data: read, write
        {kDemoReadOnlyOffset, kDemoImageSize - kDemoReadOnlyOffset, 0x40000040u},  // read only
    };
    program[0] = 'M';
    program[1] = 'Z';
    PutWord(program + 0x3C, kPeHeader);
    PutWord(program + kPeHeader, 0x00004550);  // "PE\0\0"
    program[kPeHeader + 4 + 2] = static_cast<std::uint8_t>(std::size(kSections));
    for (std::size_t n = 0; n < std::size(kSections); ++n) {
        std::uint8_t* entry = program + kSectionTable + 40 * n;
        PutWord(entry + 8, kSections[n].size);
        PutWord(entry + 12, kSections[n].offset);
        PutWord(entry + 36, kSections[n].flags);
    }
}

}  // namespace

std::uint32_t DemoTableBase(std::uint32_t seed) {
    return kDemoBase + (seed % kTableBaseSteps) * kTableBaseStep;
}

bool BuildDemoProcess(const DemoProcessOptions& o, DemoProcess& p) {
    const std::uint32_t tableBase = o.tableBase != 0 ? o.tableBase : DemoTableBase(o.seed);
    if (o.staticAddress % 4 != 0 || o.fillerMegabytes > kDemoMaxFillerMegabytes) return false;
    p = DemoProcess{};
    p.seed = o.seed;
    p.staticAddress = o.staticAddress;
    demo::WorldBuilder builder;
    DescribeDemoWorld(o.seed, builder);
    if (!builder.Build(tableBase, p.world)) return false;
    const std::uint32_t* values = p.world.values;
    const auto valueOf = [values](int key) { return values[key - 1]; };

    DemoRandom random(o.seed ^ 0x57A71C00u);
    Allocator allocator(p.world.memory, tableBase + builder.Span());
    std::uint32_t heapObject = 0;
    std::uint8_t* seasonRecords = allocator.Allocate(kDemoPage, heapObject);
    const std::uint32_t broodmareBytes = kBroodmareRecordSize * kBroodmareCapacity;
    const std::uint32_t staleCopy =
        CopyTable(p.world.memory, allocator, valueOf(kBroodmares), broodmareBytes);
    const std::uint32_t brokenStallions = BrokenStallions(builder, allocator, random);
    const std::uint32_t commandLine = CommandLine(allocator, o.seed);
    std::uint32_t ambiguousCopy = 0;
    if (const GameTable* table = TableOfGameValue(o.ambiguousKey)) {
        const std::uint32_t records = TableRecords(*table, valueOf(kNamePieceCount));
        ambiguousCopy = CopyTable(p.world.memory, allocator, valueOf(o.ambiguousKey),
                                  records * table->recordSize);
        if (ambiguousCopy == 0) return false;
    }
    if (seasonRecords == nullptr || staleCopy == 0 || brokenStallions == 0 || commandLine == 0)
        return false;
    // Last season's broodmares: the game keeps them, but only its allocated memory knows where.
    PutWord(seasonRecords + kStaleCopyWord, staleCopy);

    p.statics.assign(kDemoStaticSize, 0);
    const std::uint32_t globals = kGlobalsOffset + (o.seed % 16) * kGlobalsShiftStep;
    FillStaticNoise(p, globals, heapObject, random);
    std::uint8_t* g = p.statics.data() + globals;
    for (int key = 1; key <= kGameValueCount; ++key) {
        const std::uint32_t offset = key == kNamePieceCount
                                         ? kGlobalStride * (kNamePieces - 1) + 4
                                         : kGlobalStride * static_cast<std::uint32_t>(key - 1);
        p.world.addresses[key - 1] = p.staticAddress + globals + offset;
        PutWord(g + offset, key == o.missingKey ? 0 : valueOf(key));
    }
    PutWord(g + kSecondRacehorseWord, valueOf(kRacehorses));
    PutWord(g + kMidTableWord, valueOf(kBroodmares) + kMidTableRecord * kBroodmareRecordSize);
    PutWord(g + kBrokenStallionsWord, brokenStallions);
    PutWord(g + kCountDecoyWord, valueOf(kNamePieceCount));
    PutWord(g + kCommandLineWord, commandLine);
    for (std::uint32_t at : kFarCountDecoys)
        PutWord(p.statics.data() + at, valueOf(kNamePieceCount));
    if (ambiguousCopy != 0) PutWord(g + kAmbiguousWord, ambiguousCopy);

    if (o.fillerMegabytes > 0) {
        p.filler = {kDemoFillerBase, o.fillerMegabytes * kMegabyte};
        if (std::uint64_t{p.filler.address} + p.filler.length > kTwoGiB) return false;
    }
    return true;
}

void FillDemoFiller(std::uint32_t seed, std::uint32_t address, std::uint8_t* bytes,
                    std::uint32_t length) {
    for (std::uint32_t at = 0; at < length; at += kDemoPage) {
        const std::uint32_t page = (address + at) / kDemoPage;
        const std::uint32_t size = std::min(kDemoPage, length - at);
        if (page % 3 == 2) {
            std::memset(bytes + at, 0, size);
            continue;
        }
        DemoRandom random(seed ^ (page * 0x9E3779B9u));
        for (std::uint32_t i = 0; i < size; i += 4) {
            const std::uint32_t word = random.Next();
            std::memcpy(bytes + at + i, &word, std::min<std::uint32_t>(4, size - i));
        }
    }
}

bool WholeDemoMemory(const DemoProcess& p, ImageMemory& memory, SnapshotImage& image) {
    if (p.staticAddress != kDemoImageBase + kDemoStaticOffset) return false;
    memory = p.world.memory;
    std::uint8_t* program = memory.Map(kDemoImageBase, kDemoImageSize);
    if (program == nullptr) return false;
    WriteProgramHeaders(program);
    FillDemoFiller(p.seed, kDemoImageBase + kDemoCodeOffset, program + kDemoCodeOffset,
                   kDemoCodeSize);
    std::copy(p.statics.begin(), p.statics.end(), program + kDemoStaticOffset);
    const char kReadOnly[] = "WinningPost8 simulated for Zelkor";
    std::copy(kReadOnly, kReadOnly + sizeof kReadOnly, program + kDemoReadOnlyOffset);
    if (p.filler.length > 0) {
        std::uint8_t* filler = memory.Map(p.filler.address, p.filler.length);
        if (filler == nullptr) return false;
        FillDemoFiller(p.seed, p.filler.address, filler, p.filler.length);
    }
    image.whole = true;
    image.ranges = {{kDemoImageBase, kDemoImageBase + kDemoImageSize}};
    return true;
}
