// The simulated game's whole process: the world's tables placed in a heap as a game allocates
// them, the static data whose manager structs lead to them, the traps around them, the command
// line and environment, and filler memory.
#include "demo/demo_process.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "demo/demo_heap.h"
#include "demo/demo_heap_objects.h"
#include "demo/demo_random.h"
#include "demo/demo_statics.h"
#include "demo/world_builder.h"
#include "horses/game_tables.h"

namespace {

using namespace game_value;
using demo::DemoHeap;
using demo::DemoStatics;
using Part = DemoStatics::Part;

constexpr std::uint32_t kTwoGiB = 0x80000000u;
constexpr std::uint32_t kMegabyte = 0x100000u;

// The heap moves in steps of this many bytes from one seed to the next; its first 64 KiB stay
// unmapped.
constexpr std::uint32_t kTableBaseStep = 0x00400000;
constexpr std::uint32_t kTableBaseSteps = 16;
constexpr std::uint32_t kHeapOffset = 0x10000;
// Blocks from this size on get a virtual allocation of their own, this far into it.
constexpr std::uint32_t kLargeBlock = 0x80000;
constexpr std::uint32_t kLargeHeader = 0x20;
// The broodmare record the word into the middle of the table points at.
constexpr std::uint32_t kMidTableRecord = 137;
// Where the stale broodmare copy's address is kept in the heap object that knows it.
constexpr std::uint32_t kStaleCopyWord = 0x20;
// Tables that the game may keep as arrays in its own static data.
constexpr int kStaticTableKeys[] = {kSireLines, kYoungHorseGrowth, kFemaleLines};

void PutWord(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, 4);
}

template <class T>
void Shuffle(std::vector<T>& items, DemoRandom& random) {
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[random.Below(static_cast<std::uint32_t>(i))]);
    }
}

// Places `bytes` in the heap as the game allocates an array: from `new[]`, 4 bytes into its
// block behind its element count; either exactly as long as its records or with unused bytes
// behind. Large ones in an allocation of their own. Its address, or 0.
std::uint32_t PlaceArray(DemoHeap& heap, DemoRandom& random, const std::vector<std::uint8_t>& bytes,
                         std::uint32_t records, bool newArray, bool exact) {
    const std::uint32_t prefix = newArray ? 4 : 0;
    const auto length = static_cast<std::uint32_t>(bytes.size()) + prefix;
    std::uint32_t block = 0;
    std::uint8_t* at = length >= kLargeBlock
                           ? heap.AllocateLarge(length, kLargeHeader, block)
                           : heap.Allocate(length, block, exact ? 0 : 8 * random.Between(1, 32));
    if (at == nullptr) return 0;
    if (newArray) PutWord(at, records);
    std::copy(bytes.begin(), bytes.end(), at + prefix);
    return block + prefix;
}

// The stallion table with every horse's ability and pedigree indices drawn at random: records of
// the right size whose indices lead to nothing the game keeps.
std::vector<std::uint8_t> BrokenStallions(const demo::WorldBuilder& builder, DemoRandom& random) {
    std::vector<std::uint8_t> block(kStallionRecordSize * kStallionCapacity);
    const auto& stallions = builder.Stallions();
    for (std::uint32_t i = 0; i < stallions.size() && i < kStallionCapacity; ++i) {
        demo::StallionFields f = stallions[i];
        if (f.abilityIndex != demo::kEmptyAbility) {
            f.abilityIndex = random.Below(kEmptyAbilityIndex);
            f.pedigreeIndex = random.Below(0x10000);
        }
        demo::EncodeStallion(f, block.data() + i * kStallionRecordSize);
    }
    return block;
}

// A text in code page 932 and in UTF-16, as the process keeps each twice.
struct TwoTexts {
    std::string ansi;
    std::u16string wide;
};

TwoTexts Ascii(const std::string& text) {
    return {text, std::u16string(text.begin(), text.end())};
}

// The command line's arguments and the environment, drawn for the seed: started with "." or
// with a whole long folder path, as the tests and the run command start WP8.EXE.
void DrawCommandLine(DemoRandom& random, std::uint32_t seed, std::vector<TwoTexts>& arguments,
                     std::vector<TwoTexts>& environment) {
    arguments.push_back(Ascii(random.Percent(50)
                                  ? "C:\\Games\\WinningPost8\\WP8.EXE"
                                  : "Z:\\home\\player\\Games\\WinningPost8\\WP8.EXE"));
    arguments.push_back(Ascii(random.Percent(50) ? "."
                                                 : "C:\\users\\player\\Temp\\zelkor-tests-" +
                                                       std::to_string(random.Below(100000)) +
                                                       "\\build\\windows\\bin"));
    arguments.push_back(Ascii("--seed"));
    arguments.push_back(Ascii(std::to_string(seed)));
    for (const char* v :
         {"ALLUSERSPROFILE=C:\\ProgramData", "COMPUTERNAME=GAMEPC", "NUMBER_OF_PROCESSORS=8",
          "OS=Windows_NT", "PATH=C:\\windows\\system32;C:\\windows;C:\\windows\\system32\\wbem",
          "PROCESSOR_ARCHITECTURE=x86", "SystemRoot=C:\\windows", "TEMP=C:\\users\\player\\Temp",
          "USERNAME=player", "windir=C:\\windows"}) {
        environment.push_back(Ascii(v));
    }
    environment.push_back(
        {"USERPROFILE=C:\\users\\プレイヤー", u"USERPROFILE=C:\\users\\プレイヤー"});
    if (random.Percent(50)) environment.push_back(Ascii("WINEPREFIX=/home/player/.wine"));
}

// A text in its own heap block, terminated; its address.
std::uint32_t PutText(DemoHeap& heap, const std::string& text) {
    std::uint32_t address = 0;
    std::uint8_t* at = heap.Allocate(static_cast<std::uint32_t>(text.size() + 1), address);
    if (at != nullptr) std::memcpy(at, text.data(), text.size());
    return at != nullptr ? address : 0;
}
std::uint32_t PutText(DemoHeap& heap, const std::u16string& text) {
    std::uint32_t address = 0;
    std::uint8_t* at = heap.Allocate(static_cast<std::uint32_t>(2 * (text.size() + 1)), address);
    for (std::size_t i = 0; at != nullptr && i < text.size(); ++i) {
        at[2 * i] = static_cast<std::uint8_t>(text[i]);
        at[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return at != nullptr ? address : 0;
}

// An array of pointers to `texts`, each in a block of its own, ending in a null pointer.
template <class Text>
std::uint32_t PutPointers(DemoHeap& heap, const std::vector<Text>& texts) {
    std::vector<std::uint32_t> pointers;
    for (const Text& t : texts) pointers.push_back(PutText(heap, t));
    std::uint32_t address = 0;
    std::uint8_t* at =
        heap.Allocate(static_cast<std::uint32_t>(4 * (pointers.size() + 1)), address);
    for (std::size_t i = 0; at != nullptr && i < pointers.size(); ++i)
        PutWord(at + 4 * i, pointers[i]);
    return at != nullptr ? address : 0;
}

// The command line and the environment as the system keeps them (UTF-16, one block of
// "NAME=value" texts) and as a C runtime keeps them (both codes, arrays of pointers). The C
// runtime's globals are returned in `runtime`: _acmdln, _wcmdln, __argc, __argv, __wargv,
// _environ, _wenviron.
bool PutCommandLine(DemoHeap& heap, DemoRandom& random, std::uint32_t seed,
                    std::uint32_t (&runtime)[7]) {
    std::vector<TwoTexts> arguments, environment;
    DrawCommandLine(random, seed, arguments, environment);
    std::string ansiLine;
    std::u16string wideLine, wideEnvironment;
    std::vector<std::string> ansiArguments, ansiEnvironment;
    std::vector<std::u16string> wideArguments, wideEnvironmentTexts;
    for (const TwoTexts& a : arguments) {
        const bool quoted = a.ansi.find(' ') != std::string::npos || &a == &arguments[0];
        ansiLine += (ansiLine.empty() ? "" : " ") + (quoted ? "\"" + a.ansi + "\"" : a.ansi);
        wideLine += (wideLine.empty() ? u"" : u" ") + (quoted ? u"\"" + a.wide + u"\"" : a.wide);
        ansiArguments.push_back(a.ansi);
        wideArguments.push_back(a.wide);
    }
    for (const TwoTexts& e : environment) {
        wideEnvironment += e.wide + u'\0';
        ansiEnvironment.push_back(e.ansi);
        wideEnvironmentTexts.push_back(e.wide);
    }
    // The system's process parameters: the program's path, the command line, the environment.
    const std::uint32_t imagePath = PutText(heap, arguments[0].wide);
    const std::uint32_t commandLine = PutText(heap, wideLine);
    const std::uint32_t environmentBlock = PutText(heap, wideEnvironment);
    std::uint32_t parameters = 0;
    std::uint8_t* p = heap.Allocate(0x90, parameters);
    if (p == nullptr || imagePath == 0 || commandLine == 0 || environmentBlock == 0) return false;
    PutWord(p, 0x90);
    PutWord(p + 4, 0x90);
    PutWord(p + 8, 1);
    const auto putString = [p](std::uint32_t at, std::size_t characters, std::uint32_t address) {
        const auto bytes = static_cast<std::uint32_t>(2 * characters);
        PutWord(p + at, bytes | (bytes + 2) << 16);
        PutWord(p + at + 4, address);
    };
    putString(0x38, arguments[0].wide.size(), imagePath);
    putString(0x40, wideLine.size(), commandLine);
    PutWord(p + 0x48, environmentBlock);
    // The C runtime's copies.
    runtime[0] = PutText(heap, ansiLine);
    runtime[1] = PutText(heap, wideLine);
    runtime[2] = static_cast<std::uint32_t>(arguments.size());
    runtime[3] = PutPointers(heap, ansiArguments);
    runtime[4] = PutPointers(heap, wideArguments);
    runtime[5] = PutPointers(heap, ansiEnvironment);
    runtime[6] = PutPointers(heap, wideEnvironmentTexts);
    return std::none_of(std::begin(runtime), std::end(runtime),
                        [](std::uint32_t v) { return v == 0; });
}

// A small struct of counts and flags in static data with `value` at one of its words; where
// that word lies, or 0.
std::uint32_t PutInStruct(DemoStatics& statics, DemoRandom& random, std::uint32_t value,
                          Part part) {
    const std::uint32_t words = random.Between(4, 12);
    std::uint32_t offset = 0;
    if (!statics.Reserve(random, 4 * words, part, offset)) return 0;
    const std::uint32_t at = random.Below(words);
    for (std::uint32_t w = 0; w < words; ++w) {
        statics.Put(offset + 4 * w, w == at ? value : random.Below(random.Percent(50) ? 8 : 400));
    }
    return offset + 4 * at;
}

Part AnyPart(DemoRandom& random, std::uint32_t bssPercent) {
    return random.Percent(bssPercent) ? Part::Bss : Part::Data;
}

}  // namespace

std::uint32_t DemoTableBase(std::uint32_t seed) {
    return kDemoBase + (seed % kTableBaseSteps) * kTableBaseStep;
}

bool BuildDemoProcess(const DemoProcessOptions& o, DemoProcess& p) {
    const std::uint32_t tableBase = o.tableBase != 0 ? o.tableBase : DemoTableBase(o.seed);
    if (o.staticAddress % 4 != 0 || o.bssAddress % 4 != 0 || tableBase % kDemoPage != 0 ||
        o.fillerMegabytes > kDemoMaxFillerMegabytes)
        return false;
    p = DemoProcess{};
    p.seed = o.seed;
    demo::WorldBuilder builder;
    DescribeDemoWorld(o.seed, builder);
    // The tables' records, as the builder lays them out, to be placed where the game keeps them.
    DemoWorld laid;
    if (!builder.Build(kDemoBase, laid)) return false;
    const std::uint32_t count = laid.values[kNamePieceCount - 1];
    std::vector<std::uint8_t> tables[kGameValueCount + 1];
    std::uint32_t records[kGameValueCount + 1] = {};
    for (int key = 1; key <= kGameValueCount; ++key) {
        const GameTable* table = TableOfGameValue(key);
        if (table == nullptr) continue;
        records[key] = TableRecords(*table, count);
        tables[key].resize(std::size_t{records[key]} * table->recordSize);
        if (!laid.memory.Read(laid.values[key - 1], tables[key].data(), tables[key].size()))
            return false;
    }
    laid = DemoWorld{};

    DemoRandom random(o.seed ^ 0x57A71C00u);
    // Static data of a game's size, split between .data and .bss.
    const std::uint32_t staticBytes = kMegabyte + 0x10000 * random.Below(12);
    const std::uint32_t dataBytes = staticBytes * random.Between(30, 60) / 100 / 16 * 16;
    const std::uint32_t bssBytes = staticBytes - dataBytes;
    p.ownImage = o.staticAddress == 0;
    if (p.ownImage) {
        p.image = demo::DrawDemoImage(random, dataBytes, bssBytes);
        p.staticAddress = p.image.Statics(kDemoImageBase);
        p.bssAddress = p.image.BssAddress(kDemoImageBase);
    } else {
        p.staticAddress = o.staticAddress;
        p.bssAddress = o.bssAddress != 0 ? o.bssAddress : o.staticAddress + dataBytes;
    }
    DemoStatics statics(p.staticAddress, dataBytes, p.bssAddress, bssBytes);

    // One small table is an array in the static data.
    const int staticKey = kStaticTableKeys[random.Below(std::size(kStaticTableKeys))];
    std::uint32_t values[kGameValueCount] = {};
    std::uint32_t staticTable = 0;
    if (!statics.Reserve(random, static_cast<std::uint32_t>(tables[staticKey].size() + 3) / 4 * 4,
                         AnyPart(random, 40), staticTable))
        return false;
    std::copy(tables[staticKey].begin(), tables[staticKey].end(), statics.At(staticTable));
    values[staticKey - 1] = statics.Address(staticTable);
    p.facts.staticTableKey = staticKey;

    // The heap: the command line first, then the large blocks, then the rest among thousands of
    // other objects.
    const std::uint32_t segmentBytes = 16 * kMegabyte + 4 * kMegabyte * random.Below(5);
    DemoHeap heap(p.world.memory, tableBase + kHeapOffset, segmentBytes, random);
    if (!heap.Mapped()) return false;
    demo::HeapObjectTargets targets;
    targets.code = kDemoImageBase + kDemoPage;
    targets.codeBytes = p.ownImage ? p.image.textBytes : 0x10000;
    targets.statics = p.staticAddress;
    targets.staticBytes = dataBytes;
    std::uint32_t runtime[7] = {};
    if (!PutCommandLine(heap, random, o.seed, runtime)) return false;

    struct Item {
        int key;  // a table, or one of the kinds below
        bool large;
    };
    constexpr int kStaleCopy = 100, kBrokenStallions = 101, kAmbiguousCopy = 102;
    std::vector<Item> items;
    for (int key = 1; key <= kGameValueCount; ++key) {
        if (key == kNamePieceCount || key == staticKey) continue;
        items.push_back({key, tables[key].size() >= kLargeBlock});
    }
    items.push_back({kStaleCopy, false});
    items.push_back({kBrokenStallions, false});
    const GameTable* ambiguous = TableOfGameValue(o.ambiguousKey);
    if (ambiguous != nullptr) {
        items.push_back({kAmbiguousCopy, tables[o.ambiguousKey].size() >= kLargeBlock});
    }
    Shuffle(items, random);
    std::stable_partition(items.begin(), items.end(), [](const Item& i) { return i.large; });
    const std::vector<std::uint8_t> broken = BrokenStallions(builder, random);
    const std::uint32_t heapTarget = segmentBytes / 100 * random.Between(80, 92);
    std::uint32_t staleCopy = 0, brokenStallions = 0, ambiguousCopy = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        const Item& item = items[n];
        if (item.large) {
            if (random.Percent(60)) demo::AddLargeObjects(heap, random, 1);
        } else {
            // Other objects before each, so that the tables lie among them.
            demo::FillHeapObjects(
                heap, random,
                heap.Used() + random.Below(heapTarget / static_cast<std::uint32_t>(items.size())),
                targets);
        }
        const bool newArray = random.Percent(30);
        const bool exact = random.Percent(50);
        std::uint32_t address = 0;
        if (item.key == kStaleCopy) {
            address = staleCopy =
                PlaceArray(heap, random, tables[kBroodmares], records[kBroodmares], false, exact);
            heap.Unlisted(staleCopy);
        } else if (item.key == kBrokenStallions) {
            address = brokenStallions =
                PlaceArray(heap, random, broken, kStallionCapacity, false, exact);
        } else if (item.key == kAmbiguousCopy) {
            address = ambiguousCopy = PlaceArray(heap, random, tables[o.ambiguousKey],
                                                 records[o.ambiguousKey], false, true);
        } else {
            address = values[item.key - 1] =
                PlaceArray(heap, random, tables[item.key], records[item.key], newArray, exact);
            if (newArray) p.facts.newArrayKeys |= 1u << item.key;
            // A table that no word is to lead to is no block that others point at.
            if (item.key == o.missingKey) {
                heap.Unlisted(address);
                heap.Unlisted(address - 4);
            }
        }
        if (address == 0) return false;
    }
    // Last season's broodmares: the game keeps them, but only one heap object knows where.
    std::uint32_t holder = 0;
    std::uint8_t* season = heap.Allocate(0x40, holder);
    if (season == nullptr) return false;
    for (std::uint32_t at = 0; at < 0x40; at += 4) PutWord(season + at, random.Below(64));
    PutWord(season + kStaleCopyWord, staleCopy);
    demo::FillHeapObjects(heap, random, heapTarget, targets);
    for (const DemoHeap::Block& b : heap.Blocks()) {
        if (b.address > tableBase + kHeapOffset + segmentBytes)
            p.facts.heapBytes += (b.length + kLargeHeader + kDemoPage - 1) / kDemoPage * kDemoPage;
    }
    p.facts.heapBytes += segmentBytes;
    p.facts.heapBlocks = static_cast<std::uint32_t>(heap.Blocks().size());
    if (std::uint64_t{heap.End()} > kTwoGiB) return false;
    values[kNamePieceCount - 1] = count;

    // The game's manager structs: each keeps a few tables with their counts and capacities, a
    // table of virtual functions and flags, and more pointers into the heap.
    std::vector<int> keys;
    for (int key = 1; key <= kGameValueCount; ++key) {
        if (key != kNamePieceCount) keys.push_back(key);
    }
    Shuffle(keys, random);
    p.facts.countBesideDictionary = random.Percent(50);
    std::uint32_t words[kGameValueCount] = {};  // offsets of the fifteen words
    for (std::size_t k = 0; k < keys.size();) {
        const std::size_t members = std::min<std::size_t>(random.Between(1, 4), keys.size() - k);
        const std::uint32_t extra = random.Between(0, 8);
        const auto length = static_cast<std::uint32_t>(4 * (2 + 3 * members + extra));
        std::uint32_t s = 0;
        if (!statics.Reserve(random, length, AnyPart(random, 75), s)) return false;
        statics.Put(
            s, random.Percent(60) ? targets.code + 4 * random.Below(targets.codeBytes / 4) : 0);
        statics.Put(s + 4, random.Below(16));
        for (std::size_t m = 0; m < members; ++m, ++k) {
            const int key = keys[k];
            const std::uint32_t at = s + static_cast<std::uint32_t>(8 + 12 * m);
            words[key - 1] = at;
            statics.Put(at, key == o.missingKey ? 0 : values[key - 1]);
            const std::uint32_t capacity = records[key];
            statics.Put(at + 4, random.Below(capacity + 1));
            statics.Put(at + 8, random.Percent(50) ? capacity : random.Below(4));
            if (key == kNamePieces && p.facts.countBesideDictionary) {
                words[kNamePieceCount - 1] = at + 4;
                statics.Put(at + 4, count);
            }
        }
        for (std::uint32_t w = 0; w < extra; ++w) {
            const std::uint32_t at = s + static_cast<std::uint32_t>(8 + 12 * members) + 4 * w;
            statics.Put(at, random.Percent(40) ? heap.AnyBlock().address : random.Below(100));
        }
    }
    // Elsewhere, the count stands among other numbers of its kind in a struct of its own.
    if (!p.facts.countBesideDictionary) {
        words[kNamePieceCount - 1] = PutInStruct(statics, random, count, AnyPart(random, 50));
        if (words[kNamePieceCount - 1] == 0) return false;
    }
    if (o.missingKey == kNamePieceCount) statics.Put(words[kNamePieceCount - 1], 0);
    for (int key = 1; key <= kGameValueCount; ++key) {
        p.world.addresses[key - 1] = statics.Address(words[key - 1]);
        p.world.values[key - 1] = values[key - 1];
    }

    // The traps, each in a struct of its own.
    // The racehorse table's second word: of the two, the one written first is the key's.
    const std::uint32_t second =
        PutInStruct(statics, random, values[kRacehorses - 1], AnyPart(random, 50));
    if (second == 0) return false;
    p.world.addresses[kRacehorses - 1] =
        std::min(p.world.addresses[kRacehorses - 1], statics.Address(second));
    const bool placed =
        PutInStruct(statics, random,
                    values[kBroodmares - 1] + kMidTableRecord * kBroodmareRecordSize,
                    AnyPart(random, 50)) != 0 &&
        PutInStruct(statics, random, brokenStallions, AnyPart(random, 50)) != 0 &&
        (ambiguousCopy == 0 ||
         PutInStruct(statics, random, ambiguousCopy, AnyPart(random, 50)) != 0);
    if (!placed) return false;
    for (int copy = 0; copy < 3; ++copy) {
        if (PutInStruct(statics, random, count, AnyPart(random, 50)) == 0) return false;
    }
    // The C runtime's globals.
    std::uint32_t crt = 0;
    if (!statics.Reserve(random, 4 * std::size(runtime), Part::Data, crt)) return false;
    for (std::size_t n = 0; n < std::size(runtime); ++n) {
        statics.Put(crt + static_cast<std::uint32_t>(4 * n), runtime[n]);
    }

    p.facts.staticHeapPointers = statics.FillRest(random, heap, targets);
    p.statics = std::move(statics.Data());
    p.bss = std::move(statics.Bss());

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
    if (!p.ownImage) return false;
    memory = p.world.memory;
    std::uint8_t* program = demo::MapDemoImage(p.image, kDemoImageBase, p.seed, memory);
    if (program == nullptr) return false;
    std::copy(p.statics.begin(), p.statics.end(), program + (p.staticAddress - kDemoImageBase));
    std::copy(p.bss.begin(), p.bss.end(), program + (p.bssAddress - kDemoImageBase));
    if (p.filler.length > 0) {
        std::uint8_t* filler = memory.Map(p.filler.address, p.filler.length);
        if (filler == nullptr) return false;
        FillDemoFiller(p.seed, p.filler.address, filler, p.filler.length);
    }
    image.whole = true;
    image.ranges = {{kDemoImageBase, kDemoImageBase + p.image.imageBytes}};
    return true;
}
